#include "app/Updates.h"

#include "platform/net/Http.h"

#include <cstdlib>

namespace vorlin::app {

namespace {

constexpr const char* kDefaultHost = "localhost";
constexpr const char* kAgent = "Vorlin/0.9";

} // namespace

std::string SummaryText(const UpdateCounts& counts)
{
    return "Update complete! " + std::to_string(counts.Added) + " added, " + std::to_string(counts.Deleted)
           + " deleted";
}

std::string UpdateEndpoint()
{
    const char* configured = std::getenv("VORLIN_UPDATE_HOST");
    std::string host = configured && *configured ? configured : kDefaultHost;
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    // Updates change the base: without a scheme they are fetched over https,
    // whose certificates are verified.
    if (host.find("://") == std::string::npos)
        host = "https://" + host;
    return host + kEndpointPath;
}

std::string DownloadFile(const std::string& url)
{
    net::GetOptions options;
    options.UserAgent = kAgent;
    try {
        return net::Get(url, options);
    } catch (const net::HttpError& e) {
        switch (e.Failure()) {
        case net::HttpFailure::Start: throw std::runtime_error("Unable to initialize Wininet");
        case net::HttpFailure::Connect: throw std::runtime_error("Cannot open URL " + url);
        case net::HttpFailure::Status:
            throw std::runtime_error("Cannot open URL " + url + ": the server answered with status "
                                     + std::to_string(e.Status()) + ".");
        case net::HttpFailure::TooLarge:
            throw std::runtime_error("The answer of " + url + " is larger than "
                                     + std::to_string(options.MaxBytes >> 20) + " MiB; it was not read.");
        case net::HttpFailure::Transfer:
            throw std::runtime_error("The download from " + url + " broke off: " + e.what());
        }
        throw;
    }
}

} // namespace vorlin::app
