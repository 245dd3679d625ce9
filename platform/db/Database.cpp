/*
 * Runs queries through whichever engine the connection has opened, and keeps connection and
 * queries in step. Each query registers itself with its connection, so either may be destroyed
 * first. A query prepares and binds its statement, steps through the rows, and on closing puts the
 * compiled statement aside for the next run of the same text. Statements come from the engine, so
 * they must be gone before it is released.
 */
#include "platform/db/Database.h"
#include "platform/i18n/Translate.h"

#include <utility>

namespace vorlin::db {

namespace {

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
    // Queries that outlive the connection lose their statements here, then their pointer to it, so
    // that their own destructors do not touch it.
    Close();
    for (Query* q : fQueries)
        q->fConnection = nullptr;
}

void Connection::Open(const std::string& path, OpenMode mode)
{
    // The old base is let go first; if opening the new one throws, the connection stays closed
    // with an empty path.
    Close();
    const bool server = IsServerAddress(path);
    // A server is only told whether it is read-only, so Existing and Create act alike there.
    fEngine = server ? detail::OpenPostgres(path, mode == OpenMode::ReadOnly) : detail::OpenSqlite(path, int(mode));
    fPath = path;
    fServer = server;
}

bool Connection::ReadOnly() const { return fEngine && fEngine->ReadOnly(); }

void Connection::Close()
{
    for (Query* q : fQueries) {
        // Closing a query only moves its statement to the cache, so the cache must be dropped as
        // well, and both before the engine is reset.
        q->Close();
        q->_DropCache();
    }
    fEngine.reset();
    fPath.clear();
    fServer = false;
}

void Connection::Execute(const std::string& script)
{
    if (!fEngine)
        throw Error(i18n::Tr("The database is not connected."));
    fEngine->Execute(script);
}

bool Connection::HasTable(const std::string& name)
{
    if (!fEngine)
        throw Error(i18n::Tr("The database is not connected."));
    // This query adds itself to fQueries and takes itself out again on return, also when a call
    // throws.
    Query q(this);
    q.SetSql(fEngine->HasTableSql());
    q.SetParam("name", name);
    q.Open();
    return !q.Eof();
}

bool Connection::Listen(const std::string& channel) { return fEngine && fEngine->Listen(channel); }

bool Connection::Notified() { return fEngine && fEngine->Notified(); }

int64_t Connection::LastInsertId() const { return fEngine ? fEngine->LastInsertId() : 0; }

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
    fCached.reset();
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
    // The cached statement survives a change of text; _Prepare decides by comparing texts whether
    // it still fits.
    Close();
    fSql = std::move(text);
    fParams.clear();
}

void Query::SetParam(const std::string& name, std::string value)
{
    detail::Param& p = fParams[name];
    p.IsInt = false;
    p.Text = std::move(value);
}

void Query::SetParam(const std::string& name, int64_t value)
{
    detail::Param& p = fParams[name];
    p.IsInt = true;
    p.Int = value;
}

void Query::_Prepare()
{
    // Closing first moves a statement still in use to the cache, where the comparison below can
    // find it.
    Close();
    Connection& connection = _Connection();
    // The same text as last time (a run of inserts, say) reuses the compiled
    // statement; closing the connection drops it.
    if (fCached && fCachedSql == fSql) {
        fStatement = std::move(fCached);
        fCachedSql.clear();
    } else {
        _DropCache();
        fStatement = connection.fEngine->Prepare(fSql);
    }
    // Set before binding, because Close in the handler files the statement under this text.
    fPreparedSql = fSql;
    try {
        fStatement->Bind(fParams);
    } catch (...) {
        Close();
        throw;
    }
}

void Query::_Step()
{
    try {
        fHasRow = fStatement->Step();
    } catch (...) {
        // After a failed step the query is closed and at its end, so a loop on Eof() stops.
        fHasRow = false;
        Close();
        throw;
    }
}

void Query::Open()
{
    _Prepare();
    _Step();
    // A server tells the columns with the first answer.
    fColumns = fStatement->Columns();
}

void Query::Close()
{
    if (fStatement) {
        fStatement->Reset();
        // There is one cache slot: the statement just closed replaces the older one, along with
        // its text.
        _DropCache();
        fCached = std::move(fStatement);
        fCachedSql = std::move(fPreparedSql);
    }
    fHasRow = false;
    fColumns.clear();
}

void Query::Next()
{
    // At the end this does nothing, since another step could run the statement again.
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
    return fStatement->Text(index);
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
    // Steps to the end even if rows come back, as the count belongs to a finished run.
    while (true) {
        _Step();
        if (!fHasRow)
            break;
    }
    // Read before Close, which leaves fStatement null.
    const int changed = fStatement->Changes();
    Close();
    return changed;
}

} // namespace vorlin::db
