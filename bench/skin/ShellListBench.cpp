// The shell list on a folder of 10,000 files: from setting the folder to
// the first page painted and presented (listing, sorting, pictures, detail
// values of the visible rows), and a file made by another hand shown by the
// list's own refresh.
#include "bench/skin/SkinSession.h"
#include "skin/shell/sShellListView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace vorlin;
using namespace vorlin::skin;
using bench::SkinSession;
namespace fs = std::filesystem;

// 10,000 files of a few kinds, names in no order, and 40 folders.
fs::path BigFolder()
{
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("vorlin-bench-shell-" + std::to_string(::getpid()));
        fs::remove_all(f);
        fs::create_directories(f);
        const char* kinds[] = {".dbu", ".txt", ".png", ".mdb", ".log"};
        for (int i = 0; i < 10000; ++i)
            std::ofstream(f / ("file" + std::to_string((i * 7919) % 10007) + kinds[i % 5])) << i;
        for (int i = 0; i < 40; ++i)
            fs::create_directories(f / ("folder" + std::to_string(i)));
        return f;
    }();
    return folder;
}

void BM_ShellListTenThousandFilesToFirstPage(benchmark::State& state)
{
    const fs::path folder = BigFolder();
    SkinSession s;
    auto* list = s.Add<TsShellListView>({10, 10, 540, 560});
    list->HandleNeeded();
    s.application->ProcessMessages();
    for (auto _ : state) {
        list->SetRoot("rfDesktop");
        list->SetRoot(folder.string());
        list->Invalidate();
        win::UpdateWindow(list->HandleValue());
        win::PresentAll();
    }
    state.counters["items"] = list->ItemCount();
}
BENCHMARK(BM_ShellListTenThousandFilesToFirstPage)->Unit(benchmark::kMillisecond);

// From a file made until the list shows it: the notifier's worker wakes,
// the report runs on the interface thread and the list is listed again.
void BM_ShellListChangeShown(benchmark::State& state)
{
    fs::path folder = fs::temp_directory_path() / ("vorlin-bench-change-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (int i = 0; i < 200; ++i)
        std::ofstream(folder / ("file" + std::to_string(i) + ".dbu")) << i;
    SkinSession s;
    auto* list = s.Add<TsShellListView>({10, 10, 540, 560});
    list->HandleNeeded();
    list->SetRoot(folder.string());
    list->SetAutoRefresh(true);
    while (!list->Watching())
        s.application->ProcessMessages();
    int n = 0;
    for (auto _ : state) {
        const int before = list->ItemCount();
        const fs::path made = folder / ("made" + std::to_string(n++) + ".dbu");
        std::ofstream(made) << "x";
        while (list->ItemCount() == before) {
            s.application->ProcessMessages();
            std::this_thread::yield();
        }
        state.PauseTiming();
        fs::remove(made);
        while (list->ItemCount() != before) {
            s.application->ProcessMessages();
            std::this_thread::yield();
        }
        state.ResumeTiming();
    }
    list->SetAutoRefresh(false);
    fs::remove_all(folder);
}
BENCHMARK(BM_ShellListChangeShown)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
