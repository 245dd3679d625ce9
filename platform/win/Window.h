// The window system: windows, messages, painting, input, timers.
//
// One user-interface thread owns everything. Functions take checked
// handles: a stale or null handle makes them fail quietly (false, 0, an
// empty result).
#pragma once

#include "platform/display/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/Styles.h"
#include "platform/win/WinTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlin::win {

// Start-up and shut-down. The display is owned by the window system from
// here on; Shutdown destroys every window and the display.
void Initialize(std::unique_ptr<display::Display> display);
void Shutdown();
bool IsInitialized();
// From any thread: runs call on the user-interface thread (at once when
// called there) and returns once it has run; false when the window system
// went away first and the call was dropped.
bool Synchronize(std::function<void()> call);
// From any thread: queues call for the user-interface thread and returns
// at once; false when the window system is not up (the call is dropped).
bool Post(std::function<void()> call);
// Called on the user-interface thread whenever its message loops have
// nothing left to do, before they wait; one handler, empty to remove it.
void SetIdleHandler(std::function<void()> handler);
display::Display& CurrentDisplay();

// Classes and windows.
bool RegisterClass(const WNDCLASS& cls);
bool IsClassRegistered(const std::string& name);
HWND CreateWindowEx(uint32_t exStyle, const std::string& className, const std::string& text, uint32_t style, int32_t x,
                    int32_t y, int32_t width, int32_t height, HWND parent, uintptr_t id = 0,
                    void* createParam = nullptr);
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);
std::string GetClassName(HWND hwnd);
HWND GetDesktopWindow();
// The parent of a child window, the owner of a top-level one.
HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetOwner(HWND hwnd);
// The top-level window that contains hwnd (hwnd itself when top-level).
HWND GetTopLevel(HWND hwnd);
bool IsChild(HWND parent, HWND hwnd);
HWND GetWindow(HWND hwnd, uint32_t relation);
// Children in z-order, topmost first.
std::vector<HWND> GetChildren(HWND hwnd);

// Window data.
intptr_t GetWindowLong(HWND hwnd, int32_t index);
intptr_t SetWindowLong(HWND hwnd, int32_t index, intptr_t value);
WNDPROC GetWindowProc(HWND hwnd);
// Replaces the procedure and answers the previous one.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
LRESULT CallWindowProc(const WNDPROC& proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool SetProp(HWND hwnd, const std::string& name, intptr_t value);
intptr_t GetProp(HWND hwnd, const std::string& name);
intptr_t RemoveProp(HWND hwnd, const std::string& name);
std::string GetWindowText(HWND hwnd);
bool SetWindowText(HWND hwnd, const std::string& text);
// The title the desktop shows for a top-level window (taskbar, window
// switcher) in place of its text; empty: the text again.
bool SetDesktopTitle(HWND hwnd, const std::string& title);
std::string GetDesktopTitle(HWND hwnd);

// Messages.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
void PostQuitMessage(int32_t exitCode);
UINT RegisterWindowMessage(const std::string& name);
// Waits for a message; false for WM_QUIT, or when the display can never
// deliver anything more (a headless display with no input left).
bool GetMessage(MSG& msg);
bool PeekMessage(MSG& msg, bool remove = true);
void TranslateMessage(const MSG& msg);
LRESULT DispatchMessage(const MSG& msg);
// Dispatches everything that is pending, paints included; does not wait.
void ProcessPendingMessages();
// Runs a nested loop until done() holds, the quit message arrives (it is
// posted again for the outer loop) or nothing more can arrive. Answers
// whether done() held.
bool RunModalLoop(const std::function<bool()>& done);
// The next message for a nested loop that handles some messages itself.
// False when the loop must end: the quit message (posted again for the
// outer loop) or nothing more can arrive.
bool GetModalMessage(MSG& msg);
uint64_t GetTickCount();
Point GetMessagePos();

// Geometry.
bool SetWindowPos(HWND hwnd, HWND insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags);
bool SetWindowPos(HWND hwnd, uint32_t insertPosition, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags);
bool MoveWindow(HWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint = true);
bool ShowWindow(HWND hwnd, int32_t command);
bool IsWindowVisible(HWND hwnd);
bool IsIconic(HWND hwnd);
bool IsZoomed(HWND hwnd);
bool EnableWindow(HWND hwnd, bool enable);
bool IsWindowEnabled(HWND hwnd);
// Window rectangle in screen coordinates.
Rect GetWindowRect(HWND hwnd);
// Client rectangle: (0, 0, width, height).
Rect GetClientRect(HWND hwnd);
Point ClientToScreen(HWND hwnd, Point p);
Point ScreenToClient(HWND hwnd, Point p);
// Maps points from one window's client area to another's (null: screen).
Point MapWindowPoint(HWND from, HWND to, Point p);
Rect MapWindowRect(HWND from, HWND to, const Rect& r);
HWND WindowFromPoint(Point screen);
HWND ChildWindowFromPoint(HWND parent, Point client);
bool BringWindowToTop(HWND hwnd);
// The window rectangle whose standard client area is the given rectangle.
Rect AdjustWindowRect(const Rect& client, uint32_t style, uint32_t exStyle);
// The window width at which the caption shows the whole text, icon and
// caption buttons included; 0 for a window without a caption.
int32_t CaptionFitWidth(const std::string& text, uint32_t style, uint32_t exStyle);

// Window regions (window coordinates). The window owns its region.
bool SetWindowRgn(HWND hwnd, std::optional<gfx::Region> region, bool redraw = true);
std::optional<gfx::Region> GetWindowRgn(HWND hwnd);

// Painting.
bool InvalidateRect(HWND hwnd, const Rect* rect, bool erase);
bool InvalidateRgn(HWND hwnd, const gfx::Region* region, bool erase);
bool ValidateRect(HWND hwnd, const Rect* rect);
bool RedrawWindow(HWND hwnd, const Rect* rect, const gfx::Region* region, uint32_t flags);
bool UpdateWindow(HWND hwnd);
bool GetUpdateRect(HWND hwnd, Rect* rect);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT& ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT& ps);
// A context on the visible client area (the screen for a null handle).
HDC GetDC(HWND hwnd);
// A context on the visible whole window, frame included.
HDC GetWindowDC(HWND hwnd);
int32_t ReleaseDC(HWND hwnd, HDC dc);
// Copies what is presented for a top-level window (the frame buffer) or a
// child's part of it: for screenshots in tests and for previews.
gfx::Bitmap CaptureWindow(HWND hwnd);
// Presents every frame buffer that changed.
void PresentAll();

// Input state.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
bool SetForegroundWindow(HWND hwnd);
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
HWND GetCapture();
bool TrackMouseEvent(TRACKMOUSEEVENT& track);
uint32_t SetCursor(uint32_t cursor);
uint32_t GetCursor();
Point GetCursorPos();
// Pressed bit 0x8000, toggled bit 0x0001.
int16_t GetKeyState(uint32_t virtualKey);

// Timers: WM_TIMER through the queue when due.
uintptr_t SetTimer(HWND hwnd, uintptr_t id, uint32_t elapseMs);
bool KillTimer(HWND hwnd, uintptr_t id);

// The window layer's own system menu while it is open (a skin that draws
// its own shows a popup menu instead), for assistive technology: its
// window, its items with their places on the screen and the lit one.
struct SystemMenuEntry {
    std::string Caption; // with its & mnemonic
    std::string Shortcut;
    bool Enabled = false;
    bool Separator = false;
    Rect Screen;
};
struct OpenSystemMenuInfo {
    HWND Window;
    std::vector<SystemMenuEntry> Items;
    int32_t Hot = -1;
};
bool GetOpenSystemMenu(OpenSystemMenuInfo& info);
// Chooses an item of the open system menu as a click on it would; false
// when none is open or the item cannot be chosen.
bool ChooseSystemMenuItem(size_t index);

// Scroll bars of a window.
int32_t SetScrollInfo(HWND hwnd, int32_t bar, const SCROLLINFO& info, bool redraw);
bool GetScrollInfo(HWND hwnd, int32_t bar, SCROLLINFO& info);
bool GetScrollBarInfo(HWND hwnd, int32_t object, SCROLLBARINFO& info);
int32_t SetScrollPos(HWND hwnd, int32_t bar, int32_t pos, bool redraw);
int32_t GetScrollPos(HWND hwnd, int32_t bar);
bool SetScrollRange(HWND hwnd, int32_t bar, int32_t minPos, int32_t maxPos, bool redraw);
bool EnableScrollBar(HWND hwnd, int32_t bar, uint32_t arrows);
bool ShowScrollBar(HWND hwnd, int32_t bar, bool show);

// Metrics and parameters, at the display's scale.
int32_t GetSystemMetrics(int32_t index);
// Device pixels per pixel at 96 per inch: the display's scale (1 without one).
double GetScale();
// A length at a scale, rounded to the nearest pixel (edges scaled this way
// keep neighbours touching); Scaled takes the display's scale.
int32_t ScaleLength(int32_t length, double scale);
int32_t Scaled(int32_t length);
Rect GetWorkArea();
NONCLIENTMETRICS GetNonClientMetrics();
bool SystemParametersInfo(uint32_t action, uint32_t param, void* data, uint32_t winIni);

// Clipboard text (UTF-8).
bool SetClipboardText(const std::string& text);
std::string GetClipboardText();

} // namespace vorlin::win
