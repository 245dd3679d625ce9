// Standard scroll bars of windows: their state, geometry, painting and the
// tracking loop that turns clicks and drags into WM_VSCROLL/WM_HSCROLL.
#include "platform/win/NonClient.h"

namespace vorlin::win {

using namespace detail;

namespace {

// Keeps the range, page, position and pressed part of a window's two scroll bars and acts on them.
// SetScrollInfo stores clamped values in the window, MeasureScrollBar turns them into pixel
// offsets, and painting, hit testing and GetScrollBarInfo work from those same offsets.
// TrackScrollBar runs a modal loop while the mouse is down and reports to the window by message;
// it does not change nPos itself, so the window's handler has to set the new position. Handlers
// run inside these calls and may destroy the window, so a Window pointer must be looked up again
// after a message is sent.
constexpr uintptr_t kRepeatTimer = 0xFFFFFFF0;
// Lower limit for a proportional thumb. A track shorter than this gets no thumb at all.
constexpr int32_t kMinThumb = 8;

// Gives null when there is no manager as well as when the handle is unknown, so callers need just
// one check.
Window* W(HWND hwnd) { return Current() ? Current()->Find(hwnd) : nullptr; }

// Guards the index into Window::Scroll. SB_BOTH fails here, so only functions that handle it
// themselves may accept it.
bool ValidBar(int32_t bar) { return bar == SB_HORZ || bar == SB_VERT; }

// Tells whether there is anything to scroll. Range 0..99 holds 100 units: a page of 100 shows them
// all and gives false, a page of 10 gives true. Without a page, two different limits are enough.
bool Needed(const SCROLLINFO& i)
{
    // Widened to 64 bits because nMax - nMin + 1 can exceed int32_t, for example with limits at
    // both ends of the type.
    int64_t range = int64_t(i.nMax) - i.nMin + 1;
    return i.nPage == 0 ? i.nMax > i.nMin : range > int64_t(i.nPage);
}

void RepaintBar(HWND hwnd, int32_t bar)
{
    Window* w = W(hwnd);
    if (!w || !Current()->IsShown(*w))
        return;
    // A frame already due to be painted draws its bars then: painting them
    // now too is thrown away (a list filled before its first paint sets its
    // bars many times over).
    if (w->FramePending)
        return;
    // A subclassed window may draw its bars itself: it hears of the change
    // through its frame painting.
    if (w->Class && w->Proc != w->Class->Info.lpfnWndProc) {
        // A wParam of 1 stands for the whole frame instead of a region handle.
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        return;
    }
    // A bar the window does not show has nothing to draw: no context for it.
    if (MeasureScrollBar(*w, bar).Bar.IsEmpty())
        return;
    // The bar lies outside the client area, so it needs the window's own context, which must be
    // released after painting.
    if (HDC dc = GetWindowDC(hwnd)) {
        PaintScrollBar(hwnd, dc, bar);
        ReleaseDC(hwnd, dc);
    }
}

// Draws the box of an arrow button or, with a negative direction, the bare thumb. The caller
// passes the enabled and pressed looks; nothing is read from the window here.
void DrawArrow(HDC dc, const Rect& r, int32_t direction, bool enabled, bool pressed)
{
    // direction: 0 up, 1 down, 2 left, 3 right, -1 none
    dc->FillRect(r, gfx::clBtnFace);
    // The top and left lines stop one pixel short, so the two shared corners take the bottom-right
    // colour.
    auto edge = [&](Rect e, gfx::Color tl, gfx::Color br) {
        dc->FillRect({e.Left, e.Top, e.Right - 1, e.Top + 1}, tl);
        dc->FillRect({e.Left, e.Top, e.Left + 1, e.Bottom - 1}, tl);
        dc->FillRect({e.Left, e.Bottom - 1, e.Right, e.Bottom}, br);
        dc->FillRect({e.Right - 1, e.Top, e.Right, e.Bottom}, br);
    };
    if (pressed) {
        dc->FrameRect(r, gfx::clBtnShadow);
    } else {
        edge(r, gfx::cl3DLight, gfx::cl3DDkShadow);
        edge(r.Inflated(-1, -1), gfx::clBtnHighlight, gfx::clBtnShadow);
    }
    if (direction < 0) // a plain raised box: the thumb
        return;
    // A 17 by 17 button gives 17 / 4 = 4 rows. The minimum of 2 keeps a triangle recognisable on
    // very small buttons.
    int32_t size = std::max(2, std::min(r.Width(), r.Height()) / 4);
    int32_t cx = r.Left + r.Width() / 2 + (pressed ? 1 : 0), cy = r.Top + r.Height() / 2 + (pressed ? 1 : 0);
    // Builds the triangle from one-pixel strips, each 2 * i + 1 long: 1, 3, 5 and 7 pixels for
    // size 4. The strip with i = 0 is the tip, so each direction starts at its own tip and works
    // back.
    auto triangle = [&](int32_t ox, int32_t oy, gfx::Color c) {
        for (int32_t i = 0; i < size; ++i) {
            int32_t half = i;
            switch (direction) {
            case 0: dc->FillRect({ox + cx - half, oy + cy - size / 2 + i, ox + cx + half + 1, oy + cy - size / 2 + i + 1}, c); break;
            case 1: dc->FillRect({ox + cx - half, oy + cy + size / 2 - i, ox + cx + half + 1, oy + cy + size / 2 - i + 1}, c); break;
            case 2: dc->FillRect({ox + cx - size / 2 + i, oy + cy - half, ox + cx - size / 2 + i + 1, oy + cy + half + 1}, c); break;
            default: dc->FillRect({ox + cx + size / 2 - i, oy + cy - half, ox + cx + size / 2 - i + 1, oy + cy + half + 1}, c); break;
            }
        }
    };
    // The light copy, shifted by one pixel, must go first: the grey one then covers most of it and
    // leaves an engraved edge.
    if (!enabled)
        triangle(1, 1, gfx::clBtnHighlight);
    triangle(0, 0, enabled ? gfx::clBtnText : gfx::clGrayText);
}

} // namespace

namespace detail {

// Computes the bar's rectangle in window coordinates and, along the bar from its start, the arrow
// and thumb offsets. The early returns leave the thumb unset, which callers see as a ThumbLength
// of 0.
ScrollGeometry MeasureScrollBar(Window& w, int32_t bar)
{
    ScrollGeometry g;
    NonClientLayout l = LayoutNonClient(w);
    g.Vertical = bar == SB_VERT;
    g.Bar = g.Vertical ? l.VScroll : l.HScroll;
    if (g.Bar.IsEmpty())
        return g;
    g.Length = g.Vertical ? g.Bar.Height() : g.Bar.Width();
    // On a short bar the two arrows share the length: a 20 pixel bar with a 17 pixel metric gets
    // two arrows of 10 and no track.
    g.Arrow = std::min(GetSystemMetrics(g.Vertical ? SM_CYVSCROLL : SM_CXHSCROLL), g.Length / 2);
    const ScrollBarState& s = w.Scroll[bar];
    const SCROLLINFO& i = s.Info;
    g.Enabled = s.Disabled != ESB_DISABLE_BOTH && Needed(i) && !(w.Style & WS_DISABLED);
    int32_t track = g.Length - 2 * g.Arrow;
    if (!g.Enabled || track <= 0)
        return g;
    int64_t range = int64_t(i.nMax) - i.nMin + 1;
    // The thumb is to the track what the page is to the range. With a track of 100, range 0..199
    // and page 50 it is 100 * 50 / 200 = 25 pixels. Without a page its size is a system metric.
    int64_t thumb = i.nPage ? std::max<int64_t>(track * int64_t(i.nPage) / range, kMinThumb)
                            : GetSystemMetrics(g.Vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    if (thumb > track)
        return g;
    // Counts the steps from the first to the last reachable position, so the thumb touches the end
    // of the track at the last one. Continuing the example: span 150, position 75, offset 75 *
    // (100 - 25) / 150 = 37.
    int64_t span = i.nPage ? range - i.nPage : int64_t(i.nMax) - i.nMin;
    int64_t offset = span > 0 ? (int64_t(i.nPos) - i.nMin) * (track - thumb) / span : 0;
    g.ThumbLength = int32_t(thumb);
    g.ThumbStart = g.Arrow + int32_t(std::clamp<int64_t>(offset, 0, track - thumb));
    return g;
}

// Maps a distance along the bar to a part: 0 outside, 1 first arrow, 2 track before the thumb, 3
// thumb, 4 track after it, 5 last arrow. With Length 134, Arrow 17, ThumbStart 54 and ThumbLength
// 25, distance 53 is part 2, 54 to 78 is part 3 and 117 is part 5. PressedPart and rgstate use the
// same numbers.
int32_t ScrollPartAt(const ScrollGeometry& g, int32_t along)
{
    if (along < 0 || along >= g.Length)
        return 0;
    if (along < g.Arrow)
        return 1;
    if (along >= g.Length - g.Arrow)
        return 5;
    // With no thumb to compare against, each half of the bar pages in its own direction.
    if (g.ThumbLength == 0)
        return along < g.Length / 2 ? 2 : 4;
    if (along < g.ThumbStart)
        return 2;
    if (along < g.ThumbStart + g.ThumbLength)
        return 3;
    return 4;
}

void PaintScrollBar(HWND hwnd, HDC dc, int32_t bar)
{
    Window* w = W(hwnd);
    if (!w || !dc)
        return;
    ScrollGeometry g = MeasureScrollBar(*w, bar);
    if (g.Bar.IsEmpty())
        return;
    const ScrollBarState& s = w->Scroll[bar];
    // Turns a stretch along the bar into a rectangle across its full thickness, so the code below
    // need not care about orientation.
    auto part = [&](int32_t from, int32_t to) {
        return g.Vertical ? Rect{g.Bar.Left, g.Bar.Top + from, g.Bar.Right, g.Bar.Top + to}
                          : Rect{g.Bar.Left + from, g.Bar.Top, g.Bar.Left + to, g.Bar.Bottom};
    };
    // An arrow is live only if the bar as a whole is and its own disable bit is clear.
    bool upEnabled = g.Enabled && !(s.Disabled & ESB_DISABLE_LTUP);
    bool downEnabled = g.Enabled && !(s.Disabled & ESB_DISABLE_RTDN);
    DrawArrow(dc, part(0, g.Arrow), g.Vertical ? 0 : 2, upEnabled, s.PressedPart == 1);
    DrawArrow(dc, part(g.Length - g.Arrow, g.Length), g.Vertical ? 1 : 3, downEnabled, s.PressedPart == 5);
    Rect track = part(g.Arrow, g.Length - g.Arrow);
    // The track goes first because the pressed page area and the thumb are painted over it.
    dc->FillRect(track, gfx::clScrollBar);
    if (g.ThumbLength > 0) {
        if (s.PressedPart == 2)
            dc->FillRect(part(g.Arrow, g.ThumbStart), gfx::cl3DDkShadow);
        if (s.PressedPart == 4)
            dc->FillRect(part(g.ThumbStart + g.ThumbLength, g.Length - g.Arrow), gfx::cl3DDkShadow);
        DrawArrow(dc, part(g.ThumbStart, g.ThumbStart + g.ThumbLength), -1, true, false);
    }
}

// Follows one press from button down to release and returns only then. The pressed part is fixed
// at the start; later mouse moves decide whether it repeats or how far the thumb goes, not which
// part it is.
void TrackScrollBar(HWND hwnd, int32_t bar, Point screen)
{
    Manager& m = *Current();
    Window* w = m.Find(hwnd);
    if (!w)
        return;
    ScrollGeometry g = MeasureScrollBar(*w, bar);
    if (!g.Enabled)
        return;
    Point origin = m.WindowOriginOnScreen(*w);
    auto along = [&](Point p) {
        return g.Vertical ? p.Y - origin.Y - g.Bar.Top : p.X - origin.X - g.Bar.Left;
    };
    int32_t part = ScrollPartAt(g, along(screen));
    if (part == 0)
        return;
    const ScrollBarState& s = w->Scroll[bar];
    if ((part == 1 && (s.Disabled & ESB_DISABLE_LTUP)) || (part == 5 && (s.Disabled & ESB_DISABLE_RTDN)))
        return;
    UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    // The thumb also falls through to SB_LINEDOWN, but request is never sent for part 3.
    uint32_t request = part == 1 ? SB_LINEUP : part == 2 ? SB_PAGEUP : part == 4 ? SB_PAGEDOWN : SB_LINEDOWN;
    // Remembers where on the thumb the mouse took hold, so that it does not jump to put its start
    // under the mouse.
    int32_t grab = along(screen) - g.ThumbStart;
    SetCapture(hwnd);
    w->Scroll[bar].PressedPart = part;
    RepaintBar(hwnd, bar);
    // Arrows and page areas act at once, then wait 300 ms before repeating, so a short click
    // scrolls a single step.
    if (part != 3) {
        SendMessage(hwnd, message, request, 0);
        SetTimer(hwnd, kRepeatTimer, 300);
    }
    Point last = screen;
    bool done = false;
    // Losing the capture ends the loop as well, so code that takes the mouse away also stops the
    // scrolling.
    while (!done && IsWindow(hwnd) && GetCapture() == hwnd) {
        MSG msg;
        if (!GetModalMessage(msg))
            break;
        if (msg.hwnd == hwnd && msg.message == WM_TIMER && msg.wParam == kRepeatTimer) {
            // Setting the same timer id again replaces its interval: after the first long wait the
            // repeats come every 55 ms.
            SetTimer(hwnd, kRepeatTimer, 55);
            Window* now = m.Find(hwnd);
            // Measured afresh because the last request may have moved the thumb. The timer keeps
            // running while the mouse is off the pressed part, so repeating resumes when it
            // returns.
            ScrollGeometry current = MeasureScrollBar(*now, bar);
            int32_t under = ScrollPartAt(current, along(last));
            // Paging stops once the thumb has reached the mouse.
            if (under == part && part != 3)
                SendMessage(hwnd, message, request, 0);
            continue;
        }
        if (msg.message == WM_MOUSEMOVE) {
            last = msg.pt;
            if (part == 3) {
                Window* now = m.Find(hwnd);
                ScrollGeometry current = MeasureScrollBar(*now, bar);
                const SCROLLINFO& i = now->Scroll[bar].Info;
                // This is the free travel of the thumb, not the whole track: its own length is
                // already taken off.
                int32_t track = current.Length - 2 * current.Arrow - current.ThumbLength;
                int64_t span = i.nPage ? int64_t(i.nMax) - i.nMin + 1 - i.nPage : int64_t(i.nMax) - i.nMin;
                int32_t offset = std::clamp(along(last) - grab - current.Arrow, 0, std::max(0, track));
                // The reverse of the offset in MeasureScrollBar. With 75 pixels of travel, a span
                // of 150 and the thumb 30 pixels in, the position is nMin + 30 * 150 / 75 = nMin +
                // 60.
                int32_t pos = track > 0 ? int32_t(i.nMin + offset * span / track) : i.nMin;
                // The message has room for only 16 bits of position. A handler with a larger range
                // reads the full value through GetScrollInfo with SIF_TRACKPOS, so it must be
                // stored before sending.
                now->Scroll[bar].Info.nTrackPos = pos;
                SendMessage(hwnd, message, MAKEWPARAM(SB_THUMBTRACK, pos), 0);
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
            last = msg.pt;
            done = true;
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            done = true;
            continue;
        }
        // Everything else is dispatched as usual, so painting and other timers go on during the
        // drag.
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    if (!IsWindow(hwnd))
        return;
    KillTimer(hwnd, kRepeatTimer);
    if (part == 3) {
        int32_t pos = m.Get(hwnd).Scroll[bar].Info.nTrackPos;
        SendMessage(hwnd, message, MAKEWPARAM(SB_THUMBPOSITION, pos), 0);
    }
    // Looked up again because the handler of the message above may have destroyed the window.
    if (Window* now = m.Find(hwnd))
        now->Scroll[bar].PressedPart = -1;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    SendMessage(hwnd, message, SB_ENDSCROLL, 0);
    RepaintBar(hwnd, bar);
}

} // namespace detail

// Copies only the fields named in fMask, then brings page and position back within limits, shows,
// hides or disables the bar to match, and returns the position that resulted. An unknown window or
// bar gives 0.
int32_t SetScrollInfo(HWND hwnd, int32_t bar, const SCROLLINFO& info, bool redraw)
{
    Window* w = W(hwnd);
    if (!w || !ValidBar(bar))
        return 0;
    SCROLLINFO& i = w->Scroll[bar].Info;
    if (info.fMask & SIF_RANGE) {
        i.nMin = info.nMin;
        // Reversed limits collapse to a single position: 10 and 5 become 10..10.
        i.nMax = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE)
        i.nPage = info.nPage;
    int64_t range = int64_t(i.nMax) - i.nMin + 1;
    if (int64_t(i.nPage) > range)
        i.nPage = uint32_t(range);
    if (info.fMask & SIF_POS)
        i.nPos = info.nPos;
    // Ours, not the classic system's: who drags a thumb of its own says where.
    if (info.fMask & SIF_TRACKPOS)
        i.nTrackPos = info.nTrackPos;
    // The last position still shows a full page: range 0..99 with page 10 ends at 90, and page 0
    // or 1 ends at 99. The clamp runs for every mask, since a new range or page can leave the old
    // position outside.
    int64_t highest = int64_t(i.nMax) - std::max<int64_t>(int64_t(i.nPage) - 1, 0);
    i.nPos = int32_t(std::clamp<int64_t>(i.nPos, i.nMin, std::max<int64_t>(i.nMin, highest)));

    uint32_t flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    bool shown = w->Style & flag;
    if (Needed(i)) {
        w->Scroll[bar].Disabled = ESB_ENABLE_BOTH;
        // Only a change of range or page may show or hide the bar; moving the position leaves its
        // visibility alone.
        if (!shown && (info.fMask & (SIF_RANGE | SIF_PAGE)))
            ShowScrollBar(hwnd, bar, true);
    } else if (info.fMask & SIF_DISABLENOSCROLL) {
        // With SIF_DISABLENOSCROLL a bar with nothing to scroll is disabled instead of hidden, so
        // the client area keeps its size.
        w->Scroll[bar].Disabled = ESB_DISABLE_BOTH;
    } else if (shown && (info.fMask & (SIF_RANGE | SIF_PAGE))) {
        ShowScrollBar(hwnd, bar, false);
    }
    if (redraw)
        RepaintBar(hwnd, bar);
    // Showing or repainting the bar can run the window's own code, so neither w nor i may be used
    // past this point without a new lookup.
    w = W(hwnd);
    return w ? w->Scroll[bar].Info.nPos : 0;
}

// Fills only the fields asked for in fMask and leaves the others as the caller set them.
bool GetScrollInfo(HWND hwnd, int32_t bar, SCROLLINFO& info)
{
    Window* w = W(hwnd);
    if (!w || !ValidBar(bar))
        return false;
    const SCROLLINFO& i = w->Scroll[bar].Info;
    if (info.fMask & SIF_RANGE)
        info.nMin = i.nMin, info.nMax = i.nMax;
    if (info.fMask & SIF_PAGE)
        info.nPage = i.nPage;
    if (info.fMask & SIF_POS)
        info.nPos = i.nPos;
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = i.nTrackPos;
    return true;
}

// Reports a bar in screen coordinates. Slot 0 of rgstate describes the whole bar, slots 1 to 5 the
// parts as ScrollPartAt numbers them. A bar that is not shown still succeeds, marked invisible.
bool GetScrollBarInfo(HWND hwnd, int32_t object, SCROLLBARINFO& info)
{
    Window* w = W(hwnd);
    if (!w || (object != OBJID_VSCROLL && object != OBJID_HSCROLL))
        return false;
    int32_t bar = object == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
    info = SCROLLBARINFO{};
    ScrollGeometry g = MeasureScrollBar(*w, bar);
    Point origin = Current()->WindowOriginOnScreen(*w);
    if (g.Bar.IsEmpty()) {
        info.rgstate[0] = STATE_SYSTEM_INVISIBLE;
        return true;
    }
    info.rcScrollBar = g.Bar.Offset(origin.X, origin.Y);
    info.dxyLineButton = g.Arrow;
    info.xyThumbTop = g.ThumbStart;
    info.xyThumbBottom = g.ThumbStart + g.ThumbLength;
    const ScrollBarState& s = w->Scroll[bar];
    if (!g.Enabled)
        info.rgstate[0] = STATE_SYSTEM_UNAVAILABLE;
    if (!g.Enabled || (s.Disabled & ESB_DISABLE_LTUP))
        info.rgstate[1] = STATE_SYSTEM_UNAVAILABLE;
    if (!g.Enabled || (s.Disabled & ESB_DISABLE_RTDN))
        info.rgstate[5] = STATE_SYSTEM_UNAVAILABLE;
    if (g.ThumbLength == 0)
        info.rgstate[3] = STATE_SYSTEM_INVISIBLE;
    // PressedPart is -1 after tracking, so the bounds check keeps it from being used as an index.
    // The flag is added to the others already in the slot.
    if (s.PressedPart > 0 && s.PressedPart < 6)
        info.rgstate[s.PressedPart] |= STATE_SYSTEM_PRESSED;
    return true;
}

int32_t SetScrollPos(HWND hwnd, int32_t bar, int32_t pos, bool redraw)
{
    Window* w = W(hwnd);
    if (!w || !ValidBar(bar))
        return 0;
    // Must be read before SetScrollInfo overwrites it, since the old position is the result.
    int32_t old = w->Scroll[bar].Info.nPos;
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(hwnd, bar, info, redraw);
    return old;
}

int32_t GetScrollPos(HWND hwnd, int32_t bar)
{
    Window* w = W(hwnd);
    return w && ValidBar(bar) ? w->Scroll[bar].Info.nPos : 0;
}

// Leaves page and position out of the mask, but SetScrollInfo still clamps both to the new range.
bool SetScrollRange(HWND hwnd, int32_t bar, int32_t minPos, int32_t maxPos, bool redraw)
{
    if (!W(hwnd) || !ValidBar(bar))
        return false;
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    SetScrollInfo(hwnd, bar, info, redraw);
    return true;
}

// Sets the arrow bits for one bar or both and returns whether anything changed. All states are
// stored before the first repaint, because repainting can run window code that may end the life of
// w.
bool EnableScrollBar(HWND hwnd, int32_t bar, uint32_t arrows)
{
    Window* w = W(hwnd);
    if (!w)
        return false;
    bool changed = false;
    for (int32_t b : {SB_HORZ, SB_VERT})
        if (bar == b || bar == SB_BOTH) {
            changed |= w->Scroll[b].Disabled != arrows;
            w->Scroll[b].Disabled = arrows;
        }
    for (int32_t b : {SB_HORZ, SB_VERT})
        if (bar == b || bar == SB_BOTH)
            RepaintBar(hwnd, b);
    return changed;
}

bool ShowScrollBar(HWND hwnd, int32_t bar, bool show)
{
    Window* w = W(hwnd);
    if (!w)
        return false;
    uint32_t flags = 0;
    if (bar == SB_VERT || bar == SB_BOTH)
        flags |= WS_VSCROLL;
    if (bar == SB_HORZ || bar == SB_BOTH)
        flags |= WS_HSCROLL;
    uint32_t style = show ? (w->Style | flags) : (w->Style & ~flags);
    // Nothing to change counts as success and spares the window a frame recalculation.
    if (style == w->Style)
        return true;
    w->Style = style;
    // The style bit alone does not alter the layout: SWP_FRAMECHANGED has the frame worked out
    // again. The other flags make the zero position and size be ignored.
    SetWindowPos(hwnd, kInsertTop, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

} // namespace vorlin::win
