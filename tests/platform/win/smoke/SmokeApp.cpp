// A small program on the real display for the smoke test: its client area
// turns green when clicked and blue when "b" is typed, and it shows what
// was typed. Closing the window ends it.
#include "platform/win/Window.h"

#include "platform/gfx/Utf8.h"

#include <cstdio>
#include <exception>

using namespace vorlin;
using namespace vorlin::win;

namespace {

// Shared by the message cases of SmokeProc: input changes these two, and painting only reads them.
gfx::Color gBackground = gfx::MakeColor(255, 255, 255);
std::u32string gTyped;

// Clicks and typed characters only change the state and invalidate the window. The drawing is left
// to WM_PAINT, which builds the whole picture from that state and so also restores it after the
// window was covered.
LRESULT SmokeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
        gBackground = gfx::MakeColor(0, 200, 0);
        InvalidateRect(hwnd, nullptr, true);
        return 0;
    case WM_CHAR:
        gTyped.push_back(char32_t(wParam));
        if (wParam == 'b')
            gBackground = gfx::MakeColor(0, 0, 200);
        InvalidateRect(hwnd, nullptr, true);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, ps);
        Rect r = GetClientRect(hwnd);
        dc->FillRect(r, gBackground);
        dc->SetBackgroundMode(gfx::BackgroundMode::Transparent);
        dc->SetTextColor(gfx::MakeColor(255, 255, 255));
        Rect text{4, 4, r.Right, 30};
        // DT_NOPREFIX shows a typed ampersand as it is and not as an underline mark.
        dc->DrawText(gfx::EncodeUtf8(gTyped), text, gfx::DT_SINGLELINE | gfx::DT_NOPREFIX);
        EndPaint(hwnd, ps);
        return 0;
    }
    // Makes GetMessage return false, which ends the loop in main.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int main()
{
    try {
        Initialize(display::CreateSdlDisplay());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "smoke: %s\n", e.what());
        return 1;
    }
    WNDCLASS cls;
    cls.lpszClassName = "Smoke";
    cls.lpfnWndProc = MakeWindowProc(&SmokeProc);
    RegisterClass(cls);
    // Created without WS_VISIBLE, so it appears only with the ShowWindow call.
    HWND main = CreateWindowEx(0, "Smoke", "Smoke", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, {});
    ShowWindow(main, SW_SHOW);
    MSG msg;
    while (GetMessage(msg)) {
        // Turns key presses into WM_CHAR; without it typing would never reach SmokeProc as
        // characters.
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    Shutdown();
    return 0;
}
