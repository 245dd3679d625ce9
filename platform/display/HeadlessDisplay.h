// A display in memory, for tests and rendering to files: windows are
// frame buffers, the clock moves only when the caller advances it, and
// input is what the caller injects.
#pragma once

#include "platform/display/Display.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace vorlin::display {

class HeadlessDisplay : public Display {
public:
    explicit HeadlessDisplay(gfx::Size screen = {1280, 1024});

    // Test controls.
    void AdvanceClock(uint64_t ms) { fNow += ms; }
    // As a desktop at that scale; set before any window or form is made.
    void SetScale(double scale) { fScale = scale; }
    double Scale() const override { return fScale; }
    void Inject(const Event& event) { fEvents.push_back(event); }
    // A key pressed and let go.
    void PressKey(uint32_t vk, uint32_t modifiers = 0)
    {
        Event e;
        e.Kind = EventKind::KeyDown;
        e.Key = vk;
        e.Modifiers = modifiers;
        Inject(e);
        e.Kind = EventKind::KeyUp;
        Inject(e);
    }
    // Called when a loop waits and no input is left; it may inject more
    // (or answer a modal box) and returns whether it did anything.
    void SetIdleHandler(std::function<bool()> handler) { fIdle = std::move(handler); }
    struct NativeWindow {
        gfx::Rect ScreenRect;
        WindowKind Kind = WindowKind::Normal;
        std::string Title;
        bool Visible = false;
        bool Minimized = false;
        std::optional<gfx::Region> Shape;
        gfx::Bitmap Presented; // what reached the "screen"
        int PresentCount = 0;
    };
    const NativeWindow* Native(NativeId id) const;
    // Told of every frame that reaches the "screen", after it has.
    std::function<void(NativeId id, const NativeWindow& window)> OnPresent;
    size_t NativeCount() const { return fWindows.size(); }
    // Lending of window pixels, as a real display's surfaces (off unless
    // asked for): a window's surface is made anew, and the old one freed,
    // each time its pixels are lent or it is presented from a frame of its
    // own; a surface made stale (as a resize from outside makes it) keeps
    // its memory until then. Rows are padded past the width, as a real
    // surface's may be.
    void SetLendsPixels(bool lends) { fLends = lends; }
    void MakeLentPixelsStale(NativeId id);
    const uint8_t* LentPixels(NativeId id) const;
    CursorShape Cursor() const { return fCursor; }
    bool MouseCaptured() const { return fCaptured; }

    const char* Name() const override { return "headless"; }
    gfx::Rect ScreenBounds() const override { return {0, 0, fScreen.Width, fScreen.Height}; }
    gfx::Rect WorkArea() const override { return ScreenBounds(); }
    NativeId CreateNativeWindow(const gfx::Rect& screenRect, WindowKind kind, const std::string& title) override;
    void DestroyNativeWindow(NativeId id) override;
    void SetNativeRect(NativeId id, const gfx::Rect& screenRect) override;
    void ShowNativeWindow(NativeId id, bool visible, bool activate) override;
    void MinimizeNativeWindow(NativeId id) override;
    void RestoreNativeWindow(NativeId id) override;
    void RaiseNativeWindow(NativeId) override {}
    void SetNativeTitle(NativeId id, const std::string& title) override;
    void SetNativeShape(NativeId id, const gfx::Region* shape) override;
    void Present(NativeId id, const gfx::Bitmap& frame, const gfx::Region& dirty) override;
    uint8_t* LendPixels(NativeId id, int32_t width, int32_t height, size_t& rowBytes) override;
    bool LentPixelsValid(NativeId id, const uint8_t* pixels) override;
    void SetCursorShape(CursorShape shape) override { fCursor = shape; }
    void CaptureMouse(bool capture) override { fCaptured = capture; }
    gfx::Point CursorPosition() const override { return fCursorPosition; }
    void SetClipboardText(const std::string& text) override { fClipboard = text; }
    std::string ClipboardText() const override { return fClipboard; }
    uint64_t NowMs() const override { return fNow; }
    bool PollEvent(Event& out) override;
    WaitResult WaitForEvents(int64_t timeoutMs) override;

private:
    gfx::Size fScreen;
    double fScale = 1.0;
    uint64_t fNow = 1000;
    NativeId fNextId = 1;
    std::map<NativeId, NativeWindow> fWindows;
    struct Surface {
        std::vector<uint8_t> Pixels;
        bool Valid = false;
    };
    std::map<NativeId, Surface> fSurfaces;
    bool fLends = false;
    std::deque<Event> fEvents;
    std::function<bool()> fIdle;
    CursorShape fCursor = CursorShape::Arrow;
    bool fCaptured = false;
    gfx::Point fCursorPosition;
    std::string fClipboard;
};

} // namespace vorlin::display
