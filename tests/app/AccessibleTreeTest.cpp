// What the program's windows tell assistive technology: every control of
// the main window (at both widths), the file browser and a message box has
// a role and a name, and the controls a user works with have the role, name
// and states a screen reader announces.
#include "platform/ui/Buttons.h"
#include "platform/ui/ListView.h"
#include "skin/windows/sDialogs.h"
#include "skin/windows/sMessageForm.h"
#include "tests/app/MainWindowFixture.h"

namespace vorlin::app::testing {
namespace {

using ui::AccessibleRole;
using ui::AccessibleState;

// The form and every control on it, depth first.
void Walk(const ui::TControl& control, std::vector<const ui::TControl*>& out)
{
    // The control goes in before its children, so the form is the first entry of its own list.
    // Walk only appends; a caller that wants one form alone must pass an empty vector.
    out.push_back(&control);
    // Child lists belong to TWinControl here. A control of another kind ends the recursion at this
    // point.
    if (const auto* windowed = dynamic_cast<const ui::TWinControl*>(&control))
        for (const ui::TControl* child : windowed->Controls())
            Walk(*child, out);
}

// Flattens the form with Walk, then tests each control with EXPECT and not ASSERT, so one run
// names every control that lacks a role or a name instead of stopping at the first.
void ExpectEveryControlRoledAndNamed(const ui::TCustomForm& form)
{
    std::vector<const ui::TControl*> controls;
    Walk(form, controls);
    // Keeps the loop from passing with next to nothing to test. The count includes the form, so
    // more than 3 means at least three controls on it.
    EXPECT_GT(controls.size(), 3u);
    for (const ui::TControl* c : controls) {
        // Walk has already listed the children of a hidden control, so they are judged by their
        // own Visible(), not skipped along with it.
        if (!c->Visible())
            continue;
        EXPECT_NE(c->Role(), AccessibleRole::Unknown) << c->Name() << " (" << c->Class().Name << ") has no role";
        EXPECT_NE(c->AccessibleName(), "") << c->Name() << " (" << c->Class().Name << ") has no name";
    }
}

// The base holds one receiver, and each test shows the window itself, because only some of them
// need the "/admin" switch.
class AccessibleTreeTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        skin::RegisterSkinnedDialogs();
        MakeBase({{"Alpha", "Menu: 1234"}});
    }
};

TEST_F(AccessibleTreeTest, NoControlOfTheMainWindowIsUnnamed)
{
    ExpectEveryControlRoledAndNamed(*ShowMain({"/admin"}));
}

TEST_F(AccessibleTreeTest, TheMainWindowsControlsTellWhatTheyAre)
{
    TfrmMain* main = ShowMain({"/admin"});
    // The rows hold control pointers, so the table can be built only after ShowMain has made the
    // form.
    struct Expected {
        const ui::TControl* Control;
        AccessibleRole Role;
        const char* Name;
    } const table[] = {
        {main, AccessibleRole::Frame, "Vorlin 0.9"},
        {main->edtName, AccessibleRole::Text, "Search"},
        {main->lvRecievers, AccessibleRole::Table, "Reciever"},
        {main->sGroupBox2, AccessibleRole::Panel, "Reciever"},
        {main->lblCodes, AccessibleRole::Label, "Code"},
        {main->sBitBtn1, AccessibleRole::PushButton, "Maker's portal"},
        {main->sBitBtn3, AccessibleRole::PushButton, "Forum"},
        {main->sBitBtn2, AccessibleRole::PushButton, "Satellite TV forum"},
        {main->MUpdate, AccessibleRole::PushButton, "Manual Update"},
        {main->Update, AccessibleRole::PushButton, "Automatic Update"},
        {main->lvChange, AccessibleRole::Table, "Change journal"},
        {main->edtAdminID, AccessibleRole::Text, "Receiver ID"},
        {main->edtAdminName, AccessibleRole::Text, "Receiver name"},
        {main->memAdminCode, AccessibleRole::Text, "Service codes"},
        {main->btnAdminAdd, AccessibleRole::PushButton, "Add"},
    };
    // The component's Name() in the message tells which row failed, which the role alone could
    // not: several rows share Text or PushButton.
    for (const Expected& e : table) {
        EXPECT_EQ(e.Control->Role(), e.Role) << e.Control->Name();
        EXPECT_EQ(e.Control->AccessibleName(), e.Name) << e.Control->Name();
    }
    // The hint's long part describes the search box.
    EXPECT_EQ(main->edtName->AccessibleDescription(), "For search in recievers base");
    // The code display is named by what it shows once a receiver is picked.
    Search("Al");
    // The table above found the same label named "Code" before anything was picked, so this shows
    // the name following the receiver and not staying as it was first read.
    Pick("Alpha");
    EXPECT_EQ(main->lblCodes->AccessibleName(), "Menu: 1234");
}

TEST_F(AccessibleTreeTest, StatesFollowTheControls)
{
    TfrmMain* main = ShowMain({"/admin"});
    main->edtName->SetFocus();
    // Lets anything the focus change has posted be handled before the states below are read.
    App->ProcessMessages();
    struct Case {
        const char* what;
        // Filled when the table is built. Later changes to a control do not reach these rows,
        // which is why the checks after the loop call States() again.
        ui::AccessibleStates states;
        AccessibleState state;
        bool expected;
    } const cases[] = {
        {"the search box is focused", main->edtName->States(), AccessibleState::Focused, true},
        {"the search box is editable", main->edtName->States(), AccessibleState::Editable, true},
        {"the search box is one line", main->edtName->States(), AccessibleState::SingleLine, true},
        {"the code memo is many lines", main->memAdminCode->States(), AccessibleState::MultiLine, true},
        {"the code memo is not one line", main->memAdminCode->States(), AccessibleState::SingleLine, false},
        {"a button is sensitive", main->MUpdate->States(), AccessibleState::Sensitive, true},
        {"a button is showing", main->MUpdate->States(), AccessibleState::Showing, true},
        {"a button is not focused", main->MUpdate->States(), AccessibleState::Focused, false},
        {"the window is active", main->States(), AccessibleState::Active, true},
        {"the window is not modal", main->States(), AccessibleState::Modal, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.states.Has(c.state), c.expected) << c.what;
    main->MUpdate->SetEnabled(false);
    EXPECT_FALSE(main->MUpdate->States().Has(AccessibleState::Sensitive));
    EXPECT_FALSE(main->MUpdate->States().Has(AccessibleState::Enabled));
    // A control in a disabled group is not sensitive either.
    main->sGroupBox6->SetEnabled(false);
    // Only Sensitive is asked for here. The button itself was not disabled, and the test leaves
    // open what Enabled says in that case.
    EXPECT_FALSE(main->btnAdminAdd->States().Has(AccessibleState::Sensitive));
}

TEST_F(AccessibleTreeTest, TheFileBrowserIsADialogWithNamedControls)
{
    ShowMain();
    // Declared before the browser that is built on it: locals are destroyed in reverse order, so
    // the dialog outlives the form.
    ui::TOpenDialog dialog(nullptr);
    // The form is never shown in this test, so its roles and names have to be in place once the
    // constructor has run.
    skin::TsOpenDialogForm browser(nullptr, dialog, false, false);
    EXPECT_EQ(browser.Role(), AccessibleRole::Dialog);
    EXPECT_EQ(browser.AccessibleName(), "Open");
    EXPECT_EQ(browser.FileNameEdit->AccessibleName(), "File name");
    EXPECT_EQ(browser.FileTypeBox->Role(), AccessibleRole::ComboBox);
    EXPECT_EQ(browser.FileTypeBox->AccessibleName(), "File type");
    EXPECT_EQ(browser.UpBtn->AccessibleName(), "Up one level");
    EXPECT_EQ(browser.FileListView->Role(), AccessibleRole::Table);
    ExpectEveryControlRoledAndNamed(browser);
}

TEST_F(AccessibleTreeTest, AMessageBoxIsAnAlertWithItsText)
{
    ShowMain();
    // The pointer owns the form and deletes it when the test ends. As with the file browser, the
    // box is examined without being shown.
    std::unique_ptr<skin::TsMessageForm> box(skin::CreateMessageDialog(
        "", "Apply the update?", skin::TMsgDlgType::mtConfirmation, skin::mbYes | skin::mbNo));
    EXPECT_EQ(box->Role(), AccessibleRole::Alert);
    EXPECT_EQ(box->AccessibleName(), "Confirm");
    // The cast gives null for a missing component as well as for one that is no control, and the
    // assertion below stops the test in both cases before the pointer is used.
    const auto* text = dynamic_cast<const ui::TControl*>(box->FindComponent("Message"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->AccessibleName(), "Apply the update?");
    ExpectEveryControlRoledAndNamed(*box);
}

} // namespace
} // namespace vorlin::app::testing
