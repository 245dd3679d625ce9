/*
 * Fetches update documents, remembers which answer a base has already taken, and keeps two desks
 * from applying the same document together. The validators of an answer link the parts:
 * RememberFetch stores them per URL, FetchUpdate sends them with the next request, and
 * AlreadyApplied compares them with a fetched answer. A caller fetches, takes the UpdateLock, asks
 * AlreadyApplied under it, runs the records and remembers the answer last. Remembered earlier, a
 * run that broke off would count as done.
 */
#include "app/Updates.h"
#include "platform/i18n/Translate.h"

#include "platform/net/Http.h"

#include <cstdint>
#include <cstdlib>

namespace vorlin::app {

namespace {

constexpr const char* kDefaultHost = "localhost";
constexpr const char* kAgent = "Vorlin/0.9";

} // namespace

// Each phrase picks its plural by its own count before the two are joined. Added 1 and Deleted 3
// give "Update complete! 1 added, 3 deleted" in the source language; "upd" records are not
// counted.
std::string SummaryText(const UpdateCounts& counts)
{
    using i18n::Format, i18n::Tr, i18n::TrPlural;
    const unsigned long added = counts.Added, deleted = counts.Deleted;
    return Format(Tr("Update complete! %s, %s"), Format(TrPlural("%lu added", "%lu added", added), added),
                  Format(TrPlural("%lu deleted", "%lu deleted", deleted), deleted));
}

std::string UpdateEndpoint()
{
    const char* configured = std::getenv("VORLIN_UPDATE_HOST");
    // A variable that is set but empty counts as unset.
    std::string host = configured && *configured ? configured : kDefaultHost;
    // The endpoint path begins with a slash of its own, so "host//" is cut to "host" first.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    // Updates change the base: without a scheme they are fetched over https,
    // whose certificates are verified.
    if (host.find("://") == std::string::npos)
        host = "https://" + host;
    return host + kEndpointPath;
}

namespace {

// Takes the options by value, so the agent can be set without touching the caller's copy, and
// turns transport failures into the texts shown to the user.
net::Response Download(const std::string& url, net::GetOptions options)
{
    options.UserAgent = kAgent;
    try {
        return net::Fetch(url, options);
    } catch (const net::HttpError& e) {
        switch (e.Failure()) {
        using i18n::Format, i18n::Tr;
        case net::HttpFailure::Start: throw std::runtime_error(Tr("Unable to initialize Wininet"));
        case net::HttpFailure::Connect: throw std::runtime_error(Format(Tr("Cannot open URL %s"), url));
        case net::HttpFailure::Status:
            throw std::runtime_error(
                Format(Tr("Cannot open URL %s: the server answered with status %ld."), url, long(e.Status())));
        // The shift by 20 turns bytes into MiB: 33554432 becomes 32.
        case net::HttpFailure::TooLarge:
            throw std::runtime_error(Format(Tr("The answer of %s is larger than %lu MiB; it was not read."), url,
                                            static_cast<unsigned long>(options.MaxBytes >> 20)));
        case net::HttpFailure::Transfer:
            throw std::runtime_error(Format(Tr("The download from %s broke off: %s"), url, std::string(e.what())));
        }
        // Reached by a failure kind that has no case above; the HttpError itself then goes on.
        throw;
    }
}

// The primary key on url is what the ON CONFLICT clause in RememberFetch relies on.
constexpr const char* kFetchesTable =
    "CREATE TABLE IF NOT EXISTS vorlin_fetches (url TEXT PRIMARY KEY, etag TEXT, last_modified TEXT)";

} // namespace

std::string DownloadFile(const std::string& url) { return Download(url, {}).Body; }

FetchedUpdate FetchUpdate(db::Connection& base, const std::string& url)
{
    net::GetOptions options;
    // The table is missing until the first RememberFetch, and selecting from it would then fail.
    if (base.HasTable("vorlin_fetches")) {
        db::Query q(&base);
        q.SetSql("SELECT etag, last_modified FROM vorlin_fetches WHERE url = :url");
        q.SetParam("url", url);
        q.Open();
        if (!q.Eof()) {
            options.IfNoneMatch = q.FieldText(0);
            options.IfModifiedSince = q.FieldText(1);
        }
    }
    net::Response answer = Download(url, options);
    FetchedUpdate fetched;
    // Status 304 arrives as an answer, not as an HttpError. It carries no document, so callers
    // have to look at Unchanged first.
    fetched.Unchanged = answer.Status == 304;
    fetched.Document = std::move(answer.Body);
    fetched.ETag = answer.ETag;
    fetched.LastModified = answer.LastModified;
    return fetched;
}

void RememberFetch(db::Connection& base, const std::string& url, const FetchedUpdate& fetched)
{
    // Without validators there is nothing to recognise the answer by later, so no row is written.
    if (base.ReadOnly() || (fetched.ETag.empty() && fetched.LastModified.empty()))
        return;
    base.Execute(kFetchesTable);
    db::Query q(&base);
    q.SetSql("INSERT INTO vorlin_fetches (url, etag, last_modified) VALUES (:url, :etag, :modified) "
             "ON CONFLICT (url) DO UPDATE SET etag = excluded.etag, last_modified = excluded.last_modified");
    q.SetParam("url", url);
    q.SetParam("etag", fetched.ETag);
    q.SetParam("modified", fetched.LastModified);
    q.Execute();
}

std::string UnchangedText() { return i18n::Tr("The update document has not changed since it was last applied."); }

bool AlreadyApplied(db::Connection& base, const std::string& url, const FetchedUpdate& fetched)
{
    // An answer without validators never counts as applied, since nothing tells it from another
    // document.
    if (!base.HasTable("vorlin_fetches") || (fetched.ETag.empty() && fetched.LastModified.empty()))
        return false;
    db::Query q(&base);
    q.SetSql("SELECT 1 FROM vorlin_fetches WHERE url = :url AND etag = :etag AND last_modified = :modified");
    q.SetParam("url", url);
    q.SetParam("etag", fetched.ETag);
    q.SetParam("modified", fetched.LastModified);
    q.Open();
    return !q.Eof();
}

UpdateLock::UpdateLock(db::Connection& base, const std::string& document) : fBase(base)
{
    if (!base.IsServer())
        return;
    // FNV-1a over the document: the same on every desk and every build.
    uint64_t hash = 14695981039346656037ull;
    // The unsigned byte keeps values above 0x7F from being sign-extended, and the unsigned product
    // wraps at 64 bits as the hash intends.
    for (unsigned char c : document)
        hash = (hash ^ c) * 1099511628211ull;
    fKey = int64_t(hash);
    db::Query q(&base);
    // The "try" form answers at once instead of waiting for the other desk.
    q.SetSql("SELECT pg_try_advisory_lock(CAST(:key AS BIGINT)) AS got");
    q.SetParam("key", fKey);
    q.Open();
    // PostgreSQL writes a true boolean as "t" in text form.
    if (q.FieldText("got") != "t")
        throw db::Error(i18n::Tr("Another desk is applying this update right now; it was not applied here."));
    // Stays false on a file base, which makes the destructor do nothing there.
    fHeld = true;
}

UpdateLock::~UpdateLock()
{
    if (!fHeld)
        return;
    // The lock belongs to the session, not to a transaction, so it is given back over the same
    // connection. No database error may leave here: the destructor can run while another exception
    // is on its way.
    try {
        db::Query q(&fBase);
        q.SetSql("SELECT pg_advisory_unlock(CAST(:key AS BIGINT))");
        q.SetParam("key", fKey);
        q.Open();
    } catch (const db::Error&) {
        // A lost connection let go of the lock with the session.
    }
}

} // namespace vorlin::app
