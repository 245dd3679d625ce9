/*
 * Runs the modal open and save dialogs and holds the helpers that read their filters, match names
 * and check a choice. TOpenDialog::Execute builds a TFileDialogForm on the stack, calls Start to
 * fill its list, shows it, then copies the outcome back into the dialog's properties. Inside the
 * form _Go changes the folder and rebuilds the rows, while _Accept decides whether the name field
 * means a folder, a mask or a file. The form's entry vector and its list rows share one order, so
 * a row number serves as an index into both. Only a name that passes the checks closes the form
 * with mrOk.
 */
#include "platform/ui/FileDialogs.h"
#include "platform/i18n/Translate.h"

#include "platform/shell/DataFolders.h"
#include "platform/shell/FolderModel.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"

#include <algorithm>
#include <cstdlib>
#include <fnmatch.h>
#include <fstream>
#include <strings.h>

namespace vorlin::ui {

namespace fs = std::filesystem;

// Splits at every bar, then pairs the parts: "Text|*.txt|All|*.*" gives four parts and so two
// entries. A last description without a mask is dropped, and an empty filter gives one empty part
// and therefore no entries.
std::vector<FilterEntry> ParseFilter(const std::string& filter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // The test is <= so that a bar at the very end still yields an empty last part: "All|" becomes
    // the entry "All" with an empty mask, which MatchesMask takes as matching every file.
    while (start <= filter.size()) {
        size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    std::vector<FilterEntry> out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        out.push_back({parts[i], parts[i + 1]});
    return out;
}

// Tries the masks between semicolons one by one and stops at the first that fits, so "NOTES.TXT"
// passes "*.log; *.txt" on its second mask. Blanks before a mask are dropped.
bool MatchesMask(const std::string& name, const std::string& masks)
{
    size_t start = 0;
    while (start <= masks.size()) {
        size_t semi = masks.find(';', start);
        std::string mask = masks.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        mask.erase(0, mask.find_first_not_of(' '));
        // "*.*" means every file, with or without an extension.
        if (mask == "*.*" || mask == "*" || (!mask.empty() && fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0))
            return true;
        if (semi == std::string::npos)
            break;
        start = semi + 1;
    }
    // An empty list means no restriction. A list that has text but no fitting mask, even a lone
    // ";", matches nothing.
    return masks.empty();
}

// The order of the checks matters: the extension comes first so that every later question is about
// the file really meant. The name is changed in place, and the caller must read it back after a
// true result.
bool AcceptChosenFile(const TOpenDialog& dialog, bool save, fs::path& name)
{
    const uint32_t options = dialog.Options();
    // "report" with the default extension "txt" becomes "report.txt", while "v1.2" is left alone
    // because ".2" already counts as an extension. The default is given without its dot.
    if (!name.has_extension() && !dialog.DefaultExt().empty())
        name += "." + dialog.DefaultExt();
    // With an error code the file system calls report trouble as "not there" instead of throwing
    // out of the dialog.
    std::error_code ec;
    const bool exists = fs::exists(name, ec);
    if (save && (options & ofOverwritePrompt) && exists
        && MessageBox(name.filename().string() + "\r\nFile exists. Overwrite?", "", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Comes before the return for existing files and before the create question, so no file is
    // created when this option is set and the folder is missing.
    if ((options & ofPathMustExist) && !fs::is_directory(name.parent_path(), ec)) {
        MessageBox(name.parent_path().string() + "\r\nPath not found", "", MB_OK | MB_ICONWARNING);
        return false;
    }
    if (exists)
        return true;
    // Reached only for a file that is not there. A yes makes an empty file at once, before the
    // dialog closes.
    if (options & ofCreatePrompt) {
        if (MessageBox(name.string() + "\r\nFile not found. Create?", "", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        std::ofstream create(name); // a file that cannot be made is refused just below
    }
    // Asks the disk again rather than using the earlier answer, because the create step above may
    // just have made the file.
    if ((options & ofFileMustExist) && !fs::exists(name, ec)) {
        MessageBox(name.string() + "\r\nFile not found", "", MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

fs::path DocumentsFolder()
{
    std::error_code ec;
    const fs::path documents = shell::UserFolder("DOCUMENTS");
    if (fs::is_directory(documents, ec))
        return documents;
    return shell::HomeFolder();
}

namespace {

// The browser window of the plain dialogs.
class TFileDialogForm : public TForm {
public:
    // Builds every control and takes over the dialog's filter and options, but lists no files: the
    // folder is still empty until Start is called.
    TFileDialogForm(TComponent* owner, TOpenDialog& dialog, bool save) : TForm(owner), fDialog(dialog), fSave(save)
    {
        uint32_t options = dialog.Options();
        SetBorderStyle((options & ofEnableSizing) ? TBorderStyle::bsSizeToolWin : TBorderStyle::bsToolWindow);
        SetBorderIcons(biSystemMenu);
        SetPosition(TPosition::poScreenCenter);
        SetKeyPreview(true);
        SetCaption(!dialog.Title().empty() ? dialog.Title() : (save ? i18n::Tr("Save") : i18n::Tr("Open")));
        // Laid out at 96 dpi, every length taken at the screen's scale.
        Font()->SetName("Tahoma");
        Font()->SetHeight(win::Scaled(-11));
        SetClientWidth(win::Scaled(470));
        SetClientHeight(win::Scaled(282));
        // Taken after the client size is set, so the starting outer size becomes the smallest one
        // and the anchored controls cannot be squeezed together.
        Constraints()->SetMinWidth(Width());
        Constraints()->SetMinHeight(Height());

        // A control at its 96-dpi bounds, its edges taken at scale as a
        // definition's are, so that neighbours stay lined up.
        auto place = [this](TControl* control, int32_t x, int32_t y, int32_t w, int32_t h) {
            control->SetParent(this);
            const int32_t left = win::Scaled(x), top = win::Scaled(y);
            control->SetBounds(left, top, win::Scaled(x + w) - left, win::Scaled(y + h) - top);
        };
        // A label naming the control it stands before (for screen readers too).
        auto label = [&](const char* text, int32_t x, int32_t y, TWinControl* names) {
            auto* l = new TLabel(this);
            place(l, x, y, 70, 13);
            l->SetCaption(i18n::Tr(text));
            l->SetFocusControl(names);
        };
        fFolderEdit = new TEdit(this);
        place(fFolderEdit, 57, 6, 270, 22);
        label(i18n::TrNoop("Folder"), 8, 10, fFolderEdit);
        fFolderEdit->SetReadOnly(true);
        fFolderEdit->SetTabStop(false);
        fFolderEdit->SetAnchors(akLeft | akTop | akRight);
        fUp = new TButton(this);
        place(fUp, 334, 5, 70, 24);
        fUp->SetCaption(i18n::Tr("&Up"));
        fUp->SetAnchors(akTop | akRight);
        fUp->SetTabStop(false);
        fUp->OnClick = [this](TComponent*) { _Go(fFolder.parent_path()); };

        fList = new TListView(this);
        place(fList, 7, 34, 456, 157);
        fList->SetAccessibleName(i18n::Tr("Files"));
        fList->SetViewStyle(TViewStyle::vsReport);
        fList->SetRowSelect(true);
        fList->SetReadOnly(true);
        fList->SetAnchors(akLeft | akTop | akRight | akBottom);
        TListColumn* name = fList->Columns()->Add();
        name->SetCaption(i18n::Tr("Name"));
        name->SetWidth(win::Scaled(330));
        TListColumn* size = fList->Columns()->Add();
        size->SetCaption(i18n::Tr("Size"));
        size->SetWidth(win::Scaled(100));
        size->SetAlignment(TAlignment::taRightJustify);
        fList->SetMultiSelect(options & ofAllowMultiSelect);
        // With multiple selection the name field is rebuilt from the whole selection. With single
        // selection a file's name is copied, and choosing a folder leaves the text already typed
        // as it is.
        fList->OnSelectItem = [this](TComponent*, TListItem* item, bool selected) {
            if (fList->MultiSelect()) {
                _ShowSelectedNames();
                return;
            }
            if (selected && item && !_IsFolder(item->Index))
                fNameEdit->SetText(fEntries[size_t(item->Index)].Name);
        };
        // A double click on a folder enters it; on a file it does the same as the default button,
        // using the text in the name field.
        fList->OnDblClick = [this](TComponent*) {
            int i = fList->ItemIndex();
            if (i < 0)
                return;
            if (_IsFolder(i))
                _Go(fFolder / fEntries[size_t(i)].Name);
            else
                _Accept();
        };

        fNameEdit = new TEdit(this);
        place(fNameEdit, 80, 198, 300, 21);
        label(i18n::TrNoop("File name"), 8, 201, fNameEdit);
        fNameEdit->SetAnchors(akLeft | akRight | akBottom);
        fTypeBox = new TComboBox(this);
        fTypeBox->SetStyle(TComboBoxStyle::csDropDownList);
        place(fTypeBox, 80, 226, 300, 21);
        label(i18n::TrNoop("File type"), 8, 229, fTypeBox);
        fTypeBox->SetAnchors(akLeft | akRight | akBottom);
        // Lists the same folder again under the newly chosen mask. The type box holds the filter
        // entries in their own order, so its index is also the index into fFilter.
        fTypeBox->OnChange = [this](TComponent*) {
            int i = fTypeBox->ItemIndex();
            if (i >= 0 && size_t(i) < fFilter.size()) {
                fMask = fFilter[size_t(i)].Mask;
                _Go(fFolder);
            }
        };

        auto* ok = new TButton(this);
        place(ok, 389, 200, 73, 23);
        ok->SetCaption((save ? i18n::Tr("Save") : i18n::Tr("Open")));
        ok->SetDefault(true);
        ok->SetAnchors(akRight | akBottom);
        ok->OnClick = [this](TComponent*) { _Accept(); };
        auto* cancel = new TButton(this);
        place(cancel, 389, 224, 73, 23);
        cancel->SetCaption(i18n::Tr("Cancel"));
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        cancel->SetAnchors(akRight | akBottom);
        fReadOnly = new TCheckBox(this);
        place(fReadOnly, 81, 255, 90, 19);
        fReadOnly->SetCaption(i18n::Tr("Read only"));
        fReadOnly->SetVisible(!(options & ofHideReadOnly));
        fReadOnly->SetChecked(options & ofReadOnly);
        fReadOnly->SetAnchors(akLeft | akBottom);

        fFilter = ParseFilter(dialog.Filter());
        for (const FilterEntry& e : fFilter)
            fTypeBox->Items()->Add(e.Description);
        // FilterIndex counts from 1: 2 picks fFilter[1], and 0 or less picks the first entry. An
        // index past the end leaves the mask empty, so all files are listed.
        int index = dialog.FilterIndex() <= 0 ? 0 : dialog.FilterIndex() - 1;
        if (size_t(index) < fFilter.size()) {
            fTypeBox->SetItemIndex(index);
            // Set here so that the first listing, made by Start, is already filtered.
            fMask = fFilter[size_t(index)].Mask;
        }
        SetActiveControl(fNameEdit);
    }

    // Must run before the form is shown. A preset file name whose folder exists opens that folder
    // and leaves only the bare name in the field; otherwise the start folder is used and the
    // preset text is shown unchanged.
    void Start()
    {
        fs::path name(fDialog.FileName());
        std::error_code ec;
        if (name.has_parent_path() && fs::is_directory(name.parent_path(), ec)) {
            _Go(name.parent_path());
            fNameEdit->SetText(name.filename().string());
        } else {
            _Go(fDialog.StartFolder());
            fNameEdit->SetText(fDialog.FileName());
        }
    }

    // Empty until a name is accepted; with several files it is the first of Results.
    const std::string& Result() const { return fResult; }
    // Every accepted name; more than one only with multiple selection.
    const std::vector<std::string>& Results() const { return fResults; }
    // The folder on display, which need not hold the accepted file when a full path was typed.
    const fs::path& Folder() const { return fFolder; }
    // A hidden box counts as not checked, even if ofReadOnly had set its mark.
    bool ReadOnlyChecked() const { return fReadOnly->Visible() && fReadOnly->Checked(); }
    bool ReadOnlyShown() const { return fReadOnly->Visible(); }
    int TypeIndex() const { return fTypeBox->ItemIndex(); }

private:
    // One row of the list. Folders carry size 0, and the name is kept without the slash shown in
    // the list so that it can be joined to a path.
    struct Entry {
        std::string Name;
        bool Folder;
        uintmax_t Size;
    };

    // Several selected files show in the name field each in double quotes.
    void _ShowSelectedNames()
    {
        // Folders in the selection are left out. If no file remains, the name field keeps its
        // text; a single name is shown without quotes.
        std::vector<std::string> names;
        for (int i : fList->SelectedIndices())
            if (!_IsFolder(i) && size_t(i) < fEntries.size())
                names.push_back(fEntries[size_t(i)].Name);
        if (names.size() == 1)
            fNameEdit->SetText(names[0]);
        if (names.size() < 2)
            return;
        std::string text;
        for (const std::string& n : names)
            text += (text.empty() ? "\"" : " \"") + n + "\"";
        fNameEdit->SetText(text);
    }

    // "a" "b" into its names; nothing when the text is not a quoted list.
    static std::vector<std::string> QuotedNames(const std::string& text)
    {
        // For "a" "b" the first closing quote is at index 2, giving a; the scan goes on at 3,
        // skips the blank and takes b from 5. Text outside quotes or a quote left open gives an
        // empty result, so the caller treats the whole text as one plain name.
        std::vector<std::string> names;
        size_t i = text.find_first_not_of(' ');
        if (i == std::string::npos || text[i] != '"')
            return names;
        while (i < text.size()) {
            if (text[i] == ' ') {
                ++i;
                continue;
            }
            if (text[i] != '"')
                return {};
            size_t end = text.find('"', i + 1);
            if (end == std::string::npos)
                return {};
            // An empty pair of quotes adds no name.
            if (end > i + 1)
                names.push_back(text.substr(i + 1, end - i - 1));
            i = end + 1;
        }
        return names;
    }

    // Takes all the names or none: the first missing file under ofFileMustExist ends the attempt
    // with the results untouched and the window open. The list must not be empty, which the caller
    // ensures by coming here only with two or more names. The default extension is not added on
    // this path.
    void _AcceptSeveral(const std::vector<std::string>& names)
    {
        std::vector<std::string> full;
        for (const std::string& n : names) {
            fs::path name = fs::path(n).is_absolute() ? fs::path(n) : fFolder / n;
            std::error_code ec;
            if ((fDialog.Options() & ofFileMustExist) && !fs::exists(name, ec)) {
                MessageBox(name.string() + "\r\n" + i18n::Tr("File not found"), i18n::Tr("Warning"), MB_OK | MB_ICONWARNING);
                return;
            }
            full.push_back(name.string());
        }
        fResults = full;
        fResult = full.front();
        SetModalResult(mrOk);
    }

    // Accepts any index, including the -1 of an empty selection, and answers false outside the
    // entries.
    bool _IsFolder(int i) const { return i >= 0 && size_t(i) < fEntries.size() && fEntries[size_t(i)].Folder; }

    // Enters a folder and rebuilds entries, rows, path field and Up button together. A path that
    // cannot be resolved or is no folder returns before anything changes, so the old listing stays
    // valid.
    void _Go(const fs::path& folder)
    {
        std::error_code ec;
        // Resolves ".." and links first, so the stored folder is a clean path whose parent_path is
        // the real parent for the Up button.
        fs::path target = fs::weakly_canonical(folder, ec);
        if (ec || !fs::is_directory(target, ec))
            return;
        fFolder = target;
        fEntries.clear();
        for (fs::directory_iterator it(fFolder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
             it.increment(ec)) {
            // Has its own error code, since a fault on one entry must not end the loop, which
            // stops as soon as ec is set.
            std::error_code e2;
            bool isFolder = it->is_directory(e2);
            std::string name = it->path().filename().string();
            // The mask applies to files only; folders stay listed so that the user can move
            // through them. A size that cannot be read comes back as the largest value, which
            // wraps in the rounding below and shows as 0 KB.
            if (isFolder || MatchesMask(name, fMask))
                fEntries.push_back({name, isFolder, isFolder ? 0 : it->file_size(e2)});
        }
        // Folders come before files, each group by name without regard to case. Sorting must
        // precede filling the list, because rows are looked up in fEntries by their index.
        std::sort(fEntries.begin(), fEntries.end(), [](const Entry& a, const Entry& b) {
            if (a.Folder != b.Folder)
                return a.Folder;
            return strcasecmp(a.Name.c_str(), b.Name.c_str()) < 0;
        });
        fList->Items().BeginUpdate();
        fList->Items().Clear();
        for (const Entry& e : fEntries) {
            TListItem* item = fList->Items().Add();
            item->Caption = e.Folder ? e.Name + "/" : e.Name;
            // Rounds up to whole kilobytes: 1 byte gives 1024 / 1024 = 1, 1025 bytes give 2048 /
            // 1024 = 2, and an empty file shows 0.
            item->SubItems.push_back(e.Folder ? std::string() : std::to_string((e.Size + 1023) / 1024) + " KB");
        }
        fList->Items().EndUpdate();
        // Clears the selection, since an index from the previous folder would point at an
        // unrelated entry.
        fList->SetItemIndex(-1);
        fFolderEdit->SetText(fFolder.string());
        // The root is its own parent, so Up is disabled there; in "/home" it is enabled and leads
        // to "/".
        fUp->SetEnabled(fFolder.has_parent_path() && fFolder.parent_path() != fFolder);
    }

    // Tries the meanings of the input in a fixed order: a folder selected in the focused list, a
    // quoted list, a mask, a folder name, and last a file name. Only the quoted list and the file
    // name can close the window.
    void _Accept()
    {
        uint32_t options = fDialog.Options();
        int selected = fList->ItemIndex();
        if (fList->Focused() && _IsFolder(selected)) {
            _Go(fFolder / fEntries[size_t(selected)].Name);
            return;
        }
        std::string typed = fNameEdit->Text();
        if (typed.empty())
            return;
        if (options & ofAllowMultiSelect) {
            std::vector<std::string> names = QuotedNames(typed);
            if (names.size() > 1) {
                _AcceptSeveral(names);
                return;
            }
            // One quoted name loses its quotes and goes on as if typed plainly, with all the
            // checks for a single file.
            if (names.size() == 1)
                typed = names[0];
        }
        if (typed.find('*') != std::string::npos) {
            // A mask: the list shows what matches it.
            for (size_t i = 0; i < fFilter.size(); ++i)
                if (fFilter[i].Mask == typed)
                    fTypeBox->SetItemIndex(int(i));
            // The typed mask is used even when no filter entry has it; the type box follows only
            // on an exact match.
            fMask = typed;
            _Go(fFolder);
            return;
        }
        // A relative name belongs to the folder on display, not to the current directory of the
        // process.
        fs::path name = fs::path(typed).is_absolute() ? fs::path(typed) : fFolder / typed;
        std::error_code ec;
        // Typing ".." in "/home/music" ends up here and shows "/home". The field is emptied so
        // that the folder name is not taken as a file name next time.
        if (fs::is_directory(name, ec)) {
            _Go(name);
            fNameEdit->SetText("");
            return;
        }
        // May add the default extension to name, so the result is stored only afterwards. On false
        // the user has been asked or told why, and the window stays open.
        if (!AcceptChosenFile(fDialog, fSave, name))
            return;
        fResult = name.string();
        fResults = {fResult};
        SetModalResult(mrOk);
    }

    // A reference, so the dialog has to outlive the form; Execute ensures this by keeping the form
    // local.
    TOpenDialog& fDialog;
    bool fSave;
    fs::path fFolder;
    // The mask list in force, from the type box or typed by the user; empty lists every file.
    std::string fMask;
    std::vector<FilterEntry> fFilter;
    // In the same order as the list's rows; change it only together with them, as _Go does.
    std::vector<Entry> fEntries;
    std::string fResult;
    std::vector<std::string> fResults;
    TEdit* fFolderEdit = nullptr;
    TButton* fUp = nullptr;
    TListView* fList = nullptr;
    TEdit* fNameEdit = nullptr;
    TComboBox* fTypeBox = nullptr;
    TCheckBox* fReadOnly = nullptr;
};

} // namespace

// The class description is built once, on the first call. The option names follow the bits of
// OpenOption from bit 0 to bit 19, so a new option needs the same place in both. The defaults for
// FilterIndex, Options and HelpContext repeat the field initialisers and should change with them.
const ClassInfo& TOpenDialog::StaticClass()
{
    static const ClassInfo info =
        ClassBuilder<TOpenDialog>("TOpenDialog", &TComponent::StaticClass())
            .Creatable()
            .String("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt)
            .String("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName)
            .String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter)
            .Int("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex, 1)
            .String("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir)
            .Set("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions,
                 {"ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp", "ofNoValidate",
                  "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist", "ofCreatePrompt",
                  "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton", "ofNoLongNames",
                  "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing"},
                 uint32_t(ofHideReadOnly | ofEnableSizing))
            .String("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle)
            .Int("HelpContext", &TOpenDialog::HelpContext, &TOpenDialog::SetHelpContext, 0)
            .Event("OnShow", &TOpenDialog::OnShow)
            .Event("OnClose", &TOpenDialog::OnClose)
            .Event("OnCanClose", &TOpenDialog::OnCanClose)
            .Event("OnFolderChange", &TOpenDialog::OnFolderChange)
            .Event("OnSelectionChange", &TOpenDialog::OnSelectionChange)
            .Event("OnTypeChange", &TOpenDialog::OnTypeChange)
            .Build();
    return info;
}

// Adds no properties of its own and names TOpenDialog's description as its parent; the difference
// in behaviour comes from IsSave.
const ClassInfo& TSaveDialog::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TSaveDialog>("TSaveDialog", &TOpenDialog::StaticClass()).Creatable().Build();
    return info;
}

void RegisterDialogComponents()
{
    RegisterClass(TOpenDialog::StaticClass());
    RegisterClass(TSaveDialog::StaticClass());
}

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner), fFiles(std::make_unique<TStrings>()) {}

fs::path TOpenDialog::StartFolder() const
{
    // "C:\"-style folders of other systems do not exist here: they fall
    // back to the documents folder like any missing folder.
    std::error_code ec;
    // Works on a copy, so the InitialDir property keeps its backslashes: "music\new" is looked up
    // as "music/new" but still reads as it was set.
    std::string dir = fInitialDir;
    std::replace(dir.begin(), dir.end(), '\\', '/');
    if (!dir.empty() && fs::is_directory(dir, ec))
        return fs::path(dir);
    return DocumentsFolder();
}

// Shows the form and takes over its outcome. After a cancel the file name, the file list and the
// options are as before; only the chosen file type is kept.
bool TOpenDialog::Execute()
{
    std::error_code ec;
    // Read before the form runs, so that ofNoChangeDir can put the process back where it was.
    fs::path remembered = fs::current_path(ec);
    TFileDialogForm form(Application, *this, IsSave());
    form.Start();
    bool accepted = form.ShowModal() == mrOk;
    // Back to counting from 1: the first type, index 0, is stored as 1. Without a chosen type the
    // old value stays.
    if (form.TypeIndex() >= 0)
        fFilterIndex = form.TypeIndex() + 1;
    // Otherwise an accepted open dialog moves the process to the folder last shown, and later
    // relative paths start there. Save dialogs and cancelled ones leave the current directory
    // alone.
    if (fOptions & ofNoChangeDir)
        fs::current_path(remembered, ec);
    else if (accepted && !IsSave())
        fs::current_path(form.Folder(), ec);
    if (accepted) {
        fFileName = form.Result();
        fFiles->Assign(form.Results());
        // The ofReadOnly bit follows the check box only when the user could see it; with the box
        // hidden the bit keeps its earlier value.
        if (form.ReadOnlyShown())
            fOptions = form.ReadOnlyChecked() ? (fOptions | ofReadOnly) : (fOptions & ~ofReadOnly);
    }
    return accepted;
}

} // namespace vorlin::ui
