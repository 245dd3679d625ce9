/*
 * Builds message boxes as skinned forms and offers them in place of the plain ones.
 * CreateMessageDialog measures the text, the button captions and the title, sizes the form around
 * them and places the icon, label and buttons. sMessageDlgPos shows such a form modally and
 * returns the chosen result. InstallSkinnedMessageBoxes registers a presenter that translates a
 * general request into these terms, and declines it when no loaded skin is active. The button
 * table links the flags, component names, captions and results that the steps share.
 */
#include "skin/windows/sMessageForm.h"
#include "platform/i18n/Translate.h"

#include "platform/win/Window.h"
#include "skin/controls/sBitBtn.h"
#include "skin/controls/sLabel.h"
#include "skin/core/sSkinManager.h"
#include "skin/windows/sSkinProvider.h"

#include <algorithm>
#include <array>
#include <memory>

namespace vorlin::skin {

using namespace vorlin::ui;

namespace {

// One row for each button: the flag that asks for it, its component name, its caption and the
// result that closes the box.
struct ButtonKind {
    TMsgDlgBtn Bit;
    const char* Name;
    const char* Caption; // in the catalogue's source language
    TModalResult Result;
};

// CreateMessageDialog walks this table in order, so it also fixes the left to right order of the
// buttons. Captions are marked for translation here and translated at use.
constexpr std::array<ButtonKind, 11> kButtons = {{
    {mbYes, "Yes", i18n::TrNoop("&Yes"), mrYes}, {mbNo, "No", i18n::TrNoop("&No"), mrNo},
    {mbOK, "OK", i18n::TrNoop("OK"), mrOk}, {mbCancel, "Cancel", i18n::TrNoop("Cancel"), mrCancel},
    {mbAbort, "Abort", i18n::TrNoop("&Abort"), mrAbort}, {mbRetry, "Retry", i18n::TrNoop("&Retry"), mrRetry},
    {mbIgnore, "Ignore", i18n::TrNoop("&Ignore"), mrIgnore}, {mbAll, "All", i18n::TrNoop("&All"), mrAll},
    {mbNoToAll, "NoToAll", i18n::TrNoop("N&o to All"), mrNoToAll},
    {mbYesToAll, "YesToAll", i18n::TrNoop("Yes to &All"), mrYesToAll}, {mbHelp, "Help", i18n::TrNoop("&Help"), mrNone},
}};

MessageIcon IconFor(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return MessageIcon::Warning;
    case TMsgDlgType::mtError: return MessageIcon::Error;
    case TMsgDlgType::mtInformation: return MessageIcon::Information;
    case TMsgDlgType::mtConfirmation: return MessageIcon::Question;
    case TMsgDlgType::mtCustom: break;
    }
    // Reached for mtCustom, which gets no icon and so no space for one in the layout.
    return MessageIcon::None;
}

// Caption widths are measured once and kept for the rest of the run.
int32_t CaptionWidth(const ButtonKind& kind, const gfx::FontDescription& font)
{
    static std::array<int32_t, kButtons.size()> widths{};
    static gfx::FontDescription measuredWith;
    // The position in the table is found by pointer difference, so the argument must be an element
    // of kButtons and not a copy.
    const size_t i = size_t(&kind - kButtons.data());
    // A width of 0 means not yet measured. A different font clears the whole array first, so
    // widths of two fonts never mix.
    if (widths[i] == 0 || !(measuredWith == font)) {
        if (!(measuredWith == font))
            widths.fill(0);
        measuredWith = font;
        gfx::DeviceContext measure;
        measure.SetFont(font);
        gfx::Rect r{0, 0, 0, 0};
        measure.DrawText(i18n::Tr(kind.Caption), r, gfx::DT_CALCRECT | gfx::DT_SINGLELINE);
        widths[i] = r.Width();
    }
    return widths[i];
}

uint32_t ButtonsOf(const std::vector<int>& ids)
{
    uint32_t bits = 0;
    // Ids are compared with the buttons' results: {mrYes, mrNo} gives mbYes | mbNo, and an unknown
    // id adds nothing. Help is left out because its result, mrNone, stands for no answer.
    for (int id : ids)
        for (const ButtonKind& kind : kButtons)
            if (kind.Result == id && kind.Bit != mbHelp)
                bits |= kind.Bit;
    return bits;
}

TMsgDlgType TypeOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Warning: return TMsgDlgType::mtWarning;
    case MessageIcon::Error: return TMsgDlgType::mtError;
    case MessageIcon::Information: return TMsgDlgType::mtInformation;
    case MessageIcon::Question: return TMsgDlgType::mtConfirmation;
    case MessageIcon::None: break;
    }
    // The counterpart of IconFor: a box without an icon becomes mtCustom, which IconFor turns back
    // into no icon.
    return TMsgDlgType::mtCustom;
}

} // namespace

const ClassInfo& TsMessageForm::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TsMessageForm>("TsMessageForm", &TForm::StaticClass()).Build();
    return info;
}

TsMessageForm* CreateMessageDialog(const std::string& caption, const std::string& text, TMsgDlgType type,
                                   uint32_t buttons)
{
    // The form is returned without being shown, and the caller disposes of it, as sMessageDlgPos
    // does through its unique_ptr.
    auto* form = new TsMessageForm(Application);
    form->Font()->Assign(TFont{});
    const gfx::FontDescription font = win::GetNonClientMetrics().lfMessageFont;
    form->Font()->SetName(font.Family);
    form->Font()->SetHeight(font.Height);
    form->SetBorderStyle(TBorderStyle::bsDialog);
    form->SetBorderIcons(biSystemMenu);
    form->SetPosition(TPosition::poScreenCenter);
    form->SetCaption(caption.empty() ? DefaultMessageCaption(IconFor(type)) : caption);
    auto* provider = new TsSkinProvider(form);
    provider->SkinData()->SetSkinSection("DIALOG");
    provider->SetMakeSkinMenu(false);

    // Dialog units from the average size of the 52 letters.
    gfx::DeviceContext measure;
    measure.SetFont(form->Font()->Description());
    const gfx::Size letters = measure.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The floor of 1 keeps the units from collapsing to zero. With letters 7 wide and 16 high,
    // dx(50) is 50 * 7 / 4 = 87 and dy(14) is 14 * 16 / 8 = 28 pixels.
    const int32_t cx = std::max(1, letters.Width / 52), cy = std::max(1, letters.Height);
    auto dx = [cx](int32_t units) { return units * cx / 4; };
    auto dy = [cy](int32_t units) { return units * cy / 8; };
    const int32_t marginX = dx(16), marginY = dy(12), spacingX = dx(10), spacingY = dy(10);
    const int32_t buttonHeight = dy(14), buttonSpacing = dx(4);
    int32_t buttonWidth = dx(50);
    std::vector<const ButtonKind*> shown;
    for (const ButtonKind& kind : kButtons)
        if (buttons & kind.Bit) {
            shown.push_back(&kind);
            // All buttons share one width: that of the widest caption plus 8 pixels, or dx(50) if
            // that is more.
            buttonWidth = std::max(buttonWidth, CaptionWidth(kind, form->Font()->Description()) + 8);
        }

    // Text wraps at half the screen's width. DT_NOPREFIX measures "&" as a visible character,
    // which matches the label's SetShowAccelChar(false) below.
    gfx::Rect textRect{0, 0, win::GetSystemMetrics(win::SM_CXSCREEN) / 2, 0};
    measure.DrawText(text, textRect, gfx::DT_CALCRECT | gfx::DT_WORDBREAK | gfx::DT_NOPREFIX);
    const MessageIcon icon = IconFor(type);
    int32_t iconSpace = 0, textHeight = textRect.Height();
    if (icon != MessageIcon::None) {
        auto* image = new TMessageIcon(form, icon);
        image->SetName("Image");
        image->SetParent(form);
        const int32_t side = win::Scaled(32); // the icon is drawn at the screen's scale
        image->SetBounds(marginX, marginY, side, side);
        iconSpace = side + spacingX;
        // A one-line message still leaves room for the full height of the icon, so the buttons do
        // not overlap it.
        textHeight = std::max(textHeight, side);
    }
    // Three buttons of 87 with gaps of 7 need 3 * 87 + 2 * 7 = 275. The inner max keeps the gaps
    // at 0 when there are no buttons.
    const int32_t rowWidth = int32_t(shown.size()) * buttonWidth + std::max<int32_t>(0, int32_t(shown.size()) - 1) * buttonSpacing;
    int32_t clientWidth = std::max(iconSpace + textRect.Width(), rowWidth) + 2 * marginX;
    // At least as wide as the caption with the frame's buttons.
    form->HandleNeeded();
    // The styles are read from the real window, which is why the handle is created first.
    // Adjusting an empty rectangle yields the frame's own width, and subtracting it turns the
    // caption's outer width, capped at the screen, into a client width.
    const auto style = uint32_t(win::GetWindowLong(form->Handle(), win::GWL_STYLE));
    const auto exStyle = uint32_t(win::GetWindowLong(form->Handle(), win::GWL_EXSTYLE));
    const int32_t frame = win::AdjustWindowRect({0, 0, 0, 0}, style, exStyle).Width();
    clientWidth = std::max(clientWidth, std::min(win::CaptionFitWidth(form->Caption(), style, exStyle),
                                                 win::GetSystemMetrics(win::SM_CXSCREEN)) - frame);
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(textHeight + buttonHeight + spacingY + 2 * marginY);

    auto* label = new TsLabel(form);
    label->SetName("Message");
    label->SetParent(form);
    label->SetShowAccelChar(false);
    label->SetWordWrap(true);
    // Automatic sizing is off so that the label keeps the rectangle measured above, which the
    // form's height was computed from.
    label->SetAutoSize(false);
    label->SetBounds(marginX + iconSpace, marginY, textRect.Width(), textRect.Height());
    label->SetCaption(text);

    const ButtonKind* defaultButton = nullptr;
    // The first of OK, Yes and Retry that is present becomes the default. The cancel role goes to
    // Cancel, No or OK in the same way: a Yes and No box has Yes as default and No as cancel, and
    // a lone OK takes both. The table holds each of these flags, so the search finds an entry.
    for (TMsgDlgBtn bit : {mbOK, mbYes, mbRetry})
        if (!defaultButton && (buttons & bit))
            defaultButton = &*std::find_if(kButtons.begin(), kButtons.end(), [bit](const ButtonKind& k) { return k.Bit == bit; });
    const ButtonKind* cancelButton = nullptr;
    for (TMsgDlgBtn bit : {mbCancel, mbNo, mbOK})
        if (!cancelButton && (buttons & bit))
            cancelButton = &*std::find_if(kButtons.begin(), kButtons.end(), [bit](const ButtonKind& k) { return k.Bit == bit; });
    // The row is centred in the final client width, which may exceed the row when the text or the
    // caption needs more.
    int32_t x = (clientWidth - rowWidth) / 2;
    const int32_t top = marginY + textHeight + spacingY;
    for (const ButtonKind* kind : shown) {
        auto* button = new TsBitBtn(form);
        button->SetName(kind->Name);
        button->SetParent(form);
        button->SetBounds(x, top, buttonWidth, buttonHeight);
        button->SetCaption(i18n::Tr(kind->Caption));
        button->SetModalResult(kind->Result);
        button->SetDefault(kind == defaultButton);
        button->SetCancel(kind == cancelButton);
        // Help has no result: it leaves the box open (there is no help
        // viewer on this platform to hand the context to).
        if (kind == defaultButton)
            form->SetActiveControl(button);
        x += buttonWidth + buttonSpacing;
    }
    return form;
}

int sMessageDlgPos(const std::string& caption, const std::string& text, TMsgDlgType type, uint32_t buttons,
                   int32_t helpContext, std::optional<gfx::Point> at)
{
    std::unique_ptr<TsMessageForm> form(CreateMessageDialog(caption, text, type, buttons));
    form->HelpContext = helpContext;
    if (at) {
        // The form was created centred on the screen; that position mode has to be replaced for
        // the given point to take effect. The computed size is kept.
        form->SetPosition(TPosition::poDesigned);
        form->SetBounds(at->X, at->Y, form->Width(), form->Height());
    }
    return form->ShowModal();
}

void InstallSkinnedMessageBoxes()
{
    // The manager is looked up at each request, so a skin loaded or switched off later is
    // respected without installing again. For a Yes and No box closed by its frame, mrCancel is
    // not among the requested ids, so the caller gets the last one, No.
    SetMessageBoxPresenter([](const MessageBoxRequest& request) -> std::optional<int> {
        const TsSkinManager* manager = DefaultManager();
        if (!manager || !manager->Active() || !manager->SkinData().Loaded)
            return std::nullopt;
        const int result = sMessageDlgPos(request.Caption, request.Text, TypeOf(request.Icon), ButtonsOf(request.Buttons), 0);
        // Closed by its frame: the cancel button's answer, else the last button's.
        if (result == mrCancel && std::find(request.Buttons.begin(), request.Buttons.end(), IDCANCEL) == request.Buttons.end())
            return request.Buttons.back();
        return result;
    });
}

} // namespace vorlin::skin
