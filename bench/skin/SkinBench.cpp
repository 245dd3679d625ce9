// The skin engine's pixel primitives on 853x590 24-bit frames, each beside
// memcpy of the same bytes in the same run.
#include "skin/core/sGradient.h"
#include "skin/core/sGraphUtils.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace vorlin;
using namespace vorlin::skin;

namespace {

constexpr int32_t kW = 853, kH = 590;

Bitmap Frame(uint8_t seed)
{
    Bitmap b(kW, kH);
    for (int32_t y = 0; y < kH; ++y) {
        uint8_t* p = b.Row(y);
        for (int32_t i = 0; i < kW * 3; ++i)
            p[i] = uint8_t(i * 7 + y * 13 + seed);
    }
    return b;
}

void BM_MemcpyFrame(benchmark::State& state)
{
    Bitmap a = Frame(1), b = Frame(2);
    const size_t bytes = b.RowBytes() * size_t(kH);
    for (auto _ : state) {
        std::memcpy(a.Row(kH - 1), b.Row(kH - 1), bytes); // bottom-up: the last row comes first in memory
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

void BM_SumBitmaps(benchmark::State& state)
{
    Bitmap a = Frame(1), b = Frame(2);
    for (auto _ : state) {
        SumBitmaps(a, b, 0x808080);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SumBitmaps)->Unit(benchmark::kMicrosecond);

void BM_BlendBitmapRect(benchmark::State& state)
{
    Bitmap a = Frame(1), b = Frame(2);
    for (auto _ : state) {
        BlendBitmapRect(a, b, 0x404040, {0, 0}, {0, 0, kW, kH});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlendBitmapRect)->Unit(benchmark::kMicrosecond);

void BM_BlendColorRect(benchmark::State& state)
{
    Bitmap a = Frame(1);
    for (auto _ : state) {
        BlendColorRect(a, {0, 0, kW - 1, kH - 1}, 40, gfx::MakeColor(30, 60, 90));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlendColorRect)->Unit(benchmark::kMicrosecond);

// A border piece of a skin: a 20-pixel frame image with its mask beside it,
// blended along the four edges of the frame.
void BM_MaskBlendBorder(benchmark::State& state)
{
    Bitmap a = Frame(1), master(2 * kW, kH);
    for (auto _ : state) {
        const Rect sides[] = {{0, 0, kW, 20}, {0, kH - 20, kW, kH}, {0, 20, 20, kH - 20}, {kW - 20, 20, kW, kH - 20}};
        for (const Rect& r : sides)
            MaskBlend(a, r.TopLeft(), master, r, master, {r.Left + kW, r.Top});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MaskBlendBorder)->Unit(benchmark::kMicrosecond);

void BM_PaintGradient(benchmark::State& state)
{
    Bitmap a = Frame(1);
    const TsGradArray bands = ParseGradientData(state.range(0) == 0 ? "16772573;9272687;50;0;0;9272687;0;4;0;0;0;0;43;0;0;0;0;0;0;0"
                                                                     : "8874591;8874591;8;1;0;8874591;0;50;1;0;0;0;39;1;0;0;0;0;1;0");
    for (auto _ : state) {
        PaintGradient(a, {0, 0, kW, kH}, bands);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintGradient)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace


#include "skin/core/sSkinManager.h"

namespace {

// A stored skin of the stored skin's size: 63 sections with gradients and
// text colours, 81 masks, a 270 x 159 master bitmap.
void FillLikeTheStoredSkin(TsSkinManager& m)
{
    TsStoredSkin* skin = m.InternalSkins()->Add();
    skin->Name = "Bench (internal)";
    skin->Version = 5.0;
    Bitmap master(270, 159);
    for (int32_t y = 0; y < 159; ++y)
        for (int32_t x = 0; x < 270; ++x)
            master.SetPixel(x, y, (x + y) % 17 == 0 ? kKeyColor : gfx::MakeColor(uint8_t(x), uint8_t(y), uint8_t(x ^ y)));
    skin->MasterBitmap()->SetBitmap(master);
    for (int i = 0; i < 63; ++i) {
        TsSkinGeneral* g = skin->GeneralData()->Add();
        g->SectionName = "SECTION" + std::to_string(i);
        g->Color = 8874591 + i;
        g->HotColor = 15454149;
        g->FontColor = "15455950 15455950 -1 -1 -1";
        g->HotFontColor = "16777215 -1 8026746 -1 -1";
        g->GradientData = "16772573;9272687;50;0;0;9272687;0;4;0;0;0;0;43;0;0;0;0;0;0;0";
        g->HotGradientData = "8874591;8874591;8;1;0;8874591;0;50;1;0;0;0;39;1;0;0;0;0;1;0";
    }
    for (int i = 0; i < 81; ++i) {
        TsSkinImage* img = skin->Images()->Add();
        img->SectionName = "SECTION" + std::to_string(i % 63);
        img->PropertyName = i % 2 ? "BORDERSMASK" : "GLYPHMASK";
        img->Left = i % 200;
        img->Top = i % 100;
        img->Right = img->Left + 60;
        img->Bottom = img->Top + 42;
        img->ImageCount = 3;
        img->MaskType = 1;
    }
}

struct ManagerSession {
    ManagerSession() { FillLikeTheStoredSkin(manager); }
    TsSkinManager manager{nullptr};
};

void BM_LoadStoredSkin(benchmark::State& state)
{
    ManagerSession s;
    for (auto _ : state)
        s.manager.SetSkinName("Bench (internal)");
}
BENCHMARK(BM_LoadStoredSkin)->Unit(benchmark::kMillisecond);

void BM_ChangeHueOffset(benchmark::State& state)
{
    ManagerSession s;
    s.manager.SetSkinName("Bench (internal)");
    int32_t hue = 0;
    for (auto _ : state)
        s.manager.SetHueOffset(hue = (hue + 37) % 360 + 1);
}
BENCHMARK(BM_ChangeHueOffset)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
