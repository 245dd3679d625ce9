/*
 * Runs the open and save dialogs through a skinned file browser window when a loaded skin is
 * active, and hands over to the inherited dialogs otherwise. ExecuteSkinned builds the window from
 * its stored definition, picks the first folder, shows it modally and copies the outcome back into
 * the dialog component. Inside the window, GoTo moves the shell combo box, whose change handler
 * keeps the list of visited folders and its menu in step. AcceptClick decides whether the typed
 * text is a mask, a folder or a file. RegisterSkinnedDialogs has to run before a window is read.
 */
#include "skin/windows/sDialogs.h"
#include "platform/i18n/Translate.h"

#include "platform/shell/DataFolders.h"
#include "platform/ui/FormReader.h"
#include "platform/win/Window.h"
#include "skin/controls/sGroupBox.h"
#include "skin/core/sSkinManager.h"
#include "skin/core/sUtils.h"
#include "skin/shell/sPictureCanvas.h"
#include "skin/windows/sSkinProvider.h"

#include <utility>

namespace vorlin::skin {

using namespace vorlin::ui;
namespace fs = std::filesystem;

namespace {

// A manager can exist while it is switched off or holds no loaded skin, so all three conditions
// are needed; no manager counts as no skin.
bool SkinInForce()
{
    const TsSkinManager* manager = DefaultManager();
    return manager && manager->Active() && manager->SkinData().Loaded;
}

// "*.*" and "*" take every file, names without a dot included.
std::string ListMask(const std::string& mask)
{
    return mask == "*.*" || mask == "*" ? std::string() : mask;
}

std::string WithSeparator(std::string path)
{
    // An empty path stays empty, because a separator alone would turn it into the root. "/home/a"
    // becomes "/home/a/", and "/" is left as it is.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// A menu caption shows "&" as it is.
std::string MenuText(const std::string& text)
{
    std::string out;
    // "R&D" becomes "R&&D"; a single "&" would be taken as the mark of an access key and vanish
    // from the folder's name.
    for (char c : text)
        out += c == '&' ? std::string("&&") : std::string(1, c);
    return out;
}

// The tool buttons' glyphs: back, up, new folder, view style.
TImageList* ToolGlyphs()
{
    // A mid blue reads on dark and light skins alike.
    static TImageList* list = MakePictureList(win::Scaled(16), 4, [](TcvPictureCanvas& c, int k) {
        const gfx::Color ink = gfx::MakeColor(60, 140, 225), folder = gfx::MakeColor(238, 186, 72);
        // The case numbers are the image indices that the form's constructor gives to BackBtn,
        // UpBtn, CreateDirBtn and KindBtn, so both places must change together.
        switch (k) {
        case 0:
            c.Polygon({{2, 8}, {8, 2.5f}, {8, 5.5f}, {14, 5.5f}, {14, 10.5f}, {8, 10.5f}, {8, 13.5f}}, ink, ink);
            break;
        case 1:
            c.Polygon({{8, 2}, {13.5f, 8}, {10.5f, 8}, {10.5f, 14}, {5.5f, 14}, {5.5f, 8}, {2.5f, 8}}, ink, ink);
            break;
        case 2:
            c.Polygon({{1, 5}, {5, 5}, {6.5f, 6.5f}, {13, 6.5f}, {13, 14}, {1, 14}}, folder, gfx::MakeColor(214, 150, 40), 5, 14);
            c.Rect(11, 1, 12.5f, 7, gfx::MakeColor(60, 160, 80));
            c.Rect(8.75f, 3.25f, 14.75f, 4.75f, gfx::MakeColor(60, 160, 80));
            break;
        default:
            // Three rows, 4 units apart. In the first, the square spans 2.5 to 5.5 and the bar
            // 3.25 to 4.75, so both are centred on 4.
            for (int row = 0; row < 3; ++row) {
                c.Rect(2, 2.5f + float(row) * 4, 5, 5.5f + float(row) * 4, ink);
                c.Rect(6.5f, 3.25f + float(row) * 4, 14, 4.75f + float(row) * 4, ink);
            }
            break;
        }
    });
    return list;
}

template <typename T>
T* Part(TForm& form, const char* name)
{
    // The cast yields null both for a missing component and for one of another class, so either
    // mismatch between definition and code stops here with the name, not later at a null pointer.
    auto* part = dynamic_cast<T*>(form.FindComponent(name));
    if (!part)
        throw Exception(std::string("The file browser's definition has no ") + name);
    return part;
}

bool ExecuteSkinned(TOpenDialog& dialog, bool save, bool archivesAsFolders)
{
    // The options are read before the window opens, so a handler that changes them while it is
    // shown does not alter how the working directory is treated below.
    const uint32_t options = dialog.Options();
    std::error_code ec;
    const fs::path remembered = fs::current_path(ec);
    TsOpenDialogForm form(Application, dialog, save, archivesAsFolders);
    // This follows construction because the combo box's change handler is wired by then, which
    // lets the first folder enter the history.
    form.ChooseInitialFolder();
    const bool accepted = form.ShowModal() == mrOk;
    // The box counts from 0 and FilterIndex from 1: the second file type has ItemIndex 1 and is
    // stored as 2. It is written back after a cancel too.
    dialog.SetFilterIndex(form.FileTypeBox->ItemIndex() + 1);
    // AcceptClick changes the process's working directory when a folder's name is typed, so
    // leaving out the change below would not be enough: the remembered directory has to be put
    // back.
    if (options & ofNoChangeDir) {
        if (accepted || save)
            fs::current_path(remembered, ec);
    } else if (accepted && !save && !form.CurrentFolder().empty()) {
        fs::current_path(form.CurrentFolder(), ec);
    }
    if (accepted) {
        // These replace the name and list that _SelectionChanged wrote into the dialog while the
        // user was browsing.
        dialog.SetFileName(form.FileName());
        dialog.Files()->Assign(form.FileNames());
        // With the check box hidden the user had no say, so the ofReadOnly bit stays as the caller
        // set it.
        if (form.CheckBoxReadOnly->Visible())
            dialog.SetOptions(form.CheckBoxReadOnly->Checked() ? (dialog.Options() | ofReadOnly)
                                                               : (dialog.Options() & ~ofReadOnly));
    }
    return accepted;
}

} // namespace

const ClassInfo& TsOpenDialog::StaticClass()
{
    using T = TsOpenDialog;
    // The names stand in the order of the TsZipShowing values, and the default given here matches
    // the initial value of fZipShowing; keep them aligned.
    static const ClassInfo info = ClassBuilder<T>("TsOpenDialog", &TOpenDialog::StaticClass())
                                      .Creatable()
                                      .Enum("ZipShowing", &T::ZipShowing, &T::SetZipShowing, {"zsAsFolder", "zsAsFile"},
                                            TsZipShowing::zsAsFolder)
                                      .Build();
    return info;
}

bool TsOpenDialog::Execute()
{
    if (!SkinInForce())
        return TOpenDialog::Execute();
    // The skin is checked at each call, so one component can show either window during a run.
    // ZipShowing decides whether archives open like folders in the skinned list.
    return ExecuteSkinned(*this, false, fZipShowing == TsZipShowing::zsAsFolder);
}

const ClassInfo& TsSaveDialog::StaticClass()
{
    static const ClassInfo info =
        ClassBuilder<TsSaveDialog>("TsSaveDialog", &TSaveDialog::StaticClass()).Creatable().Build();
    return info;
}

bool TsSaveDialog::Execute()
{
    if (!SkinInForce())
        return TSaveDialog::Execute();
    // Archives count as plain files when saving, so one can be picked as the file to write instead
    // of being entered.
    return ExecuteSkinned(*this, true, false);
}

const ClassInfo& TsOpenDialogForm::StaticClass()
{
    // Not marked Creatable, unlike the two dialogs: the constructor needs a dialog and two flags
    // besides the owner.
    static const ClassInfo info = ClassBuilder<TsOpenDialogForm>("TsOpenDialogForm", &TForm::StaticClass()).Build();
    return info;
}

TsOpenDialogForm::TsOpenDialogForm(TComponent* owner, TOpenDialog& dialog, bool save, bool archivesAsFolders)
    : TForm(owner), fDialog(dialog), fSave(save)
{
    // The definition must be read before any Part call, since Part looks up the components that
    // reading creates. Each pointer set below is then known to be non-null, and the rest of the
    // class uses them unchecked.
    const std::string_view definition = FindDefinition("sOpenDialogForm");
    if (definition.empty())
        throw Exception("The file browser's definition is missing");
    ReadComponent(*this, std::string(definition));
    DriveComboBox = Part<TsShellComboBox>(*this, "DriveComboBox");
    BackBtn = Part<TsSpeedButton>(*this, "BackBtn");
    UpBtn = Part<TsSpeedButton>(*this, "UpBtn");
    CreateDirBtn = Part<TsSpeedButton>(*this, "CreateDirBtn");
    KindBtn = Part<TsSpeedButton>(*this, "KindBtn");
    FileListView = Part<TsDlgShellListView>(*this, "FileListView");
    FileNameEdit = Part<TsEdit>(*this, "FileNameEdit");
    FileTypeBox = Part<TsFilterComboBox>(*this, "FileTypeBox");
    sButton1 = Part<TsButton>(*this, "sButton1");
    sButton2 = Part<TsButton>(*this, "sButton2");
    BtnHelp = Part<TsButton>(*this, "BtnHelp");
    CheckBoxReadOnly = Part<TsCheckBox>(*this, "CheckBoxReadOnly");
    HistMenu = Part<TPopupMenu>(*this, "HistMenu");
    PopupMenu1 = Part<TPopupMenu>(*this, "PopupMenu1");

    const uint32_t options = dialog.Options();
    SetCaption(!dialog.Title().empty() ? dialog.Title() : save ? i18n::Tr("Save") : i18n::Tr("Open"));
    sButton1->SetCaption(save ? i18n::Tr("Save") : i18n::Tr("Open"));
    BtnHelp->SetVisible(options & ofShowHelp);
    CheckBoxReadOnly->SetVisible(!(options & ofHideReadOnly));
    // A hidden box is never left checked, even if the caller passes ofReadOnly together with
    // ofHideReadOnly.
    CheckBoxReadOnly->SetChecked(!(options & ofHideReadOnly) && (options & ofReadOnly));
    FileListView->SetMultiSelect(options & ofAllowMultiSelect);
    FileListView->ArchivesAsFolders = archivesAsFolders;
    // GoTo sets the path on the combo box while CurrentFolder reads it from the list, so the two
    // have to be linked before any navigation.
    FileListView->SetShellComboBox(DriveComboBox);

    fBusy = true;
    FileTypeBox->SetFilter(dialog.Filter());
    // FilterIndex counts from 1, and 0 or less means the first type. With two types, an index of 3
    // gives 2 here, which is out of range and falls back to 0 on the next line.
    const int index = dialog.FilterIndex() <= 0 ? 0 : dialog.FilterIndex() - 1;
    FileTypeBox->SetItemIndex(index < FileTypeBox->Items()->Count() ? index : 0);
    FileListView->SetMask(ListMask(FileTypeBox->Mask()));
    fBusy = false;

    if (!(options & ofEnableSizing)) {
        SetBorderStyle(TBorderStyle::bsToolWindow);
        Part<TsSkinProvider>(*this, "sSkinProvider1")->SetGripMode(TsGripMode::gmNone);
    }

    BackBtn->SetImages(ToolGlyphs());
    BackBtn->SetImageIndex(0);
    UpBtn->SetImages(ToolGlyphs());
    UpBtn->SetImageIndex(1);
    CreateDirBtn->SetImages(ToolGlyphs());
    CreateDirBtn->SetImageIndex(2);
    KindBtn->SetImages(ToolGlyphs());
    KindBtn->SetImageIndex(3);

    DriveComboBox->OnChange = [this](TComponent*) { _FolderChanged(); };
    BackBtn->OnClick = [this](TComponent*) { GoBack(); };
    UpBtn->OnClick = [this](TComponent*) { GoUp(); };
    CreateDirBtn->OnClick = [this](TComponent*) { NewFolder(); };
    KindBtn->OnClick = [this](TComponent*) { StepViewStyle(); };
    // The item's position is captured by value and used as the style number, so the order of
    // PopupMenu1 in the definition must match the table in SetViewStyle.
    for (int i = 0; i < PopupMenu1->Items()->Count(); ++i)
        PopupMenu1->Items()->Item(i)->OnClick = [this, i](TComponent*) { SetViewStyle(i); };
    FileListView->OnSelectItem = [this](TComponent*, TListItem* item, bool selected) { _SelectionChanged(item, selected); };
    FileListView->OnDblClick = [this](TComponent*) { _DoubleClick(); };
    FileListView->OnRefusal = [](const std::string& message) { ShowWarning(message); };
    FileTypeBox->OnChange = [this](TComponent*) { _TypeChanged(); };
    sButton1->OnClick = [this](TComponent*) { AcceptClick(); };
    sButton2->OnClick = [this](TComponent*) { CancelClick(); };
    // There is no help viewer here to hand the context to.
    BtnHelp->OnClick = nullptr;
    // The tool buttons take no focus; their work has keys, as in other
    // file choosers of the desktop: Alt+Left back, Alt+Up up one level,
    // Ctrl+Shift+N a new folder, Ctrl+1 to Ctrl+4 the view styles of the
    // menu. Ctrl+H shows and hides the names that begin with a dot; its
    // backspace character goes nowhere.
    OnKeyDown = [this](TComponent*, uint32_t& key, uint32_t shift) {
        // Other state bits are masked off so that the tests below can compare for equality:
        // Ctrl+Shift+H does not count as Ctrl+H.
        const uint32_t mods = shift & (ssCtrl | ssAlt | ssShift);
        if (key == 'H' && mods == ssCtrl) {
            ToggleHidden();
            // Ctrl+H also arrives in OnKeyPress as character 8. The flag makes that handler drop
            // one such character, which would otherwise delete text in the name box; the next
            // Backspace works again.
            fSwallowBackspace = true;
            key = 0;
        } else if (key == win::VK_LEFT && mods == ssAlt) {
            GoBack();
            key = 0;
        } else if (key == win::VK_UP && mods == ssAlt) {
            GoUp();
            key = 0;
        } else if (key == 'N' && mods == (ssCtrl | ssShift)) {
            NewFolder();
            key = 0;
        } else if (key >= '1' && key <= '4' && mods == ssCtrl) {
            // '1' gives 0 and '4' gives 3, the range SetViewStyle accepts.
            SetViewStyle(int(key - '1'));
            key = 0;
        }
    };
    OnKeyPress = [this](TComponent*, char32_t& key) {
        if (key == 8 && std::exchange(fSwallowBackspace, false))
            key = 0;
    };
    OnShow = [this](TComponent*) {
        // The application's handlers receive the dialog component as sender, not this window, just
        // as OnClose does below.
        if (fDialog.OnShow)
            fDialog.OnShow(&fDialog);
    };
    OnClose = [this](TComponent*, TCloseAction&) {
        if (fDialog.OnClose)
            fDialog.OnClose(&fDialog);
    };
    SetActiveControl(FileNameEdit);
}

TsOpenDialogForm::~TsOpenDialogForm()
{
    // The list stops watching before the window goes.
    FileListView->SetAutoRefresh(false);
}

std::string TsOpenDialogForm::CurrentFolder() const
{
    // The list may have no root folder yet; the empty result tells ExecuteSkinned to leave the
    // working directory alone.
    const TcvShellFolder* folder = FileListView->RootFolder();
    if (!folder)
        return {};
    // The desktop is a place in the shell tree, so it is mapped to the user's desktop directory,
    // or to the home folder when that directory does not exist.
    if (folder->Item().Where == shell::Place::Desktop) {
        std::error_code ec;
        const fs::path desktop = shell::UserFolder("DESKTOP");
        return WithSeparator((fs::is_directory(desktop, ec) ? desktop : shell::HomeFolder()).string());
    }
    if (folder->Item().Where == shell::Place::Computer)
        return "/";
    return WithSeparator(folder->PathName().string());
}

void TsOpenDialogForm::GoTo(const std::string& folder)
{
    // A folder that cannot be opened becomes a warning here. As the exception goes no further,
    // callers such as GoBack still reach the line that clears fFromHistory.
    try {
        DriveComboBox->SetPath(folder);
    } catch (const Exception& e) {
        ShowWarning(e.what());
    }
}

void TsOpenDialogForm::ChooseInitialFolder()
{
    std::error_code ec;
    const fs::path name(fDialog.FileName());
    // A name with an existing folder wins over InitialDir: "/home/a/b.txt" opens "/home/a" and
    // puts "b.txt" in the edit. The error code overload makes an unreadable path count as no
    // folder instead of throwing.
    if (name.has_parent_path() && fs::is_directory(name.parent_path(), ec)) {
        GoTo(name.parent_path().string());
        FileNameEdit->SetText(name.filename().string());
        return;
    }
    std::string initial = fDialog.InitialDir();
    // Works on a local copy, so InitialDir keeps its spelling; "docs\old" is looked up as
    // "docs/old".
    std::replace(initial.begin(), initial.end(), '\\', '/');
    // "C:\" and other folders of other systems are not here: the documents
    // folder stands in for them.
    GoTo(!initial.empty() && fs::is_directory(initial, ec) ? initial : DocumentsFolder().string());
    FileNameEdit->SetText(fDialog.FileName());
}

void TsOpenDialogForm::ToggleHidden()
{
    // Flips the one bit and leaves the other object types as they are.
    FileListView->SetObjectTypes(FileListView->ObjectTypes() ^ otHidden);
}

bool TsOpenDialogForm::ShowsHidden() const { return FileListView->ObjectTypes() & otHidden; }

void TsOpenDialogForm::_AddHistoryItem(size_t index)
{
    // Menu item i stands for fHistory[i]. _FolderChanged adds to both and GoBack removes the last
    // of both, which keeps the captured index valid.
    auto* item = new TMenuItem(HistMenu);
    item->SetCaption(MenuText(fHistory[index]));
    item->SetVisible(false);
    item->OnClick = [this, index](TComponent*) {
        if (index < fHistory.size()) {
            // With this set, _FolderChanged adds no entry, so jumping to an earlier folder does
            // not lengthen the history.
            fFromHistory = true;
            GoTo(fHistory[index]);
            fFromHistory = false;
        }
    };
    HistMenu->Items()->Add(item);
}

void TsOpenDialogForm::_FolderChanged()
{
    const std::string path = DriveComboBox->Path();
    std::error_code ec;
    // Places without a real directory are not recorded, nor is a repeat of the last entry.
    // Visiting /a, /b, /a gives three entries, while /a reported twice in a row gives one.
    if (!fFromHistory && !path.empty() && fs::is_directory(path, ec) && (fHistory.empty() || fHistory.back() != path)) {
        // The drop-down shows the earlier folders, not the current one.
        if (HistMenu->Items()->Count() > 0)
            HistMenu->Items()->Item(HistMenu->Items()->Count() - 1)->SetVisible(true);
        fHistory.push_back(path);
        _AddHistoryItem(fHistory.size() - 1);
    }
    UpBtn->SetEnabled(!DriveComboBox->IsRootSelected());
    // One entry is the current folder itself, so going back needs at least two.
    BackBtn->SetEnabled(fHistory.size() > 1);
    if (fDialog.OnFolderChange)
        fDialog.OnFolderChange(&fDialog);
}

void TsOpenDialogForm::GoBack()
{
    if (fHistory.size() < 2)
        return;
    // With history A, B, C and C open, the target is B: C and its menu item are dropped, B's item
    // is hidden as the current one, and the list moves to B.
    const std::string target = fHistory[fHistory.size() - 2];
    if (target == DriveComboBox->Path())
        return;
    fHistory.pop_back();
    TMenuItem* last = HistMenu->Items()->Item(HistMenu->Items()->Count() - 1);
    // The item is taken out of the menu before it is deleted, so the menu keeps no pointer to
    // freed memory. At least one item remains for the line that hides the new last one.
    HistMenu->Items()->Remove(last);
    delete last;
    HistMenu->Items()->Item(HistMenu->Items()->Count() - 1)->SetVisible(false);
    // Without this flag the move to the target would go through _FolderChanged as a fresh visit.
    fFromHistory = true;
    GoTo(target);
    fFromHistory = false;
    BackBtn->SetEnabled(fHistory.size() > 1);
}

void TsOpenDialogForm::GoUp()
{
    // fFromHistory is not set, so a parent folder reached this way is recorded like any other
    // visit.
    FileListView->Back();
}

void TsOpenDialogForm::NewFolder()
{
    try {
        FileListView->CreateNewFolder();
    } catch (const Exception& e) {
        ShowWarning(e.what());
    }
}

void TsOpenDialogForm::SetViewStyle(int item)
{
    static const TViewStyle styles[] = {TViewStyle::vsList, TViewStyle::vsReport, TViewStyle::vsIcon,
                                        TViewStyle::vsSmallIcon};
    // The item indexes a table of four styles, so anything outside 0 to 3 is ignored.
    if (item < 0 || item > 3)
        return;
    FileListView->SetViewStyle(styles[item]);
    if (styles[item] == TViewStyle::vsReport)
        FileListView->Populate();
    for (int i = 0; i < PopupMenu1->Items()->Count(); ++i)
        PopupMenu1->Items()->Item(i)->SetChecked(i == item);
}

void TsOpenDialogForm::StepViewStyle()
{
    switch (FileListView->ViewStyle()) {
    case TViewStyle::vsIcon: SetViewStyle(0); break;
    case TViewStyle::vsList: SetViewStyle(1); break;
    case TViewStyle::vsReport: SetViewStyle(2); break;
    case TViewStyle::vsSmallIcon: break;
    }
}

void TsOpenDialogForm::_SelectionChanged(TListItem* item, bool selected)
{
    // Selecting a range reports many items; just the newly selected one at the list's ItemIndex is
    // acted on, which also skips deselections.
    if (!item || !selected || item->Index != FileListView->ItemIndex())
        return;
    const TcvShellFolder* object = FileListView->Folders(item->Index);
    // Selecting a folder leaves the typed name and the dialog's file list untouched, so a name
    // entered for saving survives a look around.
    if (!object || object->IsFolder(FileListView->ArchivesAsFolders))
        return;
    if (FileListView->MultiSelect()) {
        std::vector<const TcvShellFolder*> files;
        for (int i : FileListView->SelectedIndices())
            if (const TcvShellFolder* f = FileListView->Folders(i); f && !f->IsFolder(FileListView->ArchivesAsFolders))
                files.push_back(f);
        fDialog.Files()->Clear();
        for (const TcvShellFolder* f : files)
            fDialog.Files()->Add(f->PathName().string());
        // Several files appear as quoted names, such as "a.txt" "b.txt", while the dialog receives
        // full paths. The text is for display: AcceptClick takes two or more files from the list's
        // selection.
        if (files.size() > 1) {
            std::string text;
            for (const TcvShellFolder* f : files)
                text += (text.empty() ? "\"" : " \"") + f->Item().Name + "\"";
            FileNameEdit->SetText(text);
            fDialog.SetFileName(files.front()->PathName().string());
        } else {
            fDialog.SetFileName(object->PathName().string());
            FileNameEdit->SetText(object->Item().Name);
        }
    } else {
        fDialog.SetFileName(object->PathName().string());
        FileNameEdit->SetText(object->Item().Name);
    }
    if (fDialog.OnSelectionChange)
        fDialog.OnSelectionChange(&fDialog);
}

void TsOpenDialogForm::_DoubleClick()
{
    const TcvShellFolder* object = FileListView->SelectedFolder();
    if (!object)
        return;
    // Folders, and archives when they count as folders, are entered. A file goes through
    // AcceptClick, which reads the name that _SelectionChanged put in the edit.
    if (object->IsFolder(FileListView->ArchivesAsFolders))
        FileListView->SetPathFromItem(object->Item());
    else
        AcceptClick();
}

void TsOpenDialogForm::_TypeChanged()
{
    // AcceptClick sets fBusy when it selects a type itself, so the mask is not applied twice and
    // OnTypeChange is not raised for it.
    if (fBusy)
        return;
    FileListView->SetMask(ListMask(FileTypeBox->Mask()));
    if (fDialog.OnTypeChange)
        fDialog.OnTypeChange(&fDialog);
}

void TsOpenDialogForm::AcceptClick()
{
    // The tests run in a fixed order, and the first that applies ends the click. While a name is
    // being edited in the list, the button commits that edit and leaves the window open; auto
    // refresh is off meanwhile and then returns to its former state.
    if (FileListView->Editor()) {
        const bool watching = FileListView->AutoRefresh();
        FileListView->SetAutoRefresh(false);
        FileListView->EndEdit(true);
        FileListView->SetAutoRefresh(watching);
        return;
    }
    const TcvShellFolder* selected = FileListView->SelectedFolder();
    // The focus test matters: with the cursor in the name edit, a folder still selected in the
    // list must not override what was typed.
    if (FileListView->Focused() && selected && selected->IsFolder(FileListView->ArchivesAsFolders)) {
        FileListView->SetPathFromItem(selected->Item());
        return;
    }
    const std::string typed = FileNameEdit->Text();
    if (typed.empty())
        return;
    if (typed.find('*') != std::string::npos) {
        // A mask: the list shows what matches it.
        fBusy = true;
        // A typed mask equal to one of the file types also selects that type; if several are
        // equal, the last one stays selected.
        for (size_t i = 0; i < FileTypeBox->Masks().size(); ++i)
            if (FileTypeBox->Masks()[i] == typed)
                FileTypeBox->SetItemIndex(int(i));
        fBusy = false;
        FileListView->SetMask(ListMask(typed));
        return;
    }
    const std::string folder = CurrentFolder();
    const fs::path typedPath(typed);
    // A relative name is taken from the folder shown, not from the working directory. With
    // "/home/a/" open, ".." is a directory and normalises to "/home/", so the browser goes there
    // instead of accepting it.
    fs::path name = typedPath.is_absolute() ? typedPath : fs::path(folder) / typedPath;
    std::error_code ec;
    if (fs::is_directory(name, ec)) {
        fs::current_path(name, ec);
        GoTo(name.lexically_normal().string());
        FileNameEdit->SetText("");
        return;
    }
    std::vector<int> chosen;
    // Folders in the selection are left out, so one file selected along with a folder is treated
    // as a single typed name.
    for (int i : FileListView->SelectedIndices())
        if (const TcvShellFolder* f = FileListView->Folders(i); f && !f->IsFolder(FileListView->ArchivesAsFolders))
            chosen.push_back(i);
    if (chosen.size() >= 2) {
        std::vector<std::string> names;
        for (int i : chosen)
            names.push_back(FileListView->Folders(i)->PathName().string());
        _Accept(names.back(), names);
        return;
    }
    // A false result keeps the window open with the typed text in place, so the user can correct
    // it.
    if (!AcceptChosenFile(fDialog, fSave, name))
        return;
    _Accept(name.string(), {name.string()});
}

void TsOpenDialogForm::_Accept(const std::string& name, std::vector<std::string> names)
{
    bool canClose = true;
    // A refusal by OnCanClose returns before the results are stored, so FileName and FileNames
    // hold nothing from a rejected attempt.
    if (fDialog.OnCanClose)
        fDialog.OnCanClose(&fDialog, canClose);
    if (!canClose)
        return;
    fFileName = name;
    fFileNames = std::move(names);
    SetModalResult(mrOk);
}

void TsOpenDialogForm::CancelClick()
{
    // The first cancel during a rename abandons the rename; the window closes on the next.
    if (FileListView->Editor()) {
        FileListView->EndEdit(false);
        return;
    }
    SetModalResult(mrCancel);
}

bool TsOpenDialogForm::CloseQuery()
{
    // The form's own answer comes first, and the dialog's handler is asked when that allows
    // closing.
    bool canClose = TForm::CloseQuery();
    if (canClose && fDialog.OnCanClose)
        fDialog.OnCanClose(&fDialog, canClose);
    return canClose;
}

void RegisterSkinnedDialogs()
{
    // What the file browser's definition is made of.
    RegisterMenuComponents();
    // Reading the stored definition creates controls by class name, so the classes it uses are
    // registered along with the dialogs.
    RegisterSkinnedButtons();
    RegisterSkinnedControls();
    RegisterSkinProvider();
    RegisterShellControls();
    for (const ClassInfo* c : {&TsOpenDialog::StaticClass(), &TsSaveDialog::StaticClass(), &TsOpenDialogForm::StaticClass()})
        RegisterClass(*c);
}

} // namespace vorlin::skin
