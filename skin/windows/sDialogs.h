// TsOpenDialog and TsSaveDialog: the open and save dialog components, which
// show a skinned file browser window of their own (TsOpenDialogForm, read
// from its stored definition) while a skin is in force, and the plain
// dialogs otherwise; the results are the same properties either way.
#pragma once

#include "platform/ui/FileDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "skin/controls/sButton.h"
#include "skin/controls/sCheckBox.h"
#include "skin/controls/sEdit.h"
#include "skin/controls/sSpeedButton.h"
#include "skin/shell/sFilterComboBox.h"
#include "skin/shell/sShellComboBox.h"
#include "skin/shell/sShellListView.h"

namespace vorlin::skin {

enum class TsZipShowing { zsAsFolder, zsAsFile };

class TsOpenDialog : public ui::TOpenDialog {
public:
    explicit TsOpenDialog(ui::TComponent* owner) : ui::TOpenDialog(owner) {}
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    TsZipShowing ZipShowing() const { return fZipShowing; }
    void SetZipShowing(TsZipShowing v) { fZipShowing = v; }
    bool Execute() override;

private:
    TsZipShowing fZipShowing = TsZipShowing::zsAsFolder;
};

class TsSaveDialog : public ui::TSaveDialog {
public:
    explicit TsSaveDialog(ui::TComponent* owner) : ui::TSaveDialog(owner) {}
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    bool Execute() override;
};

// The skinned file browser window.
class TsOpenDialogForm : public ui::TForm {
public:
    // Reads the stored definition and wires the controls to the dialog.
    TsOpenDialogForm(ui::TComponent* owner, ui::TOpenDialog& dialog, bool save, bool archivesAsFolders);
    ~TsOpenDialogForm() override;
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    TsShellComboBox* DriveComboBox = nullptr;
    TsSpeedButton* BackBtn = nullptr;
    TsSpeedButton* UpBtn = nullptr;
    TsSpeedButton* CreateDirBtn = nullptr;
    TsSpeedButton* KindBtn = nullptr;
    TsDlgShellListView* FileListView = nullptr;
    TsEdit* FileNameEdit = nullptr;
    TsFilterComboBox* FileTypeBox = nullptr;
    TsButton* sButton1 = nullptr;
    TsButton* sButton2 = nullptr;
    TsButton* BtnHelp = nullptr;
    TsCheckBox* CheckBoxReadOnly = nullptr;
    ui::TPopupMenu* HistMenu = nullptr;
    ui::TPopupMenu* PopupMenu1 = nullptr;

    // The accepted name, and every accepted name with multiple selection.
    const std::string& FileName() const { return fFileName; }
    const std::vector<std::string>& FileNames() const { return fFileNames; }
    // The folders visited, oldest first; the last is the current one.
    const std::vector<std::string>& History() const { return fHistory; }
    // The current folder's path with a trailing separator.
    std::string CurrentFolder() const;

    // The initial folder: the file name's folder, else the initial folder,
    // else the documents folder, else home.
    void ChooseInitialFolder();
    void GoTo(const std::string& folder);
    void GoBack();
    void GoUp();
    void NewFolder();
    // 0 list, 1 details, 2 icons, 3 small icons (the view menu's order).
    void SetViewStyle(int item);
    void StepViewStyle();
    // Names that begin with a dot are listed only when asked (Ctrl+H); a
    // typed name or path reaches them either way.
    void ToggleHidden();
    bool ShowsHidden() const;
    // The default button ("Open"/"Save") and the cancel button.
    void AcceptClick();
    void CancelClick();

protected:
    bool CloseQuery() override;

private:
    void _FolderChanged();
    void _SelectionChanged(ui::TListItem* item, bool selected);
    void _TypeChanged();
    void _DoubleClick();
    void _Accept(const std::string& name, std::vector<std::string> names);
    void _AddHistoryItem(size_t index);

    ui::TOpenDialog& fDialog;
    bool fSave;
    std::string fFileName;
    std::vector<std::string> fFileNames;
    std::vector<std::string> fHistory;
    bool fFromHistory = false;
    bool fBusy = false;
    bool fSwallowBackspace = false;
};

void RegisterSkinnedDialogs();

} // namespace vorlin::skin
