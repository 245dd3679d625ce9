/*
 * Opens popup menus and a menu bar on a headless display and checks which item is chosen, which
 * handler runs and which windows stay open. Popup returns only once its menu has closed, so a test
 * first queues its input with WhileOpen and then opens the menu. The queued steps run from the
 * display's idle handler while the menu waits. Handlers leave their names in the form's Calls,
 * which the tests compare with the item returned.
 */
#include "UiFixture.h"

#include "platform/ui/Menus.h"

using namespace vorlin;
using namespace vorlin::ui;
using namespace vorlin::ui::testing;

namespace {

class MenuTest : public UiTest {
protected:
    void SetUp() override
    {
        // The control and menu classes are registered before MakeForm reads a definition that
        // names them.
        UiTest::SetUp();
        RegisterPictureControls();
        RegisterMenuComponents();
        // The order of the items matters to the tests, which reach them by index, by pixel row and
        // by number of key presses: List 0, Details 1, the separator 2, the disabled item 3 and
        // More 4, which holds Icons.
        form = MakeForm(R"(object f: TTestForm
  object pmView: TPopupMenu
    object miList: TMenuItem
      Caption = '&List'
      RadioItem = True
      Checked = True
      OnClick = ListClick
    end
    object miDetails: TMenuItem
      Caption = '&Details'
      RadioItem = True
      ShortCut = 'Ctrl+D'
      OnClick = DetailsClick
    end
    object miLine: TMenuItem
      Caption = '-'
    end
    object miOff: TMenuItem
      Caption = 'Disabled'
      Enabled = False
      OnClick = OffClick
    end
    object miMore: TMenuItem
      Caption = '&More'
      object miIcons: TMenuItem
        Caption = '&Icons'
        OnClick = IconsClick
      end
    end
  end
end)",
                        {"ListClick", "DetailsClick", "OffClick", "IconsClick"});
        form->Show();
        menu = dynamic_cast<TPopupMenu*>(form->FindComponent("pmView"));
    }

    // Runs steps while the menu is open: each a key, or a click at an item.
    void WhileOpen(std::vector<std::function<void()>> steps)
    {
        // The handler owns a copy of the steps and its own counter, so the list outlives this
        // call. Once the steps run out it returns false. A later WhileOpen installs a new handler
        // that starts again from its first step.
        Screen->SetIdleHandler([this, steps, step = size_t(0)]() mutable {
            if (step >= steps.size())
                return false;
            // The counter moves on before the step is called, so a step that leads back into this
            // handler gets the next one rather than itself.
            steps[step++]();
            return true;
        });
    }
    std::function<void()> Press(uint32_t vk)
    {
        return [this, vk] {
            display::Event e;
            e.Kind = display::EventKind::KeyDown;
            e.Key = vk;
            Screen->Inject(e);
        };
    }
    // Moves to (and clicks) a point y pixels into the innermost open menu.
    std::function<void()> ClickAt(int32_t y, bool click = true)
    {
        return [this, y, click] {
            // The window is looked up when the step runs, not when it is queued: after a sub-menu
            // opens, the same call aims at the sub-menu.
            HWND w = TPopupMenu::OpenMenuWindows().back();
            gfx::Rect r = win::GetWindowRect(w);
            gfx::Point p{r.Left + 30, r.Top + 1 + y};
            display::Event e;
            e.Position = p;
            e.Kind = display::EventKind::MouseMove;
            // The move comes first even for a click, and on its own it is the hover that opens a
            // sub-menu.
            Screen->Inject(e);
            if (!click)
                return;
            e.Kind = display::EventKind::MouseDown;
            Screen->Inject(e);
            e.Kind = display::EventKind::MouseUp;
            Screen->Inject(e);
        };
    }

    TTestForm* form = nullptr;
    TPopupMenu* menu = nullptr;
};

} // namespace

TEST_F(MenuTest, ItemsNestFromTheDefinition)
{
    ASSERT_EQ(menu->Items()->Count(), 5);
    EXPECT_EQ(menu->Items()->Item(4)->Count(), 1);
    EXPECT_EQ(menu->Items()->Item(4)->Item(0)->Caption(), "&Icons");
    EXPECT_TRUE(menu->Items()->Item(2)->IsLine());
}

TEST_F(MenuTest, KeysChooseAndRadioItemsMoveTheCheck)
{
    size_t windows = 0;
    // The first step only counts the open windows. The first Down highlights List, the second
    // Details, and Return chooses it.
    WhileOpen({[&] { windows = TPopupMenu::OpenMenuWindows().size(); }, Press(win::VK_DOWN), Press(win::VK_DOWN),
               Press(win::VK_RETURN)});
    TMenuItem* chosen = menu->Popup(100, 100);
    EXPECT_EQ(windows, 1u);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Name(), "miDetails");
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"DetailsClick"}));
    EXPECT_TRUE(dynamic_cast<TMenuItem*>(form->FindComponent("miDetails"))->Checked());
    EXPECT_FALSE(dynamic_cast<TMenuItem*>(form->FindComponent("miList"))->Checked());
    EXPECT_TRUE(TPopupMenu::OpenMenuWindows().empty()) << "the menu's windows are gone";
}

TEST_F(MenuTest, SubMenusOpenAndTheMouseChooses)
{
    // The hover point works out at 76 pixels: More begins at 2 + 19 + 19 + 8 + 19 = 67, and 9 more
    // is about the middle of its row. The second point, 11, is in the first row of the sub-menu,
    // which is by then the innermost window.
    size_t depth = 0;
    // Rows are 19 pixels, the separator 8, after a 2-pixel margin: "More" is the fifth row.
    WhileOpen({ClickAt(2 + 19 + 19 + 8 + 19 + 9, false), [&] { depth = TPopupMenu::OpenMenuWindows().size(); },
               ClickAt(2 + 9)});
    TMenuItem* chosen = menu->Popup(50, 50);
    EXPECT_EQ(depth, 2u) << "hovering over an item with items opens them";
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Name(), "miIcons");
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"IconsClick"}));
}

TEST_F(MenuTest, DisabledItemsSeparatorsAndDismissal)
{
    // Up from the bottom skips the disabled item and the separator.
    WhileOpen({Press(win::VK_UP), Press(win::VK_UP), Press(win::VK_RETURN)});
    ASSERT_NE(menu->Popup(10, 10), nullptr);
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"DetailsClick"}));
    // Calls gathers names across popups, so it is emptied before a run that must add none.
    form->Calls.clear();
    // Escape closes a sub-menu first, then the menu.
    WhileOpen({Press(win::VK_UP), Press(win::VK_RIGHT), Press(win::VK_ESCAPE), Press(win::VK_ESCAPE)});
    EXPECT_EQ(menu->Popup(10, 10), nullptr);
    EXPECT_TRUE(form->Calls.empty());
    // A click outside every menu window dismisses it too.
    WhileOpen({[this] {
        display::Event e;
        e.Position = {900, 700};
        e.Kind = display::EventKind::MouseDown;
        Screen->Inject(e);
    }});
    EXPECT_EQ(menu->Popup(10, 10), nullptr);
    // The accelerator letter chooses.
    WhileOpen({[this] {
        display::Event e;
        e.Kind = display::EventKind::Text;
        e.Text = "l";
        Screen->Inject(e);
    }});
    ASSERT_NE(menu->Popup(10, 10), nullptr);
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"ListClick"}));
}

TEST_F(MenuTest, AMenuBarSitsUnderTheCaptionAndOpensItsMenus)
{
    // Built by hand rather than with MakeForm, since the handlers must go to this second form.
    // They are in Methods before the definition is read, so that the OnClick names can be found.
    auto* bar = new TTestForm(App.get());
    bar->Methods["NewClick"] = TNotifyEvent([bar](TComponent*) { bar->Calls.push_back("NewClick"); });
    bar->Methods["AboutClick"] = TNotifyEvent([bar](TComponent*) { bar->Calls.push_back("AboutClick"); });
    ReadComponent(*bar, R"(object barForm: TTestForm
  BorderStyle = bsSingle
  ClientWidth = 300
  ClientHeight = 200
  Menu = mmMain
  object mmMain: TMainMenu
    object miFile: TMenuItem
      Caption = '&File'
      object miNew: TMenuItem
        Caption = '&New'
        OnClick = NewClick
      end
    end
    object miHelp: TMenuItem
      Caption = '&Help'
      object miAbout: TMenuItem
        Caption = '&About'
        OnClick = AboutClick
      end
    end
  end
end)");
    bar->SetLeft(100);
    bar->SetTop(100);
    bar->Show();
    App->ProcessMessages();
    EXPECT_EQ(bar->ClientHeight(), 200) << "the bar comes on top of the stored client height";
    // Client coordinates start below the bar, so a y of -5 is a point on the bar itself, and x 10
    // falls on File.
    gfx::Point inBar = win::ClientToScreen(bar->HandleValue(), {10, -5});
    EXPECT_EQ(win::SendMessage(bar->HandleValue(), win::WM_NCHITTEST, 0, win::LParamFromPoint(inBar)), win::HTMENU);
    // Queued before the click, because the click's own message processing runs the menu to its
    // end. Down highlights New, and Return chooses it.
    WhileOpen({Press(win::VK_DOWN), Press(win::VK_RETURN)});
    Click(bar, {10, -5});
    EXPECT_EQ(bar->Calls, (std::vector<std::string>{"NewClick"}));
    // Alt and the letter opens the same menu.
    WhileOpen({Press(win::VK_RETURN)});
    display::Event alt;
    alt.Kind = display::EventKind::Text;
    alt.Text = "f";
    alt.Modifiers = display::kModAlt;
    Screen->Inject(alt);
    App->ProcessMessages();
    EXPECT_EQ(bar->Calls, (std::vector<std::string>{"NewClick"})) << "Enter with nothing highlighted chooses nothing";
    // Right walks along the bar to the next menu.
    WhileOpen({Press(win::VK_RIGHT), Press(win::VK_DOWN), Press(win::VK_RETURN)});
    Screen->Inject(alt);
    App->ProcessMessages();
    EXPECT_EQ(bar->Calls, (std::vector<std::string>{"NewClick", "AboutClick"}));
}
