/*
 * Windows and lent surfaces sit in two maps under the same id, and a window has a surface only
 * while its pixels are lent. A frame comes in through Present, drawn either in the lent surface or
 * in a bitmap of its own, and ends up in the window's Presented bitmap for the caller to inspect.
 * Input runs the other way: injected events queue up, PollEvent hands them out in order, and
 * WaitForEvents turns to the idle handler once the queue is empty. Calls that name an unknown
 * window do nothing or return null or false.
 */
#include "platform/display/HeadlessDisplay.h"

#include <cstring>

namespace vorlin::display {

HeadlessDisplay::HeadlessDisplay(gfx::Size screen) : fScreen(screen) {}

// The pointer stays good while other windows come and go, since map entries do not move, but ends
// with its own window.
const HeadlessDisplay::NativeWindow* HeadlessDisplay::Native(NativeId id) const
{
    auto it = fWindows.find(id);
    return it == fWindows.end() ? nullptr : &it->second;
}

NativeId HeadlessDisplay::CreateNativeWindow(const gfx::Rect& screenRect, WindowKind kind, const std::string& title)
{
    // Ids are not reused after a window is destroyed, so a late call with an old id cannot hit a
    // newer window.
    NativeId id = fNextId++;
    NativeWindow& w = fWindows[id];
    w.ScreenRect = screenRect;
    w.Kind = kind;
    w.Title = title;
    return id;
}

void HeadlessDisplay::DestroyNativeWindow(NativeId id)
{
    fWindows.erase(id);
    fSurfaces.erase(id);
}

uint8_t* HeadlessDisplay::LendPixels(NativeId id, int32_t width, int32_t height, size_t& rowBytes)
{
    // The old surface goes before the checks, so even a refused request ends the earlier lending.
    // On refusal rowBytes is left as it was.
    fSurfaces.erase(id);
    if (!fLends || !fWindows.count(id) || width <= 0 || height <= 0)
        return nullptr;
    // A width of 100 gives 416 bytes a row: a caller must step by rowBytes, not by width times 4.
    rowBytes = size_t(width) * 4 + 16;
    Surface& surface = fSurfaces[id];
    surface.Pixels.assign(rowBytes * size_t(height), 0);
    surface.Valid = true;
    return surface.Pixels.data();
}

bool HeadlessDisplay::LentPixelsValid(NativeId id, const uint8_t* pixels)
{
    auto it = fSurfaces.find(id);
    return it != fSurfaces.end() && it->second.Valid && it->second.Pixels.data() == pixels;
}

void HeadlessDisplay::MakeLentPixelsStale(NativeId id)
{
    if (auto it = fSurfaces.find(id); it != fSurfaces.end())
        it->second.Valid = false;
}

const uint8_t* HeadlessDisplay::LentPixels(NativeId id) const
{
    auto it = fSurfaces.find(id);
    return it == fSurfaces.end() ? nullptr : it->second.Pixels.data();
}

void HeadlessDisplay::SetNativeRect(NativeId id, const gfx::Rect& screenRect)
{
    if (auto it = fWindows.find(id); it != fWindows.end())
        it->second.ScreenRect = screenRect;
}

// Activation is ignored and queues no focus event.
void HeadlessDisplay::ShowNativeWindow(NativeId id, bool visible, bool)
{
    if (auto it = fWindows.find(id); it != fWindows.end())
        it->second.Visible = visible;
}

void HeadlessDisplay::MinimizeNativeWindow(NativeId id)
{
    if (auto it = fWindows.find(id); it != fWindows.end())
        it->second.Minimized = true;
}

void HeadlessDisplay::RestoreNativeWindow(NativeId id)
{
    if (auto it = fWindows.find(id); it != fWindows.end())
        it->second.Minimized = false;
}

void HeadlessDisplay::SetNativeTitle(NativeId id, const std::string& title)
{
    if (auto it = fWindows.find(id); it != fWindows.end())
        it->second.Title = title;
}

void HeadlessDisplay::SetNativeShape(NativeId id, const gfx::Region* shape)
{
    // The region is copied; null takes the shape away.
    if (auto it = fWindows.find(id); it != fWindows.end())
        it->second.Shape = shape ? std::optional<gfx::Region>(*shape) : std::nullopt;
}

void HeadlessDisplay::Present(NativeId id, const gfx::Bitmap& frame, const gfx::Region& dirty)
{
    auto it = fWindows.find(id);
    if (it == fWindows.end())
        return;
    if (auto lent = fSurfaces.find(id); lent != fSurfaces.end()) {
        // Stale pixels reach no screen (a real display refuses them); from a
        // frame of its own the window's surface is made anew.
        if (lent->second.Pixels.data() == frame.Row0() && !lent->second.Valid)
            return;
        if (lent->second.Pixels.data() != frame.Row0())
            fSurfaces.erase(lent);
    }
    NativeWindow& w = it->second;
    // With a new size or format the old pixels cannot be patched, so the whole frame is taken and
    // dirty is ignored.
    if (w.Presented.Width() != frame.Width() || w.Presented.Height() != frame.Height()
        || w.Presented.Format() != frame.Format()) {
        w.Presented = frame;
    } else {
        size_t bpp = size_t(frame.BytesPerPixel());
        for (const gfx::Rect& r : dirty.Rects()) {
            // Clipping keeps the copy inside both bitmaps: a piece from x 90 to 120 on a frame 100
            // wide, at 4 bytes a pixel, copies 40 bytes from byte 360 of each row.
            gfx::Rect c = r.Intersected(frame.Bounds());
            for (int32_t y = c.Top; y < c.Bottom; ++y)
                std::memcpy(w.Presented.Row(y) + c.Left * bpp, frame.Row(y) + c.Left * bpp, c.Width() * bpp);
        }
    }
    ++w.PresentCount;
    if (OnPresent)
        OnPresent(id, w);
}

bool HeadlessDisplay::PollEvent(Event& out)
{
    if (fEvents.empty())
        return false;
    out = std::move(fEvents.front());
    fEvents.pop_front();
    // The cursor moves when the event is taken, not when it is injected, so CursorPosition agrees
    // with the event being handled.
    if (out.Kind == EventKind::MouseMove || out.Kind == EventKind::MouseDown || out.Kind == EventKind::MouseUp
        || out.Kind == EventKind::MouseWheel)
        fCursorPosition = out.Position;
    return true;
}

// The timeout is not used. Events injected by the idle handler count even when it returns false.
WaitResult HeadlessDisplay::WaitForEvents(int64_t)
{
    if (!fEvents.empty())
        return WaitResult::Events;
    // The idle handler may act without input (answering a modal box):
    // the loop then looks at its state again.
    if (fIdle && fIdle())
        return fEvents.empty() ? WaitResult::TimedOut : WaitResult::Events;
    // Nobody moves the clock but the caller: waiting for a timer would never end.
    return fEvents.empty() ? WaitResult::Starved : WaitResult::Events;
}

} // namespace vorlin::display
