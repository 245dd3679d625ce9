// The accessible tree of the running main window and the events taken from
// two snapshots: each change is told once (a refill of the list is one
// event, not one per row), nothing is told when nothing changed, and a live
// skin switch changes no accessible object.
#include "platform/a11y/Tree.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowManager.h"
#include "skin/core/sSkinManager.h"
#include "tests/app/MainWindowFixture.h"

#include <cstdlib>
#include <map>

namespace vorlin::app::testing {
namespace {

using a11y::Event;
using a11y::EventKind;

class AccessibleEventsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        std::vector<Receiver> receivers;
        for (int i = 0; i < 300; ++i)
            receivers.push_back({"Alpha " + std::to_string(i), "Menu: " + std::to_string(i)});
        receivers.push_back({"Beta", "Menu: 7"});
        MakeBase(receivers);
        ShowMain({"/admin"});
        last = Take();
    }
    a11y::Snapshot Take() { return a11y::TakeSnapshot("Vorlin", ids); }
    a11y::NodeId Id(const ui::TControl* control) { return ids.Of(control); }
    // The events since the last snapshot.
    std::vector<Event> Since()
    {
        App->ProcessMessages();
        a11y::Snapshot now = Take();
        std::vector<Event> events = a11y::Differences(last, now);
        last = std::move(now);
        return events;
    }

    a11y::NodeIds ids;
    a11y::Snapshot last;
};

TEST_F(AccessibleEventsTest, TheTreeHoldsTheApplicationItsWindowAndNamedControls)
{
    const a11y::Node* application = last.Find(a11y::kApplicationId);
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(application->Role, ui::AccessibleRole::Application);
    EXPECT_EQ(application->Name, "Vorlin");
    ASSERT_EQ(application->Children.size(), 1u);
    const a11y::Node* window = last.Find(application->Children[0]);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Role, ui::AccessibleRole::Frame);
    EXPECT_FALSE(window->Name.empty());
    ASSERT_NE(last.Named("Search"), nullptr);
    const a11y::Node* search = last.Find(Id(form->edtName));
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->Role, ui::AccessibleRole::Text);
    EXPECT_EQ(search->Name, "Search");
    const a11y::Node* list = last.Find(Id(form->lvRecievers));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Role, ui::AccessibleRole::Table);
    EXPECT_EQ(list->Rows, 301);
    // The id column has no width: a reader sees the names alone.
    EXPECT_EQ(list->Columns, 1);
    EXPECT_EQ(list->ColumnNames.size(), 1u);
    // Extents are on the screen: the list lies inside its window.
    EXPECT_TRUE(window->Extents.Contains(list->Extents.TopLeft()));
    // The parent links run up to the application.
    EXPECT_EQ(last.Find(list->Parent)->Parent, window->Id);
}

TEST_F(AccessibleEventsTest, EachChangeIsToldOnce)
{
    EXPECT_EQ(Since(), std::vector<Event>{}) << "nothing changed";
    form->lvRecievers->SetFocus();
    EXPECT_EQ(Since(), (std::vector<Event>{{EventKind::Focus, Id(form->lvRecievers)}}));
    form->edtName->SetFocus();
    EXPECT_EQ(Since(), (std::vector<Event>{{EventKind::Focus, Id(form->edtName)}}));
    // A keystroke: the text, and one refill of the list whatever its rows;
    // the list's scroll bar goes with the rows it scrolled.
    const a11y::NodeId bar = ids.FindPart(form->lvRecievers, win::SB_VERT);
    ASSERT_NE(last.Find(bar), nullptr);
    EXPECT_EQ(last.Find(bar)->Role, ui::AccessibleRole::ScrollBar);
    EXPECT_EQ(last.Find(bar)->Parent, Id(form->lvRecievers));
    Search("B");
    EXPECT_EQ(Since(), (std::vector<Event>{{EventKind::ChildRemoved, bar},
                                           {EventKind::TextChanged, Id(form->edtName)},
                                           {EventKind::RowsChanged, Id(form->lvRecievers)}}));
    EXPECT_EQ(last.Find(Id(form->lvRecievers))->Rows, 1);
    // Back to every row: one event for 301 rows, and the scroll bar again.
    Search("");
    const std::vector<Event> refill = Since();
    EXPECT_EQ(std::count(refill.begin(), refill.end(), Event{EventKind::RowsChanged, Id(form->lvRecievers)}), 1);
    EXPECT_EQ(std::count_if(refill.begin(), refill.end(), [](const Event& e) { return e.Kind == EventKind::ChildAdded; }),
              1);
    EXPECT_EQ(refill.size(), 3u);
    // Scrolling is the scroll bar's value.
    form->lvRecievers->Scroll(10);
    EXPECT_EQ(Since(), (std::vector<Event>{{EventKind::ValueChanged, ids.FindPart(form->lvRecievers, win::SB_VERT)}}));
    EXPECT_EQ(last.Find(ids.FindPart(form->lvRecievers, win::SB_VERT))->Value, 10);
    form->lvRecievers->Scroll(-10);
    Since();
    // Picking a row: the selection, the code display's name, the administration fields.
    Search("Beta");
    Since();
    Pick("Beta");
    const std::vector<Event> picked = Since();
    for (const Event& expected : {Event{EventKind::SelectionChanged, Id(form->lvRecievers)},
                                  Event{EventKind::NameChanged, Id(form->lblCodes)},
                                  Event{EventKind::TextChanged, Id(form->edtAdminName)}})
        EXPECT_EQ(std::count(picked.begin(), picked.end(), expected), 1) << int(expected.Kind);
    EXPECT_EQ(last.Find(Id(form->lblCodes))->Name, "Menu: 7");
    // Disabling a button is a state change, told once.
    form->MUpdate->SetEnabled(false);
    EXPECT_EQ(Since(), (std::vector<Event>{{EventKind::StateChanged, Id(form->MUpdate)}}));
}

// The window layer's own system menu (shown where no skin draws one) is a
// popup menu of the application while it is open, its items named with
// their shortcuts, and choosing one through it gives the window its command.
TEST_F(AccessibleEventsTest, ThePlainSystemMenuIsAPopupMenuWhoseItemsAreChosen)
{
    a11y::Snapshot open;
    bool chosen = false;
    ASSERT_TRUE(win::Post([&] {
        open = Take();
        win::OpenSystemMenuInfo info;
        ASSERT_TRUE(win::GetOpenSystemMenu(info));
        for (size_t i = 0; i < info.Items.size(); ++i)
            if (ui::WithoutMnemonic(info.Items[i].Caption) == "Minimize")
                chosen = win::ChooseSystemMenuItem(i);
    }));
    // The skinned frame takes the caption's styles away; the plain menu
    // wants the window's system-menu style, as a window without a skin has.
    const win::HWND h = form->HandleValue();
    const auto style = uint32_t(win::GetWindowLong(h, win::GWL_STYLE));
    win::SetWindowLong(h, win::GWL_STYLE, int32_t(style | win::WS_SYSMENU | win::WS_MINIMIZEBOX));
    win::detail::ShowSystemMenu(h, {100, 100});
    App->ProcessMessages(); // the posted call has run, whatever happened
    win::SetWindowLong(h, win::GWL_STYLE, int32_t(style));
    const a11y::Node* application = open.Find(a11y::kApplicationId);
    ASSERT_NE(application, nullptr);
    const a11y::Node* menu = nullptr;
    for (const a11y::NodeId id : application->Children)
        if (open.Find(id)->Role == ui::AccessibleRole::PopupMenu)
            menu = open.Find(id);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> items;
    std::map<std::string, const a11y::Node*> byName;
    for (const a11y::NodeId id : menu->Children)
        if (const a11y::Node* item = open.Find(id); item->Role == ui::AccessibleRole::MenuItem) {
            items.push_back(item->Name);
            byName[item->Name] = item;
        }
    EXPECT_EQ(items, (std::vector<std::string>{"Restore", "Move", "Size", "Minimize", "Maximize", "Close"}));
    EXPECT_EQ(byName["Close"]->KeyBinding, "Alt+F4");
    EXPECT_EQ(byName["Minimize"]->Action, "click");
    EXPECT_EQ(byName["Restore"]->Action, "") << "restoring a normal window is not offered";
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(win::IsIconic(h));
    for (const auto& [id, node] : Take().Nodes)
        EXPECT_NE(node.Role, ui::AccessibleRole::PopupMenu) << "the menu is closed";
}

TEST_F(AccessibleEventsTest, ALiveSkinSwitchChangesNoAccessibleObject)
{
    ::setenv("VORLIN_SKIN_DIR", VORLIN_SKINS, 1);
    auto* manager = dynamic_cast<skin::TsSkinManager*>(form->FindComponent("sSkinManager1"));
    ASSERT_NE(manager, nullptr);
    const a11y::Snapshot before = last;
    for (const char* name : {"Contrast", "Daylight"}) {
        manager->SetSkinName(name);
        ASSERT_EQ(manager->SkinName(), name);
        EXPECT_EQ(Since(), std::vector<Event>{}) << name;
    }
    EXPECT_EQ(last.Nodes.size(), before.Nodes.size());
    ::unsetenv("VORLIN_SKIN_DIR");
}

} // namespace
} // namespace vorlin::app::testing
