/*
 * Draws a push button from the skin and tracks whether it is pressed, hot or default.
 * HandleMessage records what happened and marks the picture or the window shape as due;
 * ComposeCache then draws background, border and face into the cache, and PaintTo applies the
 * shape and presents the cache. The concrete button joins in through the DrawFace, BorderOverFace
 * and AfterCompose callbacks. A new shape takes two flags: fRegionNeeded asks for it, and
 * fRegionBuilt tells that the last composing made it, so a region is not set before its picture
 * exists.
 */
#include "skin/controls/sPushButton.h"

#include "platform/ui/Forms.h"
#include "skin/core/sControlPaint.h"
#include "skin/core/sNineSlices.h"

namespace vorlin::skin {

using win::WPARAM;

// The hooks capture this object, which is why it must stay at one address and cannot be copied.
TsPushButtonSkin::TsPushButtonSkin(ui::TButton& button, ControlKind kind) : fButton(button), fData(&button, true)
{
    fData.Kind = kind;
    fSkin.Hooks.Compose = [this] { ComposeCache(); };
    fSkin.Hooks.ComposeDependent = [this] {
        if (Skinned())
            ComposeCache();
    };
    fSkin.Hooks.StopFade = [this] {
        StopFade(fFade, fData);
        fButton.Repaint();
    };
    fSkin.Hooks.SkinChanged = [this](uint32_t command) {
        // A running fade is ended before any skin command is acted on, so it does not go on with
        // pictures of the former skin.
        StopFade(fFade, fData);
        switch (command) {
        case AC_SETNEWSKIN: fRegionNeeded = true; break;
        case AC_REMOVESKIN:
            // Takes the shape off, so the window is a full rectangle again.
            if (fButton.HandleAllocated())
                win::SetWindowRgn(fButton.HandleValue(), std::nullopt, true);
            fButton.Repaint();
            break;
        case AC_REFRESH:
            fRegionNeeded = true;
            _Repaint();
            break;
        default: break;
        }
    };
}

// The fade works on fData, so it is stopped while that still exists.
TsPushButtonSkin::~TsPushButtonSkin() { StopFade(fFade, fData); }

bool TsPushButtonSkin::_MouseOver() const
{
    if (!fButton.HandleAllocated())
        return false;
    return fButton.ClientRect().Contains(win::ScreenToClient(fButton.HandleValue(), win::GetCursorPos()));
}

int32_t TsPushButtonSkin::State() const
{
    // The high bit of the key state tells that the left button is down. A press by the space bar
    // shows wherever the mouse is, since the button is not held; a mouse press dragged off the
    // button drops to 1 or 0 until the mouse returns.
    const bool held = (win::GetKeyState(win::VK_LBUTTON) & 0x8000) != 0;
    if ((fPressed || Down) && (_MouseOver() || !held))
        return 2;
    if (fData.IsHot() || DefaultActive || (fButton.HasState(ui::csDesigning) && fButton.Default()))
        return 1;
    return 0;
}

LookState TsPushButtonSkin::Look() const
{
    const int32_t state = State();
    LookState look;
    look.Pressed = state == 2;
    look.Hot = state == 1;
    look.Focused = fButton.Focused();
    look.Disabled = !fButton.Enabled();
    look.Default = DefaultActive;
    return look;
}

void TsPushButtonSkin::Loaded()
{
    DefaultActive = fButton.Default();
    fData.AfterLoad();
}

void TsPushButtonSkin::SetDown(bool v)
{
    if (v == Down)
        return;
    // Both flags change together, so SetDown(false) also ends a press in progress.
    Down = v;
    fPressed = v;
    _Repaint();
}

void TsPushButtonSkin::_Repaint()
{
    // Marking the background as changed calls for a new composing; a plain Repaint may present the
    // cache as it is.
    fData.BackgroundChanged = true;
    fButton.Repaint();
}

void TsPushButtonSkin::_ChangePaint(MouseEvent event, bool fast)
{
    ChangePaint(fFade, fData, fast, 1, EventAnimates(AnimatEvents, event));
}

void TsPushButtonSkin::ComposeCache()
{
    ComposeSteps steps;
    steps.Section = false; // its border also cuts the button's shape
    fSkin.Compose(Look(), steps, [this](Bitmap& cache, const TsParentCacheInfo& under, const LookState& look) {
        _ComposeFace(cache, WithParentColours(fData, under), look.Cell());
    });
    if (AfterCompose)
        AfterCompose(*fData.CacheBitmap);
}

void TsPushButtonSkin::_ComposeFace(Bitmap& cache, const TsParentCacheInfo& parent, int32_t state)
{
    // The place in the parent, so that see-through parts pick up the piece of background behind
    // the button.
    const Point offset{fButton.Left(), fButton.Top()};
    const TsSkinManager* manager = fData.EffectiveManager();
    PaintSectionBackground(fData.SectionIndex, fData.SkinSection(), parent, kKeyColor, fData.HotPatternIndex,
                           fData.PatternIndex, manager, cache, offset, cache.Bounds(), state != 0);
    // The shape starts as the full rectangle and stays so when the skin has no border mask;
    // otherwise the border painting below replaces it.
    fRegionBuilt = fRegionNeeded;
    if (fRegionNeeded)
        fRegion = gfx::Region(cache.Bounds());
    const bool hasBorder = manager && manager->IsMaskIndexValid(fData.BorderMaskIndex);
    auto border = [&] {
        if (!hasBorder)
            return;
        gfx::Region region;
        PaintBorderAndRegion(cache, region, true, state, manager->Records().Masks[size_t(fData.BorderMaskIndex)]);
        if (fRegionNeeded)
            fRegion = region;
    };
    // The border is drawn exactly once, either under the face or over it.
    const bool borderLast = BorderOverFace();
    if (!borderLast)
        border();
    if (DrawFace)
        DrawFace(cache, state);
    if (borderLast)
        border();
}

void TsPushButtonSkin::PaintTo(gfx::DeviceContext& dc)
{
    fData.Updating = fData.IsUpdating();
    // Nothing is painted during an update or while a fade is running, which a direction other than
    // 0 tells.
    if (fData.Updating || (fFade && fFade->Direction() != 0))
        return;
    ui::TWinControl* parent = fButton.Parent();
    // A button that sticks out of its parent's client area counts as partly hidden. If it does
    // not, the parent is asked whether it is partly hidden itself, and then the background is
    // taken as changed.
    fData.PartlyHidden = parent && !parent->ClientRect().Contains(fButton.BoundsRect());
    if (!fData.BackgroundChanged && !fData.PartlyHidden && parent)
        fData.BackgroundChanged = AskCommand(parent, AC_ISPARTLYHIDDEN) != 0;
    if (fSkin.Stale(Look()) && !fData.DependsOnParent)
        ComposeCache();
    const Bitmap& cache = *fData.CacheBitmap;
    // Returning here leaves the region flags as they are, so the shape is still applied by a later
    // paint.
    if (cache.IsEmpty())
        return;
    gfx::DeviceContext from(const_cast<Bitmap*>(&cache));
    if (fRegionNeeded && fRegionBuilt && fButton.HandleAllocated()) {
        // The corner blocks first, so that the new shape never shows the old picture.
        const TsSkinManager* manager = fData.EffectiveManager();
        if (manager && manager->IsMaskIndexValid(fData.BorderMaskIndex)) {
            const NineSlices slices =
                CutNineSlices(cache.Bounds(), manager->Records().Masks[size_t(fData.BorderMaskIndex)], 0);
            for (const SlicePiece& corner : slices.Corners)
                dc.BitBlt(corner.To, from, corner.To.TopLeft());
        }
        // The window stays rectangular in the designer. No redraw is asked for, since Present
        // below paints the button at once.
        if (!fButton.HasState(ui::csDesigning))
            win::SetWindowRgn(fButton.HandleValue(), fRegion, false);
        fRegionNeeded = fRegionBuilt = false;
    }
    fSkin.Present(dc);
}

void TsPushButtonSkin::FocusMovedTo(ui::TControl* control)
{
    if (!fButton.Default() || !Skinned())
        return;
    // Focus on another skinned button takes the default look away. Focus on this button, on any
    // other kind of control or on none (null fails the cast) gives it back.
    const bool active = dynamic_cast<const TsSkinnedButton*>(control) ? control == &fButton : true;
    if (active != DefaultActive) {
        DefaultActive = active;
        _Repaint();
    }
}

// True means consumed. False lets the button's own handling follow, so most cases update the
// skin's state and still return false.
bool TsPushButtonSkin::HandleMessage(ui::TMessage& m)
{
    if (fSkin.HandleCommonCommand(m))
        return true;
    if (m.Msg == SM_CORVCMD) {
        const uint32_t command = CommandOf(m.WParam);
        switch (command) {
        case AC_CTRLHANDLED: m.Result = 1; return true;
        case AC_CHILDCHANGED:
            if (Skinned() && fData.IsUpdating()) {
                fData.Updating = false;
                fButton.Repaint();
            }
            return true;
        default: return fData.HandleMessage(m);
        }
    }
    // Without a skin the data still sees each message, but the button handles it as usual.
    if (!Skinned()) {
        fData.HandleMessage(m);
        return false;
    }
    const bool designing = fButton.HasState(ui::csDesigning);
    switch (m.Msg) {
    case win::WM_MOVE:
        fData.HandleMessage(m);
        // A see-through face shows the parent at the button's old place after a move, so it is
        // composed anew. Hot transparency matters only while the state is hot or pressed.
        if (const TsGeneralData* s = fData.Section())
            if (s->Transparency > 0 || (s->HotTransparency > 0 && State() != 0))
                _Repaint();
        return false;
    case win::WM_SIZE:
    case win::WM_WINDOWPOSCHANGED:
        // The region is cut to the button's size, so it must be built again.
        fRegionNeeded = true;
        fData.BackgroundChanged = true;
        fData.HandleMessage(m);
        return false;
    case win::WM_SETFOCUS:
        fData.HandleMessage(m);
        if (fButton.Enabled() && !designing)
            _ChangePaint(MouseEvent::Enter, false);
        return false;
    case win::WM_KILLFOCUS:
        // Losing the focus cancels a press, since the key or button release may go elsewhere.
        fPressed = false;
        fData.HandleMessage(m);
        if (fButton.Enabled()) {
            StopFade(fFade, fData);
            fRegionNeeded = true;
            _Repaint();
        }
        return false;
    case win::WM_ENABLE:
        return true; // the skin draws the disabled look
    case win::WM_ERASEBKGND:
    // Reporting the background as erased keeps the system from filling it before the skin paints,
    // which would flicker.
    case win::WM_UPDATEUISTATE: m.Result = 1; return true;
    case win::WM_KEYDOWN:
        if (m.WParam == win::VK_SPACE && fButton.Enabled() && fButton.Focused()) {
            StopFade(fFade, fData);
            fPressed = true;
            fRegionNeeded = true;
            _Repaint();
        }
        return false;
    case win::WM_KEYUP:
        if (m.WParam == win::VK_SPACE && fPressed) {
            fPressed = false;
            _Repaint(); // the button clicks in its own handling
        }
        return false;
    case ui::CM_ENABLEDCHANGED:
        fData.HandleMessage(m);
        fData.Updating = false;
        fData.Invalidate();
        return false;
    case ui::CM_TEXTCHANGED:
    case ui::CM_VISIBLECHANGED:
        _Repaint();
        return false;
    case ui::CM_FONTCHANGED:
        fData.Updating = false;
        fData.Invalidate();
        return false;
    case ui::CM_FOCUSCHANGED:
        FocusMovedTo(reinterpret_cast<ui::TControl*>(m.LParam));
        return false;
    case ui::CM_MOUSEENTER:
    case ui::CM_MOUSELEAVE: {
        if (!fButton.Enabled() || designing)
            return false;
        const bool enter = m.Msg == ui::CM_MOUSEENTER;
        // An enter while the mouse is already noted as above, or a leave while it is not, changes
        // nothing and must not start another fade.
        if (enter == fData.MouseAbove)
            return false;
        fData.HandleMessage(m);
        fRegionNeeded = true;
        _ChangePaint(enter ? MouseEvent::Enter : MouseEvent::Leave, false);
        return false;
    }
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
        // The second press of two quick clicks arrives as a double click in place of a
        // button-down, so both are treated as a press.
        if (fButton.Enabled() && !designing) {
            fPressed = true;
            fWasOver = true;
            fData.Updating = fData.IsUpdating();
            _ChangePaint(MouseEvent::Down, true);
        }
        return false;
    case win::WM_MOUSEMOVE:
        // Dragged off while pressed the button shows up, and down again when back.
        if (fPressed && win::GetCapture() == fButton.HandleValue()) {
            // Repainted only when the mouse crosses the edge, not on each move; fWasOver holds the
            // side it was last on.
            const bool over = fButton.ClientRect().Contains(win::PointFromLParam(m.LParam));
            if (over != fWasOver) {
                fWasOver = over;
                _Repaint();
            }
        }
        return false;
    case win::WM_LBUTTONUP:
        // A fade still running would make PaintTo return early, so it is stopped before the
        // released look is painted.
        if (fFade && fFade->Direction() != 0) {
            StopFade(fFade, fData);
            fButton.Repaint();
        }
        fPressed = false;
        fRegionNeeded = true;
        _ChangePaint(MouseEvent::Up, true);
        return false;
    default: return fData.HandleMessage(m);
    }
}

} // namespace vorlin::skin
