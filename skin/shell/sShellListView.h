// TsShellListView: a skinned list of one folder's items (owner data: the
// list keeps only a count and asks for each visible item), folders first,
// files by mask, with navigation keys, a new folder, renaming in place and
// a refresh of its own when the folder changes on disk. TsDlgShellListView
// is the file browser's variant: a double click is left to its window.
#pragma once

#include "platform/shell/ChangeNotifier.h"
#include "platform/ui/Forms.h"
#include "skin/controls/sListView.h"
#include "skin/shell/sShellFolder.h"

namespace vorlin::skin {

class TsShellComboBox;

// The set of object types as the definition stores it: bit 0 folders, bit
// 1 other files, bit 2 hidden items (32 times these are shell::ObjectTypes).
enum TcvShellObjectType : uint32_t { otFolders = 1, otNonFolders = 2, otHidden = 4 };
using TcvAddFolderEvent = std::function<void(ui::TComponent* sender, TcvShellFolder* folder, bool& canAdd)>;

class TsShellListView : public TsListView {
public:
    explicit TsShellListView(ui::TComponent* owner);
    ~TsShellListView() override;
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    // A root's name ("rfDesktop", "rfPersonal") or a path. A value that
    // names no folder raises "Error Setting Path" and the old value stays.
    const std::string& Root() const { return fRoot; }
    void SetRoot(const std::string& root);
    uint32_t ObjectTypes() const { return fObjectTypes; }
    void SetObjectTypes(uint32_t types);
    const std::string& Mask() const { return fMask; }
    void SetMask(const std::string& mask);
    bool Sorted() const { return fSorted; }
    void SetSorted(bool v);
    shell::ShowExtension ShowExt() const { return fShowExt; }
    void SetShowExt(shell::ShowExtension v);
    bool AutoRefresh() const { return fAutoRefresh; }
    void SetAutoRefresh(bool v);
    // Whether changes to the listed folder are being watched now.
    bool Watching() const { return fNotifier && fNotifier->Watching(); }
    bool AutoNavigate() const { return fAutoNavigate; }
    void SetAutoNavigate(bool v) { fAutoNavigate = v; }
    bool AutoContextMenus() const { return fAutoContextMenus; }
    void SetAutoContextMenus(bool v) { fAutoContextMenus = v; }
    TsShellComboBox* ShellComboBox() const { return fComboBox; }
    void SetShellComboBox(TsShellComboBox* box);
    // Archives as folders (true) or as files (the file browser's zsAsFile).
    bool ArchivesAsFolders = true;

    TcvAddFolderEvent OnAddFolder;
    // When set, a rename the folder refuses is told here instead of raised
    // (the file browser shows it as a warning).
    std::function<void(const std::string& message)> OnRefusal;

    // The folder listed; the desktop before a root is set.
    const TcvShellFolder* RootFolder() const { return fFolder.get(); }
    int FolderCount() const { return int(fObjects.size()); }
    TcvShellFolder* Folders(int index) const;
    TcvShellFolder* SelectedFolder() const;
    // Lists the folder again (the list's item objects are made anew).
    void Populate();
    // Goes into a folder of the tree; nothing when it is listed already.
    void SetPathFromItem(const shell::FolderItem& folder);
    void SetPathFromID(const std::vector<shell::FolderItem>& absoluteID);
    void Back();
    // Resolves the folder again and lists it; the selected index stays when
    // it is still inside the list and not its last item.
    void Refresh();
    // Makes "New Folder" (or "New Folder(2)", ...) here, selects it and
    // starts renaming it.
    void CreateNewFolder();
    // Starts renaming the selected item in place.
    void RenameSelected();
    // What a double click or Enter does to an item: a folder is entered, a
    // file opened with the desktop's default program.
    void OpenItem(int index);

    void WndProc(ui::TMessage& m) override;

protected:
    void CreateWnd() override;
    void Loaded() override;
    bool HandleKey(uint32_t key, uint32_t shift) override;
    void FetchData(ui::TListItem* item) override;
    void Edited(ui::TListItem* item, std::string& text) override;
    void Notification(ui::TComponent* component, ui::Operation operation) override;
    // True: a double click is only reported (the file browser's variant).
    virtual bool DoubleClickOnly() const { return false; }

private:
    friend class TsShellComboBox;
    void _GoTo(std::unique_ptr<TcvShellFolder> folder);
    void _FillItem(ui::TListItem* item);
    void _MakeColumns();
    void _StartWatching();
    void _ChangedOnDisk();

    std::string fRoot = "rfDesktop";
    uint32_t fObjectTypes = otFolders | otNonFolders;
    std::string fMask;
    bool fSorted = true;
    shell::ShowExtension fShowExt = shell::ShowExtension::seSystem;
    bool fAutoRefresh = false;
    bool fAutoNavigate = true;
    bool fAutoContextMenus = true;
    TsShellComboBox* fComboBox = nullptr;
    bool fBusy = false; // telling the linked box: no echo back
    std::unique_ptr<TcvShellFolder> fFolder;
    std::vector<std::unique_ptr<TcvShellFolder>> fObjects;
    std::unique_ptr<shell::ChangeNotifier> fNotifier;
};

class TsDlgShellListView : public TsShellListView {
public:
    explicit TsDlgShellListView(ui::TComponent* owner) : TsShellListView(owner) {}
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

protected:
    bool DoubleClickOnly() const override { return true; }
};

void RegisterShellControls();

} // namespace vorlin::skin
