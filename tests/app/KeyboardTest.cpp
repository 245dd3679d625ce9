// The main window by keyboard alone: Tab visits every control a user works
// with, once each, in a sensible order (search, list, links, update
// buttons, administration fields and buttons, the journal), and
// Shift+Tab goes back the same way.
#include "tests/app/MainWindowFixture.h"

namespace vorlin::app::testing {
namespace {

class KeyboardTest : public MainWindowTest {
protected:
    std::string FocusedName()
    {
        const ui::TWinControl* focused = ui::FindControl(win::GetFocus());
        return focused ? focused->Name() : std::string("(none)");
    }
    // The controls Tab (or Shift+Tab) visits from the focused one until it comes back.
    std::vector<std::string> Round(bool forward)
    {
        const std::string first = FocusedName();
        std::vector<std::string> visited{first};
        for (int i = 0; i < 40; ++i) {
            Key(win::VK_TAB, forward ? 0 : uint32_t(display::kModShift));
            if (FocusedName() == first)
                break;
            visited.push_back(FocusedName());
        }
        return visited;
    }
};

TEST_F(KeyboardTest, TabVisitsEveryControlInReadingOrder)
{
    MakeBase({{"Alpha", "1"}});
    TfrmMain* main = ShowMain({"/admin"});
    main->edtName->SetFocus();
    App->ProcessMessages();
    const std::vector<std::string> expected{
        "edtName",      "lvRecievers", "sBitBtn1",       "sBitBtn3",    "sBitBtn2",      "MUpdate",
        "Update",       "edtAdminID",  "edtAdminName",   "memAdminCode", "btnAdminAdd",  "btnAdminChange",
        "btnAdminDel",  "btnAdminClear", "lvChange",     "crtSQL",      "freeList",
    };
    EXPECT_EQ(Round(true), expected);
    std::vector<std::string> backwards(expected.rbegin(), expected.rend() - 1);
    backwards.insert(backwards.begin(), "edtName");
    EXPECT_EQ(Round(false), backwards);
}

TEST_F(KeyboardTest, AtTheNormalWidthTabStaysOnWhatIsShown)
{
    MakeBase({{"Alpha", "1"}});
    TfrmMain* main = ShowMain();
    main->edtName->SetFocus();
    App->ProcessMessages();
    const std::vector<std::string> expected{"edtName", "lvRecievers", "sBitBtn1", "sBitBtn3", "sBitBtn2", "MUpdate", "Update"};
    EXPECT_EQ(Round(true), expected);
}

} // namespace
} // namespace vorlin::app::testing
