// HTTP GET on libcurl: the whole body as bytes, or an error that says what
// went wrong. Proxies come from the usual environment variables; https
// certificates are verified.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace vorlin::net {

enum class HttpFailure {
    Start,    // the HTTP client could not start
    Connect,  // no answer: the host, the connection, TLS, or the connect timeout
    Status,   // the server answered with an error status (400 and above)
    TooLarge, // the body is over the limit
    Transfer  // the body broke off or stalled
};

class HttpError : public std::runtime_error {
public:
    HttpError(HttpFailure failure, std::string detail, long status = 0)
        : std::runtime_error(detail), fFailure(failure), fStatus(status)
    {
    }
    HttpFailure Failure() const { return fFailure; }
    long Status() const { return fStatus; }

private:
    HttpFailure fFailure;
    long fStatus;
};

struct GetOptions {
    std::string UserAgent = "Vorlin";
    long ConnectTimeoutSeconds = 30;
    long StallSeconds = 60; // no byte for this long ends the transfer
    size_t MaxBytes = size_t(64) << 20;
    bool BypassCaches = true;
    // A conditional GET: the validators of an earlier answer (empty: none).
    // Unchanged, the server answers 304 without a body.
    std::string IfNoneMatch, IfModifiedSince;
};

struct Response {
    long Status = 0;   // 200, or 304 for an unchanged document
    std::string Body;  // decoded when the server compressed it
    std::string ETag, LastModified; // the answer's validators, as sent
    size_t Received = 0; // bytes of the body as they came over the wire
};

// GET of the URL (http or https only, redirects followed, compressed
// answers accepted and decoded); the body whole. Statuses of 400 and above
// raise.
Response Fetch(const std::string& url, const GetOptions& options = {});
// The body alone.
std::string Get(const std::string& url, const GetOptions& options = {});

} // namespace vorlin::net
