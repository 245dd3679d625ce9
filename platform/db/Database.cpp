#include "platform/db/Database.h"
#include "platform/i18n/Translate.h"

#include "platform/db/FileHead.h"
#include "platform/db/UnicodeCase.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <utility>

namespace vorlin::db {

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

// Field names compare without regard to ASCII letter case.
bool SameName(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

} // namespace

// --- Connection ---

Connection::~Connection()
{
    Close();
    for (Query* q : fQueries)
        q->fConnection = nullptr;
}

void Connection::Open(const std::string& path, OpenMode mode)
{
    Close();
    int flags = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (mode != OpenMode::Create) {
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
    fDb = db;
    fPath = path;
}

bool Connection::ReadOnly() const { return fDb && sqlite3_db_readonly(fDb, "main") == 1; }

void Connection::Close()
{
    for (Query* q : fQueries) {
        q->Close();
        q->_DropCache();
    }
    if (fDb) {
        // Statements still open keep the handle alive until they are finalized.
        sqlite3_close_v2(fDb);
        fDb = nullptr;
    }
    fPath.clear();
}

void Connection::Execute(const std::string& script)
{
    if (!fDb)
        throw Error(i18n::Tr("The database is not connected."));
    char* message = nullptr;
    if (sqlite3_exec(fDb, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string why = message ? message : sqlite3_errmsg(fDb);
        sqlite3_free(message);
        throw Error(why);
    }
}

bool Connection::HasTable(const std::string& name)
{
    Query q(this);
    q.SetSql("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = :name");
    q.SetParam("name", name);
    q.Open();
    return !q.Eof();
}

int64_t Connection::LastInsertId() const { return fDb ? sqlite3_last_insert_rowid(fDb) : 0; }

// --- Query ---

Query::Query(Connection* connection) : fConnection(connection)
{
    if (fConnection)
        fConnection->fQueries.push_back(this);
}

Query::~Query()
{
    Close();
    _DropCache();
    if (fConnection)
        std::erase(fConnection->fQueries, this);
}

void Query::_DropCache()
{
    if (fCached)
        sqlite3_finalize(fCached);
    fCached = nullptr;
    fCachedSql.clear();
}

void Query::SetConnection(Connection* connection)
{
    Close();
    _DropCache();
    if (fConnection)
        std::erase(fConnection->fQueries, this);
    fConnection = connection;
    if (fConnection)
        fConnection->fQueries.push_back(this);
}

Connection& Query::_Connection() const
{
    if (!fConnection || !fConnection->Connected())
        throw Error(i18n::Tr("The database is not connected."));
    return *fConnection;
}

void Query::SetSql(std::string text)
{
    Close();
    fSql = std::move(text);
    fParams.clear();
}

void Query::SetParam(const std::string& name, std::string value)
{
    Param& p = fParams[name];
    p.IsInt = false;
    p.Text = std::move(value);
}

void Query::SetParam(const std::string& name, int64_t value)
{
    Param& p = fParams[name];
    p.IsInt = true;
    p.Int = value;
}

void Query::_Prepare()
{
    Close();
    sqlite3* db = _Connection().Handle();
    // The same text as last time (a run of inserts, say) reuses the compiled statement.
    if (fCached && fCachedSql == fSql && sqlite3_db_handle(fCached) == db) {
        fStatement = std::exchange(fCached, nullptr);
    } else {
        _DropCache();
        if (sqlite3_prepare_v2(db, fSql.c_str(), int(fSql.size()), &fStatement, nullptr) != SQLITE_OK) {
            fStatement = nullptr;
            throw Error(sqlite3_errmsg(db));
        }
    }
    fPreparedSql = fSql;
    if (!fStatement)
        throw Error("The statement is empty.");
    const int count = sqlite3_bind_parameter_count(fStatement);
    size_t bound = 0;
    for (int i = 1; i <= count; ++i) {
        const char* raw = sqlite3_bind_parameter_name(fStatement, i);
        std::string_view name = raw ? std::string_view(raw + 1) : std::string_view();
        auto it = fParams.find(name);
        if (!raw || it == fParams.end()) {
            std::string what = raw ? std::string(raw) : std::string("?");
            if (!raw)
                what += std::to_string(i);
            Close();
            throw Error("Parameter " + what + " has no value.");
        }
        const Param& p = it->second;
        if (p.IsInt)
            sqlite3_bind_int64(fStatement, i, p.Int);
        else
            sqlite3_bind_text(fStatement, i, p.Text.data(), int(p.Text.size()), SQLITE_TRANSIENT);
        ++bound;
    }
    if (bound != fParams.size()) {
        for (const auto& [name, value] : fParams)
            if (sqlite3_bind_parameter_index(fStatement, (":" + name).c_str()) == 0) {
                Close();
                throw Error("Parameter :" + name + " is not in the statement.");
            }
    }
    fColumns.clear();
    const int columns = sqlite3_column_count(fStatement);
    for (int i = 0; i < columns; ++i)
        fColumns.emplace_back(sqlite3_column_name(fStatement, i));
}

void Query::_Step()
{
    int rc = sqlite3_step(fStatement);
    if (rc == SQLITE_ROW) {
        fHasRow = true;
        return;
    }
    fHasRow = false;
    if (rc != SQLITE_DONE) {
        std::string why = sqlite3_errmsg(sqlite3_db_handle(fStatement));
        Close();
        throw Error(why);
    }
}

void Query::Open()
{
    _Prepare();
    _Step();
}

void Query::Close()
{
    if (fStatement) {
        // Kept for the next time the same text runs; reset, it holds no lock.
        sqlite3_reset(fStatement);
        sqlite3_clear_bindings(fStatement);
        _DropCache();
        fCached = std::exchange(fStatement, nullptr);
        fCachedSql = std::move(fPreparedSql);
    }
    fHasRow = false;
    fColumns.clear();
}

void Query::Next()
{
    if (fHasRow)
        _Step();
}

int Query::FieldIndex(std::string_view column) const
{
    for (size_t i = 0; i < fColumns.size(); ++i)
        if (SameName(fColumns[i], column))
            return int(i);
    return -1;
}

std::string_view Query::FieldText(int index) const
{
    if (!fHasRow)
        throw Error("There is no current row.");
    if (index < 0 || index >= int(fColumns.size()))
        throw Error("Field " + std::to_string(index) + " not found.");
    const unsigned char* text = sqlite3_column_text(fStatement, index);
    if (!text)
        return {};
    return {reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(fStatement, index))};
}

std::string_view Query::FieldText(std::string_view column) const
{
    int index = FieldIndex(column);
    if (index < 0)
        throw Error("Field '" + std::string(column) + "' not found.");
    return FieldText(index);
}

int Query::Execute()
{
    _Prepare();
    while (true) {
        _Step();
        if (!fHasRow)
            break;
    }
    int changed = sqlite3_changes(_Connection().Handle());
    Close();
    return changed;
}

} // namespace vorlin::db
