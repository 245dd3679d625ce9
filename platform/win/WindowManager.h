// Internal state of the window system, shared by its source files.
#pragma once

#include "platform/win/Window.h"

#include <deque>
#include <map>
#include <unordered_map>

namespace vorlin::win::detail {

struct ScrollBarState {
    SCROLLINFO Info{0, 0, 0, 0, 0, 0, 0};
    uint32_t Disabled = ESB_ENABLE_BOTH; // ESB_* arrows switched off
    int32_t PressedPart = -1;            // index into SCROLLBARINFO::rgstate while tracking
};

struct WindowClass {
    WNDCLASS Info;
};

struct Window {
    HWND Handle;
    const WindowClass* Class = nullptr;
    HWND Parent; // the desktop for top-level windows
    HWND Owner;
    std::vector<HWND> Children; // topmost first
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
    uintptr_t Id = 0;
    intptr_t UserData = 0;
    std::string Text;
    std::string DesktopTitle; // shown by the desktop instead of Text when set
    Rect WindowRect;  // in the parent's client coordinates (the screen for top-level windows)
    Rect ClientRect;  // in window coordinates
    WNDPROC Proc;
    std::vector<std::pair<std::string, intptr_t>> Props;
    WPARAM Font = 0;
    const gfx::Bitmap* Icon = nullptr;

    // Painting.
    gfx::Region Update; // client coordinates
    bool FramePending = false;
    bool ErasePending = false;
    bool InternalPaint = false;
    bool RedrawOff = false;
    uint32_t Validations = 0; // BeginPaint and ValidateRect calls, to spot procedures that never validate
    bool NcActive = false;
    int32_t PressedCaptionButton = HTNOWHERE;
    std::optional<gfx::Region> Shape; // window coordinates

    ScrollBarState Scroll[2];
    bool Minimized = false;
    bool Maximized = false;
    Rect RestoreRect;
    bool Destroying = false;

    // Top-level windows only.
    display::NativeId Native = 0;
    std::unique_ptr<gfx::Bitmap> Frame;
    gfx::Region Dirty; // window coordinates, to present

    bool IsTopLevel(HWND desktop) const { return Parent == desktop; }
};

struct Timer {
    HWND Window;
    uintptr_t Id = 0;
    uint32_t Elapse = 0;
    uint64_t Due = 0;
};

class Manager {
public:
    explicit Manager(std::unique_ptr<display::Display> display);
    ~Manager();

    display::Display& Screen() { return *fDisplay; }
    Window* Find(HWND hwnd);
    Window& Get(HWND hwnd) { return *Find(hwnd); }
    HWND Desktop() const { return fDesktop; }
    bool IsTopLevel(const Window& w) const { return w.Parent == fDesktop; }
    Window* TopLevelOf(Window& w);

    HWND Allocate(std::unique_ptr<Window> window);
    void Release(HWND hwnd);
    const WindowClass* FindClass(const std::string& name) const;
    void AddClass(const WNDCLASS& cls);

    // Geometry helpers.
    Point ClientOriginOnScreen(const Window& w);
    Point WindowOriginOnScreen(const Window& w);
    // Offset of a window's top-left corner inside its top-level window's frame.
    Point WindowOriginInFrame(Window& w);
    bool IsShown(const Window& w); // visible with every ancestor, not suspended
    gfx::Region VisibleRegion(Window& w, bool clientOnly, bool clipChildren); // frame coordinates

    // Queue and timers.
    std::deque<MSG> Queue;
    std::vector<Timer> Timers;
    bool QuitPosted = false;
    int32_t QuitCode = 0;
    bool Starved = false;
    std::function<void()> Idle;
    Point LastMessagePos;

    // Input state.
    HWND Focus, Active, Capture;
    HWND MouseWindow; // the window under the mouse, for leave tracking
    int32_t MouseHit = HTNOWHERE;
    HWND TrackLeave; // window with a pending leave request
    bool TrackNonClient = false;
    uint32_t Cursor = IDC_ARROW;
    uint8_t KeyDown[256] = {};
    uint8_t KeyToggled[256] = {};
    struct Click {
        HWND Window;
        UINT Message = 0;
        uint64_t Time = 0;
        Point Where;
    } LastClick;

    std::map<std::string, UINT> Registered;
    struct OpenContext {
        HWND Window;
        Rect FrameBounds; // where it may draw, in frame coordinates
        bool Screen = false;
    };
    std::unordered_map<HDC, OpenContext> OpenContexts;
    gfx::Bitmap ScreenBitmap; // what a screen context draws on

private:
    std::unique_ptr<display::Display> fDisplay;
    std::vector<std::unique_ptr<Window>> fSlots;
    std::vector<uint32_t> fGenerations;
    std::vector<uint32_t> fFree;
    std::vector<std::unique_ptr<WindowClass>> fClasses;
    HWND fDesktop;
};

Manager* Current();

// Shared pieces of the default procedure, painting and input.
void ComputeClientRect(Window& w);
void PaintDefaultNonClient(HWND hwnd, HDC dc);
int32_t DefaultHitTest(Window& w, Point screen);
void RouteDisplayEvent(const display::Event& event);
void MarkDirty(Window& w, const Rect& windowRect);
// A top-level window's frame: in the pixels of its native window when the
// display lends them (drawn in place, presented without a copy), else a
// bitmap of its own. A frame is brought to the window's new size with
// ResizeFrame, after the native window took that size.
gfx::Bitmap MakeFrame(display::Display& screen, display::NativeId id, int32_t width, int32_t height);
void ResizeFrame(display::Display& screen, Window& top, int32_t width, int32_t height);
// A frame whose lent pixels the display took back (the window was resized
// from outside) becomes a copy of its own, wholly dirty; true if it did.
bool TakeBackLostFrame(display::Display& screen, Window& top);
void InvalidateTree(Window& w, const gfx::Region& clientRegion, bool erase, bool children);
void PaintNow(HWND hwnd, bool children);
bool FindPaintMessage(MSG& msg);
bool FindTimerMessage(MSG& msg, bool remove);
uint64_t NextTimerDue();
void CrossThreadStart(display::Display& screen);
void CrossThreadStop();
// Runs the calls other threads are waiting on (user-interface thread).
void RunCrossThreadCalls();
void KillWindowTimers(HWND hwnd);
void TrackScrollBar(HWND hwnd, int32_t bar, Point screen);
void RunMoveSizeLoop(HWND hwnd, uint32_t command, Point start);
void TrackCaptionButton(HWND hwnd, int32_t hit);
Rect CaptionButtonRect(Window& w, int32_t hit); // window coordinates, empty when absent
Rect ScrollBarRect(Window& w, int32_t bar);     // window coordinates, empty when hidden
void PaintScrollBar(HWND hwnd, HDC windowDc, int32_t bar);
void ShowSystemMenu(HWND hwnd, Point screen);
void DeliverFocusChange(HWND oldFocus, HWND newFocus);

} // namespace vorlin::win::detail
