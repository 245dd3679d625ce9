/*
 * Implements labels, group boxes, buttons, check boxes and timers, and registers their classes
 * together with the form class. The visible controls share one pattern: a setter stores a changed
 * value and asks for a repaint, Paint draws from the stored state, and WndProc turns mouse,
 * keyboard and dialog messages into state changes before the base class sees most of them. Caption
 * letters marked with an ampersand are matched in one place and used by labels, buttons and check
 * boxes alike. Settings that arrive while a component loads are held back, and Loaded applies them
 * once at the end. Timers have no window of their own and are found by number from one shared
 * window.
 */
#include "platform/ui/StdCtrls.h"

#include "platform/gfx/Glyphs.h"
#include "platform/gfx/Utf8.h"
#include "platform/ui/Forms.h"

#include <cwctype>
#include <map>

namespace vorlin::ui {

using gfx::Rect;

// Finds the first letter marked by a single ampersand. A doubled one stands for a literal
// ampersand and is skipped as a pair, so "Save && E&xit" answers 'x'. An ampersand at the very end
// marks nothing, and 0 means there is no such letter.
char32_t MnemonicOf(const std::string& text)
{
    std::u32string t = gfx::DecodeUtf8(text);
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != U'&')
            continue;
        if (t[i + 1] == U'&') {
            ++i;
            continue;
        }
        return t[i + 1];
    }
    return 0;
}

bool IsAccel(char32_t ch, const std::string& text)
{
    const char32_t mnemonic = MnemonicOf(text);
    // The test for 0 comes first because a text without a marked letter would otherwise match a
    // character code of 0. Both sides are upper-cased, so "&Save" answers to 's' and 'S'.
    return mnemonic && std::towupper(wint_t(mnemonic)) == std::towupper(wint_t(ch));
}

// Draws a border two pixels thick from two nested one-pixel frames, so callers that fill the
// inside must shrink the rectangle by 2. Raised and sunken differ only in which colours go to the
// top-left and bottom-right sides.
void DrawEdge3D(gfx::DeviceContext& dc, const Rect& r, bool raised)
{
    auto edge = [&](Rect e, Color tl, Color br) {
        // The top and left lines stop one pixel short, leaving the top-right and bottom-left
        // corners to the bottom-right colour.
        dc.FillRect({e.Left, e.Top, e.Right - 1, e.Top + 1}, tl);
        dc.FillRect({e.Left, e.Top, e.Left + 1, e.Bottom - 1}, tl);
        dc.FillRect({e.Left, e.Bottom - 1, e.Right, e.Bottom}, br);
        dc.FillRect({e.Right - 1, e.Top, e.Right, e.Bottom}, br);
    };
    if (raised) {
        edge(r, gfx::clBtnHighlight, gfx::cl3DDkShadow);
        edge(r.Inflated(-1, -1), gfx::cl3DLight, gfx::clBtnShadow);
    } else {
        edge(r, gfx::clBtnShadow, gfx::clBtnHighlight);
        edge(r.Inflated(-1, -1), gfx::cl3DDkShadow, gfx::cl3DLight);
    }
}

namespace {

// Alt and a control's underlined letter: the control takes the focus and
// then acts (the caller does what the letter means).
bool TakeAccelerator(TWinControl& control, const TMessage& m)
{
    // A disabled or hidden control leaves the letter unclaimed, so the caller does not set a
    // result and another control may use it.
    if (!IsAccel(char32_t(m.WParam), control.Caption()) || !control.Enabled() || !control.Showing())
        return false;
    // Taking the focus is optional: a control that cannot have it still reports the letter as
    // taken, and the caller still acts.
    if (control.CanFocus())
        control.SetFocus();
    return true;
}

} // namespace

// --- TLabel ---

const ClassInfo& TLabel::StaticClass()
{
    // Built on the first call and kept for the whole run, so references and pointers to it stay
    // valid. The parent's StaticClass() runs as part of that first call, so the parent's
    // information exists before this one.
    static const ClassInfo info =
        ClassBuilder<TLabel>("TLabel", &TGraphicControl::StaticClass())
            .Creatable()
            .Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment,
                  {"taLeftJustify", "taRightJustify", "taCenter"}, TAlignment::taLeftJustify)
            .Bool("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true)
            .Component("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl)
            .Enum("Layout", &TLabel::Layout, &TLabel::SetLayout, {"tlTop", "tlCenter", "tlBottom"}, TTextLayout::tlTop)
            .Bool("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true)
            .Bool("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false)
            .Bool("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false)
            .Build();
    return info;
}

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner)
{
    SetBounds(0, 0, 65, 17);
    fControlStyle &= ~csCaptureMouse;
}

// Measuring and painting both take their flags from here. If they differed, the measured block
// would no longer fit the text that is drawn. DT_NOPREFIX makes ampersands appear as they are
// instead of underlining the next letter.
uint32_t TLabel::TextFlags() const
{
    uint32_t f = gfx::DT_EXPANDTABS;
    if (fWordWrap)
        f |= gfx::DT_WORDBREAK;
    if (!fShowAccelChar)
        f |= gfx::DT_NOPREFIX;
    if (fAlignment == TAlignment::taCenter)
        f |= gfx::DT_CENTER;
    else if (fAlignment == TAlignment::taRightJustify)
        f |= gfx::DT_RIGHT;
    return f;
}

void TLabel::Paint()
{
    TCanvas& c = Canvas();
    Rect r = ClientRect();
    if (!fTransparent) {
        c.SetBrushColor(GetColor());
        c.FillRect(r);
    }
    // With a clear brush the text is drawn without a filled background, which would otherwise
    // cover what a transparent label lets through.
    c.SetBrushStyle(BrushStyle::Clear);
    std::string text = Caption();
    if (text.empty())
        return;
    // The layout moves the text block inside the label; the block is measured first.
    Rect block = r;
    c.DrawText(text, block, TextFlags() | gfx::DT_CALCRECT);
    // With a label 50 high and a block 20 high, tlCenter moves the text down by 15 and tlBottom by
    // 30; tlTop leaves it at 0.
    int32_t offset = 0;
    if (fLayout == TTextLayout::tlCenter)
        offset = (r.Height() - block.Height()) / 2;
    else if (fLayout == TTextLayout::tlBottom)
        offset = r.Height() - block.Height();
    Rect target{r.Left, r.Top + offset, r.Right, r.Top + offset + block.Height()};
    // Disabled text is embossed: a highlight copy one pixel down and right goes first, then the
    // shadow-coloured text over it. The order matters, since the later drawing must lie on top.
    if (!Enabled()) {
        c.Font().SetColor(gfx::clBtnHighlight);
        Rect shadow = target.Offset(1, 1);
        c.DrawText(text, shadow, TextFlags());
        c.Font().SetColor(gfx::clBtnShadow);
    }
    c.DrawText(text, target, TextFlags());
}

// Fits the label to its text. While the label is loading or being read it does nothing, because
// caption, font and flags may not all be there yet; Loaded calls it again.
void TLabel::AdjustBounds()
{
    if (!fAutoSize || HasState(csLoading) || HasState(csReading))
        return;
    TCanvas measure;
    measure.Font().Assign(*Font());
    // With word wrap the present width is the limit at which lines break; without it the
    // measurement starts from zero and grows to the text.
    Rect r{0, 0, fWordWrap ? Width() : 0, 0};
    // An empty caption is measured as one space, so the label keeps the height of a line instead
    // of collapsing to nothing.
    std::string text = Caption().empty() ? std::string(" ") : Caption();
    measure.DrawText(text, r, TextFlags() | gfx::DT_CALCRECT);
    // Resizing keeps the edge or middle the text is aligned to. A label at 10, 65 wide, whose text
    // needs 40 moves to 35 when right-justified, so its right edge stays at 75; centred, it moves
    // to 22.
    int32_t left = Left();
    if (!fWordWrap && fAlignment == TAlignment::taRightJustify)
        left = Left() + Width() - r.Width();
    else if (!fWordWrap && fAlignment == TAlignment::taCenter)
        left = Left() + (Width() - r.Width()) / 2;
    SetBounds(left, Top(), r.Width(), r.Height());
}

void TLabel::SetAlignment(TAlignment a)
{
    if (a == fAlignment)
        return;
    fAlignment = a;
    // Alignment moves the text but does not change its size, so a repaint is enough and the bounds
    // are not measured again.
    Invalidate();
}

void TLabel::SetLayout(TTextLayout l)
{
    if (l == fLayout)
        return;
    fLayout = l;
    Invalidate();
}

void TLabel::SetWordWrap(bool v)
{
    if (v == fWordWrap)
        return;
    fWordWrap = v;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAutoSize(bool v)
{
    if (v == fAutoSize)
        return;
    fAutoSize = v;
    AdjustBounds();
}

void TLabel::SetTransparent(bool v)
{
    if (v == fTransparent)
        return;
    fTransparent = v;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool v)
{
    if (v == fShowAccelChar)
        return;
    fShowAccelChar = v;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetFocusControl(TWinControl* c)
{
    // An earlier target keeps its notification request, which does no harm: Notification compares
    // the component with the current target and ignores others.
    fFocusControl = c;
    if (c)
        c->FreeNotification(this);
}

void TLabel::Notification(TComponent* component, Operation operation)
{
    TGraphicControl::Notification(component, operation);
    // Drops the pointer when the target goes away, so a later accelerator key cannot reach a
    // destroyed control.
    if (operation == Operation::Remove && component == fFocusControl)
        fFocusControl = nullptr;
}

void TLabel::SetText(const std::string& text)
{
    if (text == Text())
        return;
    TGraphicControl::SetText(text);
    AdjustBounds();
}

void TLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TLabel::WndProc(TMessage& m)
{
    // A label passes its accelerator on to its focus control instead of taking the focus itself.
    // If any condition fails, the message goes on to the base class unanswered.
    if (m.Msg == CM_DIALOGCHAR && fShowAccelChar && fFocusControl && IsAccel(char32_t(m.WParam), Caption())
        && fFocusControl->CanFocus()) {
        fFocusControl->SetFocus();
        m.Result = 1;
        return;
    }
    // A new font changes the size of the text, so the bounds are fitted before the base class
    // handles the message.
    if (m.Msg == CM_FONTCHANGED || m.Msg == CM_PARENTFONTCHANGED)
        AdjustBounds();
    TGraphicControl::WndProc(m);
}

// --- TGroupBox ---

const ClassInfo& TGroupBox::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TGroupBox>("TGroupBox", &TCustomControl::StaticClass()).Creatable().Build();
    return info;
}

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner)
{
    SetBounds(0, 0, 185, 105);
}

void TGroupBox::Paint()
{
    TCanvas& c = Canvas();
    gfx::DeviceContext* dc = c.Handle();
    Rect r = ClientRect();
    int32_t textHeight = c.TextHeight("0");
    // The frame's top line runs through the middle of the caption: with text 16 high it starts at
    // 8.
    Rect frame{r.Left, r.Top + textHeight / 2, r.Right, r.Bottom};
    // An etched frame: shadow line with a highlight line inside.
    dc->FrameRect({frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom}, gfx::clBtnHighlight);
    dc->FrameRect({frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1}, gfx::clBtnShadow);
    if (!Caption().empty()) {
        Rect text{8, 0, r.Right - 8, textHeight};
        c.SetBrushColor(GetColor());
        Rect measured = text;
        c.DrawText(Caption(), measured, gfx::DT_SINGLELINE | gfx::DT_CALCRECT);
        // Clears the piece of frame behind the caption, one pixel wider on each side, so the line
        // does not run through the letters. It must come after the frame and before the text.
        Rect gap{measured.Left - 1, 0, measured.Right + 1, textHeight};
        c.FillRect(gap);
        c.SetBrushStyle(BrushStyle::Clear);
        if (!Enabled())
            c.Font().SetColor(gfx::clGrayText);
        c.DrawText(Caption(), text, gfx::DT_SINGLELINE);
    }
}

void TGroupBox::WndProc(TMessage& m)
{
    // The frame and caption belong to the box; clicks on it go through to
    // the box only where no child is.
    if (m.Msg == win::WM_NCHITTEST) {
        m.Result = win::HTCLIENT;
        return;
    }
    if (m.Msg == CM_TEXTCHANGED || m.Msg == CM_FONTCHANGED)
        Invalidate();
    TCustomControl::WndProc(m);
}

// --- TButton ---

const ClassInfo& TButton::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TButton>("TButton", &TCustomControl::StaticClass())
                                      .Creatable()
                                      .Bool("Cancel", &TButton::Cancel, &TButton::SetCancel, false)
                                      .Bool("Default", &TButton::Default, &TButton::SetDefault, false)
                                      .Int("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, 0)
                                      .Build();
    return info;
}

TButton::TButton(TComponent* owner) : TCustomControl(owner)
{
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
    fControlStyle &= ~csDoubleClicks;
}

void TButton::SetDefault(bool v)
{
    if (v == fDefault)
        return;
    fDefault = v;
    Invalidate();
}

void TButton::Click()
{
    // The form's result is set before the inherited Click, so code that runs from there finds it
    // in place and can still change it. A result of 0 leaves the form alone.
    if (fModalResult != 0)
        if (TCustomForm* form = GetParentForm())
            form->SetModalResult(fModalResult);
    TCustomControl::Click();
}

void TButton::Paint()
{
    TCanvas& c = Canvas();
    gfx::DeviceContext* dc = c.Handle();
    Rect r = ClientRect();
    dc->FillRect(r, gfx::clBtnFace);
    bool focused = Focused();
    Rect face = r;
    // The default or focused button gets an extra outer frame, and the face shrinks by one pixel
    // to make room for it.
    if (fDefault || focused) {
        dc->FrameRect(r, gfx::clWindowFrame);
        face = r.Inflated(-1, -1);
    }
    if (fDown) {
        dc->FrameRect(face, gfx::clBtnShadow);
    } else {
        DrawEdge3D(*dc, face, true);
    }
    Rect text = face;
    // The caption moves with the pressed face, which is drawn with a flat frame instead of the
    // raised edge.
    if (fDown)
        text = text.Offset(1, 1);
    c.SetBrushStyle(BrushStyle::Clear);
    if (!Enabled()) {
        c.Font().SetColor(gfx::clBtnHighlight);
        Rect shadow = text.Offset(1, 1);
        c.DrawText(Caption(), shadow, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
        c.Font().SetColor(gfx::clGrayText);
    } else {
        c.Font().SetColor(gfx::clBtnText);
    }
    c.DrawText(Caption(), text, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
    if (focused)
        dc->DrawFocusRect(face.Inflated(-3, -3));
}

void TButton::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_LBUTTONDOWN:
    // The second press of a quick pair can arrive as a double-click; handling it as a press keeps
    // fast clicking from losing the pressed look.
    case win::WM_LBUTTONDBLCLK:
        if (!Enabled())
            break;
        fDown = true;
        // Capture keeps the moves and the release coming here when the pointer leaves the button;
        // without it the button could stay down.
        win::SetCapture(Handle());
        Invalidate();
        break;
    case win::WM_MOUSEMOVE:
        if (win::GetCapture() == HandleValue() && (m.WParam & win::MK_LBUTTON)) {
            // While captured, the button follows the pointer: dragging off raises it and dragging
            // back presses it again.
            bool inside = ClientRect().Contains(win::PointFromLParam(m.LParam));
            if (inside != fDown) {
                fDown = inside;
                Invalidate();
            }
        }
        break;
    case win::WM_LBUTTONUP:
        if (win::GetCapture() == HandleValue())
            win::ReleaseCapture();
        // Only the pressed look ends here. Click() is not called in this branch; the message goes
        // on to the inherited WndProc.
        if (fDown) {
            fDown = false;
            Invalidate();
        }
        break;
    case win::WM_KEYDOWN:
        if (m.WParam == win::VK_SPACE && Enabled()) {
            fSpaceDown = fDown = true;
            Invalidate();
        }
        break;
    case win::WM_KEYUP:
        // The key-up counts only if this button also saw the key go down, so a space pressed
        // elsewhere before the focus moved here does not click it.
        if (m.WParam == win::VK_SPACE && fSpaceDown) {
            // Both flags are cleared before Click(), so the button is already up while the click's
            // handlers run.
            fSpaceDown = fDown = false;
            Invalidate();
            Click();
            return;
        }
        break;
    // Answering 0 claims no keys for the button, which leaves Enter, Tab and the arrows to dialog
    // handling.
    case win::WM_GETDLGCODE: m.Result = 0; return;
    // The default button yields Enter when another TButton has the focus, so Enter on a focused
    // Cancel button presses Cancel and not the default. With the focus on any other control, or
    // nowhere, the default button takes it. A result of 1 marks the key as used.
    case CM_DIALOGKEY:
        // Enter presses the focused button, else the default one; Escape the cancel button.
        if (((m.WParam == win::VK_RETURN
              && (Focused() || (fDefault && !dynamic_cast<TButton*>(FindControl(win::GetFocus())))))
             || (m.WParam == win::VK_ESCAPE && fCancel))
            && Enabled() && Showing()) {
            Click();
            m.Result = 1;
        }
        return;
    case CM_DIALOGCHAR:
        if (TakeAccelerator(*this, m)) {
            Click();
            m.Result = 1;
        }
        return;
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED: Invalidate(); break;
    default: break;
    }
    TCustomControl::WndProc(m);
}

// --- TCheckBox ---

const ClassInfo& TCheckBox::StaticClass()
{
    static const ClassInfo info =
        ClassBuilder<TCheckBox>("TCheckBox", &TCustomControl::StaticClass())
            .Creatable()
            .Bool("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed, false)
            .Enum("State", &TCheckBox::State, &TCheckBox::SetState, {"cbUnchecked", "cbChecked", "cbGrayed"},
                  TCheckBoxState::cbUnchecked)
            .Bool("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, false)
            .Build();
    return info;
}

TCheckBox::TCheckBox(TComponent* owner) : TCustomControl(owner)
{
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
    fControlStyle &= ~csClickEvents; // the click comes with the state change
}

void TCheckBox::SetState(TCheckBoxState s)
{
    if (s == fState)
        return;
    fState = s;
    Invalidate();
    // OnClick follows each change of state, including one made from code, but not setting the same
    // state again nor values set during loading.
    if (!HasState(csLoading) && OnClick)
        OnClick(this);
}

// With grayed allowed the cycle is unchecked, checked, grayed, unchecked; without it the grayed
// step is left out. A box already grayed still moves to unchecked.
void TCheckBox::Toggle()
{
    switch (fState) {
    case TCheckBoxState::cbUnchecked: SetState(TCheckBoxState::cbChecked); break;
    case TCheckBoxState::cbChecked:
        SetState(fAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbUnchecked);
        break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbUnchecked); break;
    }
}

void TCheckBox::Paint()
{
    TCanvas& c = Canvas();
    gfx::DeviceContext* dc = c.Handle();
    Rect r = ClientRect();
    dc->FillRect(r, GetColor());
    const int32_t box = win::Scaled(13);
    // The box is centred vertically: at scale 1 in a control 17 high, it starts at 2 and ends at
    // 15.
    Rect b = Rect::FromSize(0, (r.Height() - box) / 2, box, box);
    DrawEdge3D(*dc, b, false);
    // The sunken edge is two pixels thick, so the fill starts inside it.
    Rect inside = b.Inflated(-2, -2);
    bool grayed = fState == TCheckBoxState::cbGrayed;
    dc->FillRect(inside, grayed || !Enabled() ? gfx::clBtnFace : gfx::clWindow);
    if (fState != TCheckBoxState::cbUnchecked) {
        Color mark = grayed || !Enabled() ? gfx::clBtnShadow : gfx::clWindowText;
        gfx::DrawGlyph(*dc, gfx::GlyphShape::Tick, inside.Inflated(-win::Scaled(1), -win::Scaled(2)), mark);
    }
    Rect text{box + win::Scaled(4), 0, r.Right, r.Bottom};
    c.SetBrushStyle(BrushStyle::Clear);
    c.Font().SetColor(Enabled() ? Font()->FontColor() : gfx::clGrayText);
    // The measured copy serves only the focus rectangle, which hugs the caption instead of filling
    // the control. For a caption 13 high in a control 17 high it runs from 1 to 16.
    Rect measured = text;
    c.DrawText(Caption(), measured, gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_CALCRECT);
    c.DrawText(Caption(), text, gfx::DT_SINGLELINE | gfx::DT_VCENTER);
    if (Focused()) {
        int32_t h = measured.Height();
        dc->DrawFocusRect({text.Left - 1, (r.Height() - h) / 2 - 1, text.Left + measured.Width() + 1,
                           (r.Height() - h) / 2 + h + 1});
    }
}

void TCheckBox::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_LBUTTONUP:
        // Letting go outside the box leaves the state as it was.
        if (Enabled() && ClientRect().Contains(win::PointFromLParam(m.LParam)))
            Toggle();
        break;
    case win::WM_KEYUP:
        if (m.WParam == win::VK_SPACE && Enabled())
            Toggle();
        break;
    case CM_DIALOGCHAR:
        if (TakeAccelerator(*this, m)) {
            Toggle();
            m.Result = 1;
        }
        return;
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED: Invalidate(); break;
    default: break;
    }
    TCustomControl::WndProc(m);
}

// --- TTimer ---

namespace {

// One hidden window receives the timers of every timer component.
std::map<uintptr_t, TTimer*>& Timers()
{
    // Maps each living timer's number to the timer. The constructor adds the entry and the
    // destructor removes it.
    static std::map<uintptr_t, TTimer*> timers;
    return timers;
}

HWND TimerWindow()
{
    static HWND window;
    // The window is made on first use, and made again if the earlier one has been destroyed.
    if (win::IsWindow(window))
        return window;
    // The class can outlast a destroyed window, so it is registered only when missing.
    if (!win::IsClassRegistered("VTimerWindow")) {
        win::WNDCLASS cls;
        cls.lpszClassName = "VTimerWindow";
        cls.lpfnWndProc = win::MakeWindowProc([](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg != win::WM_TIMER)
                return win::DefWindowProc(h, msg, w, l);
            // Looking up the number instead of trusting a pointer means a message still queued for
            // a destroyed timer finds no entry and is dropped.
            auto it = Timers().find(uintptr_t(w));
            if (it != Timers().end() && it->second->OnTimer) {
                // A handler may free its own timer: call a copy, so nothing
                // of the freed timer runs afterwards.
                TNotifyEvent handler = it->second->OnTimer;
                // An exception from a handler is reported here and does not travel out through the
                // window procedure into the message dispatch.
                try {
                    handler(it->second);
                } catch (const std::exception& e) {
                    HandleApplicationException(e);
                }
            }
            return 0;
        });
        win::RegisterClass(cls);
    }
    window = win::CreateWindowEx(0, "VTimerWindow", "", win::WS_POPUP, 0, 0, 1, 1, {});
    return window;
}

// Numbers only count up and are not handed out again, so a late message for an old timer cannot
// reach a newer one.
uintptr_t gNextTimerId = 1;

} // namespace

const ClassInfo& TTimer::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TTimer>("TTimer", &TComponent::StaticClass())
                                      .Creatable()
                                      .Bool("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true)
                                      .Int("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000)
                                      .Event("OnTimer", &TTimer::OnTimer)
                                      .Build();
    return info;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner), fId(gNextTimerId++)
{
    // The entry must exist before the timer can start, or its first messages would find nobody.
    Timers()[fId] = this;
    _Update();
}

TTimer::~TTimer()
{
    // Once the window system is down there is nothing to stop, and TimerWindow() would try to
    // create a window. The map entry goes in either case.
    if (win::IsInitialized())
        win::KillTimer(TimerWindow(), fId);
    Timers().erase(fId);
}

// Brings the system timer in line with the fields. The old timer is stopped first, so disabling it
// or setting an interval of 0 simply leaves it stopped. A change of interval starts the wait
// afresh: going from 1000 to 500 after 800 ms makes it fire about 500 ms after the change.
void TTimer::_Update()
{
    if (HasState(csLoading) || !win::IsInitialized())
        return;
    HWND w = TimerWindow();
    win::KillTimer(w, fId);
    if (fEnabled && fInterval > 0)
        win::SetTimer(w, fId, fInterval);
}

void TTimer::SetEnabled(bool v)
{
    if (v == fEnabled)
        return;
    fEnabled = v;
    _Update();
}

void TTimer::SetInterval(uint32_t ms)
{
    if (ms == fInterval)
        return;
    fInterval = ms;
    _Update();
}

void TTimer::Loaded()
{
    TComponent::Loaded();
    // _Update did nothing during loading, so this is where a loaded timer starts, with its final
    // Enabled and Interval.
    _Update();
}

void RegisterStandardControls()
{
    // Keeping addresses in the list is sound because each StaticClass() answers a static object,
    // not a temporary.
    for (const ClassInfo* c : {&TForm::StaticClass(), &TLabel::StaticClass(), &TGroupBox::StaticClass(),
                               &TButton::StaticClass(), &TCheckBox::StaticClass(), &TTimer::StaticClass()})
        RegisterClass(*c);
}

} // namespace vorlin::ui
