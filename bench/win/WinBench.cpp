// Window system benchmarks on the headless display: a message sent
// through three subclassing layers, and a full repaint of a main-window
// sized window with 40 children, presented.
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Window.h"

#include <benchmark/benchmark.h>

using namespace vorlin;
using namespace vorlin::win;

namespace {

// Registers the window class that both benchmarks create their top window from, so a session must
// exist before any CreateWindowEx.
struct HeadlessSession {
    HeadlessSession()
    {
        Initialize(std::make_unique<display::HeadlessDisplay>(gfx::Size{1280, 1024}));
        WNDCLASS cls;
        cls.lpszClassName = "BenchWindow";
        cls.hbrBackground = gfx::clBtnFace;
        cls.lpfnWndProc = MakeWindowProc(&DefWindowProc);
        RegisterClass(cls);
    }
    ~HeadlessSession() { Shutdown(); }
};

void BM_SendThroughThreeSubclasses(benchmark::State& state)
{
    HeadlessSession session;
    HWND w = CreateWindowEx(0, "BenchWindow", "", WS_POPUP, 0, 0, 100, 100, {});
    for (int i = 0; i < 3; ++i) {
        // The new procedure must exist before SetWindowProc can return the old one. The shared
        // holder solves this: the lambda keeps it and reads its content only when a message comes.
        auto previous = std::make_shared<WNDPROC>();
        *previous = SetWindowProc(w, MakeWindowProc([previous, i](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            // The layer installed last is called first. WM_USER + 100 passes the layers with i = 2
            // and i = 1 and is answered by i = 0, so every send adds 1 to sum.
            if (m == WM_USER + 100 + UINT(i))
                return 1;
            return CallWindowProc(*previous, h, m, wp, lp);
        }));
    }
    LRESULT sum = 0;
    for (auto _ : state)
        sum += SendMessage(w, WM_USER + 100, 0, 0); // answered by the innermost layer
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SendThroughThreeSubclasses);

LRESULT PaintingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PAINT)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint must stay paired around the drawing: as in Win32, a window whose
    // paint message is not answered this way remains due for painting.
    HDC dc = BeginPaint(hwnd, ps);
    Rect r = GetClientRect(hwnd);
    dc->FillRect(r, gfx::MakeColor(200, 210, 230));
    dc->FrameRect(r, gfx::MakeColor(40, 60, 90));
    dc->SetBackgroundMode(gfx::BackgroundMode::Transparent);
    dc->DrawText("Receiver", r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
    EndPaint(hwnd, ps);
    return 0;
}

void BM_RepaintWindowWithFortyChildren(benchmark::State& state)
{
    HeadlessSession session;
    WNDCLASS cls;
    cls.lpszClassName = "BenchChild";
    cls.lpfnWndProc = MakeWindowProc(&PaintingProc);
    RegisterClass(cls);
    HWND top = CreateWindowEx(0, "BenchWindow", "Vorlin 0.9", WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0, 859,
                              615, {});
    // Eight columns and five rows with gaps of 8 and 15 pixels, so no child covers another. The
    // last one ends at 743 + 97 = 840 and 468 + 100 = 568.
    for (int i = 0; i < 40; ++i)
        CreateWindowEx(0, "BenchChild", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 8 + (i % 8) * 105,
                       8 + (i / 8) * 115, 97, 100, top);
    // The first showing and painting are finished before the loop starts.
    ShowWindow(top, SW_SHOW);
    ProcessPendingMessages();
    for (auto _ : state) {
        RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        ProcessPendingMessages(); // paints everything and presents
    }
}
BENCHMARK(BM_RepaintWindowWithFortyChildren)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
