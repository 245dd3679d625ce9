// What a database engine gives the connection and query objects: a
// statement compiled from a text with ":name" parameters, run with their
// values, its rows read one at a time as text. SQLite (a file) and
// PostgreSQL (a server) each implement it; nothing outside platform/db
// sees which one is in use.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlin::db::detail {

struct Param {
    bool IsInt = false;
    std::string Text;
    int64_t Int = 0;
};
using Params = std::map<std::string, Param, std::less<>>;

class Statement {
public:
    virtual ~Statement() = default;
    // Gives the parameters their values; raises for one in the text without
    // a value, or a value for a name the text does not have.
    virtual void Bind(const Params& params) = 0;
    // Runs the statement (first call) or moves to the next row: true while
    // it stands on a row.
    virtual bool Step() = 0;
    virtual const std::vector<std::string>& Columns() const = 0;
    // The current row's value (empty for NULL).
    virtual std::string_view Text(int column) const = 0;
    // Rows changed by the run that ended.
    virtual int Changes() const = 0;
    // Ends the run; the statement may run again with new values.
    virtual void Reset() = 0;
};

class Engine {
public:
    virtual ~Engine() = default;
    virtual std::unique_ptr<Statement> Prepare(const std::string& sql) = 0;
    // Statements without parameters or rows; a script of several is allowed.
    virtual void Execute(const std::string& script) = 0;
    // The text that answers a row when table :name exists.
    virtual std::string HasTableSql() const = 0;
    virtual bool ReadOnly() const = 0;
    virtual int64_t LastInsertId() const = 0;
    // Notifications on a channel (a server's LISTEN); a file has none.
    virtual bool Listen(const std::string&) { return false; }
    // Reads what has arrived without waiting; true when a notification did.
    virtual bool Notified() { return false; }
};

// path: a file's name, opened as described for Connection::Open.
std::unique_ptr<Engine> OpenSqlite(const std::string& path, int mode);
// target: a libpq connection URI or keyword list.
std::unique_ptr<Engine> OpenPostgres(const std::string& target, bool readOnly);

} // namespace vorlin::db::detail
