/*
 * Holds one shell item with its place in the tree and puts off the picture index and the detail
 * texts until they are asked for. ImageIndex keeps its first answer, and LoadColumnDetails has to
 * run before Details. Rename drops both, so the details must be loaded again after it.
 */
#include "skin/shell/sShellFolder.h"
#include "platform/i18n/Translate.h"

#include "skin/shell/sShellImages.h"

#include <chrono>
#include <ctime>

namespace vorlin::skin {

namespace {

std::string LocalTime(shell::fs::file_time_type written)
{
    // file_clock may count from an epoch of its own, so the time is moved to the system clock
    // before to_time_t takes it.
    const auto since = std::chrono::file_clock::to_sys(written);
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(since));
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

} // namespace

TcvShellFolder::TcvShellFolder(TcvShellFolder* parent, shell::FolderItem item)
    : fParent(parent), fItem(std::move(item)), fLevel(0)
{
    for (TcvShellFolder* p = parent; p; p = p->fParent)
        ++fLevel;
}

bool TcvShellFolder::IsFolder(bool archivesAsFolders) const
{
    if (fItem.Where != shell::Place::None)
        return true;
    return archivesAsFolders ? fItem.Folder : fItem.Folder && shell::IsFolder(fItem.Path, false);
}

std::string TcvShellFolder::DisplayName(shell::ShowExtension show) const
{
    return shell::DisplayName(fItem, show);
}

void TcvShellFolder::Rename(const std::string& newName)
{
    if (!fItem.CanRename || fItem.Where != shell::Place::None)
        throw shell::ShellError(i18n::Format(i18n::Tr("Rename to %s failed"), newName));
    // RenameItem comes first: when it throws, the path, the name and the cached values still
    // describe the item as it was.
    fItem.Path = shell::RenameItem(fItem.Path, newName);
    fItem.Name = fItem.Path.filename().string();
    fItem.Hidden = !fItem.Name.empty() && fItem.Name.front() == '.';
    fImage = -1;
    fDetailsLoaded = false;
}

int TcvShellFolder::ImageIndex() const
{
    if (fImage < 0)
        fImage = ShellImageIndex(fItem);
    return fImage;
}

void TcvShellFolder::LoadColumnDetails()
{
    if (fDetailsLoaded)
        return;
    fDetails.clear();
    if (fItem.Folder) {
        fDetails = {"", "", ""};
    } else {
        // "a.tar.gz" gives "gz"; a name such as ".profile" has no extension for std::filesystem
        // and gives an empty type.
        const std::string extension = shell::fs::path(fItem.Name).extension().string();
        fDetails = {std::to_string(fItem.Size), extension.empty() ? "" : extension.substr(1),
                    fItem.Modified ? LocalTime(*fItem.Modified) : ""};
    }
    fDetailsLoaded = true;
}

const std::vector<std::string>& TcvShellFolder::Details() const
{
    if (!fDetailsLoaded)
        throw shell::ShellError(fItem.Name + ": Missing call to LoadColumnDetails");
    return fDetails;
}

} // namespace vorlin::skin
