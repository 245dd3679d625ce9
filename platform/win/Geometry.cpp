// Position, size, z-order, showing and coordinate mapping of windows.
#include "platform/win/WindowManager.h"

#include <algorithm>

namespace vorlin::win {

using namespace detail;

namespace {

// Keeps where windows are, how they are stacked and whether they show, and converts points between
// them. WindowRect is relative to the parent's client area (to the screen for a top-level window)
// and ClientRect to the window's own corner, so mapping adds offsets up the parent chain. Moving,
// sizing, restacking and showing meet in one routine, which consults the window, updates its
// record, then the native window, marks what must be repainted and finally reports the result.
// Searches go down the Children lists, whose first entry is the topmost window. Sent messages may
// destroy a window, so handles are looked up again after them.
Manager& M() { return *Current(); }
Window* W(HWND hwnd) { return Current() ? Current()->Find(hwnd) : nullptr; }

Point Add(Point a, Point b) { return {a.X + b.X, a.Y + b.Y}; }

// The point is relative to the window's corner, as the shape is. A window without a shape accepts
// every point, so callers test the rectangle first.
bool ShapeContains(const Window& w, Point windowPoint)
{
    return !w.Shape || w.Shape->Contains(windowPoint);
}

// Removing the handle first keeps it from being listed twice. With A, B, C in the list, placing C
// after A gives A, C, B. If the window to follow is not among the siblings, the moved one goes to
// the bottom.
void Reorder(Window& parent, HWND hwnd, HWND after, uint32_t special)
{
    auto& list = parent.Children;
    std::erase(list, hwnd);
    if (after) {
        auto it = std::find(list.begin(), list.end(), after);
        list.insert(it == list.end() ? list.end() : it + 1, hwnd);
    } else if (special == kInsertBottom) {
        list.push_back(hwnd);
    } else {
        list.insert(list.begin(), hwnd);
    }
}

bool SetWindowPosImpl(HWND hwnd, HWND after, uint32_t special, int32_t x, int32_t y, int32_t cx, int32_t cy,
                      uint32_t flags)
{
    Manager& m = M();
    Window* w = m.Find(hwnd);
    if (!w || hwnd == m.Desktop())
        return false;
    WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
    // Values the caller asked to ignore are replaced by the present ones, so the new rectangle
    // below can be built without looking at these flags again.
    if (flags & SWP_NOMOVE)
        wp.x = w->WindowRect.Left, wp.y = w->WindowRect.Top;
    if (flags & SWP_NOSIZE)
        wp.cx = w->WindowRect.Width(), wp.cy = w->WindowRect.Height();
    if (!(flags & SWP_NOSENDCHANGING))
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, ToLParam(&wp));
    // The handler may have destroyed the window, or changed the position, size or flags in wp;
    // from here on wp counts, not the arguments.
    if (!(w = m.Find(hwnd)))
        return false;
    flags = wp.flags;

    bool top = m.IsTopLevel(*w);
    // Taken before anything changes, together with the old rectangle: both are needed later to
    // work out what the parent must repaint.
    bool wasShown = m.IsShown(*w);
    Rect oldRect = w->WindowRect;
    // Negative sizes become 0, so the stored rectangle is never inside out.
    Rect newRect = Rect::FromSize(wp.x, wp.y, std::max(0, wp.cx), std::max(0, wp.cy));
    bool moved = newRect.TopLeft() != oldRect.TopLeft();
    bool sized = newRect.Width() != oldRect.Width() || newRect.Height() != oldRect.Height();
    bool zorder = !(flags & SWP_NOZORDER);
    if (zorder)
        Reorder(m.Get(w->Parent), hwnd, wp.hwndInsertAfter, special);
    // Stored before the client area is computed, since ComputeClientRect reads it. A plain move
    // skips that step because ClientRect does not depend on where the window is.
    w->WindowRect = newRect;
    if (sized || (flags & SWP_FRAMECHANGED)) {
        ComputeClientRect(*w);
        if (!(w = m.Find(hwnd)))
            return false;
    }
    if (flags & SWP_SHOWWINDOW)
        w->Style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        w->Style &= ~WS_VISIBLE;
    // Asked again after the style bits changed, so it can differ from wasShown.
    bool shown = m.IsShown(*w);

    if (top) {
        if (moved || sized)
            m.Screen().SetNativeRect(w->Native, newRect);
        // The frame is kept at least one pixel each way even when the window is 0 wide or high.
        if (sized)
            ResizeFrame(m.Screen(), *w, std::max(1, newRect.Width()), std::max(1, newRect.Height()));
        if (flags & SWP_SHOWWINDOW)
            m.Screen().ShowNativeWindow(w->Native, true, !(flags & SWP_NOACTIVATE));
        if (flags & SWP_HIDEWINDOW)
            m.Screen().ShowNativeWindow(w->Native, false, false);
        if (zorder && shown)
            m.Screen().RaiseNativeWindow(w->Native);
    }

    if (!(flags & SWP_NOREDRAW)) {
        // The window itself: a top-level window that only moved keeps its pixels.
        bool repaint = sized || (flags & (SWP_FRAMECHANGED | SWP_SHOWWINDOW)) || (!top && (moved || zorder));
        // A child is drawn into the frame of its top-level window, so moving or restacking it
        // means painting it anew, whereas a moved top-level window takes its frame along.
        if (shown && repaint) {
            w->FramePending = true;
            InvalidateTree(*w, gfx::Region(Rect{0, 0, w->ClientRect.Width(), w->ClientRect.Height()}), true, true);
        }
        // The parent: what the window covered before and no longer covers.
        if (!top && wasShown && (moved || sized || !shown || zorder)) {
            // Both rectangles are in the parent's client coordinates. A child 100 wide that moves
            // 10 to the right uncovers a strip 10 wide; a child that was hidden uncovers its whole
            // old rectangle.
            gfx::Region uncovered(oldRect);
            if (shown)
                uncovered.Subtract(newRect);
            if (Window* p = m.Find(w->Parent); p && !uncovered.IsEmpty())
                InvalidateTree(*p, uncovered, true, true);
        }
    }

    // The flags are corrected to what really happened, so that the default handling of
    // WM_WINDOWPOSCHANGED sends no WM_MOVE or WM_SIZE for an unchanged window.
    if (!moved)
        wp.flags |= SWP_NOMOVE;
    if (!sized)
        wp.flags |= SWP_NOSIZE;
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, ToLParam(&wp));
    return true;
}

// Finds the deepest window that takes mouse input at a screen point, trying children from the top
// down and calling itself for the first that contains the point. The parent itself is the answer
// when no child takes it.
HWND FindInputWindow(Manager& m, Window& parent, Point screen)
{
    Point clientOrigin = m.ClientOriginOnScreen(parent);
    for (HWND child : parent.Children) {
        Window* c = m.Find(child);
        if (!c || !(c->Style & WS_VISIBLE))
            continue;
        Point local{screen.X - clientOrigin.X, screen.Y - clientOrigin.Y};
        if (!c->WindowRect.Contains(local)
            || !ShapeContains(*c, {local.X - c->WindowRect.Left, local.Y - c->WindowRect.Top}))
            continue;
        // A disabled child still covers what is behind it: the point goes to its parent, not to a
        // sibling below.
        if (c->Style & WS_DISABLED)
            return parent.Handle;
        HWND inner = FindInputWindow(m, *c, screen);
        // Only a child that is itself the answer is asked here, as deeper windows were asked
        // inside the recursion. HTTRANSPARENT passes the point to the siblings behind.
        if (inner == child
            && SendMessage(child, WM_NCHITTEST, 0, LParamFromPoint(screen)) == LRESULT(HTTRANSPARENT))
            continue;
        return inner;
    }
    return parent.Handle;
}

} // namespace

namespace detail {

// Lets the window choose its client area through WM_NCCALCSIZE and stores the answer relative to
// the window's corner.
void ComputeClientRect(Window& w)
{
    HWND hwnd = w.Handle;
    NCCALCSIZE_PARAMS params;
    params.rgrc[0] = w.WindowRect;
    params.rgrc[1] = w.WindowRect;
    params.rgrc[2] = w.ClientRect.Offset(w.WindowRect.Left, w.WindowRect.Top);
    SendMessage(hwnd, WM_NCCALCSIZE, 1, ToLParam(&params));
    Window* again = Current()->Find(hwnd);
    if (!again)
        return;
    Rect client = params.rgrc[0].Offset(-again->WindowRect.Left, -again->WindowRect.Top);
    Rect bounds{0, 0, again->WindowRect.Width(), again->WindowRect.Height()};
    // Left and top are clamped first and then serve as the lower bounds for right and bottom, so
    // the result lies inside the window and is never inverted. In a window 200 wide, an answer
    // from 220 to 250 becomes 200 to 200, an empty width.
    client.Left = std::clamp(client.Left, 0, bounds.Right);
    client.Top = std::clamp(client.Top, 0, bounds.Bottom);
    client.Right = std::clamp(client.Right, client.Left, bounds.Right);
    client.Bottom = std::clamp(client.Bottom, client.Top, bounds.Bottom);
    again->ClientRect = client;
}

} // namespace detail

// Calls itself through ClientOriginOnScreen until it reaches a child of the desktop. A top-level
// window at (100,50) with its client area at (4,30) and a child at (10,10) puts the child at
// (114,90). With the parent gone, the window's own corner is all there is.
Point Manager::WindowOriginOnScreen(const Window& w)
{
    if (w.Handle == fDesktop)
        return {0, 0};
    if (w.Parent == fDesktop)
        return w.WindowRect.TopLeft();
    Window* p = Find(w.Parent);
    return p ? Add(ClientOriginOnScreen(*p), w.WindowRect.TopLeft()) : w.WindowRect.TopLeft();
}

Point Manager::ClientOriginOnScreen(const Window& w)
{
    return Add(WindowOriginOnScreen(w), w.ClientRect.TopLeft());
}

// The same sum without the top-level window's screen position, because a frame starts at that
// window's corner. A child at (10,10) in a client area at (4,30) is at (14,40).
Point Manager::WindowOriginInFrame(Window& w)
{
    if (w.Parent == fDesktop || w.Handle == fDesktop)
        return {0, 0};
    Window* p = Find(w.Parent);
    if (!p)
        return {0, 0};
    return Add(Add(WindowOriginInFrame(*p), p->ClientRect.TopLeft()), w.WindowRect.TopLeft());
}

// Stricter than IsWindowVisible: redraw switched off on the window or an ancestor, or a minimized
// top-level window, also counts as not shown.
bool Manager::IsShown(const Window& w)
{
    for (const Window* p = &w; p && p->Handle != fDesktop; p = Find(p->Parent)) {
        if (!(p->Style & WS_VISIBLE) || p->RedrawOff)
            return false;
        if (p->Parent == fDesktop && p->Minimized)
            return false;
    }
    return true;
}

// Gives the part of a window that can be drawn, in frame coordinates. It starts from the whole
// window or its client area and only ever takes away: shapes, ancestors' client areas, covering
// siblings, the frame's bounds and, on request, the children.
gfx::Region Manager::VisibleRegion(Window& w, bool clientOnly, bool clipChildren)
{
    if (!IsShown(w) || w.Handle == fDesktop)
        return {};
    Point origin = WindowOriginInFrame(w);
    Rect whole = Rect::FromSize(origin.X, origin.Y, w.WindowRect.Width(), w.WindowRect.Height());
    gfx::Region r(clientOnly ? w.ClientRect.Offset(origin.X, origin.Y) : whole);
    if (w.Shape) {
        gfx::Region shape = *w.Shape;
        shape.Offset(origin.X, origin.Y);
        r.Intersect(shape);
    }
    // Each level clips to its parent's client area and loses what siblings above it cover.
    for (Window* child = &w; child->Parent != fDesktop;) {
        Window* p = Find(child->Parent);
        if (!p)
            break;
        Point po = WindowOriginInFrame(*p);
        Point pc = Add(po, p->ClientRect.TopLeft());
        r.Intersect(p->ClientRect.Offset(po.X, po.Y));
        if (p->Shape) {
            gfx::Region shape = *p->Shape;
            shape.Offset(po.X, po.Y);
            r.Intersect(shape);
        }
        // The style is read at each level, so siblings of an ancestor are cut out only if that
        // ancestor has it. The loop stops at the window itself, since later entries lie behind it.
        if (child->Style & WS_CLIPSIBLINGS) {
            for (HWND sibling : p->Children) {
                if (sibling == child->Handle)
                    break;
                Window* s = Find(sibling);
                if (!s || !(s->Style & WS_VISIBLE))
                    continue;
                // Sibling rectangles are relative to the parent's client corner, hence pc and not
                // po. Where a sibling has a shape, the holes in it leave this window visible.
                gfx::Region covered(s->WindowRect.Offset(pc.X, pc.Y));
                if (s->Shape) {
                    gfx::Region shape = *s->Shape;
                    shape.Offset(pc.X + s->WindowRect.Left, pc.Y + s->WindowRect.Top);
                    covered.Intersect(shape);
                }
                r.Subtract(covered);
            }
        }
        child = p;
    }
    Window* top = TopLevelOf(w);
    if (top && top->Frame)
        r.Intersect(top->Frame->Bounds());
    if (clipChildren) {
        Point co = Add(origin, w.ClientRect.TopLeft());
        for (HWND child : w.Children) {
            Window* c = Find(child);
            if (!c || !(c->Style & WS_VISIBLE))
                continue;
            gfx::Region covered(c->WindowRect.Offset(co.X, co.Y));
            if (c->Shape) {
                gfx::Region shape = *c->Shape;
                shape.Offset(co.X + c->WindowRect.Left, co.Y + c->WindowRect.Top);
                covered.Intersect(shape);
            }
            r.Subtract(covered);
        }
    }
    return r;
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags)
{
    // An empty insertAfter handle falls back to kInsertTop in Reorder, so it means the top of the
    // stack.
    return Current() && SetWindowPosImpl(hwnd, insertAfter, kInsertTop, x, y, cx, cy, flags);
}

bool SetWindowPos(HWND hwnd, uint32_t insertPosition, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags)
{
    return Current() && SetWindowPosImpl(hwnd, {}, insertPosition, x, y, cx, cy, flags);
}

bool MoveWindow(HWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint)
{
    return SetWindowPos(hwnd, kInsertTop, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Returns whether the window was visible before the call, not whether the call worked.
bool ShowWindow(HWND hwnd, int32_t command)
{
    Manager* m = Current();
    Window* w = m ? m->Find(hwnd) : nullptr;
    if (!w)
        return false;
    bool wasVisible = w->Style & WS_VISIBLE;
    bool top = m->IsTopLevel(*w);
    // With these flags the zeros passed as position and size are ignored.
    constexpr uint32_t keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    switch (command) {
    case SW_HIDE: {
        if (!wasVisible)
            return false;
        SendMessage(hwnd, WM_SHOWWINDOW, 0, 0);
        SetWindowPos(hwnd, kInsertTop, 0, 0, 0, 0, keep | SWP_HIDEWINDOW | SWP_NOACTIVATE);
        // Keyboard focus must not stay in a hidden window: a child hands it to its parent, a
        // top-level window drops it.
        if (m->Focus && (m->Focus == hwnd || IsChild(hwnd, m->Focus)))
            SetFocus(top ? HWND{} : GetParent(hwnd));
        if (top && m->Active == hwnd) {
            // Cleared before the messages go out, so their handlers no longer find this window
            // active. Activation then passes to the first other top-level window that is visible
            // and enabled.
            m->Active = {};
            SendMessage(hwnd, WM_NCACTIVATE, 0, 0);
            SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            for (HWND other : GetChildren(m->Desktop()))
                if (other != hwnd && IsWindowVisible(other) && IsWindowEnabled(other)) {
                    SetActiveWindow(other);
                    break;
                }
        }
        return true;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
        if (!top || w->Minimized)
            return wasVisible;
        // A hidden window is shown first, without activation, and then minimized.
        if (!wasVisible)
            ShowWindow(hwnd, SW_SHOWNA);
        if (!(w = m->Find(hwnd)))
            return wasVisible;
        w->Minimized = true;
        w->Style |= WS_MINIMIZE;
        m->Screen().MinimizeNativeWindow(w->Native);
        SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        if (m->Active == hwnd) {
            SendMessage(hwnd, WM_NCACTIVATE, 0, 0);
            // The 1 in the high word says that the window is minimized, which DefWindowProc checks
            // before it sets the focus.
            SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);
            m->Active = {};
            m->Focus = {};
        }
        return wasVisible;
    }
    case SW_MAXIMIZE: {
        if (!top)
            return wasVisible;
        if (w->Minimized)
            ShowWindow(hwnd, SW_RESTORE);
        if (!(w = m->Find(hwnd)))
            return wasVisible;
        // Saved only on the way from normal to maximized; a second maximize would otherwise
        // overwrite the rectangle to return to with the maximized one.
        if (!w->Maximized)
            w->RestoreRect = w->WindowRect;
        MINMAXINFO mmi;
        Rect work = m->Screen().WorkArea();
        int32_t frame = (w->Style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : 0;
        // The sizing frame is pushed outside the work area on each side. For a work area of 1920
        // by 1040 and a frame of 4, the window is 1928 by 1048 at (-4,-4). The window may change
        // this in WM_GETMINMAXINFO.
        mmi.ptMaxSize = {work.Width() + 2 * frame, work.Height() + 2 * frame};
        mmi.ptMaxPosition = {-frame, -frame};
        mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mmi.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, ToLParam(&mmi));
        if (!(w = m->Find(hwnd)))
            return wasVisible;
        // Set before SetWindowPos, because the default WM_WINDOWPOSCHANGING would otherwise clamp
        // the size to the tracking limits.
        w->Maximized = true;
        w->Style |= WS_MAXIMIZE;
        SetWindowPos(hwnd, kInsertTop, work.Left + mmi.ptMaxPosition.X, work.Top + mmi.ptMaxPosition.Y,
                     mmi.ptMaxSize.X, mmi.ptMaxSize.Y, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
        SetActiveWindow(hwnd);
        return wasVisible;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        if (top && w->Minimized) {
            // Undoing a minimize leaves Maximized alone, so a window minimized while maximized
            // comes back maximized. SW_SHOWNORMAL takes a further step and restores that too.
            w->Minimized = false;
            w->Style &= ~WS_MINIMIZE;
            m->Screen().RestoreNativeWindow(w->Native);
            w->FramePending = true;
            InvalidateTree(*w, gfx::Region(Rect{0, 0, w->ClientRect.Width(), w->ClientRect.Height()}), true, true);
            SendMessage(hwnd, WM_SIZE, w->Maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                        MAKELPARAM(w->ClientRect.Width(), w->ClientRect.Height()));
            if (!(w = m->Find(hwnd)))
                return wasVisible;
            if (command == SW_SHOWNORMAL && w->Maximized)
                ShowWindow(hwnd, SW_RESTORE);
        } else if (top && w->Maximized) {
            w->Maximized = false;
            w->Style &= ~WS_MAXIMIZE;
            Rect r = w->RestoreRect;
            SetWindowPos(hwnd, kInsertTop, r.Left, r.Top, r.Width(), r.Height(), SWP_FRAMECHANGED | SWP_NOZORDER);
        }
        // Restoring also shows the window if it was hidden and activates it, through the shared
        // code below.
        [[fallthrough]];
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE: {
        bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE;
        if (!IsWindow(hwnd))
            return wasVisible;
        if (!wasVisible) {
            SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
            SetWindowPos(hwnd, kInsertTop, 0, 0, 0, 0, keep | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE));
        }
        if (top && activate && IsWindow(hwnd))
            SetActiveWindow(hwnd);
        return wasVisible;
    }
    default: return wasVisible;
    }
}

bool IsWindowVisible(HWND hwnd)
{
    Manager* m = Current();
    Window* w = m ? m->Find(hwnd) : nullptr;
    if (!w)
        return false;
    // Looks at the style bits alone, up the parent chain, so a minimized window still counts as
    // visible.
    for (Window* p = w; p && p->Handle != m->Desktop(); p = m->Find(p->Parent))
        if (!(p->Style & WS_VISIBLE))
            return false;
    return true;
}

bool IsIconic(HWND hwnd)
{
    Window* w = W(hwnd);
    return w && w->Minimized;
}

bool IsZoomed(HWND hwnd)
{
    Window* w = W(hwnd);
    return w && w->Maximized;
}

bool EnableWindow(HWND hwnd, bool enable)
{
    Window* w = W(hwnd);
    if (!w)
        return false;
    bool wasDisabled = w->Style & WS_DISABLED;
    // Nothing would change, as when a disabled window is disabled again, so no WM_ENABLE is sent.
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable) {
        w->Style &= ~WS_DISABLED;
    } else {
        w->Style |= WS_DISABLED;
        Manager& m = M();
        // Focus is taken away from descendants too, while the capture is released only if this
        // very window holds it.
        if (m.Focus && (m.Focus == hwnd || IsChild(hwnd, m.Focus)))
            SetFocus({});
        if (m.Capture == hwnd)
            ReleaseCapture();
    }
    SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

bool IsWindowEnabled(HWND hwnd)
{
    Window* w = W(hwnd);
    return w && !(w->Style & WS_DISABLED);
}

Rect GetWindowRect(HWND hwnd)
{
    Window* w = W(hwnd);
    if (!w)
        return {};
    Point o = M().WindowOriginOnScreen(*w);
    return Rect::FromSize(o.X, o.Y, w->WindowRect.Width(), w->WindowRect.Height());
}

Rect GetClientRect(HWND hwnd)
{
    Window* w = W(hwnd);
    return w ? Rect{0, 0, w->ClientRect.Width(), w->ClientRect.Height()} : Rect{};
}

Point ClientToScreen(HWND hwnd, Point p)
{
    Window* w = W(hwnd);
    return w ? Add(M().ClientOriginOnScreen(*w), p) : p;
}

Point ScreenToClient(HWND hwnd, Point p)
{
    Window* w = W(hwnd);
    if (!w)
        return p;
    Point o = M().ClientOriginOnScreen(*w);
    return {p.X - o.X, p.Y - o.Y};
}

// Goes through screen coordinates, and a handle that is no window stands for the screen. From a
// client area at (104,80) to one at (50,60), the point (5,5) is (109,85) on screen and becomes
// (59,25).
Point MapWindowPoint(HWND from, HWND to, Point p)
{
    Point screen = IsWindow(from) ? ClientToScreen(from, p) : p;
    return IsWindow(to) ? ScreenToClient(to, screen) : screen;
}

Rect MapWindowRect(HWND from, HWND to, const Rect& r)
{
    // Only the corner is mapped; the size carries over because windows differ by an offset and not
    // by scale.
    Point a = MapWindowPoint(from, to, r.TopLeft());
    return Rect::FromSize(a.X, a.Y, r.Width(), r.Height());
}

HWND WindowFromPoint(Point screen)
{
    Manager* m = Current();
    if (!m)
        return {};
    // The first window from the top that holds the point decides, and those behind it are not
    // tried. Points cut away by a shape fall through to the next window.
    for (HWND top : m->Get(m->Desktop()).Children) {
        Window* t = m->Find(top);
        if (!t || !(t->Style & WS_VISIBLE) || t->Minimized || !t->WindowRect.Contains(screen)
            || !ShapeContains(*t, {screen.X - t->WindowRect.Left, screen.Y - t->WindowRect.Top}))
            continue;
        return FindInputWindow(*m, *t, screen);
    }
    return {};
}

// Looks at direct children only and, unlike WindowFromPoint, takes disabled ones and ignores
// shapes. A point outside the parent's client area and its children gives an empty handle.
HWND ChildWindowFromPoint(HWND parent, Point client)
{
    Window* p = W(parent);
    if (!p)
        return {};
    for (HWND child : p->Children) {
        Window* c = W(child);
        if (c && (c->Style & WS_VISIBLE) && c->WindowRect.Contains(client))
            return child;
    }
    return Rect{0, 0, p->ClientRect.Width(), p->ClientRect.Height()}.Contains(client) ? parent : HWND{};
}

bool BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, kInsertTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool SetWindowRgn(HWND hwnd, std::optional<gfx::Region> region, bool redraw)
{
    Manager* m = Current();
    Window* w = m ? m->Find(hwnd) : nullptr;
    if (!w)
        return false;
    // What the window shows, in its own coordinates, before and after.
    const gfx::Region whole(Rect{0, 0, w->WindowRect.Width(), w->WindowRect.Height()});
    // Clipped to the window's rectangle, so parts of a shape that reach beyond it do not count as
    // shown or uncovered.
    const gfx::Region before = w->Shape ? w->Shape->Intersected(whole) : whole;
    w->Shape = std::move(region);
    const gfx::Region after = w->Shape ? w->Shape->Intersected(whole) : whole;
    if (m->IsTopLevel(*w))
        m->Screen().SetNativeShape(w->Native, w->Shape ? &*w->Shape : nullptr);
    // The window paints again when asked to, or where it now shows more
    // than it did; the parent where the window no longer covers it. A shape
    // set before the first paint (a skinned button cutting its corners)
    // thus costs its parent only those corners, not a second paint of all.
    if (redraw || !after.Subtracted(before).IsEmpty())
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN);
    if (!m->IsTopLevel(*w))
        if (Window* p = m->Find(w->Parent)) {
            // Shifted from the window's coordinates to the parent's client area. A button at
            // (30,40) that loses its corner pixel (0,0) makes the parent repaint the pixel at
            // (30,40).
            gfx::Region uncovered = before.Subtracted(after);
            uncovered.Offset(w->WindowRect.Left, w->WindowRect.Top);
            if (!uncovered.IsEmpty())
                InvalidateTree(*p, uncovered, true, true);
        }
    return true;
}

std::optional<gfx::Region> GetWindowRgn(HWND hwnd)
{
    Window* w = W(hwnd);
    return w ? w->Shape : std::nullopt;
}

} // namespace vorlin::win
