// The skinned buttons of the main window composing their looks with the
// stored skin, and one step of a button's fade reaching the window.
#include "bench/skin/SkinSession.h"
#include "skin/controls/sBitBtn.h"
#include "skin/controls/sButton.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vorlin;
using namespace vorlin::skin;
using bench::SkinSession;

// "Manual Update" in each state: background, border with its region, caption.
void BM_ComposeButton(benchmark::State& state)
{
    SkinSession s;
    auto* b = s.Add<TsButton>({368, 560, 465, 585});
    b->SetCaption("Manual Update");
    b->Skin().DefaultActive = state.range(0) == 1;
    b->Skin().Down = state.range(0) == 2;
    for (auto _ : state)
        b->Skin().ComposeCache();
}
BENCHMARK(BM_ComposeButton)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A link picture: a 145 x 97 button with a 131 x 66 glyph.
void BM_ComposeBitBtnWithPicture(benchmark::State& state)
{
    SkinSession s;
    auto* b = s.Add<TsBitBtn>({16, 472, 161, 569});
    gfx::Bitmap glyph(131, 66);
    for (int32_t y = 0; y < 66; ++y)
        for (int32_t x = 0; x < 131; ++x)
            glyph.SetPixel(x, y, gfx::MakeColor(uint8_t(x), uint8_t(y * 3), 120));
    b->Glyph()->SetBitmap(glyph);
    for (auto _ : state)
        b->Skin().ComposeCache();
}
BENCHMARK(BM_ComposeBitBtnWithPicture)->Unit(benchmark::kMicrosecond);

// One 10 ms step of the hot fade: the old look blended towards the new and
// put on the button's window.
void BM_ButtonFadeStep(benchmark::State& state)
{
    SkinSession s;
    auto* b = s.Add<TsButton>({368, 560, 465, 585});
    b->SetCaption("Manual Update");
    b->Skin().ComposeCache();
    TsFadeTimer* timer = nullptr;
    StartFade(timer, b->Skin().Data(), false, 1);
    for (auto _ : state) {
        timer->Step = 1;
        timer->Tick();
    }
    StopFade(timer, b->Skin().Data());
}
BENCHMARK(BM_ButtonFadeStep)->Unit(benchmark::kMicrosecond);

} // namespace
