// The main window: search box, receiver list, code display, update buttons,
// links and, at the administration width, the change journal and record
// operations.
#pragma once

#include "app/Import.h"
#include "app/ListedReceivers.h"
#include "app/ReceiverBase.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DataComponents.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Memo.h"
#include "platform/ui/StdCtrls.h"

#include <filesystem>
#include <optional>

namespace vorlin::app {

using namespace vorlin::ui;

struct Statement;
struct JournalRow;

inline constexpr int32_t kNormalWidth = 572;
inline constexpr int32_t kAdminWidth = 853;

class TfrmMain : public TForm {
public:
    explicit TfrmMain(TComponent* owner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    std::any FindMethod(const std::string& name) const override;

    // The folder of db.mdb; where LocateBase() finds it unless set.
    void SetBaseFolder(std::filesystem::path folder) { fBaseFolder = std::move(folder); }
    // The Access table and columns an Access db.mdb is converted from (the older program's, unless set).
    void SetConversionColumns(ImportColumns columns) { fConversionColumns = std::move(columns); }
    BaseLocation Base() const;

    // Event handlers, bound by name from the stored definition.
    void FormShow(TComponent* sender);
    void FormMouseDown(TComponent* sender, TMouseButton button, uint32_t shift, int32_t x, int32_t y);
    void edtNameChange(TComponent* sender);
    void lvRecieversSelectItem(TComponent* sender, TListItem* item, bool selected);
    void MUpdateClick(TComponent* sender);
    void UpdateClick(TComponent* sender);
    void btnAdminAddClick(TComponent* sender);
    void btnAdminChangeClick(TComponent* sender);
    void btnAdminDelClick(TComponent* sender);
    void btnAdminClearClick(TComponent* sender);
    void freeListClick(TComponent* sender);
    void crtSQLClick(TComponent* sender);
    void sBitBtn1Click(TComponent* sender);
    void sBitBtn3Click(TComponent* sender);
    void sBitBtn2Click(TComponent* sender);

    // Opens the address in a new browser window.
    void OpenInternetExplorer(const std::string& address);
    // The journal's rows, first to last, as the update file gets them.
    std::vector<JournalRow> JournalRows() const;

    TGroupBox* sGroupBox1;
    TEdit* edtName;
    TGroupBox* sGroupBox2;
    TListView* lvRecievers;
    TGroupBox* sGroupBox3;
    TLabel* lblCodes;
    TGroupBox* sGroupBox4;
    TBitBtn* sBitBtn1;
    TBitBtn* sBitBtn3;
    TBitBtn* sBitBtn2;
    TButton* Update;
    TButton* MUpdate;
    TGroupBox* sGroupBox5;
    TListView* lvChange;
    TButton* crtSQL;
    TButton* freeList;
    TGroupBox* sGroupBox6;
    TEdit* edtAdminID;
    TEdit* edtAdminName;
    TMemo* memAdminCode;
    TButton* btnAdminAdd;
    TButton* btnAdminChange;
    TButton* btnAdminDel;
    TButton* btnAdminClear;
    TDbConnection* dbConnection;
    TDbQuery* dbQuery;
    TXMLDocument* xml;
    TSaveDialog* SaveFile;
    TOpenDialog* OpenFile;

private:
    // db.mdb is an Access file: asks whether to convert it, and does.
    void _OfferConversion(const std::filesystem::path& base);
    // No base where it was looked for: asks to copy the sample base there,
    // make an empty one, or go on without (nothing is made unasked).
    void _OfferNewBase(const BaseLocation& where);
    // A server base that lacks the receiver table: asks, and makes it; false when not made.
    bool _OfferServerTable();
    // A server that cannot be reached (why): asks whether to open a base
    // file instead, and lets the user pick one.
    std::optional<std::filesystem::path> _OfferAnotherBase(const std::string& why);
    // Appends a journal row from the fields, with this id and operation.
    void _Note(const std::string& id, const char* operation);
    // Applies the document held by xml, each step shown in a message box.
    void _RunRecords();
    // Lists the rows of the open query, in its order, in place of those listed.
    void _FillReceivers();
    // Closes the shared query and gives it a new statement.
    void _SetStatement(const Statement& statement);
    // A server base: listens for its changes and follows them.
    void _StartFollowing();
    // Another desk or program changed receivers: the list for the typed text
    // again, the selection where its row still is, the scroll position and
    // the codes shown; what is typed in the administration fields is kept.
    void _FollowChanges();

    std::filesystem::path fBaseFolder;
    NameOrder fNameOrder = NameOrder::Keyed;
    TTimer* fChangesTimer = nullptr;
    bool fRunning = false;        // an update run holds the shared query
    bool fChangesPending = false; // heard during a run, followed after it
    bool fFollowing = false;      // reselecting after a change: only the codes are read again
    ImportColumns fConversionColumns;
    ListedReceivers fListed; // what the receiver list shows
};

// The classes the stored definition names.
void RegisterMainWindowClasses();

} // namespace vorlin::app
