/*
 * Works out folders from the environment, falling back to the account record or to fixed paths.
 * Nothing is cached, and whether a folder exists is not checked. The user's three XDG folders go
 * through XdgFolder, and variables are read through EnvironmentVariable, which makes unset and
 * empty look alike.
 */
#include "platform/shell/DataFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace vorlin::shell {

namespace fs = std::filesystem;

namespace {

// $NAME when it is absolute (relative entries are to be ignored, says the
// convention), else the home folder joined with the fallback.
fs::path XdgFolder(const char* name, const fs::path& underHome)
{
    const fs::path configured = EnvironmentVariable(name);
    // The fallback must be relative: joining an absolute path would replace the home folder.
    return configured.is_absolute() ? configured : HomeFolder() / underHome;
}

} // namespace

std::string EnvironmentVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path HomeFolder()
{
    if (const std::string home = EnvironmentVariable("HOME"); !home.empty())
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

fs::path UserDataFolder() { return XdgFolder("XDG_DATA_HOME", fs::path(".local") / "share"); }

fs::path UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

fs::path UserCacheFolder() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }

std::vector<fs::path> SystemDataFolders()
{
    std::vector<fs::path> folders;
    const std::string list = EnvironmentVariable("XDG_DATA_DIRS");
    // "/a::b:/c" splits into "/a", "", "b" and "/c", of which the first and last are kept. An
    // empty list gives one empty piece, so the defaults apply.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const fs::path entry = list.substr(start, end - start);
        if (entry.is_absolute())
            folders.push_back(entry);
        start = end + 1;
    }
    if (folders.empty())
        folders = {"/usr/local/share", "/usr/share"};
    return folders;
}

fs::path ProgramFolder()
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // Neither call throws on a file system error; if both fail, the result is an empty path.
    return error ? fs::current_path(error) : self.parent_path();
}

} // namespace vorlin::shell
