/*
 * Starts programs and keeps their process ids in one list behind a mutex, so that a later call can
 * collect those that have ended.
 */
#include "platform/shell/Spawn.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace vorlin::shell {

std::string SpawnDetached(const std::vector<std::string>& argv)
{
    static std::mutex lock;
    static std::vector<pid_t> started;
    const std::lock_guard hold(lock);
    // With WNOHANG, 0 means still running. An ended child gives its id and an unknown one gives
    // -1; both leave the list.
    std::erase_if(started, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
    if (argv.empty())
        return "nothing to start";
    std::vector<char*> words;
    for (const std::string& word : argv)
        words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, words[0], nullptr, nullptr, words.data(), environ);
    // posix_spawnp returns the error code itself.
    if (rc != 0)
        return argv.front() + ": " + std::strerror(rc);
    started.push_back(pid);
    return {};
}

} // namespace vorlin::shell
