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

// Fills each colour byte from its place, so the pattern is the same in every run: byte i of row y
// is (7i + 13y + seed) mod 256. Frame(1) has 21 + 26 + 1 = 48 at byte 3 of row 2. Two frames with
// seeds 1 and 2 differ by one in each byte, modulo 256.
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
    // RowBytes, not kW * 3, so that any padding at the row ends is copied too and the length spans
    // the whole pixel block.
    const size_t bytes = b.RowBytes() * size_t(kH);
    for (auto _ : state) {
        std::memcpy(a.Row(kH - 1), b.Row(kH - 1), bytes); // bottom-up: the last row comes first in memory
        // Makes the compiler take the written pixels as read by someone. Without it the copy,
        // whose result is not used, could be dropped from the loop.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

void BM_SumBitmaps(benchmark::State& state)
{
    // a is source and target at once and is not refilled between iterations, so each blend starts
    // from the result of the one before.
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
    // The master is two frames wide: the left half holds the picture and the right half its mask,
    // so a mask pixel lies kW to the right of its picture pixel.
    Bitmap a = Frame(1), master(2 * kW, kH);
    for (auto _ : state) {
        // The top and bottom strips take the full width, and the side strips start and end 20
        // pixels short of them, so no corner is blended twice. Together they cover 2 * 853 * 20 +
        // 2 * 20 * 550 = 56120 pixels.
        const Rect sides[] = {{0, 0, kW, 20}, {0, kH - 20, kW, kH}, {0, 20, 20, kH - 20}, {kW - 20, 20, kW, kH - 20}};
        // The right strip starts at x = 833, so its mask is read from 833 + 853 = 1686 and ends at
        // 1706, exactly the width of the master.
        for (const Rect& r : sides)
            MaskBlend(a, r.TopLeft(), master, r, master, {r.Left + kW, r.Top});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MaskBlendBorder)->Unit(benchmark::kMicrosecond);

void BM_PaintGradient(benchmark::State& state)
{
    Bitmap a = Frame(1);
    // Parsed once before the loop, so only the painting is timed. Arguments 0 and 1 choose the
    // same two strings that FillLikeTheStoredSkin stores as GradientData and HotGradientData.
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
    // The skin goes into the manager's own list, and the benchmarks ask for it by this name, so a
    // change here must be made in their SetSkinName calls too.
    TsStoredSkin* skin = m.InternalSkins()->Add();
    skin->Name = "Bench (internal)";
    skin->Version = 5.0;
    Bitmap master(270, 159);
    // Every pixel whose x + y is a multiple of 17 gets the key colour, which spreads it in
    // diagonals over the whole picture. Pixel (10, 7) is a key pixel, while (10, 8) becomes the
    // colour (10, 8, 2). Red starts again at 0 from x = 256.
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
    // With 81 pictures for 63 sections, pictures 63 to 80 go to sections 0 to 17 a second time. As
    // 63 is odd, the second picture gets the other property name: SECTION0 has GLYPHMASK from
    // picture 0 and BORDERSMASK from picture 63, so no section holds the same property twice.
    for (int i = 0; i < 81; ++i) {
        TsSkinImage* img = skin->Images()->Add();
        img->SectionName = "SECTION" + std::to_string(i % 63);
        img->PropertyName = i % 2 ? "BORDERSMASK" : "GLYPHMASK";
        // i is at most 80, so the furthest rectangle ends at 140 across and 122 down, inside the
        // 270 x 159 master. A larger picture count or size must keep to that limit.
        img->Left = i % 200;
        img->Top = i % 100;
        img->Right = img->Left + 60;
        img->Bottom = img->Top + 42;
        img->ImageCount = 3;
        img->MaskType = 1;
    }
}

// The manager is a member and so is complete before the constructor's body fills it, although it
// is declared below. No window system is started here; a benchmark that needs one does so around
// the session.
struct ManagerSession {
    ManagerSession() { FillLikeTheStoredSkin(manager); }
    TsSkinManager manager{nullptr};
};

void BM_LoadStoredSkin(benchmark::State& state)
{
    // Filling the skin happens once, outside the timing. The loop sets the same name again and
    // again, so it measures a load only as long as SetSkinName does not return early for the name
    // in force.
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
    // The offset runs 38, 76, 114 and so on within 1 to 360. It is never 0 and never the value
    // just set, so each call brings a real change.
    for (auto _ : state)
        s.manager.SetHueOffset(hue = (hue + 37) % 360 + 1);
}
BENCHMARK(BM_ChangeHueOffset)->Unit(benchmark::kMillisecond);

} // namespace


#include "platform/display/HeadlessDisplay.h"
#include "platform/ui/FormReader.h"
#include "skin/core/sSkinPaint.h"
#include "tests/support/MainWindowSkin.h"

void RegisterEmbeddedDefinitions();

namespace {

// The main window's stored skin, read from its definition.
struct UmbraSession {
    // The window system comes first and both registrations come before the definition is read into
    // the manager. The destructor takes these down in the opposite order.
    UmbraSession()
    {
        win::Initialize(std::make_unique<display::HeadlessDisplay>(gfx::Size{1280, 1024}));
        RegisterEmbeddedDefinitions();
        RegisterSkinManager();
        manager = std::make_unique<TsSkinManager>(nullptr);
        // Only the manager's part of the window's definition is needed here.
        support::ReadMainWindowSkinManager(*manager);
        // 900 x 620 is larger than the 853 x 590 form, so each section painted by the benchmarks
        // below finds its background inside this bitmap.
        parent = Bitmap(900, 620);
        parent.Fill(gfx::MakeColor(60, 68, 90));
    }
    ~UmbraSession()
    {
        // Members are destroyed only after this body has run, so without the explicit reset the
        // manager would outlive the window system.
        manager.reset();
        win::Shutdown();
    }
    // One control's look: background and border for the state, as a skinned control composes it.
    void Paint(const std::string& section, Bitmap& cache, gfx::Point at, int32_t state)
    {
        // The parent is passed with offset 0, 0, so the point is in the parent's own coordinates.
        // The section is looked up by name at each call, and that search is part of the measured
        // time.
        PaintWholeSection(manager.get(), manager->FindSection(section), section, {&parent, 0, 0, true}, cache, at,
                          state);
    }
    std::unique_ptr<TsSkinManager> manager;
    Bitmap parent;
};

// The shipped stored skin itself, loaded again (as a skin change to it does) and recoloured.
void BM_LoadUmbra(benchmark::State& state)
{
    UmbraSession s;
    for (auto _ : state)
        s.manager->SetSkinName("Umbra (internal)");
}
BENCHMARK(BM_LoadUmbra)->Unit(benchmark::kMillisecond);

void BM_ChangeHueOfUmbra(benchmark::State& state)
{
    UmbraSession s;
    // Here the offset runs 37, 74 up to 333, then 10. As 37 and 360 share no factor, all 360
    // values come up, 0 included, before one repeats.
    int32_t hue = 0;
    for (auto _ : state)
        s.manager->SetHueOffset(hue = (hue + 37) % 360);
}
BENCHMARK(BM_ChangeHueOfUmbra)->Unit(benchmark::kMillisecond);

void BM_PaintButtonSection(benchmark::State& state)
{
    UmbraSession s;
    // The size and position are those of the button at {472, 560, 569, 585} in the main window's
    // list of parts below.
    Bitmap cache(97, 25);
    for (auto _ : state)
        s.Paint("BUTTON", cache, {472, 560}, int32_t(state.range(0)));
}
BENCHMARK(BM_PaintButtonSection)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The work of one fade step of a button: the old look copied and blended towards the new.
void BM_FadeStepButton(benchmark::State& state)
{
    UmbraSession s;
    Bitmap from(97, 25), to(97, 25);
    s.Paint("BUTTON", from, {472, 560}, 0);
    s.Paint("BUTTON", to, {472, 560}, 1);
    for (auto _ : state) {
        // The copy belongs inside the loop because SumBitmaps writes into its first argument.
        // Blending into from itself would start every later step from an already faded picture.
        Bitmap work = from;
        SumBitmaps(work, to, 153);
        benchmark::DoNotOptimize(work.Row0());
    }
}
BENCHMARK(BM_FadeStepButton)->Unit(benchmark::kMicrosecond);

void BM_PaintEditSection(benchmark::State& state)
{
    UmbraSession s;
    Bitmap cache(545, 177);
    for (auto _ : state)
        s.Paint("EDIT", cache, {16, 96}, 0);
}
BENCHMARK(BM_PaintEditSection)->Unit(benchmark::kMicrosecond);

// Every section of the main window at its size: the cost of a full skinned repaint.
void BM_PaintMainWindowSections(benchmark::State& state)
{
    UmbraSession s;
    struct Part {
        const char* section;
        gfx::Rect rect;
    } const parts[] = {
        {"FORM", {0, 0, 853, 590}},         {"GROUPBOX", {8, 8, 569, 73}},      {"EDIT", {16, 24, 561, 62}},
        {"GROUPBOX", {8, 80, 569, 281}},    {"EDIT", {16, 96, 561, 273}},       {"GROUPBOX", {8, 288, 569, 425}},
        {"GROUPBOX", {8, 432, 569, 553}},   {"BUTTON", {16, 448, 161, 545}},    {"BUTTON", {224, 448, 369, 545}},
        {"BUTTON", {416, 448, 561, 545}},   {"BUTTON", {472, 560, 569, 585}},   {"BUTTON", {368, 560, 465, 585}},
        {"GROUPBOX", {576, 8, 849, 281}},   {"EDIT", {584, 32, 841, 233}},      {"BUTTON", {584, 240, 705, 273}},
        {"BUTTON", {720, 240, 841, 273}},   {"GROUPBOX", {576, 288, 849, 553}}, {"EDIT", {584, 304, 841, 325}},
        {"EDIT", {584, 328, 841, 349}},     {"EDIT", {584, 352, 841, 513}},     {"BUTTON", {584, 520, 633, 545}},
        {"BUTTON", {656, 520, 705, 545}},   {"BUTTON", {728, 520, 777, 545}},   {"BUTTON", {792, 520, 841, 545}},
        {"SCROLLBAR1V", {544, 98, 561, 271}}, {"SCROLLBTNTOP", {544, 98, 561, 115}}, {"SCROLLBTNBOTTOM", {544, 254, 561, 271}},
        {"SCROLLSLIDERV", {544, 115, 561, 160}},
    };
    // One bitmap for each part, found by the same index and made before the loop, so allocation is
    // not timed. Each part is composed from the plain parent into its own bitmap, so the order of
    // the parts and their overlaps do not affect the result.
    std::vector<Bitmap> caches;
    for (const Part& p : parts)
        caches.emplace_back(p.rect.Width(), p.rect.Height());
    for (auto _ : state)
        for (size_t i = 0; i < std::size(parts); ++i)
            s.Paint(parts[i].section, caches[i], parts[i].rect.TopLeft(), 0);
}
BENCHMARK(BM_PaintMainWindowSections)->Unit(benchmark::kMillisecond);

} // namespace


namespace {

// The same stored skin on a screen at 200 %: every picture resampled as it loads.
void BM_LoadStoredSkinAtTwice(benchmark::State& state)
{
    auto screen = std::make_unique<display::HeadlessDisplay>(gfx::Size{2560, 1600});
    // The scale is set before the display is handed over, since the pointer is empty after the
    // move.
    screen->SetScale(2);
    win::Initialize(std::move(screen));
    {
        // The inner block ends the manager's life before win::Shutdown runs.
        ManagerSession s;
        for (auto _ : state)
            s.manager.SetSkinName("Bench (internal)");
    }
    win::Shutdown();
}
BENCHMARK(BM_LoadStoredSkinAtTwice)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
