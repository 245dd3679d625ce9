// Framework benchmarks on the headless display: refilling a list view with
// 100,000 items, and repainting one page of it.
#include "platform/display/HeadlessDisplay.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"

#include <benchmark/benchmark.h>

using namespace vorlin;
using namespace vorlin::ui;

namespace {

// Starts the window system, then the application, then registers the control classes before the
// form and list are made. The form is shown and its first messages handled here, so the first
// paint stays out of the timings.
struct Session {
    Session()
    {
        win::Initialize(std::make_unique<display::HeadlessDisplay>(gfx::Size{1280, 1024}));
        app = std::make_unique<TApplication>();
        RegisterStandardControls();
        RegisterEditControls();
        RegisterListControls();
        form = new TForm(app.get());
        form->SetBounds(0, 0, 600, 400);
        list = new TListView(form);
        list->SetParent(form);
        list->SetBounds(8, 8, 545, 177);
        list->SetViewStyle(TViewStyle::vsReport);
        list->SetRowSelect(true);
        // The first column has no width, so the item's Caption is kept but not seen. The visible
        // text is the first of SubItems, in the second column.
        list->Columns()->Add()->SetWidth(0);
        list->Columns()->Add()->SetWidth(540);
        form->Show();
        app->ProcessMessages();
    }
    ~Session()
    {
        // The application goes while the window system still runs. form and list are plain
        // pointers to objects made with an owner, so they are not deleted here.
        app.reset();
        win::Shutdown();
    }
    std::unique_ptr<TApplication> app;
    TForm* form = nullptr;
    TListView* list = nullptr;
};

void BM_ListViewClearAndAdd100k(benchmark::State& state)
{
    Session s;
    // The names are made beforehand and only copied in the loop, while the number for the caption
    // is formatted inside it.
    std::vector<std::string> names;
    for (int i = 0; i < 100000; ++i)
        names.push_back("Receiver " + std::to_string(i));
    for (auto _ : state) {
        // As the main window refills its list: clear, then one row at a time.
        s.list->Items().Clear();
        for (int i = 0; i < 100000; ++i) {
            TListItem* item = s.list->Items().Add();
            item->Caption = std::to_string(i);
            item->SubItems.push_back(names[size_t(i)]);
        }
        s.app->ProcessMessages(); // shown once
    }
}
BENCHMARK(BM_ListViewClearAndAdd100k)->Unit(benchmark::kMillisecond);

void BM_ListViewPageRepaint(benchmark::State& state)
{
    Session s;
    for (int i = 0; i < 100000; ++i) {
        TListItem* item = s.list->Items().Add();
        item->Caption = std::to_string(i);
        item->SubItems.push_back("Galaktika SR-" + std::to_string(i) + " HD");
    }
    s.app->ProcessMessages();
    // Selects a row and lets that change be painted before the loop, so every timed repaint covers
    // a list with a selection.
    s.list->SetItemIndex(5);
    s.app->ProcessMessages();
    for (auto _ : state) {
        s.list->Invalidate();
        s.app->ProcessMessages();
    }
}
BENCHMARK(BM_ListViewPageRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
