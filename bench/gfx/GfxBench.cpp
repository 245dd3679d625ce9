// Graphics layer benchmarks: the frame copy against memcpy of the same
// bytes, a rectangle fill, and a line of text with a warm glyph cache.
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/PixelRows.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace vorlin::gfx;

namespace {

// One size serves the memcpy, the BitBlt and the fill, so their times cover the same pixels; the
// surface size further down is derived from it.
constexpr int kWidth = 853;
constexpr int kHeight = 590;

void BM_MemcpyFrame(benchmark::State& state)
{
    Bitmap src(kWidth, kHeight), dst(kWidth, kHeight);
    size_t bytes = src.RowBytes() * kHeight;
    // The copy runs upwards in memory over all rows at once, so it has to begin at the last row;
    // beginning at row 0 would run past the end of the storage.
    const uint8_t* from = src.Row(kHeight - 1); // lowest address of bottom-up storage
    uint8_t* to = dst.Row(kHeight - 1);
    for (auto _ : state) {
        std::memcpy(to, from, bytes);
        // Nothing reads the destination, so this makes the compiler treat its memory as observed
        // and keep the copy in every pass.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemcpyFrame);

void BM_BitBltFrame(benchmark::State& state)
{
    Bitmap src(kWidth, kHeight), dst(kWidth, kHeight);
    DeviceContext from(&src), to(&dst);
    for (auto _ : state) {
        to.BitBlt({0, 0, kWidth, kHeight}, from, {0, 0});
        benchmark::ClobberMemory();
    }
    // Counts the same bytes as BM_MemcpyFrame, which makes the two throughput figures directly
    // comparable.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.RowBytes() * kHeight));
}
BENCHMARK(BM_BitBltFrame);

void BM_FillRectFrame(benchmark::State& state)
{
    Bitmap dst(kWidth, kHeight);
    DeviceContext dc(&dst);
    Color c = 0;
    for (auto _ : state) {
        // The colour changes with each pass, and the mask keeps it within 24 bits: after 0xFFFFFF
        // comes 0 again.
        dc.FillRect({0, 0, kWidth, kHeight}, c++ & 0xFFFFFF);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillRectFrame);

// The same onto a window's 32-bit surface (the caches' 24-bit pixels
// spread out, the fourth bytes kept), the frame of a window at 200 %:
// against a memcpy of the surface's bytes. Argument 1 takes the wide row
// code where the processor has it, 0 the narrow one.
constexpr int kSurfaceWidth = 2 * kWidth;
// Doubling both sides gives 1706 x 1180, four times the pixels of the frame above.
constexpr int kSurfaceHeight = 2 * kHeight;

void BM_MemcpySurface(benchmark::State& state)
{
    Bitmap src(kSurfaceWidth, kSurfaceHeight, PixelFormat::Bpp32), dst(kSurfaceWidth, kSurfaceHeight, PixelFormat::Bpp32);
    const size_t bytes = src.RowBytes() * kSurfaceHeight;
    for (auto _ : state) {
        std::memcpy(dst.Row(kSurfaceHeight - 1), src.Row(kSurfaceHeight - 1), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemcpySurface)->Unit(benchmark::kMicrosecond);

void BM_BitBltOntoSurface(benchmark::State& state)
{
    // The switch outlives this function, so it is set before the timed loop and put back to wide
    // at the end; otherwise the run with argument 0 would leave narrow rows on for the benchmarks
    // after it.
    UseWidePixelRows(state.range(0) != 0);
    Bitmap src(kSurfaceWidth, kSurfaceHeight), dst(kSurfaceWidth, kSurfaceHeight, PixelFormat::Bpp32);
    DeviceContext from(&src), to(&dst);
    for (auto _ : state) {
        to.BitBlt({0, 0, kSurfaceWidth, kSurfaceHeight}, from, {0, 0});
        benchmark::ClobberMemory();
    }
    // Read back from the switch rather than from the argument, so the label names the code in
    // force; it has to come before the reset below.
    state.SetLabel(WidePixelRows() ? "wide rows" : "narrow rows");
    UseWidePixelRows(true);
}
BENCHMARK(BM_BitBltOntoSurface)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_FillRectSurface(benchmark::State& state)
{
    UseWidePixelRows(state.range(0) != 0);
    Bitmap dst(kSurfaceWidth, kSurfaceHeight, PixelFormat::Bpp32);
    DeviceContext dc(&dst);
    Color c = 0;
    for (auto _ : state) {
        dc.FillRect({0, 0, kSurfaceWidth, kSurfaceHeight}, c++ & 0xFFFFFF);
        benchmark::ClobberMemory();
    }
    state.SetLabel(WidePixelRows() ? "wide rows" : "narrow rows");
    UseWidePixelRows(true);
}
BENCHMARK(BM_FillRectSurface)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_FillRectButton(benchmark::State& state)
{
    Bitmap dst(kWidth, kHeight);
    DeviceContext dc(&dst);
    for (auto _ : state) {
        // The corners give a 97 x 25 rectangle (197 - 100 by 125 - 100), small enough that the
        // fixed cost of a call weighs more than in the full-frame fill.
        dc.FillRect({100, 100, 197, 125}, MakeColor(10, 20, 30));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillRectButton);

void BM_TextLine40(benchmark::State& state)
{
    Bitmap dst(400, 40);
    DeviceContext dc(&dst);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    const char* line = "Galaktika SR-2000 HD: menu, 0000, OK, 9"; // 40 characters
    dc.TextOut({2, 2}, line); // warms the glyph cache
    for (auto _ : state) {
        dc.TextOut({2, 2}, line);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextLine40);

void BM_DrawTextCentred40(benchmark::State& state)
{
    Bitmap dst(400, 40);
    DeviceContext dc(&dst);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    const char* line = "Галактика SR-2000 HD: меню, 0000, OK, 9!";
    Rect r{0, 0, 400, 40};
    // An untimed first draw, so that the loop does not pay for first-time glyph work.
    dc.DrawText(line, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    for (auto _ : state) {
        // A fresh rectangle for each pass keeps the layout box at 400 x 40 whatever the call does
        // to its argument.
        Rect box{0, 0, 400, 40};
        dc.DrawText(line, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawTextCentred40);

} // namespace

// Supplies the program's main, which runs the benchmarks registered above; it stands outside the
// unnamed namespace because main must be a global function.
BENCHMARK_MAIN();
