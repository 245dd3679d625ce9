// The file engine: SQLite, with Vorlin's letter-case rules registered on
// every connection.
#include "platform/db/Database.h"
#include "platform/db/Engine.h"
#include "platform/i18n/Translate.h"

#include "platform/db/FileHead.h"
#include "platform/db/UnicodeCase.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace vorlin::db::detail {

namespace {

// Looks at the first bytes, so that a foreign file is named for what it is.
void CheckDatabaseFile(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw Error(i18n::Format(i18n::Tr("Could not find file '%s'."), path));
        throw Error(i18n::Format(i18n::Tr("Cannot open '%s': %s."), path, std::string(std::strerror(errno))));
    }
    if (S_ISDIR(info.st_mode))
        throw Error(i18n::Format(i18n::Tr("'%s' is a folder, not a database file."), path));
    const std::optional<std::string> head = ReadFileHead(path, 32);
    if (!head)
        throw Error(i18n::Format(i18n::Tr("Cannot open '%s': %s."), path, std::string(std::strerror(errno))));
    if (head->empty())
        return; // an empty file is an empty SQLite database
    static constexpr std::string_view kSqlite("SQLite format 3\0", 16); // with its NUL
    if (head->starts_with(kSqlite))
        return;
    if (NamesAccessEngine(*head))
        throw Error(i18n::Format(i18n::Tr("'%s' is a Microsoft Access database. This version cannot open Access databases "
                                   "directly; it keeps the base in SQLite."),
                                 path));
    throw Error(i18n::Format(i18n::Tr("'%s' is not an SQLite database."), path));
}

class SqliteStatement : public Statement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : fDb(db), fStatement(statement)
    {
        const int columns = sqlite3_column_count(fStatement);
        for (int i = 0; i < columns; ++i)
            fColumns.emplace_back(sqlite3_column_name(fStatement, i));
    }
    ~SqliteStatement() override { sqlite3_finalize(fStatement); }

    void Bind(const Params& params) override
    {
        const int count = sqlite3_bind_parameter_count(fStatement);
        size_t bound = 0;
        for (int i = 1; i <= count; ++i) {
            const char* raw = sqlite3_bind_parameter_name(fStatement, i);
            std::string_view name = raw ? std::string_view(raw + 1) : std::string_view();
            auto it = params.find(name);
            if (!raw || it == params.end()) {
                std::string what = raw ? std::string(raw) : std::string("?");
                if (!raw)
                    what += std::to_string(i);
                throw Error("Parameter " + what + " has no value.");
            }
            const Param& p = it->second;
            if (p.IsInt)
                sqlite3_bind_int64(fStatement, i, p.Int);
            else
                sqlite3_bind_text(fStatement, i, p.Text.data(), int(p.Text.size()), SQLITE_TRANSIENT);
            ++bound;
        }
        if (bound != params.size())
            for (const auto& [name, value] : params)
                if (sqlite3_bind_parameter_index(fStatement, (":" + name).c_str()) == 0)
                    throw Error("Parameter :" + name + " is not in the statement.");
    }

    bool Step() override
    {
        const int rc = sqlite3_step(fStatement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw Error(sqlite3_errmsg(fDb));
        fChanges = sqlite3_changes(fDb);
        return false;
    }

    const std::vector<std::string>& Columns() const override { return fColumns; }

    std::string_view Text(int column) const override
    {
        const unsigned char* text = sqlite3_column_text(fStatement, column);
        if (!text)
            return {};
        return {reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(fStatement, column))};
    }

    int Changes() const override { return fChanges; }

    void Reset() override
    {
        // Kept for the next time the same text runs; reset, it holds no lock.
        sqlite3_reset(fStatement);
        sqlite3_clear_bindings(fStatement);
        fChanges = 0;
    }

private:
    sqlite3* fDb;
    sqlite3_stmt* fStatement;
    std::vector<std::string> fColumns;
    int fChanges = 0;
};

class SqliteEngine : public Engine {
public:
    explicit SqliteEngine(sqlite3* db) : fDb(db) {}
    // Statements still open keep the handle alive until they are finalized.
    ~SqliteEngine() override { sqlite3_close_v2(fDb); }

    std::unique_ptr<Statement> Prepare(const std::string& sql) override
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(fDb, sql.c_str(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
            throw Error(sqlite3_errmsg(fDb));
        if (!statement)
            throw Error("The statement is empty.");
        return std::make_unique<SqliteStatement>(fDb, statement);
    }

    void Execute(const std::string& script) override
    {
        char* message = nullptr;
        if (sqlite3_exec(fDb, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::string why = message ? message : sqlite3_errmsg(fDb);
            sqlite3_free(message);
            throw Error(why);
        }
    }

    std::string HasTableSql() const override
    {
        return "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = :name";
    }
    bool ReadOnly() const override { return sqlite3_db_readonly(fDb, "main") == 1; }
    int64_t LastInsertId() const override { return sqlite3_last_insert_rowid(fDb); }

private:
    sqlite3* fDb;
};

} // namespace

std::unique_ptr<Engine> OpenSqlite(const std::string& path, int mode)
{
    int flags = OpenMode(mode) == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (OpenMode(mode) != OpenMode::Create) {
        CheckDatabaseFile(path);
    } else {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0)
            throw Error(i18n::Format(i18n::Tr("'%s' already exists; an existing file is never overwritten."), path));
        flags |= SQLITE_OPEN_CREATE;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw Error(i18n::Format(i18n::Tr("Cannot open '%s': %s."), path, why));
    }
    // Other programs may use the file at the same time; wait a little for their locks.
    sqlite3_busy_timeout(db, 2000);
    RegisterUnicodeCase(db);
    return std::make_unique<SqliteEngine>(db);
}

} // namespace vorlin::db::detail
