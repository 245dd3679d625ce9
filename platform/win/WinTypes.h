// Handles, message parameters and the structures that travel in them.
//
// Message, style, hit-test and command numbers are the classic values, so
// that every number the skin engine uses means what it says.
#pragma once

#include "platform/gfx/DeviceContext.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vorlin::win {

using gfx::Point;
using gfx::Rect;
using gfx::Size;

// A checked window handle: a stale handle finds no window and every call
// on it fails quietly.
struct HWND {
    uint32_t Value = 0;
    explicit operator bool() const { return Value != 0; }
    friend bool operator==(HWND, HWND) = default;
};
inline constexpr HWND kNoWindow{};

using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using HDC = gfx::DeviceContext*;
using HFONT = const gfx::FontDescription*;
using HRGN = gfx::Region*;

// A window procedure. Procedures are shared, so that one replaced while
// it runs stays alive until it returns.
using WindowProcedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
using WNDPROC = std::shared_ptr<const WindowProcedure>;
inline WNDPROC MakeWindowProc(WindowProcedure proc) { return std::make_shared<const WindowProcedure>(std::move(proc)); }

constexpr uint16_t LOWORD(uintptr_t v) { return uint16_t(v & 0xFFFF); }
constexpr uint16_t HIWORD(uintptr_t v) { return uint16_t((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(int32_t lo, int32_t hi) { return LPARAM(uint32_t(uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16)); }
constexpr WPARAM MAKEWPARAM(int32_t lo, int32_t hi) { return WPARAM(uint32_t(uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16)); }
// Signed coordinates packed in a parameter.
constexpr int32_t GET_X_LPARAM(LPARAM l) { return int16_t(l & 0xFFFF); }
constexpr int32_t GET_Y_LPARAM(LPARAM l) { return int16_t((l >> 16) & 0xFFFF); }
constexpr Point PointFromLParam(LPARAM l) { return {GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }
constexpr LPARAM LParamFromPoint(Point p) { return MAKELPARAM(p.X, p.Y); }

template <typename T>
LPARAM ToLParam(T* p) { return reinterpret_cast<LPARAM>(p); }
template <typename T>
T* FromLParam(LPARAM l) { return reinterpret_cast<T*>(l); }

struct MSG {
    HWND hwnd;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    uint64_t time = 0;
    Point pt;
};

struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    uintptr_t hMenu = 0; // the child id for child windows
    HWND hwndParent;
    int32_t cy = 0, cx = 0, y = 0, x = 0;
    uint32_t style = 0;
    const char* lpszName = "";
    const char* lpszClass = "";
    uint32_t dwExStyle = 0;
};

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int32_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t flags = 0;
};

struct NCCALCSIZE_PARAMS {
    Rect rgrc[3]; // new window rect in, client rect out; old window rect; old client rect
    WINDOWPOS* lppos = nullptr;
};

struct MINMAXINFO {
    Point ptReserved;
    Point ptMaxSize;
    Point ptMaxPosition;
    Point ptMinTrackSize;
    Point ptMaxTrackSize;
};

struct STYLESTRUCT {
    uint32_t styleOld = 0;
    uint32_t styleNew = 0;
};

struct SCROLLINFO {
    uint32_t cbSize = sizeof(SCROLLINFO);
    uint32_t fMask = 0;
    int32_t nMin = 0;
    int32_t nMax = 0;
    uint32_t nPage = 0;
    int32_t nPos = 0;
    int32_t nTrackPos = 0;
};

struct SCROLLBARINFO {
    uint32_t cbSize = sizeof(SCROLLBARINFO);
    Rect rcScrollBar; // screen coordinates
    int32_t dxyLineButton = 0;
    int32_t xyThumbTop = 0;
    int32_t xyThumbBottom = 0;
    int32_t reserved = 0;
    // Title, line up, page up, thumb, page down, line down.
    uint32_t rgstate[6] = {};
};

// What a window's title bar holds (WM_GETTITLEBARINFOEX), in screen
// coordinates: 0 the bar, 2 minimise, 3 maximise (or restore), 4 help,
// 5 close; a state of STATE_SYSTEM_INVISIBLE where there is no such button.
struct TITLEBARINFOEX {
    uint32_t cbSize = sizeof(TITLEBARINFOEX);
    Rect rcTitleBar;
    uint32_t rgstate[6] = {};
    Rect rgrect[6];
};

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    bool fErase = false;
    Rect rcPaint;
};

struct TRACKMOUSEEVENT {
    uint32_t cbSize = sizeof(TRACKMOUSEEVENT);
    uint32_t dwFlags = 0;
    HWND hwndTrack;
    uint32_t dwHoverTime = 0;
};

struct WNDCLASS {
    uint32_t style = 0;
    WNDPROC lpfnWndProc;
    gfx::Color hbrBackground = gfx::kNoColor; // kNoColor: the window erases nothing
    uint32_t hCursor = 0;                       // IDC_* shape, 0 for the arrow
    std::string lpszClassName;
};

struct NONCLIENTMETRICS {
    int32_t iBorderWidth = 1;
    int32_t iScrollWidth = 17;
    int32_t iScrollHeight = 17;
    int32_t iCaptionWidth = 18;
    int32_t iCaptionHeight = 18;
    gfx::FontDescription lfCaptionFont;
    int32_t iSmCaptionWidth = 12;
    int32_t iSmCaptionHeight = 14;
    gfx::FontDescription lfSmCaptionFont;
    int32_t iMenuWidth = 18;
    int32_t iMenuHeight = 18;
    gfx::FontDescription lfMenuFont;
    gfx::FontDescription lfStatusFont;
    gfx::FontDescription lfMessageFont;
};

} // namespace vorlin::win
