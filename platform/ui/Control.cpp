// TControl and TGraphicControl.
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

#include <utility>

namespace vorlin::ui {

// Mouse messages carry button and modifier bits in wParam. MK_SHIFT with MK_LBUTTON, for example,
// gives ssShift | ssLeft, 1 | 8 = 9.
uint32_t ShiftFromKeys(WPARAM keys)
{
    uint32_t s = 0;
    if (keys & win::MK_SHIFT)
        s |= ssShift;
    if (keys & win::MK_CONTROL)
        s |= ssCtrl;
    if (keys & win::MK_LBUTTON)
        s |= ssLeft;
    if (keys & win::MK_RBUTTON)
        s |= ssRight;
    if (keys & win::MK_MBUTTON)
        s |= ssMiddle;
    // Alt has no MK_ flag, so its state is asked for separately. Bit 0x8000 means the key is down;
    // the low bit is only the toggle state.
    if (win::GetKeyState(win::VK_MENU) & 0x8000)
        s |= ssAlt;
    return s;
}

// For callers without a mouse message at hand; it reports keys only, so the button bits stay
// clear.
uint32_t CurrentShift()
{
    uint32_t s = 0;
    if (win::GetKeyState(win::VK_SHIFT) & 0x8000)
        s |= ssShift;
    if (win::GetKeyState(win::VK_CONTROL) & 0x8000)
        s |= ssCtrl;
    if (win::GetKeyState(win::VK_MENU) & 0x8000)
        s |= ssAlt;
    return s;
}

const ClassInfo& TControl::StaticClass()
{
    // Built once, on the first call, after the ancestor's info. The names for Align and Anchors
    // stand in the same order as the TAlign values and the Anchor bits.
    static const ClassInfo info =
        ClassBuilder<TControl>("TControl", &TComponent::StaticClass())
            .Int("Left", &TControl::Left, &TControl::SetLeft, 0, false)
            .Int("Top", &TControl::Top, &TControl::SetTop, 0, false)
            .Int("Width", &TControl::Width, &TControl::SetWidth, 0, false)
            .Int("Height", &TControl::Height, &TControl::SetHeight, 0, false)
            .Enum("Align", &TControl::Align, &TControl::SetAlign,
                  {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}, TAlign::alNone)
            .Set("Anchors", &TControl::Anchors, &TControl::SetAnchors, {"akLeft", "akTop", "akRight", "akBottom"},
                 uint32_t(akLeft | akTop))
            .String("Caption", &TControl::Caption, &TControl::SetCaption)
            .Color("Color", &TControl::GetColor, &TControl::SetColor, gfx::clBtnFace)
            .Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
            .Object("Font", &TControl::Font)
            .Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
            .Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
            .String("Hint", &TControl::Hint, &TControl::SetHint)
            .String("AccessibleName", &TControl::AccessibleNameSetting, &TControl::SetAccessibleName)
            .Bool("Visible", &TControl::Visible, &TControl::SetVisible, true)
            .Event("OnClick", &TControl::OnClick)
            .Event("OnDblClick", &TControl::OnDblClick)
            .Event("OnMouseDown", &TControl::OnMouseDown)
            .Event("OnMouseMove", &TControl::OnMouseMove)
            .Event("OnMouseUp", &TControl::OnMouseUp)
            .Event("OnMouseEnter", &TControl::OnMouseEnter)
            .Event("OnMouseLeave", &TControl::OnMouseLeave)
            .Event("OnResize", &TControl::OnResize)
            .Build();
    return info;
}

TControl::TControl(TComponent* owner) : TComponent(owner), fFont(std::make_unique<TFont>())
{
    // Font changes come back through here, including those this class makes itself, which is why
    // fSettingParentFont exists.
    fFont->OnChange = [this] { _FontChanged(); };
    // The call is virtual, so overrides in descendants are reached once their constructors have
    // begun.
    WindowProc = [this](TMessage& m) { WndProc(m); };
}

TControl::~TControl()
{
    BeginDestroy();
    if (fParent)
        fParent->_RemoveControl(this);
}

// Leaves the old parent, joins the new one, then takes over its font and colour where the control
// follows them. A null parent only detaches and leaves font and colour as they are.
void TControl::SetParent(TWinControl* parent)
{
    if (parent == fParent)
        return;
    if (parent == this)
        throw Exception("A control cannot be its own parent");
    if (fParent)
        fParent->_RemoveControl(this);
    fParent = nullptr;
    if (parent) {
        parent->_InsertControl(this);
        if (fParentFont) {
            // The flag tells _FontChanged that this change comes from the parent; without it
            // fParentFont would be cleared and the control would stop following.
            fSettingParentFont = true;
            fFont->Assign(*parent->Font());
            fSettingParentFont = false;
        }
        // Written directly because SetColor would clear fParentColor.
        if (fParentColor)
            fColor = parent->GetColor();
    }
}

// Negative sizes become 0. Unchanged bounds return early, with no repaint, no new anchor distances
// and no Resize.
void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (left == fLeft && top == fTop && width == fWidth && height == fHeight)
        return;
    bool sized = width != fWidth || height != fHeight;
    gfx::Rect old = BoundsRect();
    fLeft = left, fTop = top, fWidth = width, fHeight = height;
    if (fParent && fParent->HandleAllocated()) {
        // One rectangle covers the place left and the place taken: a control 10 wide moved from
        // left 0 to 30 invalidates 0 to 40.
        gfx::Rect r = old.United(BoundsRect());
        win::InvalidateRect(fParent->HandleValue(), &r, true);
    }
    UpdateAnchorRules();
    if (sized)
        Resize();
}

void TControl::ChangeScale(double scale)
{
    auto at = [scale](int32_t length) { return win::ScaleLength(length, scale); };
    const int32_t left = at(fLeft), top = at(fTop);
    // The edges are scaled and the width is their difference. With scale 1.5, a control starting
    // at 3 and a neighbour ending at 3 both get the same rounding of 4.5, so no gap opens.
    SetBounds(left, top, at(fLeft + fWidth) - left, at(fTop + fHeight) - top);
    // A font taken from the parent is left alone here; it changes with the parent's font, through
    // _FontChanged.
    if (!fParentFont) {
        fSettingParentFont = true; // it stays the control's own
        fFont->SetHeight(at(fFont->Height()));
        fSettingParentFont = false;
    }
}

// In a parent with client width 400, a control at left 300 and width 80 gets fAnchorRight = 400 -
// 380 = 20. Nothing is taken while loading; Loaded does it afterwards.
void TControl::UpdateAnchorRules()
{
    if (!fParent || HasState(csLoading))
        return;
    fAnchorRight = fParent->ClientWidth() - (fLeft + fWidth);
    fAnchorBottom = fParent->ClientHeight() - (fTop + fHeight);
    fAnchorsValid = true;
}

// With a right distance of 20, left 300 and width 80, a parent width of 500 gives width 500 - 20 -
// 300 = 180 if akLeft is also set, otherwise left 500 - 20 - 80 = 400. Aligned controls are
// skipped.
void TControl::AnchorTo(int32_t parentWidth, int32_t parentHeight)
{
    if (!fAnchorsValid || fAlign != TAlign::alNone)
        return;
    int32_t left = fLeft, top = fTop, width = fWidth, height = fHeight;
    if (fAnchors & akRight) {
        if (fAnchors & akLeft)
            width = parentWidth - fAnchorRight - left;
        else
            left = parentWidth - fAnchorRight - width;
    }
    if (fAnchors & akBottom) {
        if (fAnchors & akTop)
            height = parentHeight - fAnchorBottom - top;
        else
            top = parentHeight - fAnchorBottom - height;
    }
    // Keep the rules: they describe where the control belongs, not where it is.
    int32_t right = fAnchorRight, bottom = fAnchorBottom;
    SetBounds(left, top, width, height);
    // SetBounds has just retaken the distances, perhaps from a clamped size. At parent width 310
    // the example's width would be -10 and becomes 0, leaving a distance of 10; putting back 20
    // lets the width return to 80 at 400.
    fAnchorRight = right, fAnchorBottom = bottom;
}

// Adds offsets going up until a control with a window is reached, which the window system
// converts. If there is none, the result is relative to the topmost control.
gfx::Point TControl::ClientToScreen(gfx::Point p) const
{
    if (auto* self = dynamic_cast<const TWinControl*>(this); self && self->HandleAllocated())
        return win::ClientToScreen(self->HandleValue(), p);
    if (!fParent)
        return p;
    return fParent->ClientToScreen({p.X + fLeft, p.Y + fTop});
}

gfx::Point TControl::ScreenToClient(gfx::Point p) const
{
    gfx::Point origin = ClientToScreen({0, 0});
    return {p.X - origin.X, p.Y - origin.Y};
}

void TControl::SetVisible(bool v)
{
    if (v == fVisible)
        return;
    fVisible = v;
    Perform(CM_VISIBLECHANGED, v ? 1 : 0);
    // The parent is invalidated directly because TControl::Invalidate returns early for a hidden
    // control, and the area it uncovers must be repainted.
    if (fParent && fParent->HandleAllocated()) {
        gfx::Rect r = BoundsRect();
        win::InvalidateRect(fParent->HandleValue(), &r, true);
    }
}

bool TControl::Showing() const
{
    // The top of the chain has no parent and gives false here, so the answer can be true only if
    // an override further up says so.
    return fVisible && fParent && fParent->Showing();
}

void TControl::SetEnabled(bool v)
{
    if (v == fEnabled)
        return;
    fEnabled = v;
    Perform(CM_ENABLEDCHANGED);
    Invalidate();
}

void TControl::SetColor(Color c)
{
    // Setting the colour already shown still counts while it is the parent's, because it makes the
    // colour the control's own.
    if (c == fColor && !fParentColor)
        return;
    fColor = c;
    fParentColor = false;
    Perform(CM_COLORCHANGED);
    Invalidate();
}

void TControl::SetParentColor(bool v)
{
    if (v == fParentColor)
        return;
    fParentColor = v;
    // Turning the setting off keeps the current colour and sends no message.
    if (v && fParent) {
        fColor = fParent->GetColor();
        Perform(CM_PARENTCOLORCHANGED);
        Invalidate();
    }
}

void TControl::SetParentFont(bool v)
{
    if (v == fParentFont)
        return;
    fParentFont = v;
    if (v && fParent) {
        fSettingParentFont = true;
        fFont->Assign(*fParent->Font());
        fSettingParentFont = false;
    }
}

void TControl::_FontChanged()
{
    // A change not flagged as the parent's was made on this control, so it stops following.
    if (!fSettingParentFont)
        fParentFont = false;
    Perform(CM_FONTCHANGED);
    if (auto* container = dynamic_cast<TWinControl*>(this)) {
        if (container->HandleAllocated())
            win::SendMessage(container->HandleValue(), win::WM_SETFONT, reinterpret_cast<WPARAM>(&fFont->Description()), 0);
        for (TControl* child : container->Controls())
            if (child->fParentFont) {
                // The assignment runs the child's own _FontChanged, which passes the font on to
                // its children. A child with its own font ends the descent there.
                child->fSettingParentFont = true;
                child->fFont->Assign(*fFont);
                child->fSettingParentFont = false;
                child->Perform(CM_PARENTFONTCHANGED);
            }
    }
    Invalidate();
}

void TControl::SetAlign(TAlign a)
{
    if (a == fAlign)
        return;
    fAlign = a;
    if (fParent && !HasState(csLoading))
        fParent->AlignControls();
}

void TControl::SetAnchors(uint32_t a)
{
    if (a == fAnchors)
        return;
    fAnchors = a;
    UpdateAnchorRules();
}

void TControl::SetText(const std::string& text)
{
    if (text == fText)
        return;
    fText = text;
    Perform(CM_TEXTCHANGED);
    Invalidate();
}

// Goes through WindowProc rather than WndProc, so a hook sees these messages too. It returns after
// handling, with 0 unless a handler set Result.
LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam)
{
    TMessage m{msg, wParam, lParam, 0};
    WindowProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONUP:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONUP:
    case win::WM_RBUTTONDBLCLK:
    case win::WM_MBUTTONDOWN:
    case win::WM_MBUTTONUP:
    case win::WM_MOUSEMOVE: _MouseMessage(m); break;
    case CM_MOUSEENTER:
        fMouseInside = true;
        if (OnMouseEnter)
            OnMouseEnter(this);
        break;
    case CM_MOUSELEAVE:
        fMouseInside = false;
        if (OnMouseLeave)
            OnMouseLeave(this);
        break;
    default: break;
    }
    // Handled messages reach DefaultHandler as well, even mouse messages that a disabled control
    // ignored.
    DefaultHandler(m);
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::_MouseMessage(TMessage& m)
{
    if (!fEnabled)
        return;
    int32_t x = win::GET_X_LPARAM(m.LParam), y = win::GET_Y_LPARAM(m.LParam);
    uint32_t shift = ShiftFromKeys(m.WParam);
    switch (m.Msg) {
    case win::WM_MOUSEMOVE: MouseMove(shift, x, y); break;
    case win::WM_LBUTTONDOWN:
        fPressed = true;
        MouseDown(TMouseButton::mbLeft, shift, x, y);
        break;
    // The second press of a double click arrives as this message instead of a button-down, so
    // fPressed is set here too and the second release also clicks. OnDblClick runs before
    // OnMouseDown.
    case win::WM_LBUTTONDBLCLK:
        fPressed = true;
        if (fControlStyle & csDoubleClicks)
            DblClick();
        MouseDown(TMouseButton::mbLeft, shift | ssDouble, x, y);
        break;
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONDBLCLK: MouseDown(TMouseButton::mbRight, shift, x, y); break;
    case win::WM_MBUTTONDOWN: MouseDown(TMouseButton::mbMiddle, shift, x, y); break;
    case win::WM_LBUTTONUP: {
        // The press is cleared before any handler runs. On a plain control 80 wide, a release at x
        // = 90 gives MouseUp but no Click.
        bool wasPressed = std::exchange(fPressed, false);
        MouseUp(TMouseButton::mbLeft, shift, x, y);
        // A press and release on the control is a click.
        if (wasPressed && (fControlStyle & csClickEvents) && ClientRect().Contains(gfx::Point{x, y}))
            Click();
        break;
    }
    case win::WM_RBUTTONUP: MouseUp(TMouseButton::mbRight, shift, x, y); break;
    case win::WM_MBUTTONUP: MouseUp(TMouseButton::mbMiddle, shift, x, y); break;
    default: break;
    }
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, uint32_t shift, int32_t x, int32_t y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, uint32_t shift, int32_t x, int32_t y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(uint32_t shift, int32_t x, int32_t y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::Resize()
{
    if (OnResize && !HasState(csLoading))
        OnResize(this);
}

void TControl::Invalidate()
{
    if (!fParent || !fParent->HandleAllocated() || !fVisible)
        return;
    gfx::Rect r = BoundsRect();
    // The rectangle is in the parent's coordinates. An opaque control covers its background, so no
    // erase is asked for.
    win::InvalidateRect(fParent->HandleValue(), &r, !(fControlStyle & csOpaque));
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

// Passes the request up until an ancestor's override handles it.
void TControl::Update()
{
    if (fParent)
        fParent->Update();
}

void TControl::BringToFront()
{
    if (!fParent)
        return;
    auto& list = fParent->fControls;
    std::erase(list, this);
    // The list runs bottom first, so the end is the front. A control with a window must also be
    // raised in the window system.
    list.push_back(this);
    if (auto* self = dynamic_cast<TWinControl*>(this); self && self->HandleAllocated())
        win::BringWindowToTop(self->HandleValue());
    Invalidate();
}

// Climbs to the topmost control and returns null when that is not a form.
TCustomForm* TControl::GetParentForm() const
{
    const TControl* c = this;
    while (c->fParent)
        c = c->fParent;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

void TControl::Loaded()
{
    TComponent::Loaded();
    // The distances skipped while csLoading was set are taken here, after the inherited Loaded.
    UpdateAnchorRules();
}

// --- TGraphicControl ---

const ClassInfo& TGraphicControl::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TGraphicControl>("TGraphicControl", &TControl::StaticClass()).Build();
    return info;
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

void TGraphicControl::WndProc(TMessage& m)
{
    // A WM_PAINT without a context in WParam takes the ordinary path.
    if (m.Msg == win::WM_PAINT && m.WParam) {
        // The parent paints us into its context, origin at our corner.
        fCanvas.SetHandle(reinterpret_cast<gfx::DeviceContext*>(m.WParam));
        fCanvas.Font().Assign(*Font());
        Paint();
        // The context is lent for this one paint, so the canvas must not keep it.
        fCanvas.SetHandle(nullptr);
        return;
    }
    TControl::WndProc(m);
}

} // namespace vorlin::ui
