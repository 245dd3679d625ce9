// The main window over a generated base of 100,000 receivers on the headless
// display: one search keystroke (the query and the list rebuilt from it) for
// prefixes of 0 to 3 letters, the same statement in SQLite alone for
// reference, and the show step of a picked receiver. Then the import of an
// Access base: writing the rows read (all of ours) and reading the small Jet
// file of the tests (the rest is the library's).
#include "GeneratedBase.h"
#include "app/Import.h"
#include "app/ReceiverBase.h"
#include "app/uMain.h"
#include "platform/display/HeadlessDisplay.h"

#include <benchmark/benchmark.h>

void RegisterEmbeddedDefinitions();

using namespace vorlin;
using namespace vorlin::app;

namespace {

constexpr int kReceivers = 100000;
const char* const kPrefixes[] = {"", "o", "or", "orb"};

std::filesystem::path BaseFolder()
{
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("vorlin-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        bench::MakeGeneratedBase(f / kBaseFileName, kReceivers);
        return f;
    }();
    return folder;
}

struct Session {
    Session()
    {
        win::Initialize(std::make_unique<display::HeadlessDisplay>(gfx::Size{1280, 1024}));
        RegisterMainWindowClasses();
        RegisterEmbeddedDefinitions();
        application = std::make_unique<ui::TApplication>();
        application->Initialize({"vorlin"});
        form = new TfrmMain(application.get());
        form->SetBaseFolder(BaseFolder());
        application->AddForm(form);
        form->Show();
        application->ProcessMessages();
    }
    ~Session()
    {
        application.reset();
        win::Shutdown();
    }
    std::unique_ptr<ui::TApplication> application;
    TfrmMain* form = nullptr;
};

void BM_SearchKeystroke(benchmark::State& state)
{
    Session s;
    s.form->edtName->SetText(kPrefixes[state.range(0)]);
    for (auto _ : state)
        s.form->edtNameChange(s.form->edtName); // what one change of the text does
    state.counters["listed"] = double(s.form->lvRecievers->Items().Count());
}
BENCHMARK(BM_SearchKeystroke)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// SQLite alone: the same statement stepped through, ids and names read.
void BM_SearchQueryOnly(benchmark::State& state)
{
    db::Connection base;
    OpenReceiverBase(base, BaseFolder() / kBaseFileName);
    const Statement statement = SearchStatement(kPrefixes[state.range(0)]);
    db::Query query(&base);
    size_t rows = 0;
    for (auto _ : state) {
        query.SetSql(statement.Sql);
        SetParams(query, statement);
        query.Open();
        rows = 0;
        for (; !query.Eof(); query.Next()) {
            benchmark::DoNotOptimize(query.FieldText(0));
            benchmark::DoNotOptimize(query.FieldText(1));
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_SearchQueryOnly)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_ShowStep(benchmark::State& state)
{
    Session s;
    s.form->edtName->SetText("orb");
    TListItems& items = s.form->lvRecievers->Items();
    int i = 0;
    for (auto _ : state) {
        s.form->lvRecieversSelectItem(s.form->lvRecievers, items[i], true);
        i = (i + 1) % items.Count();
    }
}
BENCHMARK(BM_ShowStep)->Unit(benchmark::kMicrosecond);

// Reading the main window's definition: every control, the pictures and the stored skin.
void BM_ReadMainWindow(benchmark::State& state)
{
    win::Initialize(std::make_unique<display::HeadlessDisplay>(gfx::Size{1280, 1024}));
    RegisterMainWindowClasses();
    RegisterEmbeddedDefinitions();
    {
        ui::TApplication application;
        application.Initialize({"vorlin"});
        for (auto _ : state)
            delete new TfrmMain(&application);
    }
    win::Shutdown();
}
BENCHMARK(BM_ReadMainWindow)->Unit(benchmark::kMillisecond);

// The write half of an import: 100,000 rows with ids into a new base,
// search keys included.
void BM_WriteImportedBase(benchmark::State& state)
{
    std::vector<db::JetFile::Row> rows;
    {
        db::Connection generated;
        OpenReceiverBase(generated, BaseFolder() / kBaseFileName);
        db::Query all(&generated);
        all.SetSql("SELECT reciever_id, reciever_name, reciever_codes FROM vorlins");
        for (all.Open(); !all.Eof(); all.Next())
            rows.push_back({std::string(all.FieldText(0)), std::string(all.FieldText(1)), std::string(all.FieldText(2))});
    }
    const std::filesystem::path target = BaseFolder() / "imported.mdb";
    for (auto _ : state) {
        std::filesystem::remove(target);
        WriteImportedBase(target, [&](const auto& onRow) {
            for (const auto& row : rows)
                onRow(row);
        });
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows.size()), benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(target);
}
BENCHMARK(BM_WriteImportedBase)->Unit(benchmark::kMillisecond);

// The whole import of the Jet file the tests use (6 rows; mostly opening it).
void BM_ImportAccessFixture(benchmark::State& state)
{
    const std::filesystem::path target = BaseFolder() / "from-access.mdb";
    const ImportColumns columns{"DateTest", "IDCol", "ShortTextCol", "LongTextCol"};
    for (auto _ : state) {
        std::filesystem::remove(target);
        ImportAccessBase(VORLIN_JET_FIXTURE, target, columns);
    }
    std::filesystem::remove(target);
}
BENCHMARK(BM_ImportAccessFixture)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BaseFolder();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(BaseFolder());
    return 0;
}
