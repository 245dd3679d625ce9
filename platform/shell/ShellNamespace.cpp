/*
 * Builds the browser's tree over the file system, with places that have no path of their own on
 * top. The Where mark steers it: ListItems and ParentOf look at the mark first and at the path
 * only for ordinary items. ItemAt gives a path its mark, and climbing goes back through it at each
 * step, so a walk up from a deep folder turns from paths to places at the home folder, the desktop
 * folder or a drive. Paths are compared only after Normal has brought them to one form.
 */
#include "platform/shell/ShellNamespace.h"
#include "platform/i18n/Translate.h"

#include "platform/shell/DataFolders.h"
#include "platform/shell/Spawn.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace vorlin::shell {

namespace {

// A place is a folder by definition and the disk is not asked, so it holds items even if its path
// is gone. It cannot be renamed.
FolderItem PlaceItem(Place where, fs::path path, std::string label)
{
    FolderItem item;
    item.Where = where;
    item.Path = std::move(path);
    item.Name = std::move(label);
    item.Folder = true;
    item.CanRename = false;
    return item;
}

// Works on the text alone and follows no links. Without the trimming, "/mnt/a/" and "/mnt/a" would
// compare as different paths.
fs::path Normal(const fs::path& path)
{
    fs::path normal = path.lexically_normal();
    if (normal.has_relative_path() && normal.filename().empty())
        normal = normal.parent_path();
    return normal;
}

bool Within(const fs::path& path, const std::string& folder)
{
    const std::string p = path.string();
    // The slash after the prefix is required: "/media/disk" lies within "/media", but
    // "/mediafiles" and "/media" itself do not. The folder must be given without a trailing slash.
    return p.size() > folder.size() && p.compare(0, folder.size(), folder) == 0 && p[folder.size()] == '/';
}

std::string RunMediaFolder()
{
    const char* user = std::getenv("USER");
    return std::string("/run/media/") + (user ? user : "");
}

// Where the mount points of interest lie.
bool MayBeMountPoint(const fs::path& path)
{
    // "/mnt" counts itself as well as what lies below it, whereas "/home" counts only itself, so a
    // user's folder is not looked up in the mount table.
    return Within(path, "/media") || Within(path, RunMediaFolder()) || Within(path, "/mnt") || path == "/mnt"
           || path == "/home";
}

// The mount table's mount points of interest; "\040" and the like in a
// mount point stand for the octal byte.
std::vector<fs::path> MountPoints()
{
    std::vector<fs::path> points;
    std::ifstream table("/proc/self/mounts");
    for (std::string line; std::getline(table, line);) {
        const size_t first = line.find(' ');
        if (first == std::string::npos)
            continue;
        const size_t second = line.find(' ', first + 1);
        // The mount point is the second field. Blanks inside it are written as escapes, so
        // splitting at spaces cannot cut it.
        const std::string raw = line.substr(first + 1, second - first - 1);
        std::string point;
        for (size_t i = 0; i < raw.size(); ++i) {
            // "/media/My\040Disk" becomes "/media/My Disk": 040 in octal is 32, a space. The index
            // moves on by 3 here and by 1 in the loop, past all four characters.
            if (raw[i] == '\\' && i + 3 < raw.size() && std::isdigit(static_cast<unsigned char>(raw[i + 1]))) {
                point += char(std::stoi(raw.substr(i + 1, 3), nullptr, 8));
                i += 3;
            } else {
                point += raw[i];
            }
        }
        const fs::path path(point);
        // Several mounts on the same point appear once, at their first place in the table.
        if (MayBeMountPoint(path) && std::find(points.begin(), points.end(), path) == points.end())
            points.push_back(path);
    }
    return points;
}

fs::path DesktopFolder()
{
    return Normal(UserFolder("DESKTOP"));
}

} // namespace

FolderItem DesktopItem()
{
    return PlaceItem(Place::Desktop, {}, i18n::Tr("Desktop"));
}

FolderItem ComputerItem()
{
    return PlaceItem(Place::Computer, {}, i18n::Tr("Computer"));
}

std::vector<FolderItem> Drives()
{
    // The root does not depend on the mount table, so it is listed even when the table cannot be
    // read.
    std::vector<FolderItem> drives{PlaceItem(Place::Drive, "/", i18n::Tr("File System"))};
    for (const fs::path& point : MountPoints())
        drives.push_back(PlaceItem(Place::Drive, point, point.filename().string()));
    return drives;
}

FolderItem ItemAt(const fs::path& path)
{
    const fs::path normal = Normal(path);
    // Home is tested first, so it stays Home even when the desktop folder is set to the home
    // folder itself.
    if (normal == Normal(HomeFolder()))
        return PlaceItem(Place::Home, normal, i18n::Tr("Home"));
    if (normal == "/")
        return PlaceItem(Place::Drive, normal, i18n::Tr("File System"));
    if (normal == DesktopFolder())
        return PlaceItem(Place::DesktopFolder, normal, normal.filename().string());
    // The mount table is read only for paths where a drive can be.
    if (MayBeMountPoint(normal))
        for (const fs::path& point : MountPoints())
            if (normal == point)
                return PlaceItem(Place::Drive, normal, point.filename().string());
    FolderItem item;
    item.Path = normal;
    item.Name = normal.filename().string();
    item.Hidden = !item.Name.empty() && item.Name.front() == '.';
    // The right to rename comes from the folder above, as in ListFolder.
    item.CanRename = ::access(normal.parent_path().c_str(), W_OK) == 0;
    // For a path that does not exist this leaves Folder false, so the item holds nothing.
    ReadFromDisk(item);
    return item;
}

FolderItem ResolveRootItem(const std::string& value)
{
    // These two roots must be caught here, since ResolveRoot gives an empty path for them.
    if (value == "rfDesktop")
        return DesktopItem();
    if (value == "rfMyComputer")
        return ComputerItem();
    return ItemAt(ResolveRoot(value));
}

std::vector<FolderItem> ListItems(const FolderItem& folder, uint32_t types, std::string_view mask, bool sorted)
{
    std::vector<FolderItem> items;
    if (folder.Where == Place::Desktop) {
        // The desktop's entries are all folders, so without otFolders the list is empty. The mask
        // and the sorted flag have no effect here or on the computer.
        if (types & otFolders) {
            items.push_back(ItemAt(HomeFolder()));
            const fs::path desktop = DesktopFolder();
            std::error_code error;
            // Left out when it is the home folder, which would then be listed twice, or when it
            // does not exist.
            if (desktop != Normal(HomeFolder()) && fs::is_directory(desktop, error))
                items.push_back(ItemAt(desktop));
            items.push_back(ComputerItem());
        }
        return items;
    }
    if (folder.Where == Place::Computer)
        return types & otFolders ? Drives() : items;
    items = ListFolder(folder.Path, types, mask, sorted);
    // Folders inside that stand for a place (home under /home, the desktop
    // folder in home) keep their names and get the place's mark.
    const fs::path home = Normal(HomeFolder()), desktop = DesktopFolder();
    // Only the mark changes; ItemAt would also have put "Home" in place of the file name. Mount
    // points get no mark here.
    for (FolderItem& item : items)
        if (item.Folder && (item.Path == home || item.Path == desktop))
            item.Where = item.Path == home ? Place::Home : Place::DesktopFolder;
    return items;
}

// The parent is the one in the tree, not in the path: above the home folder comes the desktop, not
// "/home".
std::optional<FolderItem> ParentOf(const FolderItem& item)
{
    switch (item.Where) {
    case Place::Desktop: return std::nullopt;
    case Place::Computer:
    case Place::Home:
    case Place::DesktopFolder: return DesktopItem();
    case Place::Drive: return ComputerItem();
    case Place::None: break;
    }
    const fs::path normal = Normal(item.Path);
    if (!normal.has_relative_path())
        return ComputerItem();
    // ItemAt marks the parent, and that is how the climb leaves the file system.
    return ItemAt(normal.parent_path());
}

// Collected from the item upward and then turned round. "/usr/share" gives share, usr, File
// System, Computer, Desktop, and returns them in the opposite order.
std::vector<FolderItem> AncestorChain(const FolderItem& item)
{
    std::vector<FolderItem> chain{item};
    // A path can climb only as far as it has components; the bound keeps a
    // strange path from looping.
    for (int guard = 0; guard < 4096; ++guard) {
        std::optional<FolderItem> parent = ParentOf(chain.back());
        if (!parent)
            break;
        chain.push_back(std::move(*parent));
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

bool SameItem(const FolderItem& a, const FolderItem& b)
{
    // The desktop and the computer have empty paths, so only the mark can tell them apart. For the
    // rest the mark is ignored, and a marked and an unmarked item of one path are the same.
    if (a.Where == Place::Desktop || a.Where == Place::Computer || b.Where == Place::Desktop || b.Where == Place::Computer)
        return a.Where == b.Where;
    return Normal(a.Path) == Normal(b.Path);
}

bool OpenWithDefault(const fs::path& item)
{
    // An empty answer means the opener started; whether it could then open the item is not
    // reported.
    return SpawnDetached({"xdg-open", item.string()}).empty();
}

} // namespace vorlin::shell
