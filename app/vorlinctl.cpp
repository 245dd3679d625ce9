// vorlinctl: the receiver base from the command line, with the same
// statements as the main window.
//
//   vorlinctl [--db PATH] search [PREFIX]   id, a tab and name per receiver
//   vorlinctl [--db PATH] show ID           that receiver's codes
//   vorlinctl [--db PATH] init SCRIPT...    a new base from SQL scripts
//   vorlinctl [--db PATH] import ACCESS.mdb [--table T] [--id C] [--name C] [--codes C]
//                                           a new base from an Access file's table
//   vorlinctl [--db PATH] apply FILE|-      applies an update file
//   vorlinctl [--db PATH] fetch             applies the update endpoint's document
//   vorlinctl skin-gallery [--skin NAME] [--skins DIR] [--only NAME,...] OUT.png
//                                           every section and picture of a skin (or
//                                           only those named), rendered
// apply and fetch print, a line each, what the window shows in message boxes.
#include "app/Import.h"
#include "app/ReceiverBase.h"
#include "app/Updates.h"
#include "app/uMain.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gfx/ImageCodecs.h"
#include "platform/i18n/Translate.h"
#include "platform/shell/DataFolders.h"
#include "skin/core/sGallery.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

void RegisterEmbeddedDefinitions();

using namespace vorlin;

namespace {

using i18n::Format, i18n::Tr;

// TRANSLATORS: the command lines stay as they are; the words in capitals may be translated.
constexpr const char* kUsage = i18n::TrNoop(
    "usage: vorlinctl [--db PATH] search [PREFIX]\n"
    "       vorlinctl [--db PATH] show ID\n"
    "       vorlinctl [--db PATH] init SCRIPT...\n"
    "       vorlinctl [--db PATH] import ACCESS.mdb [--table T] [--id C] [--name C] [--codes C]\n"
    "       vorlinctl [--db PATH] apply FILE|-\n"
    "       vorlinctl [--db PATH] fetch\n"
    "       vorlinctl [--db PATH] migrate TARGET\n"
    "       vorlinctl skin-gallery [--skin NAME] [--skins DIR] [--only NAME,...] OUT.png\n"
    "The base is the one --db names, else $VORLIN_DB, else db.mdb beside vorlinctl when it is\n"
    "there, else db.mdb in $XDG_DATA_HOME/vorlin (~/.local/share/vorlin). Only init and import\n"
    "make a base. PATH may also name a base on a PostgreSQL server (postgresql://USER@HOST/BASE\n"
    "or host=HOST dbname=BASE ...); init there makes the table, then runs the scripts as written.\n");

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void Run(db::Query& query, const app::Statement& statement)
{
    query.SetSql(statement.Sql);
    app::SetParams(query, statement);
    query.Open();
}

int Search(db::Connection& base, app::NameOrder order, const std::vector<std::string>& args)
{
    if (args.size() > 1)
        throw UsageError(Tr("search takes at most one prefix"));
    db::Query query(&base);
    Run(query, app::SearchStatement(args.empty() ? std::string() : args[0], order));
    const int id = query.FieldIndex(app::kIdField), name = query.FieldIndex(app::kNameField);
    std::string out;
    for (; !query.Eof(); query.Next()) {
        out.append(query.FieldText(id)).append("\t").append(query.FieldText(name)).append("\n");
        if (out.size() > 1 << 16) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int Show(db::Connection& base, const std::vector<std::string>& args)
{
    if (args.size() != 1)
        throw UsageError(Tr("show takes one receiver id"));
    const std::string& id = args[0];
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError(Format(Tr("a receiver id is a number: %s"), id));
    db::Query query(&base);
    Run(query, app::ByIdStatement(id));
    if (query.Eof())
        throw db::Error(Format(Tr("No receiver has the id %s."), id));
    std::string codes(query.FieldText(app::kCodesField));
    if (codes.empty() || codes.back() != '\n')
        codes += '\n';
    std::fwrite(codes.data(), 1, codes.size(), stdout);
    return 0;
}

int Apply(db::Connection& base, const xml::Document& document)
{
    db::Query query(&base);
    app::RunRecords(document, query, [](const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        return true;
    });
    return 0;
}

// The endpoint's document when it changed since the base last applied one.
int Fetch(db::Connection& base)
{
    const std::string url = app::UpdateEndpoint();
    const app::FetchedUpdate fetched = app::FetchUpdate(base, url);
    const app::UpdateLock lock(base, fetched.Document);
    if (fetched.Unchanged || app::AlreadyApplied(base, url, fetched)) {
        std::printf("%s\n", app::UnchangedText().c_str());
        return 0;
    }
    Apply(base, xml::Document::Parse(fetched.Document + "\r\n"));
    app::RememberFetch(base, url, fetched);
    return 0;
}

xml::Document ReadUpdate(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        throw UsageError(Tr("apply takes one update file, or - for standard input"));
    if (args[0] != "-")
        return xml::Document::Load(args[0]);
    std::ostringstream bytes;
    bytes << std::cin.rdbuf();
    return xml::Document::Parse(bytes.str());
}

// The main window's skin manager (with the stored skin), or one of our own.
int SkinGallery(std::vector<std::string> args)
{
    std::string name, output;
    std::vector<std::string> only;
    while (!args.empty()) {
        if ((args[0] == "--skin" || args[0] == "--skins" || args[0] == "--only") && args.size() >= 2) {
            if (args[0] == "--skin") {
                name = args[1];
            } else if (args[0] == "--only") {
                std::istringstream names(args[1]);
                for (std::string n; std::getline(names, n, ',');)
                    only.push_back(n);
            } else { // relative to where vorlinctl runs, not to its own folder
                ::setenv("VORLIN_SKIN_DIR", std::filesystem::absolute(args[1]).string().c_str(), 1);
            }
            args.erase(args.begin(), args.begin() + 2);
        } else if (output.empty() && args[0].rfind("--", 0) != 0) {
            output = args[0];
            args.erase(args.begin());
        } else {
            throw UsageError(Tr("skin-gallery takes --skin NAME, --skins DIR, --only NAME,... and one output file"));
        }
    }
    if (output.empty())
        throw UsageError(Tr("skin-gallery needs the file to write"));
    win::Initialize(std::make_unique<display::HeadlessDisplay>(gfx::Size{1280, 1024}));
    int status = 0;
    {
        app::RegisterMainWindowClasses();
        RegisterEmbeddedDefinitions();
        ui::TApplication application;
        application.Initialize({"vorlinctl"});
        auto* form = new app::TfrmMain(&application);
        auto* manager = dynamic_cast<skin::TsSkinManager*>(form->FindComponent("sSkinManager1"));
        if (!manager)
            manager = new skin::TsSkinManager(form);
        if (name.empty())
            name = manager->SkinName().empty() ? "Umbra (internal)" : manager->SkinName();
        manager->SetActive(true);
        manager->SetSkinName(name);
        if (!manager->Active() || manager->SkinName() != name) {
            std::fprintf(stderr, "vorlinctl: %s\n", Format(Tr("there is no skin named %s."), name).c_str());
            status = 1;
        } else {
            gfx::WritePngFile(output, skin::RenderSkinGallery(*manager, only));
        }
    }
    win::Shutdown();
    return status;
}

int Import(const std::string& path, std::vector<std::string> args)
{
    app::ImportColumns columns;
    std::string access;
    while (!args.empty()) {
        const std::string& a = args[0];
        std::string* target = a == "--table" ? &columns.Table
                              : a == "--id"   ? &columns.Id
                              : a == "--name" ? &columns.Name
                              : a == "--codes" ? &columns.Codes
                                               : nullptr;
        if (target) {
            if (args.size() < 2)
                throw UsageError(a + " needs a name");
            *target = args[1];
            args.erase(args.begin(), args.begin() + 2);
        } else if (access.empty() && a.rfind("--", 0) != 0) {
            access = a;
            args.erase(args.begin());
        } else {
            throw UsageError(Tr("import takes one Access file and --table, --id, --name, --codes"));
        }
    }
    if (access.empty())
        throw UsageError(Tr("import needs the Access file"));
    const int64_t count = app::ImportAccessBase(access, path, columns);
    std::printf("Imported %lld receivers from %s.\n", static_cast<long long>(count), access.c_str());
    return 0;
}

std::string ReadScripts(const std::vector<std::string>& scripts)
{
    std::string sql;
    for (const std::string& name : scripts) {
        std::ifstream in(name, std::ios::binary);
        if (!in)
            throw db::Error("Cannot read '" + name + "'.");
        std::ostringstream text;
        text << in.rdbuf();
        sql += text.str() + "\n";
    }
    return sql;
}

// A server base: Vorlin's table made, then the scripts run as written, all
// in one transaction (the server runs one call's statements as one); a base
// that already has the table is never touched.
int InitServer(const std::string& address, const std::vector<std::string>& scripts)
{
    const std::string sql = ReadScripts(scripts);
    db::Connection base;
    base.Open(address);
    if (base.HasTable("vorlins"))
        throw db::Error(Format(Tr("'%s' already has a receiver table; an existing base is never overwritten."),
                               db::RedactedAddress(address)));
    // Rows given with their ids leave the id generator behind them.
    base.Execute(std::string(app::ServerReceiverSchema()) + "\n" + sql
                 + "\nSELECT setval(pg_get_serial_sequence('vorlins', 'reciever_id'), "
                   "COALESCE(max(reciever_id), 0) + 1, false) FROM vorlins;");
    app::PrepareReceiverBase(base); // complete, with every name key
    return 0;
}

// Every receiver, ids kept, from the base into a new or empty one.
int Migrate(const std::string& source, const std::vector<std::string>& args)
{
    if (args.size() != 1)
        throw UsageError(Tr("migrate takes the base to copy into"));
    const int64_t count = app::MigrateBase(source, args[0]);
    auto shown = [](const std::string& base) { return db::IsServerAddress(base) ? db::RedactedAddress(base) : base; };
    std::printf("%s\n", Format(Tr("Copied %ld receivers from %s to %s."), long(count), shown(source), shown(args[0])).c_str());
    return 0;
}

int Init(const std::string& path, const std::vector<std::string>& scripts)
{
    if (db::IsServerAddress(path))
        return InitServer(path, scripts);
    if (scripts.empty())
        throw UsageError(Tr("init needs at least one SQL script"));
    const std::string sql = "BEGIN;\n" + ReadScripts(scripts) + "COMMIT;\n";
    db::Connection base;
    base.Open(path, db::OpenMode::Create);
    try {
        base.Execute(sql);
        app::PrepareReceiverBase(base); // complete, with every name key
    } catch (...) {
        // A half-made base is worse than none.
        base.Close();
        std::remove(path.c_str());
        throw;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    i18n::Start(i18n::CatalogueFolder(shell::ProgramFolder()));
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string path;
    try {
        while (!args.empty() && args[0].rfind("--", 0) == 0) {
            if (args[0] == "--help") {
                std::fputs(Tr(kUsage), stdout);
                return 0;
            }
            if (args[0] != "--db" || args.size() < 2)
                throw UsageError(args[0] == "--db" ? std::string(Tr("--db needs a path"))
                                                   : Format(Tr("unknown option %s"), args[0]));
            path = args[1];
            args.erase(args.begin(), args.begin() + 2);
        }
        if (args.empty())
            throw UsageError(Tr("no command given"));
        const std::string command = args[0];
        args.erase(args.begin());
        if (command == "skin-gallery")
            return SkinGallery(args);
        if (path.empty())
            path = app::LocateBase().Path.string();
        if (command == "init")
            return Init(path, args);
        if (command == "import")
            return Import(path, args);
        if (command == "migrate")
            return Migrate(path, args);
        if (command != "search" && command != "show" && command != "apply" && command != "fetch")
            throw UsageError(Format(Tr("unknown command %s"), command));
        if (command == "fetch" && !args.empty())
            throw UsageError(Tr("fetch takes no arguments"));
        // The document is read first: a bad one never opens the base.
        xml::Document document;
        if (command == "apply")
            document = ReadUpdate(args);
        db::Connection base;
        const app::NameOrder order = app::OpenReceiverBase(base, path);
        if (command == "fetch")
            return Fetch(base);
        if (command == "apply")
            return Apply(base, document);
        return command == "search" ? Search(base, order, args) : Show(base, args);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "vorlinctl: %s\n%s", e.what(), Tr(kUsage));
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorlinctl: %s\n", e.what());
        return 1;
    }
}
