// The display behind the window system: real windows (SDL) or frame
// buffers in memory (headless). The window system keeps the window tree;
// a display only knows native top-level windows, presents their frame
// buffers, and reports input in screen coordinates.
#pragma once

#include "platform/display/KeyCodes.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Region.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vorlin::display {

using NativeId = uint64_t;

enum class WindowKind {
    Normal, // a main or dialog window: has a task-bar entry, takes focus
    Popup,  // menus, drop-down lists: no task-bar entry, does not take focus
};

enum class EventKind {
    MouseMove,
    MouseDown,
    MouseUp,
    MouseWheel,
    KeyDown,
    KeyUp,
    Text,         // typed text, UTF-8
    CloseRequest, // the desktop asks a window to close
    FocusGained,
    FocusLost,
    Exposed, // the desktop lost the window's pixels: present again
    Moved,   // the desktop moved the window itself
    Minimized,
    Restored,
    MouseLeft, // the mouse left all of the program's windows
};

enum class MouseButton { Left, Right, Middle };

struct Event {
    EventKind Kind = EventKind::MouseMove;
    NativeId Window = 0;
    gfx::Point Position; // screen coordinates (mouse events, Moved)
    MouseButton Button = MouseButton::Left;
    int32_t WheelDelta = 0; // 120 per notch, positive away from the user
    uint32_t Key = 0;       // virtual key code
    uint32_t Modifiers = 0; // Modifier bits
    bool Repeat = false;
    // A modifier found held (or let go) when a window took the keyboard: it
    // changes what is held, but nobody pressed it here.
    bool Found = false;
    std::string Text;
};

enum class CursorShape { Arrow, IBeam, Wait, Cross, SizeNWSE, SizeNESW, SizeWE, SizeNS, SizeAll, No, Hand, AppStarting };

enum class WaitResult {
    Events,   // something can be polled
    TimedOut, // nothing before the timeout
    Starved,  // nothing can ever arrive (a headless display with no input left)
};

class Display {
public:
    virtual ~Display() = default;

    virtual const char* Name() const = 0;
    virtual gfx::Rect ScreenBounds() const = 0;
    // Device pixels per pixel of a form definition (96 per inch): the
    // desktop's scale, fixed for the display's life.
    virtual double Scale() const { return 1.0; }
    virtual gfx::Rect WorkArea() const = 0;

    virtual NativeId CreateNativeWindow(const gfx::Rect& screenRect, WindowKind kind, const std::string& title) = 0;
    virtual void DestroyNativeWindow(NativeId id) = 0;
    virtual void SetNativeRect(NativeId id, const gfx::Rect& screenRect) = 0;
    virtual void ShowNativeWindow(NativeId id, bool visible, bool activate) = 0;
    virtual void MinimizeNativeWindow(NativeId id) = 0;
    virtual void RestoreNativeWindow(NativeId id) = 0;
    virtual void RaiseNativeWindow(NativeId id) = 0;
    virtual void SetNativeTitle(NativeId id, const std::string& title) = 0;
    // The window's shape in window coordinates; null gives back the rectangle.
    virtual void SetNativeShape(NativeId id, const gfx::Region* shape) = 0;
    // Copies the dirty part of a window's frame buffer to the screen (only
    // puts it there when the frame is drawn in pixels the display lent).
    virtual void Present(NativeId id, const gfx::Bitmap& frame, const gfx::Region& dirty) = 0;
    // The pixels of a window's own surface at its present size (top-down,
    // blue-green-red-unused), lent for the window system to draw the
    // window's frame in place: no second buffer, no copy when presenting.
    // Null when the display does not lend them. They stay the window's while
    // LentPixelsValid says so; a later call for the window ends the lending.
    virtual uint8_t* LendPixels(NativeId, int32_t /*width*/, int32_t /*height*/, size_t& /*rowBytes*/) { return nullptr; }
    virtual bool LentPixelsValid(NativeId, const uint8_t* /*pixels*/) { return false; }

    virtual void SetCursorShape(CursorShape shape) = 0;
    // While captured, the mouse keeps reporting outside the windows.
    virtual void CaptureMouse(bool capture) = 0;
    virtual gfx::Point CursorPosition() const = 0;

    virtual void SetClipboardText(const std::string& text) = 0;
    virtual std::string ClipboardText() const = 0;

    // Milliseconds on the clock that drives timers.
    virtual uint64_t NowMs() const = 0;
    virtual bool PollEvent(Event& out) = 0;
    virtual WaitResult WaitForEvents(int64_t timeoutMs) = 0;
    // From any thread: a wait for events returns soon (calls are waiting).
    virtual void Wake() {}
};

// Opens the real display through SDL. Raises std::runtime_error with a
// clear message when no display can be reached.
std::unique_ptr<Display> CreateSdlDisplay();

} // namespace vorlin::display
