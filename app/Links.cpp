/*
 * Joins a host, taken from the environment or built in, to a page's path.
 */
#include "app/Links.h"

#include <cstdlib>

namespace vorlin::app {

namespace {
constexpr const char* kDefaultSiteHost = "localhost";
}

std::string SiteAddress(const std::string& path)
{
    const char* configured = std::getenv("VORLIN_SITE_HOST");
    std::string host = configured && *configured ? configured : kDefaultSiteHost;
    // Host "example/" with path "/help" gives "example/help", without a doubled slash.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host + path;
}

} // namespace vorlin::app
