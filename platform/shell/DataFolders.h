// Where a desktop program keeps its data on this platform: the user's data
// folder and the system's, as the XDG base directory convention sets them,
// and the folder of the running program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vorlin::shell {

// The value of an environment variable; empty when it is unset.
std::string EnvironmentVariable(const char* name);

// $HOME, else the account's home folder, else "/".
std::filesystem::path HomeFolder();
// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or not absolute.
std::filesystem::path UserDataFolder();
// $XDG_CONFIG_HOME, or ~/.config, by the same rule.
std::filesystem::path UserConfigFolder();
// $XDG_CACHE_HOME, or ~/.cache, by the same rule.
std::filesystem::path UserCacheFolder();
// The absolute entries of $XDG_DATA_DIRS in order, or /usr/local/share and
// /usr/share when it names none.
std::vector<std::filesystem::path> SystemDataFolders();
// The folder of the running program (the working folder when it is unknown).
std::filesystem::path ProgramFolder();

} // namespace vorlin::shell
