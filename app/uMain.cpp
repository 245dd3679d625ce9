#include "app/uMain.h"
#include "platform/i18n/Translate.h"

#include "app/Import.h"
#include "app/ReceiverBase.h"
#include "app/Updates.h"
#include "app/Links.h"
#include "platform/browser/Browser.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormReader.h"
#include "platform/win/Window.h"
#include "skin/controls/sButton.h"
#include "skin/controls/sGroupBox.h"
#include "skin/core/sSkinManager.h"
#include "skin/windows/sDialogs.h"
#include "skin/windows/sMessageForm.h"
#include "skin/windows/sSkinProvider.h"

#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace vorlin::app {

namespace {

// dynamic_cast of a null pointer is null again, so a missing component and one of the wrong type
// end in the same error.
template <typename T>
T* Find(const TComponent& owner, const std::string& name)
{
    auto* found = dynamic_cast<T*>(owner.FindComponent(name));
    if (!found)
        throw Exception("The main window's definition has no " + name + " of the expected kind.");
    return found;
}

// The list-all statement before the first open, as the show step appends it.
void AddStatement(TDbQuery& query, const Statement& statement)
{
    // Adds to the text without closing or clearing, which suits only a query that has none yet;
    // later statements go through _SetStatement.
    query.SQL()->Add(statement.Sql);
    SetParams(query, statement);
}

} // namespace

TfrmMain::TfrmMain(TComponent* owner) : TForm(owner)
{
    ReadComponent(*this, FindDefinition("frmMain"));
    sGroupBox1 = Find<TGroupBox>(*this, "sGroupBox1");
    edtName = Find<TEdit>(*this, "edtName");
    sGroupBox2 = Find<TGroupBox>(*this, "sGroupBox2");
    lvRecievers = Find<TListView>(*this, "lvRecievers");
    sGroupBox3 = Find<TGroupBox>(*this, "sGroupBox3");
    lblCodes = Find<TLabel>(*this, "lblCodes");
    sGroupBox4 = Find<TGroupBox>(*this, "sGroupBox4");
    sBitBtn1 = Find<TBitBtn>(*this, "sBitBtn1");
    sBitBtn3 = Find<TBitBtn>(*this, "sBitBtn3");
    sBitBtn2 = Find<TBitBtn>(*this, "sBitBtn2");
    Update = Find<TButton>(*this, "Update");
    MUpdate = Find<TButton>(*this, "MUpdate");
    sGroupBox5 = Find<TGroupBox>(*this, "sGroupBox5");
    lvChange = Find<TListView>(*this, "lvChange");
    crtSQL = Find<TButton>(*this, "crtSQL");
    freeList = Find<TButton>(*this, "freeList");
    sGroupBox6 = Find<TGroupBox>(*this, "sGroupBox6");
    edtAdminID = Find<TEdit>(*this, "edtAdminID");
    edtAdminName = Find<TEdit>(*this, "edtAdminName");
    memAdminCode = Find<TMemo>(*this, "memAdminCode");
    btnAdminAdd = Find<TButton>(*this, "btnAdminAdd");
    btnAdminChange = Find<TButton>(*this, "btnAdminChange");
    btnAdminDel = Find<TButton>(*this, "btnAdminDel");
    btnAdminClear = Find<TButton>(*this, "btnAdminClear");
    dbConnection = Find<TDbConnection>(*this, "dbConnection");
    dbQuery = Find<TDbQuery>(*this, "dbQuery");
    xml = Find<TXMLDocument>(*this, "xml");
    SaveFile = Find<TSaveDialog>(*this, "SaveFile");
    OpenFile = Find<TOpenDialog>(*this, "OpenFile");
    // The receiver list shows the rows a search found, kept here side by
    // side; it asks for those it shows (and measures its names from them).
    lvRecievers->SetOwnerData(true);
    lvRecievers->OnData = [this](TComponent*, TListItem* item) {
        if (item->Index >= fListed.Count())
            return;
        item->Caption = fListed.Id(item->Index);
        item->SubItems.assign(1, std::string(fListed.Name(item->Index)));
    };
    lvRecievers->OnDataText = [this](int index, int column) {
        if (index >= fListed.Count())
            return std::string_view();
        return column == 0 ? fListed.Id(index) : column == 1 ? fListed.Name(index) : std::string_view();
    };
}

const ClassInfo& TfrmMain::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TfrmMain>("TfrmMain", &TForm::StaticClass()).Build();
    return info;
}

// Gives the handler for a name found in the form's definition. The std::any holds the exact event
// type, so a handler has to be wrapped in the type of the event it is meant for. A renamed handler
// needs its string changed here and in the definition.
std::any TfrmMain::FindMethod(const std::string& name) const
{
    // The lookup is const but the handlers change the window. The pointer is captured, so a
    // handler must not be called after the window is gone.
    auto* self = const_cast<TfrmMain*>(this);
    if (name == "FormShow")
        return TNotifyEvent([self](TComponent* s) { self->FormShow(s); });
    if (name == "FormMouseDown")
        return TMouseEvent([self](TComponent* s, TMouseButton b, uint32_t shift, int32_t x, int32_t y) {
            self->FormMouseDown(s, b, shift, x, y);
        });
    if (name == "edtNameChange")
        return TNotifyEvent([self](TComponent* s) { self->edtNameChange(s); });
    if (name == "MUpdateClick")
        return TNotifyEvent([self](TComponent* s) { self->MUpdateClick(s); });
    if (name == "UpdateClick")
        return TNotifyEvent([self](TComponent* s) { self->UpdateClick(s); });
    // Handlers with the plain notify signature. The table holds member pointers and no window, so
    // one static copy can serve every instance.
    static const std::map<std::string, void (TfrmMain::*)(TComponent*)> clicks = {
        {"btnAdminAddClick", &TfrmMain::btnAdminAddClick},
        {"btnAdminChangeClick", &TfrmMain::btnAdminChangeClick},
        {"btnAdminDelClick", &TfrmMain::btnAdminDelClick},
        {"btnAdminClearClick", &TfrmMain::btnAdminClearClick},
        {"freeListClick", &TfrmMain::freeListClick},
        {"crtSQLClick", &TfrmMain::crtSQLClick},
        {"sBitBtn1Click", &TfrmMain::sBitBtn1Click},
        {"sBitBtn3Click", &TfrmMain::sBitBtn3Click},
        {"sBitBtn2Click", &TfrmMain::sBitBtn2Click},
    };
    if (auto it = clicks.find(name); it != clicks.end())
        return TNotifyEvent([self, handler = it->second](TComponent* s) { (self->*handler)(s); });
    if (name == "lvRecieversSelectItem")
        return TLVSelectItemEvent(
            [self](TComponent* s, TListItem* item, bool selected) { self->lvRecieversSelectItem(s, item, selected); });
    return TForm::FindMethod(name);
}

BaseLocation TfrmMain::Base() const
{
    // A folder set on the window replaces the usual search, and the list of places looked at then
    // holds just that one file.
    if (fBaseFolder.empty())
        return LocateBase();
    return {fBaseFolder / kBaseFileName, {fBaseFolder / kBaseFileName}};
}

// Goes from finding the base to the filled list: offer to create or convert, connect, prepare,
// open. Each question comes before the step that depends on its answer, and an error that is not
// handled here leaves through the show event.
void TfrmMain::FormShow(TComponent*)
{
    // Only the first argument counts, and only "/admin" exactly.
    if (Application->ParamCount() >= 1)
        SetClientWidth(win::Scaled(Application->ParamStr(1) == "/admin" ? kAdminWidth : kNormalWidth));

    // The path is quoted so that no character of a folder name can end it.
    const BaseLocation where = Base();
    const std::filesystem::path& base = where.Path;
    // A server address is no path, so the file checks below are skipped for it.
    bool server = db::IsServerAddress(base.string());
    std::error_code ec;
    // exists follows links and answers no for a dangling one. The second test keeps such a link
    // from being treated as a missing base. With ec given, neither call raises.
    if (!server && !std::filesystem::exists(base, ec) && !std::filesystem::is_symlink(base, ec))
        _OfferNewBase(where);
    // A conversion leaves the new base under the same path, so the connection below needs no other
    // name.
    if (!server && db::IsAccessFile(base.string()))
        _OfferConversion(base);
    dbConnection->SetConnectionString("Data Source=" + QuotedConnectionValue(base.string())
                                      + ";Persist Security Info=False");
    try {
        dbConnection->Open();
    } catch (const Exception& e) {
        // A server that cannot be reached: the user may pick a base file instead.
        const std::optional<std::filesystem::path> other = server ? _OfferAnotherBase(e.what()) : std::nullopt;
        // No other file, or no server in the first place: the original connection error goes on.
        if (!other)
            throw;
        dbConnection->SetConnectionString("Data Source=" + QuotedConnectionValue(other->string())
                                          + ";Persist Security Info=False");
        dbConnection->Open();
        // The picked base is a file, so neither the table question nor the following of changes
        // applies to it any more.
        server = false;
    }
    // Open may return without an error and without a connection; the window then closes.
    if (!dbConnection->Connected()) {
        Close();
        return;
    }
    try {
        fNameOrder = PrepareReceiverBase(dbConnection->Database());
    } catch (const db::Error&) {
        // A server base without the receiver table: the same question as a missing file.
        if (!server || !_OfferServerTable()) {
            // A file that is no receiver base is treated like a missing one.
            dbConnection->Close();
            // With the connection closed, edtNameChange and the timer see Connected() as false and
            // leave the base alone.
            throw;
        }
        // A second attempt, now that _OfferServerTable has created the table.
        fNameOrder = PrepareReceiverBase(dbConnection->Database());
    } catch (...) {
        dbConnection->Close();
        throw;
    }
    AddStatement(*dbQuery, ListAllStatement(fNameOrder));
    dbQuery->Open();
    _FillReceivers();
    lvRecievers->SetDoubleBuffered(true);
    if (server)
        _StartFollowing();
}

void TfrmMain::_StartFollowing()
{
    // Without notifications from the base there is nothing to poll, so no timer is made.
    if (!dbConnection->Database().Listen("vorlins"))
        return;
    // Asked four times a second, never waiting: a change shows within a second.
    fChangesTimer = new TTimer(this);
    fChangesTimer->SetInterval(250);
    fChangesTimer->OnTimer = [this](TComponent*) {
        if (!dbConnection->Connected())
            return;
        bool changed = false;
        try {
            changed = dbConnection->Database().Notified();
        } catch (const db::Error&) {
            return; // the server is away: asked again at the next tick
        }
        if (changed || fChangesPending) {
            // A change heard during a run only sets the flag, and later ticks keep it set. The
            // first tick after the run clears it and reloads once, however many changes came in.
            fChangesPending = fRunning;
            if (!fRunning)
                _FollowChanges();
        }
    };
    fChangesTimer->SetEnabled(true);
}

void TfrmMain::_FollowChanges()
{
    TListItem* selected = lvRecievers->Selected();
    const std::string selectedId = selected ? selected->Caption : std::string();
    const int top = lvRecievers->TopIndex();
    try {
        _SetStatement(SearchStatement(edtName->Text(), fNameOrder));
        if (!dbConnection->Database().ReadOnly())
            RefreshNameKeys(dbConnection->Database());
        dbQuery->Open();
    } catch (const db::Error&) {
        return; // the list stays as it was; the next change tries again
    }
    _FillReceivers();
    int found = -1;
    for (int i = 0; !selectedId.empty() && i < fListed.Count(); ++i)
        if (fListed.Id(i) == selectedId)
            found = i;
    if (found >= 0) {
        fFollowing = true;
        lvRecievers->SetItemIndex(found);
        fFollowing = false;
    } else if (!selectedId.empty()) {
        lblCodes->SetCaption(""); // its receiver is gone
    }
    lvRecievers->Scroll(top - lvRecievers->TopIndex());
}

// Saying no and cancelling the dialog both give nullopt, on which FormShow raises the connection
// error again.
std::optional<std::filesystem::path> TfrmMain::_OfferAnotherBase(const std::string& why)
{
    const std::string text = why + "\r\n\r\n" + i18n::Tr("Open a receiver base file instead?");
    if (MessageBox(text, Application->Title(), MB_YESNO | MB_ICONWARNING) != IDYES)
        return std::nullopt;
    // The update files' dialog, asking for a base for once.
    const std::string filter = OpenFile->Filter(), extension = OpenFile->DefaultExt();
    OpenFile->SetFilter(i18n::Tr("Receiver bases (*.mdb)|*.mdb|All files|*"));
    OpenFile->SetDefaultExt("mdb");
    const bool picked = OpenFile->Execute();
    // Put back before the answer is looked at, so a cancelled dialog also leaves the update files'
    // filter and extension in place.
    OpenFile->SetFilter(filter);
    OpenFile->SetDefaultExt(extension);
    if (!picked)
        return std::nullopt;
    return std::filesystem::path(OpenFile->FileName());
}

// True only when the table was created here, which tells FormShow to prepare the base again. Every
// false lets the first error go on.
bool TfrmMain::_OfferServerTable()
{
    db::Connection& base = dbConnection->Database();
    if (base.HasTable("vorlins"))
        return false; // there, but something else is wrong with it
    // The box shows the redacted address, never the path itself.
    const std::string shown = db::RedactedAddress(base.Path());
    const std::string text = i18n::Tr("Vorlin found no receiver base. It looked for:") + std::string("\r\n\r\n    ") + shown
                             + "\r\n\r\n" + i18n::Format(i18n::Tr("Create an empty receiver base '%s'?"), shown);
    if (MessageBox(text, Application->Title(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    base.Execute(std::string(ServerReceiverSchema()));
    return true;
}

// Returns normally whatever the user chooses; FormShow then tries to open the base in any case.
void TfrmMain::_OfferNewBase(const BaseLocation& where)
{
    std::string text = i18n::Tr("Vorlin found no receiver base. It looked for:") + std::string("\r\n");
    for (const std::filesystem::path& place : where.Looked)
        text += "\r\n    " + place.string();
    const std::string target = where.Path.string();
    const std::optional<std::filesystem::path> sample = FindSampleBase();
    // Without a sample there are only two outcomes, so a yes/no question is enough.
    if (!sample) {
        text += "\r\n\r\n" + i18n::Format(i18n::Tr("Create an empty receiver base '%s'?"), target);
        if (MessageBox(text, Application->Title(), MB_YESNO | MB_ICONQUESTION) == IDYES)
            CreateEmptyBase(where.Path);
        return;
    }
    text += "\r\n\r\n" + std::string(i18n::Tr("Start from the sample base?")) + "\r\n\r\n"
            + i18n::Format(i18n::Tr("Yes: copy the sample receivers to '%s'."), target) + "\r\n"
            + i18n::Tr("No: create an empty base there.") + "\r\n" + i18n::Tr("Cancel: go on without a base.");
    switch (MessageBox(text, Application->Title(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        CopySampleBase(*sample, where.Path);
        break;
    case IDNO:
        CreateEmptyBase(where.Path);
        break;
    // Cancel creates nothing.
    default:
        break;
    }
}

void TfrmMain::_OfferConversion(const std::filesystem::path& base)
{
    namespace fs = std::filesystem;
    // Chosen before the question, so that the box can name the file that will be kept.
    const fs::path keep = FreeName(base, ".access");
    const std::string question =
        i18n::Format(i18n::Tr("The receiver base '%s' is a Microsoft Access file of the older program. Convert it into "
                              "a Vorlin base now?"),
                     base.string())
        + "\r\n\r\n" + i18n::Format(i18n::Tr("The Access file is kept beside it as '%s'."), keep.filename().string());
    // Declining leaves the file where it is, and FormShow goes on with it.
    if (MessageBox(question, Application->Title(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    std::error_code ec;
    // The Access file moves away first, because the import reads it under the kept name and writes
    // the new base under the old one.
    fs::rename(base, keep, ec);
    if (ec)
        throw Exception(
            i18n::Format(i18n::Tr("Cannot rename '%s' to '%s': %s."), base.string(), keep.string(), ec.message()));
    try {
        ImportAccessBase(keep, base, fConversionColumns);
    } catch (...) {
        // The import leaves nothing at the base's name: the Access file goes back.
        fs::rename(keep, base, ec);
        // The rename back reports into ec instead of raising, so the error that goes on is the
        // import's own.
        throw;
    }
}

void TfrmMain::FormMouseDown(TComponent*, TMouseButton, uint32_t, int32_t, int32_t)
{
    // Dragging the free surface moves the window as its caption would.
    win::ReleaseCapture();
    // The button press may have captured the mouse; unless that is released first, the move
    // started here would not receive it.
    win::SendMessage(Handle(), win::WM_SYSCOMMAND, 0xF012, 0);
}

// Leaves the query closed with the new text and parameters. The caller opens it, which lets
// edtNameChange refresh the name keys in between.
void TfrmMain::_SetStatement(const Statement& statement)
{
    dbQuery->Close();
    dbQuery->SQL()->Clear();
    AddStatement(*dbQuery, statement);
}

void TfrmMain::_FillReceivers()
{
    if (lvRecievers->ItemCount() > 0)
        lvRecievers->SetItemCount(0);
    fListed.Clear();
    const int id = dbQuery->FieldIndex(kIdField), name = dbQuery->FieldIndex(kNameField);
    if (id < 0 || name < 0)
        throw Exception(i18n::Tr("The receiver base answered without receiver ids and names."));
    try {
        while (!dbQuery->Eof()) {
            fListed.Add(dbQuery->FieldText(id), dbQuery->FieldText(name));
            dbQuery->Next();
        }
    } catch (...) {
        lvRecievers->SetItemCount(fListed.Count()); // the rows read before stay listed
        throw;
    }
    lvRecievers->SetItemCount(fListed.Count());
}

void TfrmMain::edtNameChange(TComponent*)
{
    lblCodes->SetCaption("");
    if (!dbConnection->Connected())
        return;
    _SetStatement(SearchStatement(edtName->Text(), fNameOrder));
    // Rows added or renamed since (by an update run or another program) get their keys first.
    if (fNameOrder != NameOrder::Collated && !dbConnection->Database().ReadOnly())
        RefreshNameKeys(dbConnection->Database());
    // Opened before the list is cleared: a failing statement leaves the list as it was.
    dbQuery->Open();
    _FillReceivers();
}

void TfrmMain::lvRecieversSelectItem(TComponent*, TListItem* item, bool)
{
    // A selection event may come without a row; the details shown before then stay.
    if (!item || item->Caption.empty())
        return;
    // The list's statement is given up here, which is possible because _FillReceivers has already
    // copied its rows into the list.
    _SetStatement(ByIdStatement(item->Caption));
    dbQuery->Open();
    // No matching row leaves the fields as they were.
    while (!dbQuery->Eof()) {
        std::string codes(dbQuery->FieldText(kCodesField));
        lblCodes->SetCaption(codes);
        if (fFollowing) {
            dbQuery->Next();
            continue;
        }
        edtAdminID->SetText(std::string(dbQuery->FieldText(kIdField)));
        edtAdminName->SetText(std::string(dbQuery->FieldText(kNameField)));
        memAdminCode->Lines()->SetText(codes);
        dbQuery->Next();
    }
}

void TfrmMain::_RunRecords()
{
    // Closing the window while a box is up ends the box; the run must then
    // stop rather than apply the rest unseen. Changes heard meanwhile are
    // followed after it: the run holds the shared query.
    fRunning = true;
    // The document has to be loaded into xml beforehand. Each text is shown in a box, and the
    // answer afterwards depends on whether the program is ending.
    try {
        RunRecords(xml->Document(), *dbQuery, [](const std::string& text) {
            MessageBox(text, Application->Title(), MB_OK);
            return !Application->Terminated();
        });
    } catch (...) {
        // Reset on the failing path too; left set, the timer would hold changes back for good.
        fRunning = false;
        throw;
    }
    fRunning = false;
}

void TfrmMain::MUpdateClick(TComponent*)
{
    if (!OpenFile->Execute())
        return;
    // Drops the document of an earlier run before the new one is loaded.
    xml->Clear();
    xml->LoadFromFile(OpenFile->FileName());
    // Only a server base holds the lock, keyed by the file's bytes.
    std::optional<UpdateLock> lock;
    // The optional stands outside this block so that the lock lasts until the method ends, after
    // the run.
    if (dbConnection->Connected() && dbConnection->Database().IsServer()) {
        // Read as binary, so the key comes from the file's exact bytes; the same bytes taken by
        // UpdateClick give the same key.
        std::ifstream file(OpenFile->FileName(), std::ios::binary);
        lock.emplace(dbConnection->Database(), std::string(std::istreambuf_iterator<char>(file), {}));
    }
    _RunRecords();
}

// Fetches, locks, checks, applies and remembers, in that order. Without an open base the document
// is downloaded unconditionally, and both the lock and the remembering are left out.
void TfrmMain::UpdateClick(TComponent*)
{
    const std::string url = UpdateEndpoint();
    FetchedUpdate fetched;
    {
        // The download holds the window; the cursor says so.
        const uint32_t cursor = win::SetCursor(win::IDC_WAIT);
        try {
            if (dbConnection->Connected())
                fetched = FetchUpdate(dbConnection->Database(), url);
            else
                fetched.Document = DownloadFile(url);
        } catch (...) {
            // The earlier cursor returns on both paths, before any message box opens.
            win::SetCursor(cursor);
            throw;
        }
        win::SetCursor(cursor);
    }
    if (fetched.Unchanged) {
        MessageBox(UnchangedText(), Application->Title(), MB_OK);
        return;
    }
    xml->Clear();
    xml->LoadFromText(fetched.Document + "\r\n");
    // Lives to the end of the method, so RememberFetch still runs under the lock. Released sooner,
    // another desk could pass AlreadyApplied before the validators are stored.
    std::optional<UpdateLock> lock;
    if (dbConnection->Connected()) {
        // Keyed by the document as fetched, without the line break added for parsing.
        lock.emplace(dbConnection->Database(), fetched.Document);
        // Asked only once the lock is held: a desk that finished between this fetch and the lock
        // has stored its validators by now. Asked earlier, that run would go unseen and the
        // document be applied twice.
        if (AlreadyApplied(dbConnection->Database(), url, fetched)) {
            MessageBox(UnchangedText(), Application->Title(), MB_OK);
            return;
        }
    }
    _RunRecords();
    // Kept only for a document that ran to its end.
    if (dbConnection->Connected() && !Application->Terminated())
        RememberFetch(dbConnection->Database(), url, fetched);
}

void TfrmMain::_Note(const std::string& id, const char* operation)
{
    // The fields as they are: nothing is checked or trimmed.
    TListItem* row = lvChange->Items().Add();
    row->Caption = id;
    // Name, code, operation: JournalRows reads the sub-items back by these positions.
    row->SubItems.push_back(edtAdminName->Text());
    row->SubItems.push_back(memAdminCode->Text());
    row->SubItems.emplace_back(operation);
    // The row was filled through its plain fields, so the list has to be told about the change.
    lvChange->ItemsChanged();
}

// A new receiver has no id yet. The "0" only fills the record's attribute; RunRecords reads no id
// for "add".
void TfrmMain::btnAdminAddClick(TComponent*) { _Note("0", "add"); }
void TfrmMain::btnAdminChangeClick(TComponent*) { _Note(edtAdminID->Text(), "upd"); }
void TfrmMain::btnAdminDelClick(TComponent*) { _Note(edtAdminID->Text(), "del"); }

// Empties the entry fields only; rows already noted in the journal stay.
void TfrmMain::btnAdminClearClick(TComponent*)
{
    edtAdminID->SetText("");
    edtAdminName->SetText("");
    memAdminCode->Lines()->Clear();
}

void TfrmMain::freeListClick(TComponent*) { lvChange->Items().Clear(); }

std::vector<JournalRow> TfrmMain::JournalRows() const
{
    std::vector<JournalRow> rows;
    TListItems& items = lvChange->Items();
    for (int i = 0; i < items.Count(); ++i) {
        const TListItem* item = items[i];
        // A row with fewer sub-items gives empty strings instead of reading past the end.
        auto sub = [item](size_t k) { return k < item->SubItems.size() ? item->SubItems[k] : std::string(); };
        // Filled by position in the order Id, Name, Code, Operation. All four are strings, so a
        // reordered JournalRow would still compile and swap the values.
        rows.push_back({item->Caption, sub(0), sub(1), sub(2)});
    }
    return rows;
}

// The journal stays in the list after writing, so the same rows can be saved again until
// freeListClick empties it.
void TfrmMain::crtSQLClick(TComponent*)
{
    if (!SaveFile->Execute())
        return;
    WriteUpdateFile(SaveFile->FileName(), JournalRows());
}

void TfrmMain::OpenInternetExplorer(const std::string& address) { browser::Open(address); }

void TfrmMain::sBitBtn1Click(TComponent*) { OpenInternetExplorer(SiteAddress("")); }
void TfrmMain::sBitBtn3Click(TComponent*) { OpenInternetExplorer(SiteAddress("/forum.php")); }
void TfrmMain::sBitBtn2Click(TComponent*) { OpenInternetExplorer(SiteAddress("/forumdisplay.php?f=5")); }

// Has to run before a TfrmMain is created. A component class newly used in the form's definition
// needs its registration among these calls.
void RegisterMainWindowClasses()
{
    RegisterStandardControls();
    RegisterEditControls();
    RegisterListControls();
    RegisterPictureControls();
    RegisterDialogComponents();
    RegisterDataComponents();
    skin::RegisterSkinManager();
    skin::RegisterSkinnedButtons();
    skin::RegisterSkinnedControls();
    skin::RegisterSkinProvider();
    skin::RegisterSkinnedDialogs();
    skin::InstallSkinnedMessageBoxes();
}

} // namespace vorlin::app
