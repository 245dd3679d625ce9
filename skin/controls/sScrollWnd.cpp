// The root of the window objects: hooking a window, its frame without the
// platform's bars, hit testing, the non-client painting, and the mouse
// state machine of the skinned bars.
#include "skin/controls/sScrollTracking.h"

#include "skin/core/sConst.h"
#include "skin/core/sControlPaint.h"
#include "skin/core/sGraphUtils.h"

#include <algorithm>

namespace vorlin::skin {

using namespace win;

namespace {

// The platform's system command for a click on the vertical bar.
constexpr WPARAM kVerticalScrollCommand = 0xF077;

// Non-client mouse messages carry in wParam the code that _HitTest returned, so this test tells
// whether one of them lies on a bar.
bool IsBarHit(WPARAM hit) { return hit == WPARAM(HTHSCROLL) || hit == WPARAM(HTVSCROLL); }

} // namespace

// Every window object shares this one record, so starting a press or a hot state in one window
// replaces that of another. References to it stay valid across sent messages, but a handler may
// have changed the contents by the time the send returns.
ScrollTracking& Tracking()
{
    static ScrollTracking tracking;
    return tracking;
}

// Gives null for a window without the property. Code that has sent a message compares the result
// with this to learn whether the object is still attached before it touches a member.
TcvScrollWnd* TcvScrollWnd::FromWindow(HWND window)
{
    return reinterpret_cast<TcvScrollWnd*>(GetProp(window, kScrollWndProperty));
}

// Does not hook the window: Create calls _Hook once construction is complete, because the hook
// calls virtual methods that must reach the derived class.
TcvScrollWnd::TcvScrollWnd(HWND window, TsSkinManager* manager, TsCommonData* data) : fHandle(window)
{
    // This platform has no visual styles to switch off.
    if (!data) {
        // With no data given, the object owns what it makes here. Data passed in stays with the
        // caller, must outlive the object and keeps its own manager, since the manager argument is
        // looked at in this branch alone.
        fOwnData = std::make_unique<TsCommonData>(Control(), true);
        data = fOwnData.get();
        if (manager)
            data->SetSkinManager(manager);
    }
    fData = data;
    if (fData->SkinSection().empty())
        fData->SetSkinSection("EDIT");
    else if (fData->SectionIndex < 0)
        fData->UpdateIndexes();
    // Built after the section is settled, because it keeps working from fData; the object passes
    // itself as the surface that supplies size, offset and parent picture.
    fSkin = std::make_unique<TsControlSkin>(static_cast<const TsSkinSurface&>(*this), *fData);
    fHBar = std::make_unique<TcvScrollBar>(this, 0);
    fVBar = std::make_unique<TcvScrollBar>(this, 1);
}

TcvScrollWnd::~TcvScrollWnd()
{
    Detach();
}

// Takes over the window: colours are remembered before the skin's replace them, and the property
// is set before the procedure is swapped, so FromWindow already finds the object when the first
// message arrives. This sets which bars are wanted; whether they are shown is decided in
// _CalcSize.
void TcvScrollWnd::_Hook(bool reframe)
{
    RememberColors();
    fHBar->ReadInfo();
    fVBar->ReadInfo();
    fLeftScrollBar = GetWindowLong(fHandle, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR;
    SetProp(fHandle, kScrollWndProperty, reinterpret_cast<intptr_t>(this));
    const uint32_t style = uint32_t(GetWindowLong(fHandle, GWL_STYLE));
    if (style & WS_HSCROLL)
        fHBar->Style |= sbsWanted;
    if (style & WS_VSCROLL)
        fVBar->Style |= sbsWanted;
    // The stub turns the member function into a window procedure. It is a member so that it lives
    // as long as the object.
    fStub = MakeWindowProc([this](HWND, UINT msg, WPARAM w, LPARAM l) { return HandleMessage(msg, w, l); });
    fOldProc = SetWindowProc(fHandle, fStub);
    fHooked = true;
    // Current platforms: the smallest thumb that can still be grabbed.
    fHBar->MinThumb = fVBar->MinThumb = 6;
    if (Skinned())
        ApplySkinColors();
    // The frame change makes the platform send WM_NCCALCSIZE, which reaches _CalcSize and makes
    // room for the skinned bars. Without it both bars stay hidden until the next such message.
    if (reframe)
        SetWindowPos(fHandle, kInsertTop, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Can be called repeatedly: fDetached makes later calls return at once. It is set first, so
// messages caused by the steps below go straight to the old procedure and RefreshBars does
// nothing.
void TcvScrollWnd::Detach()
{
    if (fDetached)
        return;
    fDetached = true;
    ScrollTracking& t = Tracking();
    if (t.HotWindow == this)
        t.HotWindow = nullptr, t.HotBar = -1, t.HotPart = spNone;
    // Drops the hot state too, even if it belongs to another window; that window's next _HotTick
    // sees that it is no longer hot and stops its timer.
    if (t.PressedWindow == this)
        t = ScrollTracking{};
    const bool alive = IsWindow(fHandle);
    if (fHooked && alive) {
        for (uintptr_t id : {kHotTrackTimer, kFirstRepeatTimer, kRepeatTimer})
            KillTimer(fHandle, id);
        // The stub stays alive with the object: it may be running right now.
        SetWindowProc(fHandle, fOldProc);
        // From here FromWindow no longer returns this object, which is what the checks after sent
        // messages rely on to stop early.
        RemoveProp(fHandle, kScrollWndProperty);
    }
    ReturnColors();
    fHBar->Shown = fVBar->Shown = false;
    fHBar->Style = fVBar->Style = 0;
    // The old procedure's frame, with the platform's bars, comes back.
    const ui::TWinControl* control = Control();
    // A control that is being destroyed or a hidden window gets no frame change.
    if (fHooked && alive && IsWindowVisible(fHandle) && !(control && control->HasState(ui::csDestroying)))
        SetWindowPos(fHandle, kInsertTop, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

ui::TWinControl* TcvScrollWnd::Control() const { return ui::FindControl(fHandle); }

// Decides between the two ways of working: when false, size, hit test, painting and bar clicks are
// left to the old procedure. A detached object is never skinned.
bool TcvScrollWnd::Skinned() const
{
    const TsSkinManager* m = Manager();
    return !fDetached && m && m->SkinData().Loaded && m->IsSectionIndexValid(fData->SectionIndex);
}

LRESULT TcvScrollWnd::CallOld(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProc(fOldProc, fHandle, msg, wParam, lParam);
}

LRESULT TcvScrollWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Messages can still arrive through the stub after Detach, for instance when it was called
    // from within a message; they are passed on unchanged.
    if (fDetached)
        return CallOld(msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
    case WM_NCDESTROY: {
        // The procedure and window are copied before Detach, so the last call does not depend on
        // the object's state afterwards.
        const WNDPROC old = fOldProc;
        const HWND window = fHandle;
        Detach();
        return CallWindowProc(old, window, msg, wParam, lParam);
    }
    case SM_CORVCMD:
        switch (CommandOf(wParam)) {
        case AC_CTRLHANDLED: return 1;
        case AC_CHILDCHANGED:
            if (fData->Updating) {
                fData->Updating = false;
                RedrawWindow(fHandle, nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            }
            return 0;
        default: return CallOld(msg, wParam, lParam);
        }
    case WM_NCCALCSIZE: return _CalcSize(wParam, lParam);
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
        // Hides from the window the brief style change that _CalcSize makes; its own code would
        // otherwise see its bars vanish and return.
        if (fStyleChanging)
            return 0;
        break;
    case WM_NCHITTEST: return _HitTest(lParam);
    case WM_NCPAINT:
        if (!Skinned())
            break;
        // The message is consumed even when nothing is painted, so the platform does not draw its
        // own frame over the skin. During updates or scroll sending the repaint comes later.
        if (IsWindowVisible(fHandle) && !fData->Updating && !fSendingScroll)
            RefreshBars();
        return 0;
    case WM_TIMER:
        switch (wParam) {
        case kFirstRepeatTimer:
            KillTimer(fHandle, kFirstRepeatTimer);
            // The first timer fires once, 300 ms after the press, and hands over to the 55 ms one.
            // The repeat timer is started before the tick, so that a tick that finds the press
            // gone can stop it again.
            SetTimer(fHandle, kRepeatTimer, kRepeatInterval);
            _RepeatTick();
            return 0;
        case kRepeatTimer: _RepeatTick(); return 0;
        case kHotTrackTimer: _HotTick(); return 0;
        default: break;
        }
        break;
    case WM_SYSCOMMAND:
        if (wParam == kVerticalScrollCommand)
            return 0;
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_SIZE:
    case WM_MOUSEWHEEL:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The cached background depends on the size and on the focus highlight, so these three
        // messages mark it stale before the bars are repainted.
        if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS || msg == WM_SIZE)
            fData->BackgroundChanged = true;
        const HWND window = fHandle;
        const LRESULT r = CallOld(msg, wParam, lParam);
        // The old procedure may have destroyed the window or detached the object, so no member is
        // read until the window, held in a local, still leads to this object. While scroll
        // messages go out, _SendScroll does the refresh at its end.
        if (IsWindow(window) && FromWindow(window) == this && !fSendingScroll)
            RefreshBars();
        return r;
    }
    default: {
        LRESULT result = 0;
        if (_MouseMessage(msg, wParam, lParam, result))
            return result;
        break;
    }
    }
    return CallOld(msg, wParam, lParam);
}

// Lets the old procedure measure the frame without bars, records that frame as the insets, then
// cuts the skinned bars out of the client area. For a window 200 wide with a border of 2 and a
// vertical bar 16 thick, the right edge goes from 198 to 182 while InsetRight stays 2.
LRESULT TcvScrollWnd::_CalcSize(WPARAM wParam, LPARAM lParam)
{
    if (!Skinned())
        return CallOld(WM_NCCALCSIZE, wParam, lParam);
    auto* params = FromLParam<NCCALCSIZE_PARAMS>(lParam);
    // On entry the first rectangle is the proposed window and on return the client area, so it
    // must be copied before the old procedure overwrites it.
    const Rect window = params ? params->rgrc[0] : Rect{};
    const uint32_t style = uint32_t(GetWindowLong(fHandle, GWL_STYLE));
    const uint32_t bars = style & (WS_HSCROLL | WS_VSCROLL);
    // The old procedure measures the frame without the platform's bars.
    if (bars) {
        fStyleChanging = true;
        SetWindowLong(fHandle, GWL_STYLE, intptr_t(style & ~bars));
    }
    const LRESULT r = CallOld(WM_NCCALCSIZE, wParam, lParam);
    if (bars) {
        SetWindowLong(fHandle, GWL_STYLE, intptr_t(style));
        fStyleChanging = false;
    }
    if (!params)
        return r;
    Rect& client = params->rgrc[0];
    // Taken before the bars are subtracted, so the insets describe the border alone.
    InsetLeft = client.Left - window.Left;
    InsetTop = client.Top - window.Top;
    InsetRight = window.Right - client.Right;
    InsetBottom = window.Bottom - client.Bottom;
    // The window shows and hides its bars through its style.
    for (TcvScrollBar* bar : {fHBar.get(), fVBar.get()}) {
        const uint32_t bit = bar->Vertical() ? WS_VSCROLL : WS_HSCROLL;
        bar->Style = (style & bit) ? bar->Style | sbsWanted : bar->Style & ~uint32_t(sbsWanted);
    }
    // A bar that is wanted but thicker than the remaining client area is not shown and takes no
    // space. The horizontal bar is cut off first; this changes the height only, so the width test
    // below is not affected.
    fHBar->Shown = (fHBar->Style & sbsWanted) && client.Height() >= fHBar->Thickness();
    if (fHBar->Shown)
        client.Bottom -= fHBar->Thickness();
    fVBar->Shown = (fVBar->Style & sbsWanted) && client.Width() >= fVBar->Thickness();
    if (fVBar->Shown) {
        if (fLeftScrollBar)
            client.Left += fVBar->Thickness();
        else
            client.Right -= fVBar->Thickness();
    }
    return r;
}

Point TcvScrollWnd::_ScreenToWindow(Point screen) const
{
    const Rect r = GetWindowRect(fHandle);
    return {screen.X - r.Left, screen.Y - r.Top};
}

Point TcvScrollWnd::_CursorInWindow() const { return _ScreenToWindow(GetCursorPos()); }

// True for a child window whose bottom-right corner coincides with that of its parent's client
// area, the place where a size grip is shown and reported.
bool TcvScrollWnd::_InParentCorner() const
{
    const HWND parent = GetParent(fHandle);
    if (!parent || (GetWindowLong(fHandle, GWL_STYLE) & WS_CHILD) == 0)
        return false;
    const Rect client = GetClientRect(parent);
    const Rect mine = MapWindowRect(kNoWindow, parent, GetWindowRect(fHandle));
    return mine.Right == client.Right && mine.Bottom == client.Bottom;
}

LRESULT TcvScrollWnd::_HitTest(LPARAM lParam)
{
    if (!Skinned())
        return CallOld(WM_NCHITTEST, 0, lParam);
    const Point p = _ScreenToWindow(PointFromLParam(lParam));
    // A disabled bar answers HTNOWHERE, so presses and moves over it are not taken for bar
    // messages.
    for (const TcvScrollBar* bar : {fHBar.get(), fVBar.get()})
        if (bar->Shown && BarRect(*bar).Contains(p))
            return bar->Enabled() ? (bar->Vertical() ? HTVSCROLL : HTHSCROLL) : HTNOWHERE;
    if (fHBar->Shown && fVBar->Shown) {
        const Rect h = BarRect(*fHBar), v = BarRect(*fVBar);
        // The square where the two bars would cross: columns from the vertical bar, rows from the
        // horizontal one.
        if (Rect{v.Left, h.Top, v.Right, h.Bottom}.Contains(p) && _InParentCorner())
            return HTBOTTOMRIGHT;
    }
    return CallOld(WM_NCHITTEST, 0, lParam);
}

// Returns true when the message is consumed. Moves over a bar and capture changes are acted on but
// still returned as false, so the old procedure sees them as well.
bool TcvScrollWnd::_MouseMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    ScrollTracking& t = Tracking();
    result = 0;
    switch (msg) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (!IsBarHit(wParam) || !Skinned())
            return false;
        _Press(wParam == WPARAM(HTVSCROLL) ? 1 : 0, _ScreenToWindow(PointFromLParam(lParam)));
        return true;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP: return IsBarHit(wParam) && Skinned();
    case WM_NCMOUSEMOVE: {
        if (!IsBarHit(wParam) || !Skinned())
            return false;
        const int32_t bar = wParam == WPARAM(HTVSCROLL) ? 1 : 0;
        if (t.HotWindow != this || t.HotBar != bar) {
            // Only one window can be hot. The previous one loses its timer and repaints after
            // HotWindow is cleared, so the shared record no longer names it while it paints.
            if (TcvScrollWnd* previous = t.HotWindow; previous && previous != this) {
                t.HotWindow = nullptr;
                KillTimer(previous->Handle(), kHotTrackTimer);
                previous->RefreshBars();
            }
            t.HotWindow = this;
            t.HotBar = bar;
            t.PreviousHotPart = t.HotPart = spNone;
            // The hot part is not found here; _HotTick polls the cursor, which also notices when
            // it leaves the bar.
            SetTimer(fHandle, kHotTrackTimer, kHotTrackInterval);
        }
        return false;
    }
    case WM_MOUSEMOVE: {
        if (t.PressedWindow != this)
            return false;
        const Point p = _ScreenToWindow(ClientToScreen(fHandle, PointFromLParam(lParam)));
        if (t.Dragging) {
            _Drag(p);
        } else {
            // Sliding off the pressed part sets this to spNone and sliding back restores it, with
            // a repaint only on a change. The press itself lasts until the button is released or
            // capture is lost.
            const int32_t under = PartAt(Bar(t.PressedBar), p) == t.PressedPart ? t.PressedPart : spNone;
            if (under != t.PressedUnderCursor) {
                t.PressedUnderCursor = under;
                RefreshBars();
            }
        }
        return true;
    }
    case WM_LBUTTONUP:
        if (t.PressedWindow != this)
            return false;
        _Release();
        return true;
    case WM_CAPTURECHANGED:
        // Another window has taken the capture, so no button-up will come and the press ends here.
        if (t.PressedWindow == this && HWND{uint32_t(lParam)} != fHandle)
            _Release();
        return false;
    default: return false;
    }
}

void TcvScrollWnd::_Press(int32_t barKind, Point p)
{
    TcvScrollBar& bar = Bar(barKind);
    // The state may have changed since the hit test, so it is read again before the part and its
    // enabled state are judged.
    bar.ReadInfo();
    const int32_t part = PartAt(bar, p);
    if (part == spNone)
        return;
    const bool enabled = bar.Enabled();
    if ((part == spFirstArrow && (!enabled || (bar.Style & sbsFirstArrowDisabled)))
        || (part == spSecondArrow && (!enabled || (bar.Style & sbsSecondArrowDisabled)))
        || (part == spThumb && !enabled))
        return;
    ScrollTracking& t = Tracking();
    // Clears the remains of an earlier press but keeps the hot state; the four values must follow
    // the order of the record's first fields.
    t = ScrollTracking{t.HotWindow, t.HotBar, t.HotPart, t.PreviousHotPart};
    t.PressedWindow = this;
    t.PressedBar = barKind;
    t.PressedPart = t.PressedUnderCursor = part;
    t.ScrollMessage = bar.Vertical() ? WM_VSCROLL : WM_HSCROLL;
    SetCapture(fHandle);
    if (!enabled) // a track press on a disabled bar only captures
        return;
    const Rect r = BarRect(bar);
    if (part == spThumb) {
        const ThumbPlace thumb = Thumb(bar);
        const int32_t arrow = bar.ArrowLength(), length = bar.Vertical() ? r.Height() : r.Width();
        t.Dragging = true;
        t.TrackStart = arrow;
        t.TrackEnd = length - arrow;
        t.ThumbLength = thumb.Length;
        t.ThumbStart = thumb.Start;
        // Distance from the thumb's start to the cursor. With the bar at 2, a press at 60 and the
        // thumb at 40, it is 58 - 40 = 18; a move to 70 then puts the thumb at 68 - 18 = 50.
        t.GrabOffset = (bar.Vertical() ? p.Y - r.Top : p.X - r.Left) - thumb.Start;
        // Starting from the current position means that moves too small to change it send no
        // message.
        t.LastPosition = bar.Info.nTrackPos = bar.Info.nPos;
        RefreshBars();
        return;
    }
    RefreshBars();
    // The part numbers are the line and page codes.
    _SendScroll(uint32_t(part), 0);
    // The scroll handler may have ended the press or destroyed the object. The shared record is
    // compared with this before any member is used, and Detach clears it.
    if (Tracking().PressedWindow == this)
        SetTimer(fHandle, kFirstRepeatTimer, kFirstRepeatDelay);
}

void TcvScrollWnd::_RepeatTick()
{
    ScrollTracking& t = Tracking();
    if (t.PressedWindow != this || t.Dragging) {
        KillTimer(fHandle, kRepeatTimer);
        return;
    }
    TcvScrollBar& bar = Bar(t.PressedBar);
    bar.ReadInfo();
    // Repeating pauses while the cursor is off the pressed part. For a press on the track, it also
    // stops once the thumb has come under the cursor, because the part there is then a different
    // one.
    if (PartAt(bar, _CursorInWindow()) == t.PressedPart && bar.Enabled())
        _SendScroll(uint32_t(t.PressedPart), 0);
}

void TcvScrollWnd::_Drag(Point p)
{
    ScrollTracking& t = Tracking();
    TcvScrollBar& bar = Bar(t.PressedBar);
    const Rect r = BarRect(bar);
    const int32_t along = bar.Vertical() ? p.Y - r.Top : p.X - r.Left;
    // Keeps the thumb inside the track. With a track from 16 to 184 and a thumb of 40, the start
    // is held between 16 and 144; if the thumb does not fit, the track's start wins.
    t.ThumbStart = std::max(t.TrackStart, std::min(along - t.GrabOffset, t.TrackEnd - t.ThumbLength));
    // Painted before the position is compared, so the thumb follows the cursor even when the range
    // is too coarse for the position to change.
    if (HDC dc = GetWindowDC(fHandle)) {
        PaintBar(*dc, bar, ParentPicture());
        ReleaseDC(fHandle, dc);
    }
    const int32_t position =
        PositionOfThumb(bar.Info, t.ThumbStart - t.TrackStart, t.TrackEnd - t.TrackStart, t.ThumbLength);
    if (position == t.LastPosition)
        return;
    t.LastPosition = bar.Info.nTrackPos = position;
    // Controls that read the track position from the window find it there.
    SCROLLINFO track;
    track.fMask = SIF_TRACKPOS;
    track.nTrackPos = position;
    SetScrollInfo(fHandle, bar.Vertical() ? SB_VERT : SB_HORZ, track, false);
    _SendScroll(SB_THUMBTRACK, position);
}

void TcvScrollWnd::_Release()
{
    ScrollTracking& t = Tracking();
    // The press is cleared before the capture is released, so the WM_CAPTURECHANGED this causes
    // finds no pressed window and does not release a second time.
    const ScrollTracking was = t;
    t = ScrollTracking{t.HotWindow, t.HotBar, t.HotPart, t.PreviousHotPart};
    // The messages below go to the bar that was pressed.
    t.ScrollMessage = was.ScrollMessage;
    const HWND window = fHandle;
    KillTimer(window, kFirstRepeatTimer);
    KillTimer(window, kRepeatTimer);
    if (GetCapture() == window)
        ReleaseCapture();
    // A drag does not update PressedUnderCursor, so a dragged thumb released anywhere sends its
    // final position and then the end code. An arrow or track press sends the end code only if the
    // cursor was still on the part.
    if (was.Dragging && was.PressedUnderCursor != spNone)
        _SendScroll(SB_THUMBPOSITION, was.LastPosition);
    if (IsWindow(window) && FromWindow(window) == this && was.PressedUnderCursor != spNone)
        _SendScroll(SB_ENDSCROLL, 0);
    if (IsWindow(window) && FromWindow(window) == this)
        RefreshBars();
}

void TcvScrollWnd::_HotTick()
{
    ScrollTracking& t = Tracking();
    if (t.HotWindow != this) {
        KillTimer(fHandle, kHotTrackTimer);
        return;
    }
    // The hot part stays frozen during a drag, though the cursor may wander off the bar; the timer
    // keeps running and catches up afterwards.
    if (t.Dragging)
        return;
    const TcvScrollBar& bar = Bar(t.HotBar);
    const Point p = _CursorInWindow();
    // The rectangle alone is not enough: another window may cover the bar at that point.
    const bool over = bar.Shown && BarRect(bar).Contains(p) && WindowFromPoint(GetCursorPos()) == fHandle;
    if (!over) {
        KillTimer(fHandle, kHotTrackTimer);
        t.HotWindow = nullptr;
        t.HotBar = -1;
        t.PreviousHotPart = t.HotPart = spNone;
        RefreshBars();
        return;
    }
    const int32_t part = PartAt(bar, p);
    if (part != t.HotPart) {
        t.PreviousHotPart = t.HotPart;
        t.HotPart = part;
        RefreshBars();
    }
}

// Sends one scroll message between a before and an after command. Any of the three sends may
// destroy the window or detach the object, so the object is checked after each one, through a
// local copy of the handle.
void TcvScrollWnd::_SendScroll(uint32_t code, int32_t position)
{
    const HWND window = fHandle;
    const UINT message = Tracking().ScrollMessage;
    SendMessage(window, SM_CORVCMD, WPARAM(CommandWParam(AC_BEFORESCROLLING)), 0);
    if (!IsWindow(window) || FromWindow(window) != this)
        return;
    // Suspends frame painting while the window scrolls, so the bars are not drawn in states in
    // between; the refresh at the end draws the result once.
    fSendingScroll = true;
    SendMessage(window, message, MAKEWPARAM(int32_t(code), position), 0);
    if (!IsWindow(window) || FromWindow(window) != this)
        return;
    fSendingScroll = false;
    SendMessage(window, SM_CORVCMD, WPARAM(CommandWParam(AC_AFTERSCROLLING)), MAKELPARAM(int32_t(code), int32_t(message)));
    if (IsWindow(window) && FromWindow(window) == this)
        RefreshBars();
}

void TcvScrollWnd::RefreshBars()
{
    if (fDetached)
        return;
    fHBar->ReadInfo();
    fVBar->ReadInfo();
    PaintNonClient();
}

Size TcvScrollWnd::Extent() const
{
    const Rect w = WindowBounds();
    return {w.Width(), w.Height()};
}

TsParentCacheInfo TcvScrollWnd::ParentPicture() const
{
    // With an owner control the common data knows the parent's picture. Otherwise a child window's
    // parent is asked directly, and a top-level window gets an empty answer, which makes
    // _PaintCorner fill with ParentColour.
    if (fData->OwnerControl)
        return fData->GetParentCache();
    const HWND parent = GetParent(fHandle);
    if (!parent || (GetWindowLong(fHandle, GWL_STYLE) & WS_CHILD) == 0)
        return {};
    return AskCache(parent);
}

Point TcvScrollWnd::OffsetInParent() const
{
    const HWND parent = GetParent(fHandle);
    if (!parent || (GetWindowLong(fHandle, GWL_STYLE) & WS_CHILD) == 0)
        return {0, 0};
    return ScreenToClient(parent, GetWindowRect(fHandle).TopLeft());
}

Color TcvScrollWnd::ParentColour() const
{
    if (const ui::TWinControl* parent = ui::FindControl(GetParent(fHandle)))
        return parent->GetColor();
    const TsSkinManager* m = Manager();
    return m ? m->GlobalColor() : gfx::clBtnFace;
}

LookState TcvScrollWnd::_Look() const
{
    const HWND focus = GetFocus();
    LookState look;
    look.Hot = focus && (focus == fHandle || IsChild(fHandle, focus));
    look.Focused = look.Hot;
    return look;
}

void TcvScrollWnd::PrepareBackground()
{
    ComposeSteps steps;
    // The focus mark is no wider than the thinnest side of the frame: insets of 1 give a mark of
    // 1, and a side without a border gives none.
    steps.FocusMark = std::min({win::Scaled(2), InsetLeft, InsetTop, InsetRight, InsetBottom});
    fSkin->Compose(_Look(), steps, nullptr);
}

void TcvScrollWnd::PrepareBackgroundIfStale()
{
    if (fSkin->Stale(_Look()))
        PrepareBackground();
}

void TcvScrollWnd::PaintBorder(gfx::DeviceContext& dc)
{
    fSkin->PresentFrame(dc, EdgeLikeBorder() ? FrameInsets::Even(InsetLeft)
                                             : FrameInsets{InsetLeft, InsetTop, InsetRight, InsetBottom});
}

// Fills the square between the bars with what lies behind it in the parent and adds the grip where
// it applies. It must be called while skinned, as PaintNonClient does, because the manager is used
// without a null test.
void TcvScrollWnd::_PaintCorner(gfx::DeviceContext& dc, const TsParentCacheInfo& parent)
{
    const Rect h = BarRect(*fHBar), v = BarRect(*fVBar);
    const Rect corner{v.Left, h.Top, v.Right, h.Bottom};
    if (corner.IsEmpty())
        return;
    Bitmap square(corner.Width(), corner.Height());
    const TsSkinManager* m = Manager();
    if (parent.Ready && parent.Bmp) {
        const Point at = OffsetInParent();
        gfx::DeviceContext target(&square), source(const_cast<Bitmap*>(parent.Bmp));
        // The source point is the sum of the picture's own offset, the window's place in the
        // parent and the corner's place in the window: 5 + 10 + 180 gives 195.
        target.BitBlt({0, 0, square.Width(), square.Height()}, source,
                      {parent.X + at.X + corner.Left, parent.Y + at.Y + corner.Top});
    } else {
        gfx::DeviceContext fill(&square);
        FillRectColor(fill, {0, 0, square.Width(), square.Height()}, ParentColour());
    }
    if (_InParentCorner()) {
        const int32_t grip = m->FindMask(m->ConstData().GlobalInfo, "GLOBALINFO", "GRIPIMAGE");
        if (m->IsMaskIndexValid(grip)) {
            const TsMaskData& mask = m->Records().Masks[size_t(grip)];
            const Rect cell = StateCellOf(mask, 0);
            // The grip is aligned to the bottom-right of the square, whatever the size of the
            // bars.
            DrawSkinImage(square, {square.Width() - cell.Width(), square.Height() - cell.Height()}, 0, mask, 1);
        }
    }
    gfx::DeviceContext source(&square);
    dc.BitBlt(corner, source, {0, 0});
}

// Draws the border first, then the shown bars, then the corner between them, with the parent's
// picture fetched once for all of them. A stale cache is rebuilt before the window context is
// taken, because the border is copied from it.
void TcvScrollWnd::PaintNonClient()
{
    if (!Skinned() || !IsWindowVisible(fHandle) || fData->Updating || fSendingScroll)
        return;
    // Asked of the window: the form's own scroll window leaves its cache to the form.
    if (fData->BackgroundChanged)
        SendMessage(fHandle, SM_CORVCMD, WPARAM(CommandWParam(AC_PREPARECACHE)), 0);
    HDC dc = GetWindowDC(fHandle);
    if (!dc)
        return;
    PaintBorder(*dc);
    const TsParentCacheInfo parent = ParentPicture();
    for (const TcvScrollBar* bar : {fHBar.get(), fVBar.get()})
        if (bar->Shown)
            PaintBar(*dc, *bar, parent);
    if (fHBar->Shown && fVBar->Shown)
        _PaintCorner(*dc, parent);
    ReleaseDC(fHandle, dc);
}

} // namespace vorlin::skin
