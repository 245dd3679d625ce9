// The provider's caption buttons: their faces, layout and drawing, the
// non-client hit testing that finds them, the hot and pressed states and
// what a click on them does; and the system menu's showing.
#include "skin/windows/sSkinProvider.h"

#include "skin/core/sSkinPaint.h"
#include "skin/windows/sSystemMenu.h"

namespace vorlin::skin {

using ui::TBorderStyle;
using win::WPARAM;

// Turns the border style, border icons and window state into one set of flags. Layout, drawing,
// hit testing and clicks each call it afresh, so a rule changed here changes them together.
// Without a window handle the form counts as neither minimized nor maximized.
TsFormButtons FormButtonsOf(const ui::TCustomForm& form)
{
    TsFormButtons b;
    const TBorderStyle bs = form.BorderStyle();
    const uint32_t icons = form.BorderIcons();
    const bool sys = icons & ui::biSystemMenu;
    const win::HWND h = form.HandleValue();
    const bool iconic = h && win::IsIconic(h), zoomed = h && win::IsZoomed(h);
    // Dialogs, borderless forms, both tool window styles and forms without the system menu get no
    // minimize or maximize box, unless the form is minimized, which forces both flags on below.
    const bool noBoxes = bs == TBorderStyle::bsDialog || bs == TBorderStyle::bsNone || bs == TBorderStyle::bsToolWindow
                         || bs == TBorderStyle::bsSizeToolWin || !sys;
    b.CloseVisible = sys;
    // Only a bsSingle form hides a box whose icon is missing. A bsSizeable form without biMaximize
    // still gets MaxVisible true but MaxEnabled false, so the box keeps its place and is drawn as
    // disabled.
    b.MaxVisible = iconic || (!noBoxes && !(bs == TBorderStyle::bsSingle && !(icons & ui::biMaximize)));
    b.MinVisible = iconic || (!noBoxes && !(bs == TBorderStyle::bsSingle && !(icons & ui::biMinimize)));
    b.RestoreVisible = !noBoxes;
    b.SizeVisible = bs != TBorderStyle::bsNone && bs != TBorderStyle::bsDialog && bs != TBorderStyle::bsToolWindow;
    // False while maximized, when RestoreEnabled takes over. bsSizeToolWin is listed although its
    // box is normally hidden, because a double click on the caption asks this flag too.
    b.MaxEnabled = (icons & ui::biMaximize) && !zoomed
                   && (bs == TBorderStyle::bsSingle || bs == TBorderStyle::bsSizeable || bs == TBorderStyle::bsSizeToolWin);
    b.MinEnabled = (icons & ui::biMinimize) && !iconic;
    // A minimized form can be restored whatever its icons; a maximized one only with biMaximize.
    b.RestoreEnabled = ((icons & ui::biMaximize) && (zoomed || iconic)) || iconic;
    b.MoveEnabled = !zoomed;
    b.SizeEnabled = bs != TBorderStyle::bsSingle && !iconic;
    b.HelpVisible = sys && (icons & ui::biHelp);
    return b;
}

// Looks up the mask index of each button face in the current skin. -1 stands for no face:
// _ButtonSize then falls back to a fixed size and _DrawButton draws no skin image.
void TsSkinProvider::ReadFaces()
{
    const TsSkinManager* m = fData->EffectiveManager();
    // Everything is reset before the early return, so no index from an earlier skin survives to be
    // used against another skin's mask list.
    for (TsSysButton& b : fButtons)
        b.ImageIndex = -1;
    fRestoreFace = fIconicMaxFace = fUserFace = -1;
    // No look-up is made against a skin that is gone: its lists are empty.
    if (!m || !fForm)
        return;
    const int32_t global = m->ConstData().GlobalInfo;
    const bool big = fForm->BorderStyle() == TBorderStyle::bsSingle || fForm->BorderStyle() == TBorderStyle::bsSizeable;
    auto inGlobal = [&](const std::string& name) { return m->FindMask(global, "GLOBALINFO", name); };
    auto inForm = [&](const std::string& name) { return m->FindMask(fData->SectionIndex, fData->SkinSection(), name); };
    if (big) {
        // Skins that keep the big faces with the form's section.
        const bool global_ = inGlobal("BICONCLOSE") >= 0;
        // The close face alone decides where all five faces come from. If GLOBALINFO has
        // BICONCLOSE, the others are looked up there too, and only the restore face gets a second
        // chance in the form's section further down.
        auto face = [&](const std::string& name) { return global_ ? inGlobal(name) : inForm(name); };
        CloseButton().ImageIndex = face("BICONCLOSE");
        MaxButton().ImageIndex = face("BICONMAX");
        MinButton().ImageIndex = face("BICONMIN");
        HelpButton().ImageIndex = face("BICONHELP");
        fRestoreFace = face("BICONNORM");
    } else {
        CloseButton().ImageIndex = inGlobal("SICONCLOSE");
        MaxButton().ImageIndex = inGlobal("SICONMAX");
        MinButton().ImageIndex = inGlobal("SICONMIN");
        HelpButton().ImageIndex = inGlobal("SICONHELP");
        if (HelpButton().ImageIndex < 0)
            HelpButton().ImageIndex = inGlobal("BICONHELP");
        fRestoreFace = inGlobal("SICONNORM");
    }
    if (fRestoreFace < 0)
        fRestoreFace = inForm("BICONNORM");
    // A minimized form shows the big maximize face even when its border style otherwise uses the
    // small ones.
    fIconicMaxFace = inGlobal("BICONMAX") >= 0 ? inGlobal("BICONMAX") : inForm("BICONMAX");
    fUserFace = inGlobal("TITLEBUTTON") >= 0 ? inGlobal("TITLEBUTTON") : inForm("TITLEBUTTON");
    for (int i = 0; i < fTitleButtons->Count(); ++i)
        (*fTitleButtons)[i]->Button.ImageIndex = (*fTitleButtons)[i]->UseSkinData() ? fUserFace : -1;
}

// Size of one face, not of the whole strip. The 21 by 21 fallback keeps a button without a face
// wide enough to be laid out and hit.
gfx::Size TsSkinProvider::_ButtonSize(int32_t imageIndex) const
{
    const TsSkinManager* m = fData->EffectiveManager();
    if (!m || !m->IsMaskIndexValid(imageIndex))
        return {21, 21};
    const TsMaskData& image = m->Records().Masks[size_t(imageIndex)];
    // An image count of 0 is raised to 1, as it is a divisor below.
    const int32_t count = std::max<int32_t>(1, image.ImageCount);
    // States lie side by side, and an own image has two rows: 66 by 44 pixels with 3 states gives
    // a 22 by 22 button. An image taken from a rectangle has MaskType + 1 rows instead.
    if (image.OwnImage)
        return {image.OwnImage->Width() / count, image.OwnImage->Height() / 2};
    return {image.R.Width() / count, image.R.Height() / (image.MaskType + 1)};
}

// Adds up the widths of the buttons that _LayoutButtons places, under the same conditions. The two
// must stay in step, or the width reported here no longer matches the space the buttons take. The
// side border is not included.
int32_t TsSkinProvider::ButtonsWidth()
{
    if (!fForm)
        return 0;
    const TsFormButtons b = FormButtonsOf(*fForm);
    int32_t width = 0;
    if (fForm->BorderIcons() & ui::biSystemMenu) {
        if (b.CloseVisible)
            width += _ButtonSize(CloseButton().ImageIndex).Width;
        if (b.MaxVisible)
            width += _ButtonSize(MaxButton().ImageIndex).Width;
        if (b.MinVisible)
            width += _ButtonSize(MinButton().ImageIndex).Width;
        if (b.HelpVisible)
            width += _ButtonSize(HelpButton().ImageIndex).Width;
    }
    for (int i = 0; i < fTitleButtons->Count(); ++i)
        width += _UserButtonSize(*(*fTitleButtons)[i]).Width;
    return width;
}

// The wider of glyph and face wins, while the height comes from the face alone. A 16 pixel glyph
// counts as 18: with a 21 pixel face the button is 21 wide, without a valid face 18 wide and 21
// high. With neither glyph nor face the width is 0.
gfx::Size TsSkinProvider::_UserButtonSize(const TsTitleButton& button) const
{
    const gfx::Size face = _ButtonSize(fUserFace);
    const int32_t glyph = button.Glyph()->Empty() ? 0 : button.Glyph()->Bitmap().Width() + 2;
    return {std::max(glyph, _FaceValid(fUserFace) ? face.Width : 0), face.Height};
}

bool TsSkinProvider::_FaceValid(int32_t index) const
{
    const TsSkinManager* m = fData->EffectiveManager();
    return m && m->IsMaskIndexValid(index);
}

// Places the buttons from right to left, in coordinates relative to the window's top left corner.
// These rectangles serve drawing, repainting and hit testing alike. Without a window handle the
// old rectangles stay as they were.
void TsSkinProvider::_LayoutButtons(const TsFrameGeometry& g)
{
    if (!fForm || !fForm->HandleAllocated())
        return;
    const Rect window = win::GetWindowRect(fForm->HandleValue());
    const TsFormButtons b = FormButtonsOf(*fForm);
    int32_t right = window.Width() - g.SideBorder;
    auto place = [&](TsSysButton& button, gfx::Size size) {
        // Centred in the caption plus top border, with low faces moved down by 2. With 30 pixels
        // in all, a 20 pixel face starts at 5 and a 14 pixel face at 8 + 2 = 10.
        const int32_t top = (g.Caption + g.TopBorder - size.Height) / 2 + (size.Height < 16 ? 2 : 0);
        button.R = Rect{right - size.Width, top, right, top + size.Height};
        right -= size.Width;
    };
    // Cleared first, so that a button not placed below keeps an empty rectangle, which HitTest and
    // _DrawButton both pass over.
    for (TsSysButton& button : fButtons)
        button.R = {};
    if (fForm->BorderIcons() & ui::biSystemMenu) {
        if (b.CloseVisible)
            place(CloseButton(), _ButtonSize(CloseButton().ImageIndex));
        if (b.MaxVisible)
            place(MaxButton(), _ButtonSize(MaxButton().ImageIndex));
        if (b.MinVisible)
            place(MinButton(), _ButtonSize(MinButton().ImageIndex));
        if (b.HelpVisible)
            place(HelpButton(), _ButtonSize(HelpButton().ImageIndex));
    }
    for (int i = 0; i < fTitleButtons->Count(); ++i)
        place((*fTitleButtons)[i]->Button, _UserButtonSize(*(*fTitleButtons)[i]));
}

// Maps a hit test code to its button. Title buttons use the codes from HTUSERBUTTON upwards, so
// HTUSERBUTTON + 2 is the third one. Other codes, such as HTCAPTION or a title button index past
// the end, give null, and callers use that to ask whether a code is a button at all.
TsSysButton* TsSkinProvider::ButtonOf(int32_t hit)
{
    switch (hit) {
    case win::HTCLOSE: return &CloseButton();
    case win::HTMAXBUTTON: return &MaxButton();
    case win::HTMINBUTTON: return &MinButton();
    case win::HTHELP: return &HelpButton();
    default: break;
    }
    const int index = hit - HTUSERBUTTON;
    if (hit >= HTUSERBUTTON && index < fTitleButtons->Count())
        return &(*fTitleButtons)[index]->Button;
    return nullptr;
}

// Draws the buttons that _LayoutButtons places, so the layout must have run before: a button with
// an empty rectangle is skipped.
void TsSkinProvider::_DrawButtons(Bitmap& cache)
{
    if (!fForm)
        return;
    const TsFormButtons b = FormButtonsOf(*fForm);
    if (fForm->BorderIcons() & ui::biSystemMenu) {
        if (b.CloseVisible)
            _DrawButton(cache, win::HTCLOSE);
        if (b.MaxVisible)
            _DrawButton(cache, win::HTMAXBUTTON);
        if (b.MinVisible)
            _DrawButton(cache, win::HTMINBUTTON);
        if (b.HelpVisible)
            _DrawButton(cache, win::HTHELP);
    }
    for (int i = 0; i < fTitleButtons->Count(); ++i)
        _DrawButton(cache, HTUSERBUTTON + i);
}

// Draws one button into the cache at its laid out place, without wiping what was there;
// RepaintButton puts the background back first.
void TsSkinProvider::_DrawButton(Bitmap& cache, int32_t hit)
{
    TsSysButton* button = ButtonOf(hit);
    const TsSkinManager* m = fData->EffectiveManager();
    if (!button || button->R.IsEmpty() || !m)
        return;
    const Point at = button->R.TopLeft();
    auto face = [&](int32_t index, int32_t state, bool half) {
        if (!m->IsMaskIndexValid(index))
            return;
        const TsMaskData& image = m->Records().Masks[size_t(index)];
        // The state (0 normal, 1 hot, 2 pressed) is limited to the pictures the skin has. With 2
        // pictures a pressed button shows number 1, the hot one; with a single picture each state
        // looks the same.
        const int32_t last = std::max<int32_t>(0, image.ImageCount - 1);
        DrawSkinImage(cache, at, std::clamp(state, 0, last), image, half ? 0 : 1);
    };
    if (hit >= HTUSERBUTTON) {
        TsTitleButton& user = *(*fTitleButtons)[hit - HTUSERBUTTON];
        // An inactive form dims its idle buttons, but one that is hot or pressed is still drawn in
        // full.
        const bool half = !user.Enabled() || (!fFormActive && button->State == 0);
        if (user.UseSkinData())
            face(button->ImageIndex, button->State, half);
        if (!user.Glyph()->Empty()) {
            Bitmap glyph = user.Glyph()->Bitmap();
            glyph.SetFormat(gfx::PixelFormat::Bpp24);
            // The bottom left pixel of the glyph names the colour that is left transparent.
            const Color key = glyph.GetPixel(0, glyph.Height() - 1);
            // A pressed glyph moves one pixel right and down.
            const int32_t shift = button->State == 2 ? 1 : 0;
            CopyTransparent(cache, glyph, button->R.Left + (button->R.Width() - glyph.Width()) / 2 + shift,
                            button->R.Top + (button->R.Height() - glyph.Height()) / 2 + shift, key);
        }
        return;
    }
    const TsFormButtons b = FormButtonsOf(*fForm);
    const win::HWND h = fForm->HandleValue();
    const bool zoomed = win::IsZoomed(h), iconic = win::IsIconic(h);
    int32_t index = button->ImageIndex;
    bool enabled = true;
    // The maximize button changes its face with the window: the restore face when maximized, the
    // big maximize face when minimized. On a minimized form the minimize button carries the
    // restore face, which matches the command _Release sends for it.
    if (hit == win::HTMAXBUTTON) {
        enabled = b.MaxEnabled || b.RestoreEnabled;
        if (zoomed)
            index = fRestoreFace, enabled = b.RestoreEnabled;
        else if (iconic)
            index = fIconicMaxFace, enabled = b.MaxEnabled;
    } else if (hit == win::HTMINBUTTON) {
        enabled = b.MinEnabled || iconic;
        if (iconic)
            index = fRestoreFace, enabled = b.RestoreEnabled;
    }
    face(index, button->State, !enabled || (!fFormActive && button->State == 0));
}

// Redraws a single button after a change of state, first in the cache and then on the window,
// without painting the rest of the frame.
void TsSkinProvider::RepaintButton(int32_t hit)
{
    TsSysButton* button = ButtonOf(hit);
    Bitmap* cache = fData->CacheBitmap.get();
    if (!button || button->R.IsEmpty() || !cache || cache->IsEmpty() || !fForm || !fForm->HandleAllocated())
        return;
    const Rect r = button->R;
    // The clean background goes back first, or the new face would be laid over the old one. The
    // same rectangle is used for source and target, so fButtonCache must share the window-relative
    // coordinates of the cache.
    if (!fButtonCache.IsEmpty()) {
        gfx::DeviceContext to(cache);
        gfx::DeviceContext from(&fButtonCache);
        to.BitBlt(r, from, r.TopLeft());
    }
    _DrawButton(*cache, hit);
    const win::HWND h = fForm->HandleValue();
    // The cache is already up to date here, so a hidden window still has the right button state in
    // it.
    if (!win::IsWindowVisible(h))
        return;
    if (gfx::DeviceContext* dc = win::GetWindowDC(h)) {
        gfx::DeviceContext from(cache);
        dc->BitBlt(r, from, r.TopLeft());
        win::ReleaseDC(h, dc);
    }
}

// Finds the hit test code for a screen point, and does more than answer: it lays the buttons out
// again, sets the hot button and notes the kind of border drag that a following button press would
// start.
int32_t TsSkinProvider::HitTest(gfx::Point screen)
{
    const win::HWND h = fForm->HandleValue();
    const Rect window = win::GetWindowRect(h);
    const Point p{screen.X - window.Left, screen.Y - window.Top};
    const TsFrameGeometry g = Geometry();
    // The window may have changed size since the last layout, so the rectangles are renewed before
    // they are compared with the point.
    _LayoutButtons(g);
    const TsFormButtons b = FormButtonsOf(*fForm);
    const bool iconic = win::IsIconic(h), zoomed = win::IsZoomed(h);
    // Only X is compared, as the band test below covers Y. Both edges count, so a shared edge
    // belongs to the button tested first: between close and maximize that is close.
    auto within = [&](const Rect& r) { return !r.IsEmpty() && p.X >= r.Left && p.X <= r.Right; };
    int32_t result = 0;
    const gfx::Size close = _ButtonSize(CloseButton().ImageIndex);
    // One band, as high as the close face, serves the icon and all buttons.
    const int32_t bandTop = (g.Caption + g.TopBorder - close.Height) / 2;
    if (p.Y >= bandTop && p.Y <= bandTop + close.Height) {
        if (!g.IconRect.IsEmpty() && p.X >= g.IconRect.Left && p.X <= g.IconRect.Right)
            result = win::HTSYSMENU;
        else if (within(CloseButton().R))
            result = b.CloseVisible ? win::HTCLOSE : win::HTCAPTION;
        else if (within(MaxButton().R))
            result = (b.MaxEnabled || b.RestoreEnabled) ? win::HTMAXBUTTON : win::HTCAPTION;
        else if (within(MinButton().R))
            result = (iconic || b.MinEnabled) ? win::HTMINBUTTON : win::HTCAPTION;
        else if (within(HelpButton().R))
            result = win::HTHELP;
        else {
            // A disabled button or a free spot in the band counts as caption. It therefore never
            // turns hot, and the final word goes to the earlier handler below.
            result = win::HTCAPTION;
            for (int i = 0; i < fTitleButtons->Count(); ++i)
                if (within((*fTitleButtons)[i]->Button.R)) {
                    result = (*fTitleButtons)[i]->Enabled() ? HTUSERBUTTON + i : win::HTCAPTION;
                    break;
                }
        }
    }
    // The grip area is reckoned from the bottom right corner: with a 400 pixel wide window, a 16
    // pixel grip and a side border of 4 it begins at X = 380. Without a grip image only the corner
    // of the borders remains.
    if (!result && fGripMode == TsGripMode::gmRightBottom) {
        const TsSkinManager* m = fData->EffectiveManager();
        const int32_t grip = m ? m->FindMask(m->ConstData().GlobalInfo, "GLOBALINFO", "GRIPIMAGE") : -1;
        const gfx::Size size = m && m->IsMaskIndexValid(grip) ? m->StateImageSize(grip) : gfx::Size{0, 0};
        if (p.X >= window.Width() - size.Width - g.SideBorder && p.Y >= window.Height() - size.Height - g.TopBorder)
            result = win::HTBOTTOMRIGHT;
    }
    // This runs before the returns below, so moving off a button cools it down whatever the final
    // answer is.
    SetHot(ButtonOf(result) ? result : 0);
    // Applies to the outer rim of a maximized window, about 2 pixels at the left and top and 4 at
    // the right and bottom. HTTRANSPARENT passes the mouse on to a window of the same thread
    // beneath.
    if (!result && zoomed && !Rect{2, 2, window.Width() - 4, window.Height() - 4}.Contains(p))
        return win::HTTRANSPARENT;
    if (!result || result == win::HTCAPTION) {
        ui::TMessage old{win::WM_NCHITTEST, 0, win::LParamFromPoint(screen), 0};
        _Old(old);
        result = int32_t(old.Result);
    }
    // Kept for WM_NCLBUTTONDOWN, which starts the move or resize from it. It is left alone during
    // a drag, so hit tests made meanwhile cannot change the kind.
    if (fResizeMode == TsResizeMode::rmBorder && !fDragging
        && (result == win::HTCAPTION || (result >= win::HTLEFT && result <= win::HTBOTTOMRIGHT)))
        fDragKind = result;
    return result;
}

// Moves the hot state from one button to another; 0 means none. An unchanged code returns at once,
// which spares a repaint on each mouse move and lets a pressed button stay pressed while the mouse
// rests on it. A change of code also ends a press.
void TsSkinProvider::SetHot(int32_t hit)
{
    if (hit == fCurrentHT)
        return;
    const int32_t previous = fCurrentHT;
    fCurrentHT = hit;
    if (TsSysButton* old = ButtonOf(previous)) {
        old->State = 0;
        RepaintButton(previous);
    }
    if (TsSysButton* now = ButtonOf(hit)) {
        now->State = 1;
        RepaintButton(hit);
    }
    CaptionButtonPressed() = false;
}

// Marks a button as pressed and makes it current, as the release acts on fCurrentHT.
void TsSkinProvider::SetPressed(int32_t hit)
{
    if (hit != fCurrentHT)
        if (TsSysButton* old = ButtonOf(fCurrentHT)) {
            old->State = 0;
            RepaintButton(fCurrentHT);
        }
    fCurrentHT = hit;
    TsSysButton* button = ButtonOf(hit);
    if (!button)
        return;
    const TsFormButtons b = FormButtonsOf(*fForm);
    const bool zoomed = win::IsZoomed(fForm->HandleValue());
    // A maximize button that can neither maximize nor restore from maximized keeps its look. The
    // press is still recorded below, so its release is handled like the others.
    if (hit != win::HTMAXBUTTON || b.MaxEnabled || (zoomed && b.RestoreEnabled))
        button->State = 2;
    CaptionButtonPressed() = true;
    RepaintButton(hit);
}

// Handles the frame's mouse messages and returns true for those dealt with here. A click runs from
// SetPressed on button down, through fCurrentHT, to _Release on button up.
bool TsSkinProvider::_HandleMouse(ui::TMessage& m)
{
    const win::HWND h = fForm->HandleValue();
    const bool popups = fData->EffectiveManager() && fData->EffectiveManager()->SkinnedPopups();
    // The second click of a quick pair on a button presses it again.
    const bool pairOnButton = m.Msg == win::WM_NCLBUTTONDBLCLK && ButtonOf(int32_t(m.WParam));
    switch (pairOnButton ? win::WM_NCLBUTTONDOWN : m.Msg) {
    case win::WM_NCLBUTTONDOWN: {
        const auto hit = int32_t(m.WParam);
        const Point screen = win::PointFromLParam(m.LParam);
        if (ButtonOf(hit)) {
            SetPressed(hit);
            // With the capture held, the release arrives here even when the mouse has left the
            // window.
            win::SetCapture(h);
            if (hit >= HTUSERBUTTON) {
                TsTitleButton& user = *(*fTitleButtons)[hit - HTUSERBUTTON];
                if (user.OnMouseDown)
                    user.OnMouseDown(this, ui::TMouseButton::mbLeft, 0, screen.X, screen.Y);
            }
            return true;
        }
        if (hit == win::HTSYSMENU && popups) {
            SetHot(0);
            ShowSystemMenuUnderIcon();
            return true;
        }
        if (win::IsIconic(h)) {
            win::SendMessage(h, win::WM_SYSCOMMAND, 0xF012, m.LParam);
            return true;
        }
        // A press on the caption of a maximized window is used up here, so no move begins.
        // Activation would normally come with the press and is therefore done by hand.
        if (win::IsZoomed(h)) {
            const TsFrameGeometry g = Geometry();
            if (screen.Y - win::GetWindowRect(h).Top <= g.TopBorder + g.Caption) {
                if (win::GetActiveWindow() != h)
                    win::SetActiveWindow(h);
                return true;
            }
        }
        if (fResizeMode == TsResizeMode::rmBorder && fDragKind) {
            const int32_t kind = fDragKind;
            // The HT and WMSZ edge codes run in the same order, so a shift is enough: HTLEFT (10)
            // becomes WMSZ_LEFT (1) and HTBOTTOMRIGHT (17) becomes WMSZ_BOTTOMRIGHT (8).
            _BorderDrag(kind == win::HTCAPTION ? win::SC_MOVE | win::HTCAPTION
                                               : win::SC_SIZE | uint32_t(kind - win::HTLEFT + win::WMSZ_LEFT));
            return true;
        }
        return false;
    }
    case win::WM_NCLBUTTONUP:
    case win::WM_LBUTTONUP: {
        if (!CaptionButtonPressed())
            return false;
        // WM_LBUTTONUP carries client coordinates, the non-client message screen coordinates. The
        // point is brought to the screen in both cases.
        const Point p = m.Msg == win::WM_LBUTTONUP ? win::ClientToScreen(h, win::PointFromLParam(m.LParam))
                                                   : win::PointFromLParam(m.LParam);
        const int32_t hit = fCurrentHT;
        TsSysButton* button = ButtonOf(hit);
        const Rect window = win::GetWindowRect(h);
        const bool inside = button && button->R.Contains(Point{p.X - window.Left, p.Y - window.Top});
        // Flag, capture and face are settled before _Release is called, because its command may
        // close the form.
        CaptionButtonPressed() = false;
        if (win::GetCapture() == h)
            win::ReleaseCapture();
        if (button) {
            button->State = inside ? 1 : 0;
            RepaintButton(hit);
        }
        // Let go elsewhere: nothing happens, as with any button.
        if (!inside) {
            fCurrentHT = 0;
            return false;
        }
        _Release(hit, p);
        return true;
    }
    case win::WM_NCLBUTTONDBLCLK: {
        // Only pairs outside the buttons get here, since those on a button were turned into a
        // press above. On the caption they switch between maximized and restored, on the icon they
        // close the form.
        const TsFormButtons b = FormButtonsOf(*fForm);
        if (m.WParam == win::HTCAPTION) {
            if (b.MaxEnabled || b.RestoreEnabled)
                win::SendMessage(h, win::WM_SYSCOMMAND, win::IsZoomed(h) ? win::SC_RESTORE : win::SC_MAXIMIZE, m.LParam);
            return true;
        }
        if (m.WParam == win::HTSYSMENU) {
            win::SendMessage(h, win::WM_SYSCOMMAND, win::SC_CLOSE, m.LParam);
            return true;
        }
        return false;
    }
    // The press is held back only where the release will show the skinned menu.
    case win::WM_NCRBUTTONDOWN: return popups && (m.WParam == win::HTCAPTION || m.WParam == win::HTSYSMENU);
    case win::WM_NCRBUTTONUP:
        if (!popups || (m.WParam != win::HTCAPTION && m.WParam != win::HTSYSMENU))
            return false;
        ShowSystemMenu(win::PointFromLParam(m.LParam));
        return true;
    case win::WM_NCMOUSEMOVE:
        // Leaving the frame brings a hot button back to normal. Asked here,
        // after the platform noted that the mouse came into the frame.
        if (fCurrentHT) {
            // Such a request is good for one leave message only, so it is made again on each move
            // while a button is hot.
            win::TRACKMOUSEEVENT track;
            track.dwFlags = win::TME_LEAVE | win::TME_NONCLIENT;
            track.hwndTrack = h;
            win::TrackMouseEvent(track);
        }
        return false;
    case win::WM_NCMOUSELEAVE:
    case win::WM_MOUSELEAVE:
    case ui::CM_MOUSELEAVE: {
        // Leaving the client area for the hot button itself keeps it hot.
        const TsSysButton* hot = ButtonOf(fCurrentHT);
        const Point cursor = win::GetCursorPos();
        const Rect window = win::GetWindowRect(h);
        const bool over = hot && win::WindowFromPoint(cursor) == h
                          && hot->R.Contains(Point{cursor.X - window.Left, cursor.Y - window.Top});
        // A pressed button is left to the button-up branch, which needs fCurrentHT to know what
        // was pressed.
        if (!CaptionButtonPressed() && !over)
            SetHot(0);
        return false;
    }
    default: return false;
    }
}

// Carries out the click. Close, minimize and maximize go back to normal before their command is
// sent, as the window may vanish or move from under the mouse; help and title buttons stay hot.
void TsSkinProvider::_Release(int32_t hit, gfx::Point screen)
{
    const win::HWND h = fForm->HandleValue();
    if (TsSysButton* button = ButtonOf(hit))
        button->State = 1;
    const WPARAM point = WPARAM(win::LParamFromPoint(screen));
    switch (hit) {
    case win::HTHELP: win::SendMessage(h, win::WM_SYSCOMMAND, win::SC_CONTEXTHELP, point); return;
    case win::HTCLOSE:
        fCurrentHT = 0;
        CloseButton().State = 0;
        // The form may be gone after this.
        win::SendMessage(h, win::WM_SYSCOMMAND, win::SC_CLOSE, point);
        return;
    case win::HTMINBUTTON: {
        fCurrentHT = 0;
        MinButton().State = 0;
        const bool main = ui::Application && ui::Application->MainForm() == fForm;
        // The main form sends SC_MINIMIZE in any state. Another form that is minimized sends
        // SC_RESTORE, in keeping with the restore face it shows.
        win::SendMessage(h, win::WM_SYSCOMMAND, main || !win::IsIconic(h) ? win::SC_MINIMIZE : win::SC_RESTORE, point);
        RefreshSystemMenu();
        return;
    }
    case win::HTMAXBUTTON:
        fCurrentHT = 0;
        MaxButton().State = 0;
        win::SendMessage(h, win::WM_SYSCOMMAND, win::IsZoomed(h) ? win::SC_RESTORE : win::SC_MAXIMIZE, point);
        RefreshSystemMenu();
        return;
    default:
        if (hit >= HTUSERBUTTON && hit - HTUSERBUTTON < fTitleButtons->Count()) {
            TsTitleButton& user = *(*fTitleButtons)[hit - HTUSERBUTTON];
            if (user.OnMouseUp)
                user.OnMouseUp(this, ui::TMouseButton::mbLeft, 0, screen.X, screen.Y);
        }
        return;
    }
}

// Shows the menu at a screen point. It is created on first use and brought up to date each time.
// Unless fMakeSkinMenu is set, the list of skin names goes in empty.
void TsSkinProvider::ShowSystemMenu(gfx::Point screen)
{
    if (!fSystemMenu)
        fSystemMenu = std::make_unique<TsSystemMenu>(this);
    RefreshSystemMenu();
    std::vector<std::string> names;
    const TsSkinManager* m = fData->EffectiveManager();
    if (fMakeSkinMenu && m)
        m->ListSkinNames(names);
    fSystemMenu->MakeSkinItems(names, m ? m->SkinName() : std::string());
    // Items made anew each time are hooked each time.
    if (fMakeSkinMenu && m && m->SkinableMenus()->Active())
        m->SkinableMenus()->HookMenu(*fSystemMenu, true);
    fSystemMenu->Popup(screen.X, screen.Y);
}

void TsSkinProvider::ShowSystemMenuUnderIcon()
{
    const TsFrameGeometry g = Geometry();
    const Rect window = win::GetWindowRect(fForm->HandleValue());
    // The menu opens just below the caption: for a window at (100, 50) with borders of 4 and a
    // caption of 26 that is (104, 80).
    ShowSystemMenu({window.Left + g.SideBorder, window.Top + g.TopBorder + g.Caption});
}

} // namespace vorlin::skin
