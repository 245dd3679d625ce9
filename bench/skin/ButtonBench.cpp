// The skinned buttons of the main window composing their looks with the
// stored skin, and one step of a button's fade reaching the window.
#include "platform/display/HeadlessDisplay.h"
#include "platform/ui/FormReader.h"
#include "platform/ui/Forms.h"
#include "skin/controls/sBitBtn.h"
#include "skin/controls/sButton.h"

#include <benchmark/benchmark.h>

void RegisterEmbeddedDefinitions();

namespace {

using namespace vorlin;
using namespace vorlin::skin;

// A form on the headless display with the stored skin in force.
struct ButtonSession {
    ButtonSession()
    {
        win::Initialize(std::make_unique<display::HeadlessDisplay>(gfx::Size{1280, 1024}));
        RegisterEmbeddedDefinitions();
        RegisterSkinManager();
        application = std::make_unique<ui::TApplication>();
        manager = std::make_unique<TsSkinManager>(nullptr);
        const std::string_view form = ui::FindDefinition("frmMain");
        const size_t start = form.find("  object sSkinManager1: TsSkinManager");
        std::string text(form.substr(start, form.find("\n  end\n", start) + 7 - start));
        text.replace(text.find("object sSkinManager1"), 20, "object M");
        ui::ReadComponent(*manager, text);
        window = new ui::TForm(application.get());
        window->SetBounds(0, 0, 578, 615);
        application->AddForm(window);
        window->Show();
    }
    ~ButtonSession()
    {
        delete window;
        manager.reset();
        application.reset();
        win::Shutdown();
    }
    template <typename T>
    T* Add(gfx::Rect r)
    {
        auto* c = new T(window);
        c->SetParent(window);
        c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        return c;
    }
    std::unique_ptr<ui::TApplication> application;
    std::unique_ptr<TsSkinManager> manager;
    ui::TForm* window = nullptr;
};

// "Manual Update" in each state: background, border with its region, caption.
void BM_ComposeButton(benchmark::State& state)
{
    ButtonSession s;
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
    ButtonSession s;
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
    ButtonSession s;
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
