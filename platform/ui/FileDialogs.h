// The plain open and save dialogs, used whenever no skin is active: a
// small file browser built from the standard controls.
#pragma once

#include "platform/ui/Component.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

#include <filesystem>

namespace vorlin::ui {

// Options (a bit mask), in their classic order.
enum OpenOption : uint32_t {
    ofReadOnly = 1u << 0,
    ofOverwritePrompt = 1u << 1,
    ofHideReadOnly = 1u << 2,
    ofNoChangeDir = 1u << 3,
    ofShowHelp = 1u << 4,
    ofNoValidate = 1u << 5,
    ofAllowMultiSelect = 1u << 6,
    ofExtensionDifferent = 1u << 7,
    ofPathMustExist = 1u << 8,
    ofFileMustExist = 1u << 9,
    ofCreatePrompt = 1u << 10,
    ofShareAware = 1u << 11,
    ofNoReadOnlyReturn = 1u << 12,
    ofNoTestFileCreate = 1u << 13,
    ofNoNetworkButton = 1u << 14,
    ofNoLongNames = 1u << 15,
    ofOldStyleDialog = 1u << 16,
    ofNoDereferenceLinks = 1u << 17,
    ofEnableIncludeNotify = 1u << 18,
    ofEnableSizing = 1u << 19,
};

struct FilterEntry {
    std::string Description;
    std::string Mask; // "*.dbu" or "*.txt;*.log"
};
// "Description|mask|Description|mask" into its entries.
std::vector<FilterEntry> ParseFilter(const std::string& filter);
// Whether a file name matches a mask list, without regard to letter case.
bool MatchesMask(const std::string& name, const std::string& masks);
// The checks a typed name goes through before a dialog takes it: the
// default extension added when it has none, then by the options the
// overwrite question (save dialogs), "Path not found", the create question
// and "File not found". False when the window is to stay open.
class TOpenDialog;
bool AcceptChosenFile(const TOpenDialog& dialog, bool save, std::filesystem::path& name);
// The user's documents folder (XDG), else home: where dialogs start when
// their initial folder is not there (a "C:\" of another system, say).
std::filesystem::path DocumentsFolder();

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    const std::string& Title() const { return fTitle; }
    void SetTitle(const std::string& t) { fTitle = t; }
    const std::string& Filter() const { return fFilter; }
    void SetFilter(const std::string& f) { fFilter = f; }
    int32_t FilterIndex() const { return fFilterIndex; }
    void SetFilterIndex(int32_t i) { fFilterIndex = i; }
    const std::string& DefaultExt() const { return fDefaultExt; }
    void SetDefaultExt(const std::string& e) { fDefaultExt = e; }
    const std::string& InitialDir() const { return fInitialDir; }
    void SetInitialDir(const std::string& d) { fInitialDir = d; }
    const std::string& FileName() const { return fFileName; }
    void SetFileName(const std::string& n) { fFileName = n; }
    TStrings* Files() const { return fFiles.get(); }
    uint32_t Options() const { return fOptions; }
    void SetOptions(uint32_t o) { fOptions = o; }
    int32_t HelpContext() const { return fHelpContext; }
    void SetHelpContext(int32_t c) { fHelpContext = c; }

    // Raised by the skinned browser window: shown, closed, the folder, the
    // selection or the file type changed. OnCanClose may keep it open.
    TNotifyEvent OnShow;
    TNotifyEvent OnClose;
    std::function<void(TComponent* sender, bool& canClose)> OnCanClose;
    TNotifyEvent OnFolderChange;
    TNotifyEvent OnSelectionChange;
    TNotifyEvent OnTypeChange;

    // Shows the dialog modally; true when a name was accepted.
    virtual bool Execute();
    // The folder the dialog starts in (see the initial-folder rules).
    std::filesystem::path StartFolder() const;

protected:
    virtual bool IsSave() const { return false; }

private:
    std::string fTitle;
    std::string fFilter;
    int32_t fFilterIndex = 1;
    std::string fDefaultExt;
    std::string fInitialDir;
    std::string fFileName;
    std::unique_ptr<TStrings> fFiles;
    uint32_t fOptions = ofHideReadOnly | ofEnableSizing;
    int32_t fHelpContext = 0;
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

protected:
    bool IsSave() const override { return true; }
};

void RegisterDialogComponents();

} // namespace vorlin::ui
