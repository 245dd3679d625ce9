// A keystroke in the skinned search box: from the key event to the
// repainted edit presented on the headless display.
#include "bench/skin/SkinSession.h"
#include "skin/controls/sEdit.h"
#include "skin/controls/sGroupBox.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vorlin;
using namespace vorlin::skin;
using bench::SkinSession;

void BM_KeystrokeInSkinnedSearchBox(benchmark::State& state)
{
    SkinSession s;
    auto* box = s.Add<TsGroupBox>({8, 8, 569, 73});
    box->SetCaption("Search");
    auto* edit = new TsEdit(box);
    edit->SetParent(box);
    edit->SetBounds(8, 16, 545, 38);
    edit->Font()->SetHeight(-21);
    s.application->ProcessMessages();
    edit->SetFocus();
    s.application->ProcessMessages();
    auto& screen = static_cast<display::HeadlessDisplay&>(win::CurrentDisplay());
    int32_t typed = 0;
    for (auto _ : state) {
        display::Event e;
        // Type up to twelve letters, then take them back one by one.
        if (++typed % 24 < 12) {
            e.Kind = display::EventKind::Text;
            e.Text = "Г";
        } else {
            e.Kind = display::EventKind::KeyDown;
            e.Key = display::VK_BACK;
        }
        screen.Inject(e);
        s.application->ProcessMessages();
        win::PresentAll();
    }
}
BENCHMARK(BM_KeystrokeInSkinnedSearchBox)->Unit(benchmark::kMicrosecond);

} // namespace
