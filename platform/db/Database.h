// The database layer: a base reached through one connection and statement
// objects that read rows as text. The base is an SQLite file, or a
// PostgreSQL server named by a libpq connection URI or keyword list; the
// objects behave alike on both. Statement texts carry named parameters
// (":name"), set by name before the statement is opened or executed, and
// sent apart from the text on both engines.
#pragma once

#include "platform/db/Engine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorlin::db {

// Raised for every failure; the message is meant for the user.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True for a libpq connection URI ("postgresql://", "postgres://") or a
// keyword list ("host=... dbname=..."): a server base, not a file.
bool IsServerAddress(std::string_view target);
// The target as it may be shown or logged: a password in it is left out.
std::string RedactedAddress(const std::string& target);

enum class OpenMode {
    Existing, // read-write where the file allows it; a missing file is an error, never created
    Create,   // a new file; an existing one is an error, never overwritten
    ReadOnly  // an existing file, never written
};

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file, or connects to the server a server address names.
    // Before SQLite sees a file, it is checked to be an SQLite database, so
    // that foreign files get an error that says what they are; every file
    // connection knows the collation UNICODE_NOCASE and a LIKE that ignores
    // letter case beyond ASCII. A server connection waits connect_timeout
    // (10 seconds unless the address says otherwise); read-only there means
    // read-only transactions. Errors never show a password.
    void Open(const std::string& path, OpenMode mode = OpenMode::Existing);
    void Close();
    bool Connected() const { return fEngine != nullptr; }
    const std::string& Path() const { return fPath; }
    bool IsServer() const { return fServer; }

    // Runs statements without parameters or rows (a script of several is allowed).
    void Execute(const std::string& script);
    bool HasTable(const std::string& name);
    // Asks to be told of notifications on the channel; false where the base
    // cannot tell (a file). Notified() reads what has arrived without
    // waiting: true when one or more notifications came since it was last
    // asked. A lost connection is made again, listening again, when asked.
    bool Listen(const std::string& channel);
    bool Notified();
    // True when the file cannot be written (opened read-only, or a file
    // that only allows reading).
    bool ReadOnly() const;
    int64_t LastInsertId() const;

private:
    friend class Query;
    std::unique_ptr<detail::Engine> fEngine;
    std::string fPath;
    bool fServer = false;
    // The queries on this connection: closing it finalises their statements,
    // so that the file is really closed.
    std::vector<class Query*> fQueries;
};

// One statement at a time: set its text and parameters, then open it and
// walk its rows, or execute it.
class Query {
public:
    explicit Query(Connection* connection = nullptr);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void SetConnection(Connection* connection);
    Connection* GetConnection() const { return fConnection; }

    // Setting the text closes the statement and forgets its parameters.
    void SetSql(std::string text);
    const std::string& Sql() const { return fSql; }
    // A parameter written ":name" in the text; bound as text, or as an integer.
    void SetParam(const std::string& name, std::string value);
    void SetParam(const std::string& name, int64_t value);

    // Runs the statement and stands on its first row (or at the end).
    void Open();
    void Close();
    bool Active() const { return fStatement != nullptr; }
    bool Eof() const { return !fHasRow; }
    void Next();
    // The current row's value as text (empty for NULL); unknown names raise.
    std::string_view FieldText(std::string_view column) const;
    std::string_view FieldText(int index) const;
    int FieldIndex(std::string_view column) const;
    int FieldCount() const { return int(fColumns.size()); }

    // Runs a statement that returns no rows; answers the rows it changed.
    int Execute();

private:
    friend class Connection;
    void _Prepare();
    void _Step();
    void _DropCache();
    Connection& _Connection() const;

    Connection* fConnection;
    std::string fSql;
    detail::Params fParams;
    std::unique_ptr<detail::Statement> fStatement;
    std::string fPreparedSql;                   // the text fStatement was compiled from
    std::unique_ptr<detail::Statement> fCached; // the last statement, closed, for reuse
    std::string fCachedSql;
    std::vector<std::string> fColumns;
    bool fHasRow = false;
};

} // namespace vorlin::db
