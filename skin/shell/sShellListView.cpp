/*
 * Lists the items of one folder, fFolder, as objects in fObjects that the owner-data list reads
 * row by row through FetchData. Navigation by root, key, double click or linked box ends in _GoTo,
 * which replaces fFolder, calls Populate and then tells the box. Populate rebuilds the objects,
 * the columns and the watch on the folder, so pointers from Folders are good only until the next
 * call. Changes on disk come back through _ChangedOnDisk, which refreshes the list or moves up to
 * a folder that still exists.
 */
#include "skin/shell/sShellListView.h"
#include "platform/i18n/Translate.h"

#include "platform/win/Window.h"
#include "skin/shell/sShellComboBox.h"
#include "skin/shell/sShellImages.h"

namespace vorlin::skin {

using namespace vorlin::ui;

const ClassInfo& TsShellListView::StaticClass()
{
    using T = TsShellListView;
    // The names of the ObjectTypes set stand in the order of the enum's bits: otFolders is 1,
    // otNonFolders 2, otHidden 4. The default of 3 shows folders and files.
    static const ClassInfo info =
        ClassBuilder<T>("TsShellListView", &TsListView::StaticClass())
            .Creatable()
            .String("Root", &T::Root, &T::SetRoot)
            .Set("ObjectTypes", &T::ObjectTypes, &T::SetObjectTypes, {"otFolders", "otNonFolders", "otHidden"},
                 uint32_t(otFolders | otNonFolders))
            .String("Mask", &T::Mask, &T::SetMask)
            .Bool("Sorted", &T::Sorted, &T::SetSorted, true)
            .Enum("ShowExt", &T::ShowExt, &T::SetShowExt, {"seSystem", "seShow", "seHide"}, shell::ShowExtension::seSystem)
            .Bool("AutoRefresh", &T::AutoRefresh, &T::SetAutoRefresh, false)
            .Bool("AutoNavigate", &T::AutoNavigate, &T::SetAutoNavigate, true)
            .Bool("AutoContextMenus", &T::AutoContextMenus, &T::SetAutoContextMenus, true)
            .Component("ShellComboBox", &T::ShellComboBox, &T::SetShellComboBox)
            .Event("OnAddFolder", &T::OnAddFolder)
            .Build();
    return info;
}

// The list starts on the desktop, so fFolder is never null and the other methods use it without a
// check.
TsShellListView::TsShellListView(TComponent* owner)
    : TsListView(owner), fFolder(std::make_unique<TcvShellFolder>(nullptr, shell::DesktopItem()))
{
    SetOwnerData(true);
    SetViewStyle(TViewStyle::vsReport);
    SetRowSelect(true);
    SetSmallImages(ShellImages(false));
    SetLargeImages(ShellImages(true));
}

TsShellListView::~TsShellListView()
{
    // The notifier's callback holds a plain pointer to this list, so it goes before anything else
    // is taken down.
    fNotifier.reset();
    SetShellComboBox(nullptr);
}

TcvShellFolder* TsShellListView::Folders(int index) const
{
    return index >= 0 && index < FolderCount() ? fObjects[size_t(index)].get() : nullptr;
}

TcvShellFolder* TsShellListView::SelectedFolder() const
{
    return Folders(ItemIndex());
}

void TsShellListView::SetRoot(const std::string& root)
{
    const std::string previous = fRoot;
    fRoot = root;
    if (HasState(csLoading))
        return;
    shell::FolderItem folder;
    try {
        folder = shell::ResolveRootItem(root);
    } catch (const shell::ShellError& e) {
        fRoot = previous;
        throw Exception(e.what());
    }
    // The linked box keeps its own root and shows the folder in its chain.
    _GoTo(std::make_unique<TcvShellFolder>(nullptr, folder));
}

void TsShellListView::SetObjectTypes(uint32_t types)
{
    if (types == fObjectTypes)
        return;
    fObjectTypes = types;
    Populate();
}

void TsShellListView::SetMask(const std::string& mask)
{
    if (mask == fMask)
        return;
    fMask = mask;
    Populate();
}

void TsShellListView::SetSorted(bool v)
{
    if (v == fSorted)
        return;
    fSorted = v;
    Populate();
}

void TsShellListView::SetShowExt(shell::ShowExtension v)
{
    // Names are worked out in FetchData when a row is shown, so a repaint is enough and the folder
    // is not read again.
    fShowExt = v;
    Invalidate();
}

void TsShellListView::SetAutoRefresh(bool v)
{
    fAutoRefresh = v;
    if (!v)
        fNotifier.reset();
    else if (!HasState(csLoading))
        _StartWatching();
}

void TsShellListView::SetShellComboBox(TsShellComboBox* box)
{
    if (box == fComboBox)
        return;
    if (fComboBox) {
        fComboBox->RemoveFreeNotification(this);
        // The box may have been linked to another list since; only a link that still leads here is
        // cut.
        if (fComboBox->fListView == this)
            fComboBox->fListView = nullptr;
    }
    fComboBox = box;
    if (box) {
        box->FreeNotification(this);
        box->fListView = this;
    }
}

void TsShellListView::Notification(TComponent* component, Operation operation)
{
    TsListView::Notification(component, operation);
    if (operation == Operation::Remove && component == fComboBox)
        fComboBox = nullptr;
}

void TsShellListView::CreateWnd()
{
    TsListView::CreateWnd();
    if (!HasState(csLoading))
        Populate();
}

void TsShellListView::Loaded()
{
    TsListView::Loaded();
    // The root read from the definition is resolved now; one that names no
    // folder leaves the desktop.
    try {
        _GoTo(std::make_unique<TcvShellFolder>(nullptr, shell::ResolveRootItem(fRoot)));
    } catch (const shell::ShellError&) {
        fRoot = "rfDesktop";
        _GoTo(std::make_unique<TcvShellFolder>(nullptr, shell::DesktopItem()));
    }
}

void TsShellListView::Populate()
{
    // Setters may call this at any time: before loading is done or the window exists they only
    // store their value, and Loaded or CreateWnd brings the listing later.
    if (HasState(csLoading) || !HandleAllocated())
        return;
    fNotifier.reset();
    const uint32_t cursor = win::SetCursor(win::IDC_WAIT);
    Items().BeginUpdate();
    fObjects.clear();
    std::vector<shell::FolderItem> items;
    std::string failure;
    try {
        // The factor turns the stored bits into shell::ObjectTypes: the default 3 becomes 96, and
        // with hidden items 7 becomes 224.
        items = shell::ListItems(fFolder->Item(), fObjectTypes * 32, fMask, fSorted);
    } catch (const shell::ShellError& e) {
        // The message is kept until the end, so that the update is closed, the cursor put back and
        // the watch started before the exception leaves. The list is then empty but consistent.
        failure = e.what();
    }
    fObjects.reserve(items.size());
    for (shell::FolderItem& item : items) {
        auto object = std::make_unique<TcvShellFolder>(fFolder.get(), std::move(item));
        bool accept = true;
        if (OnAddFolder)
            OnAddFolder(this, object.get(), accept);
        if (accept)
            fObjects.push_back(std::move(object));
    }
    SetItemCount(FolderCount());
    if (ItemIndex() >= FolderCount())
        SetItemIndex(-1);
    if (ViewStyle() == TViewStyle::vsReport)
        _MakeColumns();
    Items().EndUpdate();
    win::SetCursor(cursor);
    if (fAutoRefresh)
        _StartWatching();
    // A folder that cannot be read says so instead of showing an empty list.
    if (!failure.empty())
        throw Exception(failure);
}

// Widths are counted in X's of the current font: at 7 pixels each, Name gets 175. Populate calls
// this each time in report style, so widths the user has dragged are reset. A place without a path
// gets the Name column alone.
void TsShellListView::_MakeColumns()
{
    gfx::DeviceContext measure;
    measure.SetFont(Font()->Description());
    const int32_t x = std::max(1, measure.GetTextExtent("X").Width);
    Columns()->ClearItems();
    auto add = [&](const char* title, TAlignment alignment, int chars) {
        TListColumn* column = Columns()->Add();
        column->SetCaption(i18n::Tr(title));
        column->SetAlignment(alignment);
        column->SetWidth(chars * x);
    };
    add(i18n::TrNoop("Name"), TAlignment::taLeftJustify, 25);
    if (!fFolder->PathName().empty()) {
        add(i18n::TrNoop("Size"), TAlignment::taRightJustify, 10);
        add(i18n::TrNoop("Type"), TAlignment::taLeftJustify, 10);
        add(i18n::TrNoop("Modified"), TAlignment::taLeftJustify, 14);
    }
    ColumnsChanged();
}

void TsShellListView::FetchData(TListItem* item)
{
    TcvShellFolder* object = Folders(item->Index);
    if (!object)
        return;
    item->Caption = object->DisplayName(fShowExt);
    item->ImageIndex = object->ImageIndex();
    if (ViewStyle() == TViewStyle::vsReport && Columns()->Count() > 1) {
        object->LoadColumnDetails();
        const std::vector<std::string>& details = object->Details();
        // The caption fills the first column, so four columns take three details; the smaller
        // count keeps the copy inside both.
        item->SubItems.assign(details.begin(), details.begin() + std::min<ptrdiff_t>(Columns()->Count() - 1, ptrdiff_t(details.size())));
    }
    TsListView::FetchData(item);
}

void TsShellListView::_GoTo(std::unique_ptr<TcvShellFolder> folder)
{
    // The old objects still point to the old folder as their parent; Populate replaces them. The
    // selection is cleared because its index meant a row of the folder left behind.
    fFolder = std::move(folder);
    SetItemIndex(-1);
    Populate();
    if (fComboBox && !fBusy && !HasState(csLoading)) {
        fBusy = true;
        fComboBox->SelectFolder(fFolder->Item());
        fBusy = false;
    }
}

void TsShellListView::SetPathFromItem(const shell::FolderItem& folder)
{
    if (shell::SameItem(folder, fFolder->Item()))
        return;
    // The item is copied into the new object before _GoTo runs, since the reference may lead into
    // fObjects, which Populate clears.
    _GoTo(std::make_unique<TcvShellFolder>(nullptr, folder));
}

void TsShellListView::SetPathFromID(const std::vector<shell::FolderItem>& absoluteID)
{
    if (!absoluteID.empty())
        SetPathFromItem(absoluteID.back());
}

void TsShellListView::Back()
{
    // A copy, because fFolder is replaced before the loop below looks for this item in the
    // parent's list.
    const shell::FolderItem left = fFolder->Item();
    std::optional<shell::FolderItem> parent = shell::ParentOf(left);
    if (!parent)
        return;
    SetPathFromItem(*parent);
    // The folder just left is the one chosen, as a file manager does.
    for (int i = 0; i < FolderCount(); ++i)
        if (shell::SameItem(fObjects[size_t(i)]->Item(), left)) {
            SetItemIndex(i);
            MakeVisible(i);
            break;
        }
}

void TsShellListView::Refresh()
{
    const int selected = ItemIndex();
    shell::FolderItem folder = fFolder->Item();
    // Items with a path are looked up again to pick up their present state; a place without one,
    // such as the desktop, is kept as it is.
    if (folder.Where == shell::Place::None || !folder.Path.empty())
        folder = shell::ItemAt(folder.Path);
    fFolder = std::make_unique<TcvShellFolder>(nullptr, folder);
    SetItemIndex(-1);
    Populate();
    // With 5 items listed, index 3 is chosen again, while 4 leaves nothing selected.
    if (selected >= 0 && selected < FolderCount() - 1)
        SetItemIndex(selected);
}

void TsShellListView::_ChangedOnDisk()
{
    // The folder may be gone: the list then shows the nearest one that is left.
    shell::FolderItem folder = fFolder->Item();
    std::error_code error;
    // Climbs until a directory is found: when both /a/b and /a/b/c are gone, the list ends at /a.
    // The error_code form keeps is_directory from throwing on the way.
    while (!folder.Path.empty() && !shell::fs::is_directory(folder.Path, error)) {
        std::optional<shell::FolderItem> parent = shell::ParentOf(folder);
        if (!parent)
            break;
        folder = *parent;
    }
    try {
        if (shell::SameItem(folder, fFolder->Item()))
            Refresh();
        else
            SetPathFromItem(folder);
    } catch (const std::exception& e) {
        HandleApplicationException(e);
    }
}

void TsShellListView::_StartWatching()
{
    if (!fAutoRefresh || !HandleAllocated() || fFolder->PathName().empty()) {
        fNotifier.reset();
        return;
    }
    // Only changes of names are asked for. The callback rebuilds the list, so it is handed to
    // win::Synchronize instead of being run directly by the notifier.
    fNotifier = std::make_unique<shell::ChangeNotifier>(
        fFolder->PathName(), shell::nfFileNameChange | shell::nfDirNameChange, [this] { _ChangedOnDisk(); },
        [](std::function<void()> call) { return win::Synchronize(std::move(call)); });
}

void TsShellListView::CreateNewFolder()
{
    if (fFolder->PathName().empty())
        throw Exception(i18n::Tr("A new folder cannot be made here"));
    // The watch is off while the folder is made, so its creation does not cause a second refresh
    // that would rebuild the list under the caption editor.
    const bool watching = fAutoRefresh;
    fAutoRefresh = false;
    fNotifier.reset();
    shell::fs::path made;
    try {
        made = shell::CreateNewFolder(fFolder->PathName());
    } catch (const shell::ShellError& e) {
        SetAutoRefresh(watching);
        throw Exception(e.what());
    }
    Refresh();
    if (CanFocus())
        SetFocus();
    const std::string name = made.filename().string();
    // The mask, the object types or OnAddFolder may keep the new folder out of the list; then
    // nothing is selected or edited.
    for (int i = 0; i < FolderCount(); ++i)
        if (fObjects[size_t(i)]->Item().Name == name) {
            SetItemIndex(i);
            MakeVisible(i);
            if (!ReadOnly())
                EditCaption(i);
            break;
        }
    SetAutoRefresh(watching);
}

void TsShellListView::RenameSelected()
{
    if (!ReadOnly() && SelectedFolder())
        EditCaption(ItemIndex());
}

void TsShellListView::Edited(TListItem* item, std::string& text)
{
    TsListView::Edited(item, text);
    TcvShellFolder* object = Folders(item->Index);
    // Leaving an unchanged name must not rename: with the extension hidden, the text differs from
    // the real file name even when nothing was typed.
    if (!object || text == object->DisplayName(fShowExt))
        return;
    // With the extension hidden the user edits the name without it.
    std::string name = text;
    // A file "report.txt" edited to "notes" becomes "notes.txt".
    if (fShowExt == shell::ShowExtension::seHide && !object->IsFolder())
        name += shell::fs::path(object->Item().Name).extension().string();
    try {
        object->Rename(name);
    } catch (const shell::ShellError& e) {
        if (!OnRefusal)
            throw Exception(e.what());
        // After a refusal told here the object still has its old name, and the repaint below shows
        // it again.
        OnRefusal(e.what());
    }
    Invalidate();
}

void TsShellListView::OpenItem(int index)
{
    TcvShellFolder* object = Folders(index);
    if (!object)
        return;
    // With ArchivesAsFolders false, a ".zip" file goes to its default program instead of being
    // entered.
    if (object->IsFolder(ArchivesAsFolders))
        SetPathFromItem(object->Item());
    else if (!shell::OpenWithDefault(object->PathName()))
        throw Exception(i18n::Format(i18n::Tr("The file %s could not be opened"), object->PathName().string()));
}

bool TsShellListView::HandleKey(uint32_t key, uint32_t shift)
{
    // While a caption is edited, Enter and Backspace belong to the editor. Alt+Enter, and Enter
    // without a selection, go on to the base class.
    if (fAutoNavigate && !Editor()) {
        switch (key) {
        case win::VK_RETURN:
            if (!(shift & ssAlt) && ItemIndex() >= 0) {
                OpenItem(ItemIndex());
                return true;
            }
            break;
        case win::VK_BACK: Back(); return true;
        case win::VK_F5: Refresh(); return true;
        default: break;
        }
    }
    return TsListView::HandleKey(key, shift);
}

void TsShellListView::WndProc(TMessage& m)
{
    if (m.Msg == win::WM_LBUTTONDBLCLK) {
        // A double click opens rather than renames.
        const int row = RowAt(win::PointFromLParam(m.LParam));
        DblClick();
        if (row >= 0 && fAutoNavigate && !DoubleClickOnly())
            OpenItem(row);
        // The message ends here even when nothing was opened, so the base class does not act on
        // the double click as well.
        return;
    }
    TsListView::WndProc(m);
}

const ClassInfo& TsDlgShellListView::StaticClass()
{
    static const ClassInfo info =
        ClassBuilder<TsDlgShellListView>("TsDlgShellListView", &TsShellListView::StaticClass()).Creatable().Build();
    return info;
}

} // namespace vorlin::skin
