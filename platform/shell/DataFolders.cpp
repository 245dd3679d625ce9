#include "platform/shell/DataFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace vorlin::shell {

namespace fs = std::filesystem;

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

fs::path HomeFolder()
{
    if (const std::string home = Variable("HOME"); !home.empty())
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

fs::path UserDataFolder()
{
    // Relative entries are to be ignored, says the convention.
    const fs::path configured = Variable("XDG_DATA_HOME");
    if (configured.is_absolute())
        return configured;
    return HomeFolder() / ".local" / "share";
}

std::vector<fs::path> SystemDataFolders()
{
    std::vector<fs::path> folders;
    const std::string list = Variable("XDG_DATA_DIRS");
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
    return error ? fs::current_path(error) : self.parent_path();
}

} // namespace vorlin::shell
