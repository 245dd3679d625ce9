// The folders and files a file browser shows on this platform: the named
// roots of the desktop mapped to their XDG or conventional folders, a
// folder's items filtered by kind and by file masks and sorted folders
// first, display names by the extension rule, new folders and renaming.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorlin::shell {

namespace fs = std::filesystem;

// A failure of the folder model; its text is shown to the user as it is.
class ShellError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The named roots of the desktop.
enum class RootFolder {
    rfDesktop, rfMyComputer, rfNetwork, rfRecycleBin, rfAppData, rfCommonDesktopDirectory, rfCommonPrograms,
    rfCommonStartMenu, rfCommonStartup, rfControlPanel, rfDesktopDirectory, rfFavorites, rfFonts, rfInternet,
    rfPersonal, rfPrinters, rfPrintHood, rfPrograms, rfRecent, rfSendTo, rfStartMenu, rfStartup, rfTemplates
};
// The member of that name ("rfPersonal"), if it is one.
std::optional<RootFolder> RootFolderNamed(std::string_view name);
// The folder a root stands for. The desktop and the computer are no folders
// of the file system: none for them. A root this platform has no folder for
// raises "Error Setting Path".
std::optional<fs::path> RootFolderPath(RootFolder root);
// A root value: a root's name or a path ("~" the home folder, relative to
// the working folder otherwise); "Error Setting Path" when it names no folder.
fs::path ResolveRoot(const std::string& value);

// One XDG user folder ("DOCUMENTS", "DESKTOP", "TEMPLATES", ...) as
// user-dirs.dirs sets it, else the conventional folder under home.
fs::path UserFolder(const std::string& kind);

// Masks: words separated by ";", "?" any one character, "*" any run; letter
// case does not matter. An empty mask accepts every name.
bool MatchesMaskWord(std::string_view word, std::string_view name);
bool MatchesMask(std::string_view mask, std::string_view name);

// Which items a listing takes, as bits.
enum ObjectTypes : uint32_t { otFolders = 0x20, otNonFolders = 0x40, otHidden = 0x80 };
enum class ShowExtension { seSystem, seShow, seHide };

// The places a file browser marks: the desktop and the computer, which are
// no folders of the file system, and the folders that stand for a place.
enum class Place { None, Desktop, Computer, Home, DesktopFolder, Drive };

struct FolderItem {
    Place Where = Place::None;
    fs::path Path; // empty for the desktop and the computer
    std::string Name; // the file name, extension included; a place's label
    bool Folder = false;
    bool Hidden = false;    // a leading dot
    bool CanRename = false; // the folder it lies in may be written
    uintmax_t Size = 0;     // files only
    std::optional<fs::file_time_type> Modified;
};

// A ".zip" file counts as a folder only when archives are shown as folders
// and the file system has it as one; otherwise the file system decides.
bool IsFolder(const fs::path& item, bool archivesAsFolders);
// Folder, size and time of the item's path as the file system has them now.
void ReadFromDisk(FolderItem& item);
// The name shown for an item: as it is (seSystem, seShow) or, for a file,
// without its extension (seHide).
std::string DisplayName(const FolderItem& item, ShowExtension show);

// The folder's items of the kinds asked for; files only where the mask takes
// them; with sorted, folders first, each group by name. A folder that cannot
// be read raises a ShellError that says which and why.
std::vector<FolderItem> ListFolder(const fs::path& folder, uint32_t types, std::string_view mask, bool sorted);

// "New Folder", else "New Folder(2)", "New Folder(3)", ... made in folder.
fs::path CreateNewFolder(const fs::path& folder);
// Renames an item in its folder; "Rename to <name> failed" when it cannot be.
fs::path RenameItem(const fs::path& item, const std::string& newName);

} // namespace vorlin::shell
