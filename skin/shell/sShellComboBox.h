// TsShellComboBox: the folder box, a skinned drop-down list of folders that
// shows the current folder inside the indented chain of its ancestors, each
// with its picture; choosing one takes the linked shell list there.
#pragma once

#include "skin/controls/sComboBox.h"
#include "skin/shell/sShellFolder.h"

namespace vorlin::skin {

class TsShellListView;

using TcvGetImageIndexEvent = std::function<void(ui::TComponent* sender, TcvShellFolder* folder, int& index)>;

class TsShellComboBox : public TsComboBox {
public:
    explicit TsShellComboBox(ui::TComponent* owner);
    ~TsShellComboBox() override;
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    // A root's name or a path; "Error Setting Path" keeps the old value.
    // Rebuilds the box and passes the root to the linked list.
    const std::string& Root() const { return fRoot; }
    void SetRoot(const std::string& root);
    TsShellListView* ShellListView() const { return fListView; }
    void SetShellListView(TsShellListView* list);
    bool UseShellImages() const { return fUseShellImages; }
    void SetUseShellImages(bool v);
    TcvGetImageIndexEvent OnGetImageIndex;

    int FolderCount() const { return int(fObjects.size()); }
    TcvShellFolder* Folders(int index) const;
    int ImageIndex(int index) const;
    // Selects a folder of the tree, its ancestors shown down to it.
    void SelectFolder(const shell::FolderItem& folder);
    // The chosen folder's path with a trailing separator; empty when none
    // is chosen or it has no path (the desktop, the computer).
    std::string Path() const;
    // "." the working folder; "Error setting path: "<path>"" when the path
    // names no folder.
    void SetPath(const std::string& path);
    bool IsRootSelected() const { return ItemIndex() == 0 && FolderCount() > 0; }

    const gfx::Bitmap* ItemPicture(int index) const override;
    int32_t ItemIndent(int index) const override;

protected:
    void Loaded() override;
    void CreateWnd() override;
    void Change() override;
    void Notification(ui::TComponent* component, ui::Operation operation) override;

private:
    friend class TsShellListView;
    void _Build();
    void _Insert(int at, std::unique_ptr<TcvShellFolder> folder);
    int _IndexOf(const shell::FolderItem& folder) const;

    std::string fRoot = "rfDesktop";
    shell::FolderItem fRootItem;
    TsShellListView* fListView = nullptr;
    bool fUseShellImages = true;
    bool fChanging = false;
    std::vector<std::unique_ptr<TcvShellFolder>> fObjects;
};

} // namespace vorlin::skin
