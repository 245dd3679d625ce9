#include "platform/net/Http.h"

#include <curl/curl.h>

#include <memory>

namespace vorlin::net {

namespace {

struct Body {
    std::string Bytes;
    size_t Limit = 0;
    bool TooLarge = false;
};

size_t Append(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    if (body->Bytes.size() + n > body->Limit) {
        body->TooLarge = true;
        return 0; // ends the transfer
    }
    body->Bytes.append(data, n);
    return n;
}

bool Started()
{
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

} // namespace

std::string Get(const std::string& url, const GetOptions& options)
{
    if (!Started())
        throw HttpError(HttpFailure::Start, "The HTTP client could not start.");
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw HttpError(HttpFailure::Start, "The HTTP client could not start.");
    CURL* c = curl.get();
    Body body;
    body.Limit = options.MaxBytes;
    char reason[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    if (options.BypassCaches) {
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
    }
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, options.UserAgent.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, options.ConnectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, options.StallSeconds);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.MaxBytes));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, reason);
    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    const std::string why = reason[0] ? reason : curl_easy_strerror(rc);
    if (body.TooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        throw HttpError(HttpFailure::TooLarge, why, status);
    if (rc != CURLE_OK)
        throw HttpError(status > 0 ? HttpFailure::Transfer : HttpFailure::Connect, why, status);
    if (status >= 400)
        throw HttpError(HttpFailure::Status, "status " + std::to_string(status), status);
    return std::move(body.Bytes);
}

} // namespace vorlin::net
