#include "platform/browser/Browser.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace vorlin::browser {

std::string BrowserProgram()
{
    const char* configured = std::getenv("BROWSER");
    return configured && *configured ? configured : "xdg-open";
}

std::string WithScheme(const std::string& address)
{
    const size_t colon = address.find("://");
    const size_t first = address.find_first_of("/?#");
    if (colon != std::string::npos && (first == std::string::npos || colon < first))
        return address;
    return "http://" + address;
}

void Open(const std::string& address)
{
    // Browsers started earlier and ended since are reaped here, so that
    // none lingers as a zombie for longer than until the next link.
    static std::vector<pid_t> started;
    std::erase_if(started, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });

    const std::string program = BrowserProgram();
    const std::string url = WithScheme(address);
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ);
    if (rc != 0)
        throw Error("The browser " + program + " could not be started: " + std::strerror(rc) + ".");
    started.push_back(pid);
}

} // namespace vorlin::browser
