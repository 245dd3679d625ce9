// TcvShellFolder: one item of the file browser's tree, as the shell list and
// the folder box hold it: its place in the tree (parent, level, the chain of
// ancestors from the desktop), its names, picture and detail values.
#pragma once

#include "platform/shell/ShellNamespace.h"

namespace vorlin::skin {

class TcvShellFolder {
public:
    TcvShellFolder(TcvShellFolder* parent, shell::FolderItem item);

    TcvShellFolder* Parent() const { return fParent; }
    const shell::FolderItem& Item() const { return fItem; }
    // How many objects lie above it: 0 without a parent, 1 below a root.
    int Level() const { return fLevel; }
    // The item's own name in its folder.
    const std::string& RelativeID() const { return fItem.Name; }
    // The chain from the desktop down to the item.
    std::vector<shell::FolderItem> AbsoluteID() const { return shell::AncestorChain(fItem); }
    // Folders hold items; a ".zip" file is one only when archives are shown as folders.
    bool IsFolder(bool archivesAsFolders = true) const;
    std::string DisplayName(shell::ShowExtension show = shell::ShowExtension::seSystem) const;
    // The file-system path; empty for the desktop and the computer.
    const shell::fs::path& PathName() const { return fItem.Path; }
    bool CanRename() const { return fItem.CanRename; }
    // Renames the item in its folder ("Rename to <name> failed").
    void Rename(const std::string& newName);
    int ImageIndex() const;

    // The detail columns' values after the name: size in bytes (none for
    // folders), type (the extension), modified (local time; none for
    // folders). Loaded once (again after a rename); asking before they were
    // loaded is an error of the caller.
    void LoadColumnDetails();
    const std::vector<std::string>& Details() const;

private:
    TcvShellFolder* fParent;
    shell::FolderItem fItem;
    int fLevel;
    mutable int fImage = -1;
    std::vector<std::string> fDetails;
    bool fDetailsLoaded = false;
};

} // namespace vorlin::skin
