/*
 * Performs one HTTP GET per call through a libcurl that is opened on the first call and then kept.
 * Fetch creates an easy handle, sets its options and runs it; meanwhile libcurl hands body bytes
 * to Append and header lines to Header, which fill two locals of Fetch. Afterwards the result code
 * and the status decide between an HttpError and the finished Response. Calls share only the table
 * of libcurl's functions.
 */
#include "platform/net/Http.h"
#include "platform/i18n/Translate.h"

// The functions are called through pointers (below), which the type checks
// of curl's macros cannot see through.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "platform/lib/SharedLibrary.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string_view>

namespace vorlin::net {

namespace {

// libcurl is loaded on the first download, not at program start: with the
// TLS, Kerberos and LDAP libraries it pulls in, linking it would cost every
// start of the program (and of every vorlinctl command) about 10 ms.
struct Curl {
    CURLcode (*GlobalInit)(long) = nullptr;
    CURL* (*EasyInit)() = nullptr;
    CURLcode (*EasySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*EasyPerform)(CURL*) = nullptr;
    CURLcode (*EasyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*EasyStrerror)(CURLcode) = nullptr;
    void (*EasyCleanup)(CURL*) = nullptr;
    curl_slist* (*SlistAppend)(curl_slist*, const char*) = nullptr;
    void (*SlistFreeAll)(curl_slist*) = nullptr;
};

// The loaded and initialised library, or null when it cannot be had.
const Curl* Library()
{
    // The outcome of the first call is kept, success or failure: after a failed load every later
    // Fetch throws without a second attempt.
    return lib::LoadOnce<Curl>({"libcurl.so.4", "libcurl-gnutls.so.4"}, [](lib::SharedLibrary& library, Curl& c) {
        // Each name must stand beside its own pointer: Resolve casts whatever address it finds, so
        // a swapped pair would compile and go wrong only when called. GlobalInit runs last because
        // ResolveAll must have filled it first.
        return library.ResolveAll("curl_global_init", c.GlobalInit, "curl_easy_init", c.EasyInit, "curl_easy_setopt",
                                  c.EasySetopt, "curl_easy_perform", c.EasyPerform, "curl_easy_getinfo",
                                  c.EasyGetinfo, "curl_easy_strerror", c.EasyStrerror, "curl_easy_cleanup",
                                  c.EasyCleanup, "curl_slist_append", c.SlistAppend, "curl_slist_free_all",
                                  c.SlistFreeAll)
               && c.GlobalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    });
}

struct Body {
    std::string Bytes;
    size_t Limit = 0;
    bool TooLarge = false;
};

size_t Append(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    // The bytes counted here are already decoded, so a small compressed answer that unpacks beyond
    // the limit is caught too. With Limit 10 and 8 bytes held, 2 more are accepted and 3 are
    // refused whole.
    if (body->Bytes.size() + n > body->Limit) {
        body->TooLarge = true;
        return 0; // ends the transfer
    }
    body->Bytes.append(data, n);
    return n;
}

// The validators of the last response (a redirect's are dropped).
size_t Header(char* data, size_t size, size_t count, void* user)
{
    auto* response = static_cast<Response*>(user);
    const std::string_view line(data, size * count);
    auto value = [&](std::string_view name) -> std::optional<std::string> {
        // Only the line's side is lowered, so the name must be given in lower case, with its
        // colon. The line ETag: "a1" matched against etag: yields "a1" with its quotes kept.
        if (line.size() <= name.size() || !std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            }))
            return std::nullopt;
        std::string_view v = line.substr(name.size());
        while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
            v.remove_prefix(1);
        while (!v.empty() && (v.back() == '\r' || v.back() == '\n' || v.back() == ' '))
            v.remove_suffix(1);
        return std::string(v);
    };
    // Each response in a redirect chain begins with its own status line; without the reset, a
    // redirect's ETag would survive a final answer that has none.
    if (line.starts_with("HTTP/"))
        response->ETag.clear(), response->LastModified.clear();
    else if (auto tag = value("etag:"))
        response->ETag = *tag;
    else if (auto modified = value("last-modified:"))
        response->LastModified = *modified;
    return size * count;
}

} // namespace

std::string Get(const std::string& url, const GetOptions& options) { return Fetch(url, options).Body; }

Response Fetch(const std::string& url, const GetOptions& options)
{
    const Curl* lib = Library();
    if (!lib)
        throw HttpError(HttpFailure::Start, i18n::Tr("The HTTP client (libcurl) could not be loaded."));
    std::unique_ptr<CURL, void (*)(CURL*)> curl(lib->EasyInit(), lib->EasyCleanup);
    if (!curl)
        throw HttpError(HttpFailure::Start, i18n::Tr("The HTTP client could not start."));
    CURL* c = curl.get();
    Body body;
    body.Limit = options.MaxBytes;
    char reason[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    if (options.BypassCaches) {
        headers = lib->SlistAppend(headers, "Cache-Control: no-cache");
        headers = lib->SlistAppend(headers, "Pragma: no-cache");
    }
    if (!options.IfNoneMatch.empty())
        headers = lib->SlistAppend(headers, ("If-None-Match: " + options.IfNoneMatch).c_str());
    if (!options.IfModifiedSince.empty())
        headers = lib->SlistAppend(headers, ("If-Modified-Since: " + options.IfModifiedSince).c_str());
    // libcurl does not copy the list, so it has to outlive EasyPerform; this owner also frees it
    // when an HttpError is thrown.
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headerList(headers, lib->SlistFreeAll);
    Response response;
    lib->EasySetopt(c, CURLOPT_URL, url.c_str());
    lib->EasySetopt(c, CURLOPT_HTTPGET, 1L);
    lib->EasySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->EasySetopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib->EasySetopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    lib->EasySetopt(c, CURLOPT_MAXREDIRS, 5L);
    lib->EasySetopt(c, CURLOPT_USERAGENT, options.UserAgent.c_str());
    lib->EasySetopt(c, CURLOPT_HTTPHEADER, headers);
    lib->EasySetopt(c, CURLOPT_CONNECTTIMEOUT, options.ConnectTimeoutSeconds);
    lib->EasySetopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lib->EasySetopt(c, CURLOPT_LOW_SPEED_TIME, options.StallSeconds);
    // This checks the size the server announces, which may be missing or count compressed bytes;
    // Append holds the limit on what arrives. The cast matters because variadic arguments are not
    // converted to the type libcurl reads.
    lib->EasySetopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.MaxBytes));
    lib->EasySetopt(c, CURLOPT_NOSIGNAL, 1L);
    lib->EasySetopt(c, CURLOPT_WRITEFUNCTION, Append);
    lib->EasySetopt(c, CURLOPT_WRITEDATA, &body);
    lib->EasySetopt(c, CURLOPT_ERRORBUFFER, reason);
    lib->EasySetopt(c, CURLOPT_HEADERFUNCTION, Header);
    lib->EasySetopt(c, CURLOPT_HEADERDATA, &response);
    lib->EasySetopt(c, CURLOPT_ACCEPT_ENCODING, ""); // every encoding this libcurl decodes
    const CURLcode rc = lib->EasyPerform(c);
    long status = 0;
    lib->EasyGetinfo(c, CURLINFO_RESPONSE_CODE, &status);
    const std::string why = reason[0] ? reason : lib->EasyStrerror(rc);
    // Tested before rc in general, since a transfer that Append stops comes back as a plain write
    // error and would otherwise be reported as Transfer.
    if (body.TooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        throw HttpError(HttpFailure::TooLarge, why, status);
    // A status above 0 means that some response had begun, so the failure came after connecting.
    if (rc != CURLE_OK)
        throw HttpError(status > 0 ? HttpFailure::Transfer : HttpFailure::Connect, why, status);
    // A 304 passes this test and is returned with an empty Body.
    if (status >= 400)
        throw HttpError(HttpFailure::Status, "status " + std::to_string(status), status);
    curl_off_t received = 0;
    lib->EasyGetinfo(c, CURLINFO_SIZE_DOWNLOAD_T, &received);
    response.Status = status;
    response.Body = std::move(body.Bytes);
    response.Received = size_t(received);
    return response;
}

} // namespace vorlin::net
