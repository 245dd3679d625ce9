// The server engine: PostgreSQL through libpq, opened when the first server
// base is, not at every start. Parameters travel apart from the statement
// text ($1, $2 ... in the text sent; values as text), never spliced in.
#include "platform/db/Database.h"
#include "platform/db/Engine.h"
#include "platform/i18n/Translate.h"
#include "platform/lib/SharedLibrary.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <utility>
#include <optional>

namespace vorlin::db::detail {

namespace {

struct LibPq {
    decltype(&PQconnectdbParams) ConnectdbParams = nullptr;
    decltype(&PQstatus) Status = nullptr;
    decltype(&PQerrorMessage) ErrorMessage = nullptr;
    decltype(&PQfinish) Finish = nullptr;
    decltype(&PQreset) Reset = nullptr;
    decltype(&PQexec) Exec = nullptr;
    decltype(&PQexecParams) ExecParams = nullptr;
    decltype(&PQresultStatus) ResultStatus = nullptr;
    decltype(&PQresultErrorField) ResultErrorField = nullptr;
    decltype(&PQclear) Clear = nullptr;
    decltype(&PQntuples) Ntuples = nullptr;
    decltype(&PQnfields) Nfields = nullptr;
    decltype(&PQfname) Fname = nullptr;
    decltype(&PQgetvalue) Getvalue = nullptr;
    decltype(&PQgetlength) Getlength = nullptr;
    decltype(&PQcmdTuples) CmdTuples = nullptr;
    decltype(&PQsetNoticeProcessor) SetNoticeProcessor = nullptr;
    decltype(&PQsetClientEncoding) SetClientEncoding = nullptr;
    decltype(&PQconsumeInput) ConsumeInput = nullptr;
    decltype(&PQnotifies) Notifies = nullptr;
    decltype(&PQfreemem) Freemem = nullptr;
    decltype(&PQescapeIdentifier) EscapeIdentifier = nullptr;
};

const LibPq& Pq()
{
    const LibPq* loaded = lib::LoadOnce<LibPq>({"libpq.so.5"}, [](lib::SharedLibrary& library, LibPq& p) {
        return library.ResolveAll(
            "PQconnectdbParams", p.ConnectdbParams, "PQstatus", p.Status, "PQerrorMessage", p.ErrorMessage, "PQfinish",
            p.Finish, "PQreset", p.Reset, "PQexec", p.Exec, "PQexecParams", p.ExecParams, "PQresultStatus",
            p.ResultStatus, "PQresultErrorField", p.ResultErrorField, "PQclear", p.Clear, "PQntuples", p.Ntuples,
            "PQnfields", p.Nfields, "PQfname", p.Fname, "PQgetvalue", p.Getvalue, "PQgetlength", p.Getlength,
            "PQcmdTuples", p.CmdTuples, "PQsetNoticeProcessor", p.SetNoticeProcessor, "PQsetClientEncoding",
            p.SetClientEncoding, "PQconsumeInput", p.ConsumeInput, "PQnotifies", p.Notifies, "PQfreemem", p.Freemem,
            "PQescapeIdentifier", p.EscapeIdentifier);
    });
    if (!loaded)
        throw Error(i18n::Tr("Server bases cannot be opened: the PostgreSQL client library (libpq) could not be loaded."));
    return *loaded;
}

// libpq's message without its trailing line end, and without the tab it
// indents a hint line with (a message box would show it as a wide gap).
std::string Trimmed(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    for (size_t at = text.find("\n\t"); at != std::string::npos; at = text.find("\n\t", at))
        text.erase(at + 1, 1);
    return text;
}

// What went wrong with a result (none: the result is good).
std::optional<std::string> Failure(PGconn* connection, PGresult* result)
{
    const LibPq& pq = Pq();
    const ExecStatusType status = result ? pq.ResultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)
        return std::nullopt;
    if (const char* primary = result ? pq.ResultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr)
        return std::string(primary);
    return Trimmed(pq.ErrorMessage(connection));
}

// A connection lost since the last statement (a restarted server, a
// dropped network) is made again once before the next one; true when it
// was (what the session had asked for, such as LISTEN, is gone then).
bool Reconnect(PGconn* connection, bool lost)
{
    const LibPq& pq = Pq();
    if (!lost && pq.Status(connection) != CONNECTION_BAD)
        return false;
    pq.Reset(connection);
    if (pq.Status(connection) != CONNECTION_OK)
        throw Error(i18n::Format(i18n::Tr("The connection to the server was lost: %s"), Trimmed(pq.ErrorMessage(connection))));
    return true;
}

// A failure that ends the connection: it is gone, the server said it is
// shutting down or ending the session (SQLSTATE class 08 and 57P), or libpq
// itself failed (no SQLSTATE: the server closed the socket, say, which
// libpq does not always mark as a bad connection).
bool LostConnection(PGconn* connection, PGresult* result)
{
    const LibPq& pq = Pq();
    if (pq.Status(connection) == CONNECTION_BAD || !result)
        return true;
    const char* state = pq.ResultErrorField(result, PG_DIAG_SQLSTATE);
    const std::string_view code = state ? state : "";
    return code.empty() || code.starts_with("08") || code.starts_with("57P");
}

// The error for a failed result; a lost connection says so.
Error FailureError(PGconn* connection, PGresult* result, const std::string& why, bool& lost)
{
    lost = LostConnection(connection, result);
    if (lost)
        return Error(i18n::Format(i18n::Tr("The connection to the server was lost: %s"), why));
    return Error(why);
}

// The text sent to the server: each ":name" becomes "$n" (a name used
// twice, the same n), except in quotes, comments and "::" casts.
struct ServerText {
    std::string Sql;
    std::vector<std::string> Names;
};

ServerText ToServerText(std::string_view sql)
{
    ServerText out;
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    size_t i = 0;
    auto copyUntil = [&](std::string_view end) {
        const size_t stop = sql.find(end, i);
        const size_t next = stop == std::string_view::npos ? sql.size() : stop + end.size();
        out.Sql.append(sql.substr(i, next - i));
        i = next;
    };
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            out.Sql += c, ++i;
            copyUntil(std::string_view(&c, 1)); // a doubled quote reads as two quoted runs
        } else if (sql.substr(i, 2) == "--") {
            copyUntil("\n");
        } else if (sql.substr(i, 2) == "/*") {
            copyUntil("*/");
        } else if (c == '$' && i + 1 < sql.size() && !std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
            // Dollar quoting: $tag$ ... $tag$.
            size_t end = i + 1;
            while (end < sql.size() && word(sql[end]))
                ++end;
            if (end < sql.size() && sql[end] == '$') {
                const std::string tag(sql.substr(i, end + 1 - i));
                out.Sql += tag, i = end + 1;
                copyUntil(tag);
            } else {
                out.Sql += c, ++i;
            }
        } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
            out.Sql += "::", i += 2;
        } else if (c == ':' && i + 1 < sql.size() && (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_')) {
            size_t end = i + 1;
            while (end < sql.size() && word(sql[end]))
                ++end;
            const std::string name(sql.substr(i + 1, end - i - 1));
            auto at = std::find(out.Names.begin(), out.Names.end(), name);
            if (at == out.Names.end())
                at = out.Names.insert(out.Names.end(), name);
            out.Sql += "$" + std::to_string(at - out.Names.begin() + 1);
            i = end;
        } else {
            out.Sql += c, ++i;
        }
    }
    return out;
}

class PostgresStatement : public Statement {
public:
    // `ensure` makes a lost connection again before the statement runs;
    // `lost` is told when a run finds it gone.
    PostgresStatement(PGconn* connection, ServerText text, std::function<void()> ensure, std::function<void()> lost)
        : fConnection(connection), fText(std::move(text)), fEnsure(std::move(ensure)), fLost(std::move(lost))
    {
    }
    ~PostgresStatement() override { Reset(); }

    void Bind(const Params& params) override
    {
        fValues.assign(fText.Names.size(), std::string());
        for (size_t i = 0; i < fText.Names.size(); ++i) {
            auto it = params.find(fText.Names[i]);
            if (it == params.end())
                throw Error("Parameter :" + fText.Names[i] + " has no value.");
            fValues[i] = it->second.IsInt ? std::to_string(it->second.Int) : it->second.Text;
        }
        for (const auto& [name, value] : params)
            if (std::find(fText.Names.begin(), fText.Names.end(), name) == fText.Names.end())
                throw Error("Parameter :" + name + " is not in the statement.");
    }

    bool Step() override
    {
        const LibPq& pq = Pq();
        if (!fResult) {
            fEnsure();
            std::vector<const char*> values;
            std::vector<int> lengths;
            for (const std::string& v : fValues)
                values.push_back(v.c_str()), lengths.push_back(int(v.size()));
            fResult = pq.ExecParams(fConnection, fText.Sql.c_str(), int(values.size()), nullptr, values.data(),
                                    lengths.data(), nullptr, 0);
            if (std::optional<std::string> why = Failure(fConnection, fResult)) {
                bool lost = false;
                Error error = FailureError(fConnection, fResult, *why, lost);
                Reset();
                if (lost)
                    fLost();
                throw error;
            }
            fColumns.clear();
            for (int i = 0; i < pq.Nfields(fResult); ++i)
                fColumns.emplace_back(pq.Fname(fResult, i));
            fRows = pq.Ntuples(fResult);
            fChanges = std::atoi(pq.CmdTuples(fResult));
            fRow = 0;
        } else {
            ++fRow;
        }
        return fRow < fRows;
    }

    const std::vector<std::string>& Columns() const override { return fColumns; }

    std::string_view Text(int column) const override
    {
        const LibPq& pq = Pq();
        return {pq.Getvalue(fResult, fRow, column), size_t(pq.Getlength(fResult, fRow, column))};
    }

    int Changes() const override { return fChanges; }

    void Reset() override
    {
        if (fResult)
            Pq().Clear(fResult);
        fResult = nullptr;
        fRow = fRows = 0;
    }

private:
    PGconn* fConnection;
    ServerText fText;
    std::function<void()> fEnsure, fLost;
    std::vector<std::string> fValues;
    PGresult* fResult = nullptr;
    std::vector<std::string> fColumns;
    int fRow = 0, fRows = 0, fChanges = 0;
};

class PostgresEngine : public Engine {
public:
    PostgresEngine(PGconn* connection, bool readOnly) : fConnection(connection), fReadOnly(readOnly) {}
    ~PostgresEngine() override { Pq().Finish(fConnection); }

    std::unique_ptr<Statement> Prepare(const std::string& sql) override
    {
        return std::make_unique<PostgresStatement>(
            fConnection, ToServerText(sql), [this] { _Ensure(); }, [this] { fLost = true; });
    }

    void Execute(const std::string& script) override
    {
        _Ensure();
        _Run(script);
    }

    void _Run(const std::string& script)
    {
        const LibPq& pq = Pq();
        PGresult* result = pq.Exec(fConnection, script.c_str());
        std::optional<std::string> why = Failure(fConnection, result);
        if (!why) {
            pq.Clear(result);
            return;
        }
        bool lost = false;
        Error error = FailureError(fConnection, result, *why, lost);
        pq.Clear(result);
        fLost = fLost || lost;
        throw error;
    }

    std::string HasTableSql() const override
    {
        return "SELECT 1 FROM information_schema.tables WHERE table_schema = ANY (current_schemas(false)) "
               "AND table_name = :name";
    }
    bool ReadOnly() const override { return fReadOnly; }

    bool Listen(const std::string& channel) override
    {
        const LibPq& pq = Pq();
        char* quoted = pq.EscapeIdentifier(fConnection, channel.c_str(), channel.size());
        if (!quoted)
            throw Error(Trimmed(pq.ErrorMessage(fConnection)));
        const std::string statement = "LISTEN " + std::string(quoted);
        pq.Freemem(quoted);
        Session(statement);
        fListening = true;
        return true;
    }

    // A statement that makes the session what it is (read-only, listening):
    // run now and again after a reconnect.
    void Session(const std::string& statement)
    {
        Execute(statement);
        fSession.push_back(statement);
    }

    bool Notified() override
    {
        const LibPq& pq = Pq();
        _Ensure();
        bool arrived = std::exchange(fMissed, false);
        if (!pq.ConsumeInput(fConnection))
            return arrived; // gone: the next call makes it again
        while (PGnotify* n = pq.Notifies(fConnection)) {
            arrived = true;
            pq.Freemem(n);
        }
        return arrived;
    }

    // A lost connection made again is made what it was; whatever changed
    // while it was away went unheard, so the next question is answered yes.
    void _Ensure()
    {
        if (!Reconnect(fConnection, std::exchange(fLost, false)))
            return;
        for (const std::string& statement : fSession)
            _Run(statement);
        fMissed = fListening;
    }

    int64_t LastInsertId() const override
    {
        const LibPq& pq = Pq();
        PGresult* result = pq.Exec(fConnection, "SELECT lastval()");
        const int64_t id = !Failure(fConnection, result) && pq.Ntuples(result) == 1 ? std::atoll(pq.Getvalue(result, 0, 0)) : 0;
        pq.Clear(result);
        return id;
    }

private:
    PGconn* fConnection;
    bool fReadOnly;
    std::vector<std::string> fSession; // made again after a reconnect
    bool fListening = false, fMissed = false;
    bool fLost = false; // the last statement found the connection gone
};

void IgnoreNotice(void*, const char*) {} // the server's notices are not the user's business

} // namespace

std::unique_ptr<Engine> OpenPostgres(const std::string& target, bool readOnly)
{
    const LibPq& pq = Pq();
    // Later keywords win: the address's own connect_timeout overrides ours.
    const char* keywords[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
    const char* values[] = {"10", "vorlin", target.c_str(), nullptr};
    PGconn* connection = pq.ConnectdbParams(keywords, values, 1);
    if (!connection)
        throw std::bad_alloc();
    if (pq.Status(connection) != CONNECTION_OK) {
        const std::string why = Trimmed(pq.ErrorMessage(connection));
        pq.Finish(connection);
        throw Error(i18n::Format(i18n::Tr("Cannot connect to '%s': %s"), RedactedAddress(target), why));
    }
    pq.SetNoticeProcessor(connection, IgnoreNotice, nullptr);
    auto engine = std::make_unique<PostgresEngine>(connection, readOnly);
    if (pq.SetClientEncoding(connection, "UTF8") != 0)
        throw Error(i18n::Format(i18n::Tr("Cannot connect to '%s': %s"), RedactedAddress(target), "UTF8"));
    if (readOnly)
        engine->Session("SET default_transaction_read_only = on");
    return engine;
}

} // namespace vorlin::db::detail
