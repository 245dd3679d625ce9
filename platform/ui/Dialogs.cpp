// The message box: a small dialog form built from the standard controls.
#include "platform/ui/Dialogs.h"
#include "platform/i18n/Translate.h"

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>

namespace vorlin::ui {

namespace {

// Either may be empty. MessageBox asks the hook first, and the presenter only when there is a
// window system to draw on.
std::function<int(const MessageBoxRequest&)> gHook;
MessageBoxPresenter gPresenter;

struct ButtonDef {
    int Id;
    const char* Caption;
};

// The low four bits pick the set; MB_OK and values without a case give a lone OK. The list is
// never empty, which MessageBox and ShowBox rely on when they take its first or last button, and
// its first button becomes the default one.
std::vector<int> ButtonsFor(uint32_t flags)
{
    switch (flags & 0xF) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

} // namespace

const char* MessageButtonCaption(int id)
{
    switch (id) {
    case IDOK: return i18n::Tr("OK");
    case IDCANCEL: return i18n::Tr("Cancel");
    case IDABORT: return i18n::Tr("&Abort");
    case IDRETRY: return i18n::Tr("&Retry");
    case IDIGNORE: return i18n::Tr("&Ignore");
    case IDYES: return i18n::Tr("&Yes");
    case IDNO: return i18n::Tr("&No");
    default: return "";
    }
}

namespace {

// The icon sits in the next four bits, apart from the buttons: flags of 0x34 give 0x30 here, the
// warning, and 0x4 in ButtonsFor, yes and no.
MessageIcon IconOf(uint32_t flags)
{
    switch (flags & 0xF0) {
    case MB_ICONSTOP: return MessageIcon::Error;
    case MB_ICONQUESTION: return MessageIcon::Question;
    case MB_ICONWARNING: return MessageIcon::Warning;
    case MB_ICONINFORMATION: return MessageIcon::Information;
    default: return MessageIcon::None;
    }
}

int ShowBox(const MessageBoxRequest& request)
{
    TForm box(Application);
    box.SetBorderStyle(TBorderStyle::bsDialog);
    box.SetBorderIcons(biSystemMenu);
    box.SetPosition(TPosition::poScreenCenter);
    box.SetCaption(request.Caption);
    box.Font()->SetName("Tahoma");
    // Laid out at 96 dpi, every length taken at the screen's scale.
    box.Font()->SetHeight(win::Scaled(-11));

    const int32_t margin = win::Scaled(12), iconSize = win::Scaled(32);
    int32_t left = margin;
    if (request.Icon != MessageIcon::None) {
        auto* icon = new TMessageIcon(&box, request.Icon);
        icon->SetParent(&box);
        icon->SetLeft(margin);
        icon->SetTop(margin);
        // At 96 dpi the text starts at 12 without an icon and at 12 + 32 + 12 = 56 with one.
        left += icon->Width() + margin;
    }
    auto* text = new TLabel(&box);
    text->SetParent(&box);
    // The label has to treat "&" and wrapping as the measuring below does (DT_NOPREFIX,
    // DT_WORDBREAK), or the text would not fit the bounds computed for it.
    text->SetShowAccelChar(false);
    text->SetWordWrap(true);
    text->SetAutoSize(false);
    TCanvas measure;
    measure.Font().Assign(*box.Font());
    gfx::Rect r{0, 0, win::Scaled(400), 0};
    // Measures only: r goes in with a width of 400 scaled pixels to wrap at and comes out as the
    // size the text needs.
    measure.DrawText(request.Text, r, gfx::DT_WORDBREAK | gfx::DT_CALCRECT | gfx::DT_NOPREFIX);
    const int32_t textHeight = std::max(r.Height(), win::Scaled(13));
    // A text lower than the icon is centred against it: 13 beside 32 starts (32 - 13) / 2 = 9
    // below the margin. A taller one starts at the margin and pushes the buttons down.
    text->SetBounds(left, margin + (textHeight < iconSize ? (iconSize - textHeight) / 2 : 0), std::max(r.Width(), win::Scaled(60)),
                    textHeight);
    text->SetCaption(request.Text);

    const int32_t buttonWidth = win::Scaled(75), buttonHeight = win::Scaled(23), gap = win::Scaled(6);
    // The last button has no gap after it: at 96 dpi two buttons take 2 * (75 + 6) - 6 = 156.
    int32_t buttonsWidth = int32_t(request.Buttons.size()) * (buttonWidth + gap) - gap;
    int32_t contentWidth = std::max(left + text->Width() + margin, buttonsWidth + 2 * margin);
    // Never narrower than the whole caption with the frame's buttons, up to the screen's width.
    const auto style = uint32_t(win::GetWindowLong(box.Handle(), win::GWL_STYLE));
    const auto exStyle = uint32_t(win::GetWindowLong(box.Handle(), win::GWL_EXSTYLE));
    // An empty client rectangle grown by the frame is as wide as the frame alone, which is what
    // turns the caption's window width into a client width below.
    const int32_t frame = win::AdjustWindowRect({0, 0, 0, 0}, style, exStyle).Width();
    const int32_t captionWidth =
        std::min(win::CaptionFitWidth(request.Caption, style, exStyle), win::GetSystemMetrics(win::SM_CXSCREEN));
    contentWidth = std::max(contentWidth, captionWidth - frame);
    int32_t top = margin + std::max(iconSize, textHeight) + margin;
    box.SetClientWidth(contentWidth);
    box.SetClientHeight(top + buttonHeight + margin);
    int32_t x = (contentWidth - buttonsWidth) / 2;
    for (size_t i = 0; i < request.Buttons.size(); ++i) {
        int id = request.Buttons[i];
        auto* b = new TButton(&box);
        b->SetParent(&box);
        b->SetBounds(x, top, buttonWidth, buttonHeight);
        b->SetCaption(MessageButtonCaption(id));
        b->SetModalResult(id);
        b->SetDefault(i == 0);
        // A lone button also serves as the cancel button, so a box with only OK can be dismissed
        // from the keyboard.
        b->SetCancel(id == IDCANCEL || (request.Buttons.size() == 1));
        if (i == 0)
            box.SetActiveControl(b);
        x += buttonWidth + gap;
    }
    int result = box.ShowModal();
    // Closing the box gives mrCancel. When no Cancel was offered the last button answers instead,
    // so the caller gets an id from the set it asked for: No from a yes/no box, OK from a lone OK.
    return result == mrCancel && std::find(request.Buttons.begin(), request.Buttons.end(), IDCANCEL) == request.Buttons.end()
               ? request.Buttons.back()
               : result;
}

} // namespace

TMessageIcon::TMessageIcon(TComponent* owner, MessageIcon icon) : TGraphicControl(owner), fIcon(icon)
{
    SetBounds(0, 0, win::Scaled(32), win::Scaled(32));
    SetAccessibleName(DefaultMessageCaption(icon));
}

void TMessageIcon::Paint()
{
    DrawMessageIcon(*Canvas().Handle(), fIcon, {0, 0}, Width());
}

void DrawMessageIcon(gfx::DeviceContext& dc, MessageIcon icon, gfx::Point at, int32_t size)
{
    if (icon == MessageIcon::None)
        return;
    // Drawn from shapes on a grid of 32, at any size.
    const double k = size / 32.0;
    // Each grid position is rounded on its own: at size 48 a unit is 1.5 pixels, so px(1) is 2 and
    // px(2) is 3.
    auto px = [k](double units) { return int32_t(std::lround(units * k)); };
    // Origin, pen, brush, font and text settings are all changed below; the matching RestoreState
    // gives the caller's back.
    const int32_t saved = dc.SaveState();
    dc.OffsetViewportOrigin(at.X, at.Y);
    dc.SetPen({gfx::PenStyle::Clear, 0, 1});
    Color fill = icon == MessageIcon::Error     ? gfx::MakeColor(204, 32, 32)
                 : icon == MessageIcon::Warning ? gfx::MakeColor(240, 196, 32)
                                                : gfx::MakeColor(40, 90, 200);
    dc.SetBrushColor(fill);
    const char* glyph = "i";
    if (icon == MessageIcon::Warning) {
        // A triangle row by row: half a unit wider every unit down.
        for (int32_t y = px(2); y < px(31); ++y) {
            // At size 32 the half width is 1 in row 2 and 15 in row 30. At size 0 the loop has no
            // rows, so nothing is divided by a zero k.
            const int32_t half = px(std::floor((y / k - 2) / 2) + 1);
            dc.FillRect({px(16) - half, y, px(16) + half, y + 1}, fill);
        }
        glyph = "!";
    } else {
        // The corners are as large as the 31-unit square itself, which makes the shape a full
        // disc.
        dc.RoundRect({px(1), px(1), px(32), px(32)}, px(31), px(31));
        if (icon == MessageIcon::Error)
            glyph = "X";
        else if (icon == MessageIcon::Question)
            glyph = "?";
    }
    gfx::FontDescription font;
    font.Family = "DejaVu Sans";
    font.Height = -px(18);
    font.Weight = gfx::FW_BOLD;
    dc.SetFont(font);
    dc.SetTextColor(icon == MessageIcon::Warning ? gfx::MakeColor(0, 0, 0) : gfx::MakeColor(255, 255, 255));
    dc.SetBackgroundMode(gfx::BackgroundMode::Transparent);
    // The triangle widens towards its foot, so its mark is centred between 6 and 32 units, lower
    // than the glyph on a disc.
    gfx::Rect r{0, icon == MessageIcon::Warning ? px(6) : 0, px(32), px(32)};
    dc.DrawText(glyph, r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
    dc.RestoreState(saved);
}

std::string DefaultMessageCaption(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Warning: return i18n::Tr("Warning");
    case MessageIcon::Error: return i18n::Tr("Error");
    case MessageIcon::Information: return i18n::Tr("Information");
    case MessageIcon::Question: return i18n::Tr("Confirm");
    case MessageIcon::None: break;
    }
    // Reached for a box without an icon; the caption stays empty while there is no Application.
    return Application ? Application->Title() : std::string();
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter)
{
    gPresenter = std::move(presenter);
}

void SetMessageBoxHook(std::function<int(const MessageBoxRequest&)> hook)
{
    gHook = std::move(hook);
}

// The order of the checks matters. The caption is settled first, so hook and presenter see the
// request as it would be shown. The hook comes before the window system check and so works without
// a screen; without hook and screen the first button is the answer, as nobody could press one. A
// presenter that returns nothing passes the request on to ShowBox.
int MessageBox(const std::string& text, const std::string& caption, uint32_t flags)
{
    MessageBoxRequest request{caption, text, IconOf(flags), ButtonsFor(flags)};
    if (request.Caption.empty())
        request.Caption = DefaultMessageCaption(request.Icon);
    if (gHook)
        return gHook(request);
    if (!win::IsInitialized())
        return request.Buttons.front();
    if (gPresenter)
        if (std::optional<int> answer = gPresenter(request))
            return *answer;
    return ShowBox(request);
}

} // namespace vorlin::ui
