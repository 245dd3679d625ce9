// Entry of the desktop program. Until the framework and the main window
// exist, it opens a plain window on the real display that says so.
#include "platform/win/Window.h"

#include <cstdio>
#include <exception>

using namespace vorlin;
using namespace vorlin::win;

namespace {

LRESULT PlaceholderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, ps);
        Rect r = GetClientRect(hwnd);
        gfx::FontSpec font;
        font.Family = "Segoe UI";
        font.Height = -19;
        dc->SetFont(font);
        dc->SetBackgroundMode(gfx::BackgroundMode::Transparent);
        dc->DrawText("Vorlin — the receiver base arrives with the main window.", r,
                     gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
        EndPaint(hwnd, ps);
        return 0;
    }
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
        std::fprintf(stderr, "vorlin: %s\n", e.what());
        return 1;
    }
    WNDCLASS cls;
    cls.lpszClassName = "TfrmMain";
    cls.lpfnWndProc = MakeWindowProc(&PlaceholderProc);
    cls.hbrBackground = gfx::clBtnFace;
    RegisterClass(cls);
    Rect work = GetWorkArea();
    int32_t width = 572 + 6, height = 590 + 6 + GetSystemMetrics(SM_CYCAPTION);
    HWND main = CreateWindowEx(0, "TfrmMain", "Vorlin 0.9", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                               work.Left + (work.Width() - width) / 2, work.Top + (work.Height() - height) / 2, width,
                               height, {});
    ShowWindow(main, SW_SHOW);
    MSG msg;
    while (GetMessage(msg)) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    Shutdown();
    return 0;
}
