// The main window over a generated base of 100,000 receivers on the headless
// display: one search keystroke (the query and the list rebuilt from it) for
// prefixes of 0 to 3 letters, the same statement in SQLite alone for
// reference, and the show step of a picked receiver. Then the import of an
// Access base: writing the rows read (all of ours) and reading the small Jet
// file of the tests (the rest is the library's).
#include "GeneratedBase.h"
#include "platform/a11y/Tree.h"
#include "app/Import.h"
#include "app/ReceiverBase.h"
#include "app/uMain.h"
#include "platform/display/HeadlessDisplay.h"
#include "skin/core/sSkinManager.h"
#include "platform/net/Http.h"
#include "tests/support/NginxServer.h"
#include "tests/support/PostgresServer.h"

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

// The generated base copied to a PostgreSQL server of the benchmark's own,
// reached through its Unix socket; the server stops when the program ends.
std::string ServerBase()
{
    static vorlin::testing::PostgresServer server;
    static const std::string address = [] {
        const std::string a = server.Address(server.NewDatabase());
        MigrateBase((BaseFolder() / kBaseFileName).string(), a);
        return a;
    }();
    return address;
}

// The main window over the generated base (or the server base named); at a
// percentage of scale as a high-density desktop has it (the benchmarks
// taking one run at 100 and 200).
struct Session {
    explicit Session(std::vector<std::string> arguments = {"vorlin"}, int64_t percent = 100,
                     const std::string& serverBase = {})
    {
        ::setenv("VORLIN_SKIN_DIR", VORLIN_SKINS, 1);
        auto screen = std::make_unique<display::HeadlessDisplay>(percent == 100 ? gfx::Size{1280, 1024} : gfx::Size{2560, 1600});
        screen->SetScale(double(percent) / 100);
        win::Initialize(std::move(screen));
        RegisterMainWindowClasses();
        RegisterEmbeddedDefinitions();
        application = std::make_unique<ui::TApplication>();
        application->Initialize(arguments);
        form = new TfrmMain(application.get());
        if (serverBase.empty())
            form->SetBaseFolder(BaseFolder());
        else
            ::setenv("VORLIN_DB", serverBase.c_str(), 1);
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

// The whole list on an empty search: the query, the list rebuilt from it and
// its first page painted and presented (against BM_SearchQueryOnly/0, the
// statement alone), at 100 and 200 %.
void BM_EmptySearchToPresentedFrame(benchmark::State& state)
{
    Session s({"vorlin"}, state.range(0));
    s.form->edtName->SetText("");
    s.application->ProcessMessages();
    win::PresentAll();
    for (auto _ : state) {
        s.form->edtNameChange(s.form->edtName);
        s.application->ProcessMessages();
        win::PresentAll();
    }
    state.counters["listed"] = double(s.form->lvRecievers->Items().Count());
}
BENCHMARK(BM_EmptySearchToPresentedFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// A key typed into the skinned search box, from the key event to the frame
// presented: the box repainted, the query, the skinned list refilled and
// repainted. One letter typed after "or" and taken back, in turn.
void KeystrokeToPresentedFrame(benchmark::State& state, const std::string& serverBase)
{
    Session s({"vorlin"}, state.range(0), serverBase);
    s.form->edtName->SetFocus();
    s.form->edtName->SetText("or");
    s.application->ProcessMessages();
    win::PresentAll();
    auto& screen = static_cast<display::HeadlessDisplay&>(win::CurrentDisplay());
    bool typed = false;
    for (auto _ : state) {
        display::Event e;
        if (!typed) {
            e.Kind = display::EventKind::Text;
            e.Text = "b";
        } else {
            e.Kind = display::EventKind::KeyDown;
            e.Key = display::VK_BACK;
        }
        typed = !typed;
        screen.Inject(e);
        s.application->ProcessMessages();
        win::PresentAll();
    }
    state.counters["listed"] = double(s.form->lvRecievers->Items().Count());
}
void BM_KeystrokeToPresentedFrame(benchmark::State& state) { KeystrokeToPresentedFrame(state, {}); }
BENCHMARK(BM_KeystrokeToPresentedFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
// The same on the base on a server, over a local socket.
void BM_ServerKeystrokeToPresentedFrame(benchmark::State& state) { KeystrokeToPresentedFrame(state, ServerBase()); }
BENCHMARK(BM_ServerKeystrokeToPresentedFrame)->Arg(100)->Unit(benchmark::kMillisecond);

// The whole skinned main window at the administration width painted again
// and presented: frame, every control, lists with their rows.
void BM_FullRepaintAdminWidth(benchmark::State& state)
{
    Session s({"vorlin", "/admin"}, state.range(0));
    s.form->edtName->SetText("or");
    s.application->ProcessMessages();
    const win::HWND window = s.form->HandleValue();
    for (auto _ : state) {
        win::RedrawWindow(window, nullptr, nullptr, win::RDW_INVALIDATE | win::RDW_FRAME | win::RDW_ALLCHILDREN | win::RDW_UPDATENOW);
        win::PresentAll();
    }
    state.counters["width"] = s.form->ClientWidth();
}
BENCHMARK(BM_FullRepaintAdminWidth)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// A live skin switch between the stored skin and a folder skin, without
// the fading animation: loading, the broadcast to every control, the frame
// and region rebuilt, the window repainted and presented.
void BM_LiveSkinSwitch(benchmark::State& state)
{
    Session s({"vorlin"}, state.range(0));
    auto* manager = dynamic_cast<skin::TsSkinManager*>(s.form->FindComponent("sSkinManager1"));
    manager->AnimEffects()->SkinChanging()->Active = false;
    const std::string stored = manager->SkinName();
    const gfx::Color storedColour = manager->GlobalColor();
    bool folder = false, switched = true;
    for (auto _ : state) {
        folder = !folder;
        manager->SetSkinName(folder ? "Contrast" : stored);
        s.application->ProcessMessages();
        win::PresentAll();
        switched = switched && (manager->GlobalColor() == storedColour) != folder;
    }
    if (!switched)
        state.SkipWithError("the skin did not switch");
}
BENCHMARK(BM_LiveSkinSwitch)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The accessible tree of the main window at the administration width over
// 100,000 receivers, taken as a client reading it would have it, and the
// events of one keystroke found from two snapshots.
void BM_AccessibleSnapshot(benchmark::State& state)
{
    Session s({"vorlin", "/admin"});
    a11y::NodeIds ids;
    size_t nodes = 0;
    for (auto _ : state) {
        const a11y::Snapshot snapshot = a11y::TakeSnapshot("Vorlin", ids);
        nodes = snapshot.Nodes.size();
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = double(nodes);
}
BENCHMARK(BM_AccessibleSnapshot)->Unit(benchmark::kMicrosecond);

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

// Many desks polling the update endpoint (nginx serving a document of 2,000
// records): a poll that finds it changed (the whole document, compressed)
// against one that sends the last answer's validators and gets a 304.
void BM_PollUpdateEndpoint(benchmark::State& state)
{
    static vorlin::testing::NginxServer endpoint;
    std::string document = "<update_list>\r\n";
    for (int i = 0; i < 2000; ++i)
        document += "<rec id='0' op='add'>\r\n<reciever>Receiver " + std::to_string(i)
                    + "</reciever>\r\n<code>Master code: " + std::to_string(10000000 + i * 7919)
                    + "\r\nReset: 0000</code>\r\n</rec>\r\n";
    document += "</update_list>\r\n";
    endpoint.Serve(document);
    const std::string url = endpoint.BaseUrl() + "/future/vl_update/update.php?last_update=0";
    net::GetOptions options;
    if (state.range(0) == 1) {
        const net::Response first = net::Fetch(url);
        options.IfNoneMatch = first.ETag;
        options.IfModifiedSince = first.LastModified;
    }
    size_t received = 0;
    for (auto _ : state) {
        const net::Response answer = net::Fetch(url, options);
        received += answer.Received;
        benchmark::DoNotOptimize(answer.Body.data());
    }
    state.counters["body bytes on the wire per poll"] = double(received) / double(state.iterations());
    state.counters["document bytes"] = double(document.size());
}
BENCHMARK(BM_PollUpdateEndpoint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
