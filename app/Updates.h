// Applying an update document to the receiver base: one statement per
// record on the shared query, each shown before it runs, and the update
// endpoint the documents can be fetched from.
#pragma once

#include "app/UpdateFile.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <functional>

namespace vorlin::app {

inline constexpr const char* kInsertStatement =
    "INSERT INTO vorlins (reciever_name,reciever_codes) VALUES (:rec_name,:rec_code)";
inline constexpr const char* kDeleteStatement = "DELETE FROM vorlins WHERE reciever_id=:rec_id";
inline constexpr const char* kUpdateStatement =
    "UPDATE vorlins SET reciever_name=:rec_name, reciever_codes=:rec_code WHERE reciever_id=:rec_id";
inline constexpr const char* kEndpointPath = "/future/vl_update/update.php?last_update=0";

struct UpdateCounts {
    int Added = 0;
    int Deleted = 0;
    bool Stopped = false; // the run ended early because the program is closing
};

// Shows one text to the user and returns once it has been seen; false
// when the run must end there (the user is closing the program).
using Report = std::function<bool(const std::string& text)>;

std::string SummaryText(const UpdateCounts& counts);

// The record run. Each record becomes one statement, executed on its own
// after it was shown: an error ends the run there, and the records before
// it stay applied. A report that answers false ends the run before the
// shown statement runs, with no summary. The query object needs Close,
// SetSql, SetParam and Execute.
template <typename Query>
UpdateCounts RunRecords(const xml::Document& document, Query& query, const Report& report)
{
    UpdateCounts counts;
    const std::vector<xml::Node> records = document.Root().ChildNodes();
    for (size_t i = 0; i < records.size(); ++i) {
        const xml::Node& record = records[i];
        query.Close();
        query.SetSql(std::string());
        const std::string op = RequiredAttribute(record, "op", i);
        std::string statement;
        if (op == "add") {
            statement = kInsertStatement;
            query.SetSql(statement);
            query.SetParam("rec_name", ElementText(record, "reciever"));
            query.SetParam("rec_code", ElementText(record, "code"));
        } else if (op == "del") {
            statement = kDeleteStatement;
            query.SetSql(statement);
            const std::string id = RequiredAttribute(record, "id", i);
            query.SetParam("rec_id", id);
            if (!report(id)) {
                counts.Stopped = true;
                return counts;
            }
        } else if (op == "upd") {
            statement = kUpdateStatement;
            query.SetSql(statement);
            // Without an id the statement simply matches no row.
            query.SetParam("rec_id", record.Attribute("id").value_or(std::string()));
            query.SetParam("rec_name", ElementText(record, "reciever"));
            query.SetParam("rec_code", ElementText(record, "code"));
        }
        if (!report(statement)) {
            counts.Stopped = true;
            return counts;
        }
        query.Execute();
        counts.Added += op == "add";
        counts.Deleted += op == "del";
    }
    report(SummaryText(counts));
    return counts;
}

// The update endpoint: VORLIN_UPDATE_HOST (a host, optionally with scheme
// and port; https when no scheme is given) or the built-in host, plus the
// fixed path and query.
std::string UpdateEndpoint();

// The whole body of a GET of the URL; failures raise with the texts the
// user knows ("Unable to initialize Wininet", "Cannot open URL ...").
std::string DownloadFile(const std::string& url);

// What the update endpoint answered: a document, or nothing new since the
// answer whose validators the base keeps (every desk polling an unchanged
// document costs one small 304, and a document is applied once per base).
struct FetchedUpdate {
    bool Unchanged = false;
    std::string Document;
    std::string ETag, LastModified;
};
// A conditional GET with the validators the base keeps for the URL
// (If-None-Match, If-Modified-Since; compressed answers accepted).
FetchedUpdate FetchUpdate(db::Connection& base, const std::string& url);
// Keeps the answer's validators in the base for the next fetch (table
// vorlin_fetches, made when missing); a base that cannot be written keeps none.
void RememberFetch(db::Connection& base, const std::string& url, const FetchedUpdate& fetched);
// "The update document has not changed since it was last applied."
std::string UnchangedText();
// True when the base keeps these very validators for the URL: another desk
// applied the document since it was fetched here.
bool AlreadyApplied(db::Connection& base, const std::string& url, const FetchedUpdate& fetched);

// Held while a document is applied to a server base: a desk applying the
// same document at that moment is refused with a clear error and applies
// nothing, instead of applying it twice. (A file base has one writer at a
// time; nothing is held there.)
class UpdateLock {
public:
    UpdateLock(db::Connection& base, const std::string& document);
    ~UpdateLock();
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

private:
    db::Connection& fBase;
    int64_t fKey = 0;
    bool fHeld = false;
};

} // namespace vorlin::app
