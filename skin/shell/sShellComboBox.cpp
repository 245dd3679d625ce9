/*
 * Shows a folder tree as a flat, indented drop-down list and keeps it in step with a linked list
 * view. Items and fObjects run in parallel, filled by _Insert and cleared together in _Build. A
 * choice by the user goes through Change to the list view and then to SelectFolder, which rebuilds
 * the tree with only the chosen branch open. The list view's fBusy flag and the box's own
 * fChanging stop the two from driving each other in circles.
 */
#include "skin/shell/sShellComboBox.h"
#include "platform/i18n/Translate.h"

#include "skin/shell/sFilterComboBox.h"
#include "skin/shell/sShellImages.h"
#include "skin/shell/sShellListView.h"

namespace vorlin::skin {

using namespace vorlin::ui;

namespace {

constexpr int32_t kIndentStep = 10;

} // namespace

const ClassInfo& TsShellComboBox::StaticClass()
{
    using T = TsShellComboBox;
    static const ClassInfo info = ClassBuilder<T>("TsShellComboBox", &TsComboBox::StaticClass())
                                      .Creatable()
                                      .String("Root", &T::Root, &T::SetRoot)
                                      .Component("ShellListView", &T::ShellListView, &T::SetShellListView)
                                      .Bool("UseShellImages", &T::UseShellImages, &T::SetUseShellImages, true)
                                      .Event("OnGetImageIndex", &T::OnGetImageIndex)
                                      .Build();
    return info;
}

TsShellComboBox::TsShellComboBox(TComponent* owner) : TsComboBox(owner), fRootItem(shell::DesktopItem())
{
    SetStyle(TComboBoxStyle::csDropDownList);
    SetDropDownCount(16);
    SetItemHeight(18);
}

TsShellComboBox::~TsShellComboBox()
{
    // Unlinks both sides, so the list view keeps no pointer to a destroyed box.
    SetShellListView(nullptr);
}

void TsShellComboBox::SetShellListView(TsShellListView* list)
{
    if (list == fListView)
        return;
    if (fListView) {
        fListView->RemoveFreeNotification(this);
        // Another box may have taken over the list since; its link must stay.
        if (fListView->fComboBox == this)
            fListView->fComboBox = nullptr;
    }
    fListView = list;
    if (list) {
        list->FreeNotification(this);
        list->fComboBox = this;
    }
}

void TsShellComboBox::Notification(TComponent* component, Operation operation)
{
    TsComboBox::Notification(component, operation);
    // The list is going away, so only the pointer is dropped and the list itself is left alone.
    if (operation == Operation::Remove && component == fListView)
        fListView = nullptr;
}

void TsShellComboBox::SetUseShellImages(bool v)
{
    fUseShellImages = v;
    // A repaint is enough, because ItemPicture works out the picture on request and the items do
    // not store it.
    Invalidate();
}

TcvShellFolder* TsShellComboBox::Folders(int index) const
{
    return index >= 0 && index < FolderCount() ? fObjects[size_t(index)].get() : nullptr;
}

void TsShellComboBox::SetRoot(const std::string& root)
{
    const std::string previous = fRoot;
    fRoot = root;
    // While loading, the text is only stored; Loaded resolves it and builds the items.
    if (HasState(csLoading))
        return;
    try {
        fRootItem = shell::ResolveRootItem(root);
    } catch (const shell::ShellError& e) {
        // fRootItem was not assigned when resolving threw, so restoring the text leaves both on
        // the previous root.
        fRoot = previous;
        throw Exception(e.what());
    }
    _Build();
    if (fListView && !fListView->fBusy) {
        // Raised while the box drives the list, so that a call coming back into this box does not
        // start the list again. It is lowered on the exception path too, or the box would stop
        // driving the list for good.
        fListView->fBusy = true;
        try {
            fListView->SetRoot(root);
        } catch (...) {
            fListView->fBusy = false;
            throw;
        }
        fListView->fBusy = false;
    }
}

void TsShellComboBox::Loaded()
{
    TsComboBox::Loaded();
    try {
        fRootItem = shell::ResolveRootItem(fRoot);
    } catch (const shell::ShellError&) {
        // An unusable stored root falls back to the desktop instead of failing the load.
        fRoot = "rfDesktop";
        fRootItem = shell::DesktopItem();
    }
    _Build();
}

void TsShellComboBox::CreateWnd()
{
    TsComboBox::CreateWnd();
    // Builds only when there is nothing yet, as a rebuild would move the choice back to the root.
    // During loading this is left to Loaded.
    if (!HasState(csLoading) && fObjects.empty())
        _Build();
}

void TsShellComboBox::_Insert(int at, std::unique_ptr<TcvShellFolder> folder)
{
    Items()->Insert(at, folder->DisplayName());
    // The vector holds pointers, so folder objects keep their addresses when entries shift, and a
    // parent pointer taken earlier stays valid.
    fObjects.insert(fObjects.begin() + at, std::move(folder));
}

// Leaves the root at index 0, its direct subfolders after it, and the root chosen. Folder objects
// from before the call are destroyed.
void TsShellComboBox::_Build()
{
    Items()->Clear();
    fObjects.clear();
    _Insert(0, std::make_unique<TcvShellFolder>(nullptr, fRootItem));
    TcvShellFolder* root = fObjects.front().get();
    std::vector<shell::FolderItem> folders;
    try {
        folders = shell::ListItems(fRootItem, shell::otFolders, "", true);
    } catch (const shell::ShellError&) {
        // A root that cannot be read shows itself alone.
    }
    for (shell::FolderItem& folder : folders)
        _Insert(FolderCount(), std::make_unique<TcvShellFolder>(root, std::move(folder)));
    // Below the desktop the computer shows its drives at once.
    if (fRootItem.Where == shell::Place::Desktop) {
        const int computer = _IndexOf(shell::ComputerItem());
        if (computer >= 0) {
            TcvShellFolder* parent = Folders(computer);
            // Drives go directly behind the computer, ahead of its siblings: with the computer at
            // 2, they start at 3.
            int at = computer + 1;
            for (shell::FolderItem& drive : shell::Drives())
                _Insert(at++, std::make_unique<TcvShellFolder>(parent, std::move(drive)));
        }
    }
    SetItemIndex(0);
}

int TsShellComboBox::_IndexOf(const shell::FolderItem& folder) const
{
    for (int i = 0; i < FolderCount(); ++i)
        if (shell::SameItem(fObjects[size_t(i)]->Item(), folder))
            return i;
    return -1;
}

void TsShellComboBox::SelectFolder(const shell::FolderItem& folder)
{
    if (fChanging)
        return;
    if (const TcvShellFolder* selected = Folders(ItemIndex()); selected && shell::SameItem(selected->Item(), folder))
        return;
    fChanging = true;
    _Build();
    const std::vector<shell::FolderItem> chain = shell::AncestorChain(folder);
    int found = -1;
    size_t level = chain.size();
    // Walks from the folder itself towards the outermost ancestor until one is already listed,
    // leaving level at its place in the chain.
    while (level > 0 && found < 0)
        found = _IndexOf(chain[--level]);
    if (found >= 0) {
        int at = found;
        // Adds the remaining chain, each folder right below its parent. With the match at index 3
        // and level 2 in a chain of five, the last two go in at 4 and 5, and at ends on 5, the
        // folder itself. If nothing matched, the root stays chosen.
        for (size_t k = level + 1; k < chain.size(); ++k, ++at)
            _Insert(at + 1, std::make_unique<TcvShellFolder>(Folders(at), chain[k]));
        SetItemIndex(at);
    }
    // Lowered before OnChange, so a handler may select another folder.
    fChanging = false;
    Invalidate();
    if (OnChange)
        OnChange(this);
}

void TsShellComboBox::Change()
{
    // The user chose a folder: the list goes there, and the box shows it in
    // its own chain again (other branches fold away).
    const TcvShellFolder* chosen = Folders(ItemIndex());
    if (chosen) {
        // A copy is needed: SelectFolder rebuilds the items and destroys the object that chosen
        // points to.
        const shell::FolderItem folder = chosen->Item();
        if (fListView && !fListView->fBusy) {
            fListView->fBusy = true;
            try {
                fListView->SetPathFromItem(folder);
            } catch (...) {
                fListView->fBusy = false;
                throw;
            }
            fListView->fBusy = false;
        }
        // Without this, SelectFolder would find the folder already selected and return before
        // folding the other branches.
        SetItemIndex(-1);
        SelectFolder(folder);
        return;
    }
    TsComboBox::Change();
}

std::string TsShellComboBox::Path() const
{
    const TcvShellFolder* selected = Folders(ItemIndex());
    if (!selected || selected->PathName().empty())
        return {};
    std::string path = selected->PathName().string();
    // The result ends in one slash: "/home" becomes "/home/", and "/" stays as it is.
    if (path.back() != '/')
        path += '/';
    return path;
}

void TsShellComboBox::SetPath(const std::string& path)
{
    std::error_code error;
    shell::fs::path folder = path == "." ? shell::fs::current_path(error) : shell::fs::absolute(path, error);
    // Checked before anything changes, so a bad path leaves box and list as they were.
    if (error || path.empty() || !shell::fs::is_directory(folder, error))
        throw Exception(i18n::Format(i18n::Tr("Error setting path: \"%s\""), path));
    const shell::FolderItem item = shell::ItemAt(folder);
    SelectFolder(item);
    if (fListView && !fListView->fBusy) {
        fListView->fBusy = true;
        fListView->SetPathFromItem(item);
        fListView->fBusy = false;
    }
}

int TsShellComboBox::ImageIndex(int index) const
{
    TcvShellFolder* folder = Folders(index);
    if (!folder)
        return -1;
    int image = fUseShellImages ? folder->ImageIndex() : -1;
    // The handler is called last and also with shell images off, when it starts from -1.
    if (OnGetImageIndex)
        OnGetImageIndex(const_cast<TsShellComboBox*>(this), folder, image);
    return image;
}

const gfx::Bitmap* TsShellComboBox::ItemPicture(int index) const
{
    const int image = ImageIndex(index);
    const TImageList* images = ShellImages(false);
    // The index may come from a handler, so it is checked against the list before use.
    return image >= 0 && image < images->Count() ? &images->Image(image) : nullptr;
}

int32_t TsShellComboBox::ItemIndent(int index) const
{
    const TcvShellFolder* folder = Folders(index);
    // Depth sets the indent: a folder at level 2 is moved in by 20.
    return folder ? folder->Level() * kIndentStep : 0;
}

void RegisterShellControls()
{
    for (const ClassInfo* c : {&TsShellListView::StaticClass(), &TsDlgShellListView::StaticClass(),
                               &TsShellComboBox::StaticClass(), &TsFilterComboBox::StaticClass()})
        RegisterClass(*c);
}

} // namespace vorlin::skin
