/*
 * Drives a combo box with injected mouse, key and text events in its drop-down, editable and
 * simple styles. The fixture builds a form from text, records OnChange calls by handler name in
 * form->Calls and leaves the focus on the first combo. Where a list has to open, the test installs
 * an idle handler before the click or key that opens it. That handler runs while the list is down
 * and injects the input that closes it, so the results are checked after the opening call returns.
 */
#include "UiFixture.h"

#include "platform/ui/ComboBox.h"

using namespace vorlin;
using namespace vorlin::ui;
using namespace vorlin::ui::testing;

namespace {

class ComboBoxTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The form text names TComboBox, so the edit controls are registered before the text is
        // read.
        RegisterEditControls();
        // Five items against a DropDownCount of 3 force the open list to scroll. Calls is not
        // cleared after loading, so a test that expects exactly one TypesChange also shows that
        // reading ItemIndex = 0 recorded none.
        form = MakeForm(R"(object f: TTestForm
  ClientWidth = 300
  ClientHeight = 300
  object types: TComboBox
    Left = 8
    Top = 8
    Width = 200
    Style = csDropDownList
    DropDownCount = 3
    Items.Strings = ('DB Update (*.dbu)' 'All files (*.*)' 'Text (*.txt)' 'Pictures (*.bmp)' 'Archives (*.zip)')
    ItemIndex = 0
    OnChange = TypesChange
  end
  object names: TComboBox
    Left = 8
    Top = 40
    Width = 200
    Items.Strings = ('alpha' 'beta')
  end
end)",
                        {"TypesChange"});
        form->Show();
        combo = dynamic_cast<TComboBox*>(form->FindComponent("types"));
        combo->SetFocus();
        App->ProcessMessages();
    }

    TTestForm* form = nullptr;
    TComboBox* combo = nullptr;
};

} // namespace

TEST_F(ComboBoxTest, TheListDropsDownInItsOwnWindowAndAClickChooses)
{
    EXPECT_EQ(combo->Text(), "DB Update (*.dbu)");
    HWND seenList;
    std::string listClass;
    bool listScrolls = false;
    // The step counter lives in the mutable lambda: the first idle call injects the events, and
    // later ones return false.
    Screen->SetIdleHandler([&, step = 0]() mutable {
        if (step++ > 0)
            return false;
        seenList = combo->ListHandle();
        listClass = win::GetClassName(seenList);
        listScrolls = win::GetWindowLong(seenList, win::GWL_STYLE) & win::WS_VSCROLL;
        // The third item of the list, one row below the second.
        gfx::Rect r = win::GetWindowRect(seenList);
        // Two row heights plus 4 pixels land just inside the third row; with rows 16 high that is
        // 36 below the window's top. Injected positions are in screen coordinates, as is the
        // window rectangle.
        gfx::Point p{r.Left + 20, r.Top + 1 + 2 * combo->ItemHeight() + 3};
        display::Event e;
        e.Position = p;
        e.Kind = display::EventKind::MouseMove;
        Screen->Inject(e);
        e.Kind = display::EventKind::MouseDown;
        Screen->Inject(e);
        e.Kind = display::EventKind::MouseUp;
        Screen->Inject(e);
        return true;
    });
    // x = 190 is near the right end of the 200-wide control. The click opens the list and the idle
    // handler above runs before Click returns.
    Click(combo, {190, 8});
    EXPECT_EQ(listClass, "ComboLBox");
    EXPECT_TRUE(listScrolls) << "more items than the drop-down count";
    EXPECT_FALSE(win::IsWindow(seenList)) << "choosing closes the list";
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), "Text (*.txt)");
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"TypesChange"}));
}

TEST_F(ComboBoxTest, KeysSelectAndEscapeCancels)
{
    // The list is closed here, so Down moves the choice itself from item 0 to 1 and counts as the
    // first change.
    Key(win::VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 1);
    display::Event typed;
    typed.Kind = display::EventKind::Text;
    typed.Text = "p";
    Screen->Inject(typed);
    App->ProcessMessages();
    // The search goes from item 1 to item 3, the second change.
    EXPECT_EQ(combo->Text(), "Pictures (*.bmp)") << "a letter selects the next item starting with it";
    Screen->SetIdleHandler([&, step = 0]() mutable {
        if (step++ > 0)
            return false;
        display::Event e;
        e.Kind = display::EventKind::KeyDown;
        e.Key = win::VK_DOWN;
        // Down moves inside the open list from item 3 towards 4, and Escape must drop that move.
        Screen->Inject(e);
        e.Key = win::VK_ESCAPE;
        Screen->Inject(e);
        return true;
    });
    Key(win::VK_F4);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->Text(), "Pictures (*.bmp)") << "Escape keeps the old choice";
    // One call for Down and one for the letter; the cancelled list adds none.
    EXPECT_EQ(form->Calls.size(), 2u);
}

TEST_F(ComboBoxTest, AnEditableComboMatchesTypedText)
{
    auto* names = dynamic_cast<TComboBox*>(form->FindComponent("names"));
    ASSERT_NE(names->Editor(), nullptr);
    names->SetFocus();
    display::Event typed;
    typed.Kind = display::EventKind::Text;
    typed.Text = "BETA";
    Screen->Inject(typed);
    App->ProcessMessages();
    EXPECT_EQ(names->Text(), "BETA");
    // The match ignores case, yet the text stays "BETA" as typed. Up then goes from item 1 to 0
    // and replaces it.
    EXPECT_EQ(names->ItemIndex(), 1) << "the typed text names an item";
    Key(win::VK_UP);
    EXPECT_EQ(names->Text(), "alpha");
}

TEST_F(ComboBoxTest, TheSimpleStyleKeepsItsListOpenBelowTheEdit)
{
    combo->SetStyle(TComboBoxStyle::csSimple);
    // The height leaves about three rows for five items, so the list has to scroll later in the
    // test.
    combo->SetBounds(8, 8, 200, 24 + 3 * combo->ItemHeight());
    App->ProcessMessages();
    ASSERT_NE(combo->Editor(), nullptr);
    HWND list = combo->ListHandle();
    ASSERT_TRUE(win::IsWindow(list));
    EXPECT_EQ(win::GetClassName(list), "ComboLBox");
    EXPECT_TRUE(win::GetWindowLong(list, win::GWL_STYLE) & win::WS_CHILD) << "always open, inside the control";
    EXPECT_TRUE(win::IsWindowVisible(list));
    // DroppedDown stays false although the list is visible: the simple style's permanent list does
    // not count as dropped.
    EXPECT_FALSE(combo->DroppedDown());
    gfx::Rect edit = win::GetWindowRect(combo->Editor()->HandleValue()), box = win::GetWindowRect(list);
    EXPECT_GE(box.Top, edit.Bottom) << "the list lies below the edit";

    // A click on the second row chooses it at once.
    gfx::Point second = win::ScreenToClient(combo->HandleValue(), {box.Left + 20, box.Top + 1 + combo->ItemHeight() + 3});
    Click(combo, second);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "All files (*.*)");
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"TypesChange"}));
    EXPECT_TRUE(win::IsWindow(list)) << "the list stays open";

    // Keys move the choice and scroll the list to keep it in sight.
    combo->Editor()->SetFocus();
    // From item 1, three steps reach item 4, the last one. It lies beyond the first three rows,
    // hence a scroll position above 0.
    Key(win::VK_DOWN);
    Key(win::VK_DOWN);
    Key(win::VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 4);
    EXPECT_EQ(combo->Text(), "Archives (*.zip)");
    EXPECT_GT(win::GetScrollPos(list, win::SB_VERT), 0);
    Key(win::VK_F4);
    EXPECT_FALSE(combo->DroppedDown());
    // The handle taken at the start is still the list's handle, so neither the choices nor F4 made
    // a new window.
    EXPECT_EQ(combo->ListHandle(), list);
}
