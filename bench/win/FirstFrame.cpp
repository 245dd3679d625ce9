// Start-up to the first presented window, on the real display: creates a
// 853x590 client window with the window system, paints it, presents it and
// exits. Compared with BareFirstFrame by bench/win/first_frame.sh.
#include "bench/common/PresentedSignal.h"
#include "platform/win/Window.h"

#include <cstdio>

using namespace vorlin;
using namespace vorlin::win;

int main()
{
    try {
        Initialize(display::CreateSdlDisplay());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    WNDCLASS cls;
    cls.lpszClassName = "First";
    cls.hbrBackground = gfx::clBtnFace;
    cls.lpfnWndProc = MakeWindowProc(&DefWindowProc);
    RegisterClass(cls);
    HWND w = CreateWindowEx(0, "First", "Vorlin 0.9", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 100, 100, 859, 615, {});
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    PresentAll();
    SignalFirstPresent();
    Shutdown();
    return 0;
}
