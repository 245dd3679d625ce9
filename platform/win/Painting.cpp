// Invalidation, paint messages, drawing contexts on windows and presenting.
#include "platform/win/WindowManager.h"

#include <cstring>

namespace vorlin::win {

using namespace detail;

namespace {

// Tracks which parts of windows need painting, hands out drawing contexts for them and brings the
// finished pixels to the display. Invalidation collects in each window's Update region and its
// erase, frame and internal-paint flags; FindPaintMessage and PaintNow turn that state into
// WM_PAINT, and BeginPaint consumes it. All windows under one top-level window draw into its
// shared Frame, clipped to what is visible of them. Closing a context adds its area to the
// top-level window's Dirty, and PresentAll later sends that to the screen, so each context opened
// must be closed for its drawing to appear. Functions that use M() need a current Manager; W()
// copes without one.
Manager& M() { return *Current(); }
Window* W(HWND hwnd) { return Current() ? Current()->Find(hwnd) : nullptr; }

Rect ClientBounds(const Window& w) { return {0, 0, w.ClientRect.Width(), w.ClientRect.Height()}; }

// Any one of the three is enough to keep WM_PAINT coming. BeginPaint clears Update and
// InternalPaint but not FramePending, which has to be reset separately.
bool NeedsPaint(const Window& w) { return !w.Update.IsEmpty() || w.FramePending || w.InternalPaint; }

// Searches depth first, a window before its children, and returns an empty handle if nothing is
// pending. A hidden window ends the search for its whole subtree.
HWND FindPaintIn(Manager& m, Window& w)
{
    if (!m.IsShown(w))
        return {};
    if (NeedsPaint(w))
        return w.Handle;
    // Children bottom first, so that the topmost paints last.
    for (auto it = w.Children.rbegin(); it != w.Children.rend(); ++it)
        if (Window* c = m.Find(*it))
            if (HWND found = FindPaintIn(m, *c))
                return found;
    return {};
}

// Creates a context for the whole window or just its client area; limit, if given, is in frame
// coordinates. The context is owned by the OpenContexts entry and must go back through
// CloseContext. Null means there is no frame to draw into.
HDC OpenContext(Window& w, bool whole, const gfx::Region* limit)
{
    Manager& m = M();
    Window* top = m.TopLevelOf(w);
    if (!top || !top->Frame)
        return nullptr;
    Point origin = m.WindowOriginInFrame(w);
    if (!whole)
        origin = {origin.X + w.ClientRect.Left, origin.Y + w.ClientRect.Top};
    gfx::Region visible = m.VisibleRegion(w, !whole, w.Style & WS_CLIPCHILDREN);
    if (limit)
        visible.Intersect(*limit);
    auto* dc = new gfx::DeviceContext(top->Frame.get());
    dc->SetDeviceOrigin(origin);
    dc->SetSystemClip(visible);
    // The visible bounds are stored now, because the window may have moved by the time the context
    // is closed.
    m.OpenContexts[dc] = {w.Handle, visible.Bounds(), false};
    return dc;
}

// Drawing is not tracked in detail, so the context's whole visible area counts as changed. If the
// window is gone by now, the context is still freed; an unknown context is ignored.
void CloseContext(HDC dc)
{
    Manager& m = M();
    auto it = m.OpenContexts.find(dc);
    if (it == m.OpenContexts.end())
        return;
    if (Window* w = m.Find(it->second.Window); w && !it->second.Screen)
        if (Window* top = m.TopLevelOf(*w))
            MarkDirty(*top, it->second.FrameBounds);
    m.OpenContexts.erase(it);
    delete dc;
}

} // namespace

namespace detail {

void MarkDirty(Window& top, const Rect& frameRect)
{
    top.Dirty.Unite(frameRect);
}

// Prefers pixels lent by the display, which the bitmap merely borrows, and falls back to memory of
// its own. Either way the format is 32 bits per pixel.
gfx::Bitmap MakeFrame(display::Display& screen, display::NativeId id, int32_t width, int32_t height)
{
    size_t rowBytes = 0;
    if (uint8_t* pixels = screen.LendPixels(id, width, height, rowBytes))
        return gfx::Bitmap::Over(pixels, width, height, rowBytes, gfx::PixelFormat::Bpp32);
    return gfx::Bitmap(width, height, gfx::PixelFormat::Bpp32, gfx::RowOrder::TopDown);
}

void ResizeFrame(display::Display& screen, Window& top, int32_t width, int32_t height)
{
    // What the frame shows is kept where the sizes overlap (a copy of its
    // own first: the lent pixels of the old size are about to go).
    top.Frame->Resize(width, height);
    gfx::Bitmap lent = MakeFrame(screen, top.Native, width, height);
    if (!lent.Borrowed())
        return;
    // Four bytes per pixel, so a width of 100 copies 400 bytes. Rows are copied one at a time
    // because the lent buffer's row length may be larger.
    const size_t bytes = size_t(width) * 4;
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(lent.Row(y), top.Frame->Row(y), bytes);
    *top.Frame = std::move(lent);
}

// Replaces borrowed pixels that the display no longer honours with a copy the bitmap owns. Returns
// true only when it did so, and then the whole frame is dirty.
bool TakeBackLostFrame(display::Display& screen, Window& top)
{
    if (!top.Frame || !top.Frame->Borrowed() || screen.LentPixelsValid(top.Native, top.Frame->Row0()))
        return false;
    *top.Frame = gfx::Bitmap(*top.Frame);
    MarkDirty(top, top.Frame->Bounds());
    return true;
}

// Takes a region in the client coordinates of w and passes it down, translated for each child. For
// a child with window rectangle {10, 10, 60, 60} and client rectangle {2, 2, 48, 48}, the region
// {0, 0, 20, 20} becomes {0, 0, 10, 10} in its window and {-2, -2, 8, 8} in its client; clipped,
// Update gains {0, 0, 8, 8}.
void InvalidateTree(Window& w, const gfx::Region& clientRegion, bool erase, bool children)
{
    Manager& m = M();
    if (!m.IsShown(w))
        return;
    gfx::Region region = clientRegion;
    region.Intersect(ClientBounds(w));
    if (!region.IsEmpty()) {
        w.Update.Unite(region);
        // Once asked for, erasing stays pending even if later calls do not want it.
        w.ErasePending |= erase;
    }
    if (!children)
        return;
    for (HWND child : w.Children) {
        Window* c = m.Find(child);
        if (!c || !(c->Style & WS_VISIBLE))
            continue;
        gfx::Region part = clientRegion.Intersected(gfx::Region(c->WindowRect));
        if (part.IsEmpty())
            continue;
        part.Offset(-c->WindowRect.Left, -c->WindowRect.Top); // window coordinates of the child
        if (c->Shape) { // a shaped window owns no pixels outside its shape
            part.Intersect(*c->Shape);
            if (part.IsEmpty())
                continue;
        }
        // Something outside the child's client area was hit, so its frame has to be repainted too.
        if (!part.Subtracted(gfx::Region(c->ClientRect)).IsEmpty())
            c->FramePending = true;
        part.Offset(-c->ClientRect.Left, -c->ClientRect.Top);
        InvalidateTree(*c, part, erase, true);
    }
}

// Builds the message without clearing anything: a window that does not validate itself is found
// again on the next call.
bool FindPaintMessage(MSG& msg)
{
    Manager& m = M();
    Window& desktop = m.Get(m.Desktop());
    for (auto it = desktop.Children.rbegin(); it != desktop.Children.rend(); ++it)
        if (Window* top = m.Find(*it))
            if (HWND found = FindPaintIn(m, *top)) {
                msg = MSG{found, WM_PAINT, 0, 0, 0, m.LastMessagePos};
                return true;
            }
    return false;
}

void PaintNow(HWND hwnd, bool children)
{
    Window* w = W(hwnd);
    if (!w || !M().IsShown(*w))
        return;
    if (NeedsPaint(*w))
        DispatchMessage(MSG{hwnd, WM_PAINT, 0, 0, 0, {}});
    // The paint handler may have destroyed the window, so it is looked up again before its
    // children are read.
    if (!children || !(w = W(hwnd)))
        return;
    // A copy of the list, since handlers may add or remove children during the loop.
    std::vector<HWND> list(w->Children.rbegin(), w->Children.rend());
    for (HWND child : list)
        PaintNow(child, true);
}

} // namespace detail

bool InvalidateRect(HWND hwnd, const Rect* rect, bool erase)
{
    Window* w = W(hwnd);
    if (!hwnd) {
        // The whole screen: every top-level window.
        if (!Current())
            return false;
        for (HWND top : GetChildren(M().Desktop()))
            InvalidateRect(top, nullptr, erase);
        return true;
    }
    if (!w)
        return false;
    InvalidateTree(*w, gfx::Region(rect ? *rect : ClientBounds(*w)), erase, !(w->Style & WS_CLIPCHILDREN));
    return true;
}

bool InvalidateRgn(HWND hwnd, const gfx::Region* region, bool erase)
{
    Window* w = W(hwnd);
    if (!w)
        return false;
    InvalidateTree(*w, region ? *region : gfx::Region(ClientBounds(*w)), erase, !(w->Style & WS_CLIPCHILDREN));
    return true;
}

bool ValidateRect(HWND hwnd, const Rect* rect)
{
    Window* w = W(hwnd);
    if (!w)
        return false;
    // Raised here and in BeginPaint, even if nothing was pending, so a change of the count shows
    // that validation took place.
    ++w->Validations;
    if (rect)
        w->Update.Subtract(*rect);
    else
        w->Update = {};
    if (w->Update.IsEmpty())
        w->ErasePending = false;
    return true;
}

// Applies the flags in a fixed order: invalidate, validate, cancel, and last paint. Without a
// window or for the desktop it repeats the call for each top-level window and drops the rectangle
// and region.
bool RedrawWindow(HWND hwnd, const Rect* rect, const gfx::Region* region, uint32_t flags)
{
    if (!Current())
        return false;
    if (!hwnd || hwnd == M().Desktop()) {
        for (HWND top : GetChildren(M().Desktop()))
            RedrawWindow(top, nullptr, nullptr, flags);
        return true;
    }
    Window* w = W(hwnd);
    if (!w)
        return false;
    gfx::Region target = region ? *region : gfx::Region(rect ? *rect : ClientBounds(*w));
    bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->Style & WS_CLIPCHILDREN));
    if (flags & RDW_INVALIDATE) {
        InvalidateTree(*w, target, flags & RDW_ERASE, children);
        if ((flags & RDW_FRAME) && M().IsShown(*w)) {
            w->FramePending = true;
            if (children)
                for (HWND child : w->Children)
                    if (Window* c = W(child))
                        c->FramePending = M().IsShown(*c);
        }
    }
    if ((flags & RDW_INTERNALPAINT) && M().IsShown(*w))
        w->InternalPaint = true;
    if (flags & RDW_VALIDATE) {
        w->Update.Subtract(target);
        if (flags & RDW_NOFRAME)
            w->FramePending = false;
    }
    if (flags & RDW_NOERASE)
        w->ErasePending = false;
    if (flags & RDW_NOINTERNALPAINT)
        w->InternalPaint = false;
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        PaintNow(hwnd, children);
        // Contexts closed while painting have only marked areas dirty; this makes the result
        // visible at once. UpdateWindow paints without this step.
        PresentAll();
    }
    return true;
}

bool UpdateWindow(HWND hwnd)
{
    Window* w = W(hwnd);
    if (!w)
        return false;
    PaintNow(hwnd, false);
    return true;
}

bool GetUpdateRect(HWND hwnd, Rect* rect)
{
    Window* w = W(hwnd);
    if (!w)
        return false;
    if (rect)
        *rect = w->Update.Bounds();
    return !w->Update.IsEmpty();
}

// Copies the update region for clipping and then clears it before any handler runs, so whatever is
// invalidated during painting stays pending for the next WM_PAINT. The region is cleared even when
// no context can be opened.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT& ps)
{
    ps = PAINTSTRUCT{};
    Window* w = W(hwnd);
    if (!w)
        return nullptr;
    Point origin = M().WindowOriginInFrame(*w);
    gfx::Region limit = w->Update;
    // Update is in client coordinates, while the clip is applied in those of the top-level frame.
    limit.Offset(origin.X + w->ClientRect.Left, origin.Y + w->ClientRect.Top);
    ps.rcPaint = w->Update.Bounds();
    ++w->Validations;
    bool erase = w->ErasePending;
    w->Update = {};
    w->InternalPaint = false;
    w->ErasePending = false;
    HDC dc = OpenContext(*w, false, &limit);
    if (!dc)
        return nullptr;
    ps.hdc = dc;
    if (erase)
        ps.fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    return dc;
}

void EndPaint(HWND, const PAINTSTRUCT& ps)
{
    if (ps.hdc)
        CloseContext(ps.hdc);
}

HDC GetDC(HWND hwnd)
{
    Manager* m = Current();
    if (!m)
        return nullptr;
    if (!hwnd || hwnd == m->Desktop()) {
        if (m->ScreenBitmap.IsEmpty()) // made on first use: few programs draw on the screen
            m->ScreenBitmap = gfx::Bitmap(m->Screen().ScreenBounds().Width(), m->Screen().ScreenBounds().Height(),
                                          gfx::PixelFormat::Bpp32, gfx::RowOrder::TopDown);
        auto* dc = new gfx::DeviceContext(&m->ScreenBitmap);
        // Marked as a screen context, so closing it makes no window dirty.
        m->OpenContexts[dc] = {m->Desktop(), m->ScreenBitmap.Bounds(), true};
        return dc;
    }
    Window* w = m->Find(hwnd);
    return w ? OpenContext(*w, false, nullptr) : nullptr;
}

HDC GetWindowDC(HWND hwnd)
{
    Window* w = W(hwnd);
    return w ? OpenContext(*w, true, nullptr) : nullptr;
}

// Returns 1 if the context was open and is now freed, otherwise 0, so a second release of the same
// context does nothing.
int32_t ReleaseDC(HWND, HDC dc)
{
    if (!Current() || !dc || !M().OpenContexts.contains(dc))
        return 0;
    CloseContext(dc);
    return 1;
}

// Copies from the shared frame, so children and anything else drawn over the window's area are
// included. Parts outside the frame are cut off, and the result can be smaller than the window.
gfx::Bitmap CaptureWindow(HWND hwnd)
{
    Manager* m = Current();
    Window* w = m ? m->Find(hwnd) : nullptr;
    if (!w)
        return {};
    Window* top = m->TopLevelOf(*w);
    if (!top || !top->Frame)
        return {};
    Point o = m->WindowOriginInFrame(*w);
    Rect area = Rect::FromSize(o.X, o.Y, w->WindowRect.Width(), w->WindowRect.Height()).Intersected(top->Frame->Bounds());
    gfx::Bitmap out(area.Width(), area.Height(), gfx::PixelFormat::Bpp24, gfx::RowOrder::TopDown);
    gfx::DeviceContext from(top->Frame.get()), to(&out);
    to.BitBlt({0, 0, area.Width(), area.Height()}, from, area.TopLeft());
    return out;
}

void PresentAll()
{
    Manager* m = Current();
    if (!m)
        return;
    for (HWND top : m->Get(m->Desktop()).Children) {
        Window* t = m->Find(top);
        if (!t || t->Dirty.IsEmpty())
            continue;
        if (m->IsShown(*t)) {
            // Checked before presenting, so that the display is not handed pixels it has already
            // withdrawn.
            TakeBackLostFrame(m->Screen(), *t);
            m->Screen().Present(t->Native, *t->Frame, t->Dirty);
            // Pixels found stale while presenting: once more from a copy.
            if (TakeBackLostFrame(m->Screen(), *t))
                m->Screen().Present(t->Native, *t->Frame, t->Dirty);
        }
        // Cleared for hidden windows as well; their changes are dropped here and not saved up.
        t->Dirty = {};
    }
}

} // namespace vorlin::win
