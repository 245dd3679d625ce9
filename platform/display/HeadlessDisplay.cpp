#include "platform/display/HeadlessDisplay.h"

#include <cstring>

namespace vorlin::display {

HeadlessDisplay::HeadlessDisplay(gfx::Size screen) : fScreen(screen) {}

const HeadlessDisplay::NativeWindow* HeadlessDisplay::Native(NativeId id) const
{
    auto it = fWindows.find(id);
    return it == fWindows.end() ? nullptr : &it->second;
}

NativeId HeadlessDisplay::CreateNativeWindow(const gfx::Rect& screenRect, WindowKind kind, const std::string& title)
{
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
}

void HeadlessDisplay::SetNativeRect(NativeId id, const gfx::Rect& screenRect)
{
    if (auto it = fWindows.find(id); it != fWindows.end())
        it->second.ScreenRect = screenRect;
}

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
    if (auto it = fWindows.find(id); it != fWindows.end())
        it->second.Shape = shape ? std::optional<gfx::Region>(*shape) : std::nullopt;
}

void HeadlessDisplay::Present(NativeId id, const gfx::Bitmap& frame, const gfx::Region& dirty)
{
    auto it = fWindows.find(id);
    if (it == fWindows.end())
        return;
    NativeWindow& w = it->second;
    if (w.Presented.Width() != frame.Width() || w.Presented.Height() != frame.Height()
        || w.Presented.Format() != frame.Format()) {
        w.Presented = frame;
    } else {
        size_t bpp = size_t(frame.BytesPerPixel());
        for (const gfx::Rect& r : dirty.Rects()) {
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
    if (out.Kind == EventKind::MouseMove || out.Kind == EventKind::MouseDown || out.Kind == EventKind::MouseUp
        || out.Kind == EventKind::MouseWheel)
        fCursorPosition = out.Position;
    return true;
}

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
