// A skinned popup menu of 20 items opened from the request to its pixels on
// the display (window, measuring, the background from "MAINMENU", every
// item), then dismissed.
#include "bench/skin/SkinSession.h"
#include "platform/ui/Menus.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vorlin;
using namespace vorlin::skin;
using bench::SkinSession;

void BM_OpenSkinnedPopup(benchmark::State& state)
{
    SkinSession s;
    auto* popup = new ui::TPopupMenu(s.window);
    for (int i = 0; i < 20; ++i) {
        auto* item = new ui::TMenuItem(s.window);
        item->SetCaption(i % 7 == 6 ? "-" : "Receiver command " + std::to_string(i));
        if (i == 3)
            item->SetChecked(true);
        popup->Items()->Add(item);
    }
    // Argument 0: the platform's own menu, for reference (the manager would
    // skin it as it shows).
    if (state.range(0))
        s.manager->SkinableMenus()->HookMenu(*popup, true);
    else
        s.manager->SkinableMenus()->SetActive(false);
    display::HeadlessDisplay* screen = s.screen;
    for (auto _ : state) {
        // The menu is up and presented when the loop first goes idle: dismiss it.
        screen->SetIdleHandler([screen, done = false]() mutable {
            if (done)
                return false;
            display::Event e;
            e.Kind = display::EventKind::KeyDown;
            e.Key = win::VK_ESCAPE;
            screen->Inject(e);
            done = true;
            return true;
        });
        popup->Popup(100, 100);
    }
    screen->SetIdleHandler({});
}
BENCHMARK(BM_OpenSkinnedPopup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
