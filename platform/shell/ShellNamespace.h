// The tree a file browser walks, as a file manager of this platform shows
// it: the desktop on top with the user's home, the desktop folder and the
// computer below it; the computer holds the file system's root and the
// mounted file systems of interest (removable media, /mnt, a separate
// /home); below those, the folders and files of the file system.
#pragma once

#include "platform/shell/FolderModel.h"

namespace vorlin::shell {

FolderItem DesktopItem();
FolderItem ComputerItem();
// The item at a path, marked when it stands for a place (home, the desktop
// folder, a drive). The path is taken as it is; it need not exist.
FolderItem ItemAt(const fs::path& path);
// A root value as an item: "rfDesktop" the desktop, "rfMyComputer" the
// computer, anything else as ResolveRoot has it ("Error Setting Path").
FolderItem ResolveRootItem(const std::string& value);
// The file systems the computer shows: "/" as "File System", then the
// mount points under /media, /run/media, /mnt and a separately mounted
// /home, as the mount table lists them.
std::vector<FolderItem> Drives();

// The items of a folder of the tree: the desktop's and the computer's in
// their fixed order, a file-system folder's as ListFolder has them.
std::vector<FolderItem> ListItems(const FolderItem& folder, uint32_t types, std::string_view mask, bool sorted);
// The folder an item lies in; none for the desktop.
std::optional<FolderItem> ParentOf(const FolderItem& item);
// The item's ancestors from the desktop down, the item itself last.
std::vector<FolderItem> AncestorChain(const FolderItem& item);
// Whether two items stand for the same thing (place and path).
bool SameItem(const FolderItem& a, const FolderItem& b);
// Whether the item holds items: the desktop, the computer and folders.
inline bool HoldsItems(const FolderItem& item) { return item.Folder; }

// The desktop's default action on a file: xdg-open with its path as the one
// argument, not waited for. False when no opener could be started.
bool OpenWithDefault(const fs::path& item);

} // namespace vorlin::shell
