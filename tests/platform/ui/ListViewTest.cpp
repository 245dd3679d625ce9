/*
 * Drives a TListView on the headless display with injected clicks, keys and text, then checks
 * selection, captions, scroll position and painted pixels. The fixture reads a form from a
 * definition, adds four named items and logs selection changes in Notes, which two tests compare
 * in order. The input helpers of UiTest process messages before they return, so an expectation can
 * follow them directly; after direct calls on the list, the tests pump messages themselves where
 * painting matters. RowPoint gives click positions in the report view, while the icon and list
 * views take theirs from ItemRect.
 */
#include "UiFixture.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/ListView.h"

using namespace vorlin;
using namespace vorlin::ui;
using namespace vorlin::ui::testing;

namespace {

class ListViewTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The control classes are registered before MakeForm, because the definition names
        // TListView and the reader has to create it.
        RegisterEditControls();
        RegisterListControls();
        form = MakeForm(R"(object f: TTestForm
  ClientWidth = 400
  ClientHeight = 300
  object lvRecievers: TListView
    Left = 8
    Top = 8
    Width = 300
    Height = 200
    ViewStyle = vsReport
    RowSelect = True
    Columns = <
      item
        Caption = 'ID'
        Width = 0
      end
      item
        Caption = #1053#1072#1079#1074#1072#1085#1080#1077
        Width = 270
      end>
  end
end)");
        list = dynamic_cast<TListView*>(form->FindComponent("lvRecievers"));
        // The sign tells the direction: "+Beta" for an item gaining the selection, "-Beta" for one
        // losing it. Notes keeps the order of the calls, so tests can check that as well.
        list->OnSelectItem = [this](TComponent*, TListItem* item, bool selected) {
            Notes.push_back((selected ? "+" : "-") + item->Caption);
        };
        for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"})
            list->Items().Add()->Caption = name;
        // Showing the form and pumping here gets the first paint done, so a test that counts
        // paints later starts with none pending.
        form->Show();
        App->ProcessMessages();
    }

    // A point in client coordinates, 20 pixels from the left and 3 pixels below the top of the
    // row. It counts rows from the top of the view, so it matches item indices only while the list
    // is not scrolled.
    gfx::Point RowPoint(int row) const
    {
        gfx::Rect area = list->ClientRect();
        int32_t header = win::GetWindowRect(list->HeaderHandle()).Height();
        // ShowColumnHeaders() multiplies as 0 or 1, so a hidden header adds no height.
        return {area.Left + 20, header * list->ShowColumnHeaders() + row * list->RowHeight() + 3};
    }

    // Neither pointer owns its object: the form is created with App as its owner, and the list is
    // a component found in that form.
    TTestForm* form = nullptr;
    TListView* list = nullptr;
    std::vector<std::string> Notes;
};

} // namespace

TEST_F(ListViewTest, ColumnsComeFromTheDefinitionAndTheHeaderIsItsOwnWindow)
{
    ASSERT_EQ(list->Columns()->Count(), 2);
    EXPECT_EQ((*list->Columns())[1]->Caption(), "Название");
    EXPECT_EQ((*list->Columns())[0]->Width(), 0);
    HWND header = list->HeaderHandle();
    EXPECT_EQ(win::GetClassName(header), "SysHeader32");
    EXPECT_EQ(win::GetParent(header), list->HandleValue());
    EXPECT_TRUE(win::IsWindowVisible(header));
    // Its procedure can be taken over like any window's.
    int paints = 0;
    // The lambda has to exist before SetWindowProc can return the procedure it replaces. The
    // shared pointer gives it a place to find that procedure once the assignment is done.
    auto previous = std::make_shared<win::WNDPROC>();
    *previous = win::SetWindowProc(header, win::MakeWindowProc([&, previous](HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == win::WM_PAINT)
            ++paints;
        return win::CallWindowProc(*previous, h, m, w, l);
    }));
    win::InvalidateRect(header, nullptr, true);
    App->ProcessMessages();
    EXPECT_EQ(paints, 1);
    list->SetShowColumnHeaders(false);
    EXPECT_FALSE(win::IsWindowVisible(header));
}

TEST_F(ListViewTest, SelectionIsReportedOldItemFirst)
{
    Click(list, RowPoint(1));
    Click(list, RowPoint(3));
    Key(win::VK_UP);
    Key(win::VK_HOME);
    // Traced: the clicks take rows 1 and 3, Up goes to row 2 and Home to row 0. The first click
    // has no "-" entry because nothing was selected before it.
    EXPECT_EQ(Notes, (std::vector<std::string>{"+Beta", "-Beta", "+Delta", "-Delta", "+Gamma", "-Gamma", "+Alpha"}));
    EXPECT_EQ(list->ItemIndex(), 0);
    list->Items().Clear();
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->Selected(), nullptr);
}

TEST_F(ListViewTest, InPlaceEditingCommitsAndCancels)
{
    // The text arrives by reference, so the handler can change it before it becomes the caption.
    list->OnEdited = [](TComponent*, TListItem*, std::string& text) { text += "!"; };
    list->SetItemIndex(1);
    list->SetFocus();
    Key(win::VK_F2);
    ASSERT_NE(list->Editor(), nullptr);
    EXPECT_EQ(list->Editor()->Text(), "Beta");
    display::Event e;
    e.Kind = display::EventKind::Text;
    e.Text = "Bravo";
    Screen->Inject(e);
    App->ProcessMessages();
    // The typed text has replaced "Beta" instead of joining it: "Bravo" plus the handler's "!"
    // gives "Bravo!".
    Key(win::VK_RETURN);
    EXPECT_EQ(list->Editor(), nullptr);
    EXPECT_EQ(list->Items()[1]->Caption, "Bravo!") << "the handler may change the text";

    Key(win::VK_F2);
    // The same "Bravo" event is typed again. A commit would run the handler and leave other text
    // only if the old caption were kept out, so the check below relies on Escape closing the edit.
    Screen->Inject(e);
    App->ProcessMessages();
    Key(win::VK_ESCAPE);
    EXPECT_EQ(list->Items()[1]->Caption, "Bravo!") << "Escape keeps the old text";
    EXPECT_TRUE(list->Focused());

    list->SetReadOnly(true);
    Key(win::VK_F2);
    EXPECT_EQ(list->Editor(), nullptr);
}

TEST_F(ListViewTest, OwnerDataAsksOnlyForWhatIsShown)
{
    std::vector<int> asked;
    list->SetOwnerData(true);
    list->OnData = [&](TComponent*, TListItem* item) {
        asked.push_back(item->Index);
        item->Caption = "Receiver " + std::to_string(item->Index);
    };
    list->SetItemCount(100000);
    App->ProcessMessages();
    EXPECT_EQ(list->Items().Count(), 100000);
    // This has to be checked before the End key, since asked keeps growing with later requests.
    // The two extra rows leave room for partly shown ones.
    EXPECT_LE(asked.size(), size_t(list->VisibleRowCount() + 2)) << "a paint asks for the visible rows only";
    Key(win::VK_END);
    EXPECT_EQ(list->ItemIndex(), 99999);
    // With the last item at the bottom, the top index is the count less the visible rows.
    EXPECT_EQ(list->TopIndex(), 100000 - list->VisibleRowCount());
    EXPECT_EQ(list->Selected()->Caption, "Receiver 99999");
    win::SCROLLINFO si;
    si.fMask = win::SIF_ALL;
    win::GetScrollInfo(list->HandleValue(), win::SB_VERT, si);
    // The scroll range counts rows from 0, so 100000 items end at 99999, and the position equals
    // the top index.
    EXPECT_EQ(si.nMax, 99999);
    EXPECT_EQ(si.nPos, list->TopIndex());
}

TEST_F(ListViewTest, ManyItemsAddedRowByRowAreShownOnce)
{
    int paints = 0;
    auto previous = std::make_shared<win::WNDPROC>();
    *previous = win::SetWindowProc(list->HandleValue(), win::MakeWindowProc([&, previous](HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == win::WM_PAINT)
            ++paints;
        return win::CallWindowProc(*previous, h, m, w, l);
    }));
    list->Items().Clear();
    for (int i = 0; i < 5000; ++i)
        list->Items().Add()->Caption = "Item " + std::to_string(i);
    App->ProcessMessages();
    // Adding items only marks the window for painting; the 5000 additions are drawn by one paint
    // when messages are processed.
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(list->Items().Count(), 5000);
    win::SendMessage(list->HandleValue(), win::WM_VSCROLL, win::SB_PAGEDOWN);
    EXPECT_EQ(list->TopIndex(), list->VisibleRowCount());
}

TEST_F(ListViewTest, IconViewsLayItemsOutInAGrid)
{
    auto* icons = new TImageList(form);
    icons->SetWidth(32);
    icons->SetHeight(32);
    gfx::Bitmap picture(32, 32);
    picture.Fill(gfx::MakeColor(0, 128, 0));
    picture.SetPixel(0, 31, gfx::kKeyColor);
    icons->Add(picture);
    list->SetLargeImages(icons);
    for (auto& name : {"Epsilon", "Zeta", "Eta", "Theta"})
        list->Items().Add()->Caption = name;
    list->SetViewStyle(TViewStyle::vsIcon);
    for (int i = 0; i < list->Items().Count(); ++i)
        list->Items()[i]->ImageIndex = 0;
    App->ProcessMessages();
    EXPECT_FALSE(win::IsWindowVisible(list->HeaderHandle())) << "only the report view has a header";
    int per = list->PerLine();
    ASSERT_GT(per, 1);
    // Rounds up: the four items from SetUp and the four added here make 8, so 3 per line would
    // need (8 + 2) / 3 = 3 lines.
    EXPECT_EQ(list->LineCount(), (8 + per - 1) / per);
    gfx::Rect second = list->ItemRect(1);
    EXPECT_EQ(second.Top, list->ItemRect(0).Top) << "the second item stands beside the first";
    Click(list, {second.Left + second.Width() / 2, second.Top + 10});
    EXPECT_EQ(list->ItemIndex(), 1);
    Key(win::VK_RIGHT);
    EXPECT_EQ(list->ItemIndex(), 2);
    Key(win::VK_DOWN);
    // Down moves a whole line, from 2 to 2 + per, and stops at the last item, 7, when the line
    // below is short.
    EXPECT_EQ(list->ItemIndex(), std::min(7, 2 + per));
    // The icon is drawn centred at the top of its cell.
    gfx::Rect first = list->ItemRect(0);
    gfx::Bitmap shot = win::CaptureWindow(list->HandleValue());
    // The capture starts at the window's corner and not at its client area, so the point goes
    // through screen coordinates and the window's origin is then subtracted.
    gfx::Point inIcon = win::MapWindowPoint(list->HandleValue(), {}, {first.Left + first.Width() / 2, first.Top + 10});
    gfx::Rect w = win::GetWindowRect(list->HandleValue());
    EXPECT_EQ(shot.GetPixel(inIcon.X - w.Left, inIcon.Y - w.Top), gfx::MakeColor(0, 128, 0));
    list->SetViewStyle(TViewStyle::vsSmallIcon);
    App->ProcessMessages();
    EXPECT_GT(list->PerLine(), 1);
    EXPECT_EQ(list->ItemRect(1).Top, list->ItemRect(0).Top);
}

TEST_F(ListViewTest, ListStyleFillsColumnsAndScrollsSideways)
{
    for (int i = 0; i < 60; ++i)
        list->Items().Add()->Caption = "Receiver " + std::to_string(i);
    list->SetViewStyle(TViewStyle::vsList);
    App->ProcessMessages();
    // In this style a line is a column, so PerLine() is the number of rows in one column and item
    // per heads the second.
    int per = list->PerLine();
    ASSERT_GT(per, 1);
    ASSERT_LT(per, 64) << "64 items must need more than one column";
    gfx::Rect first = list->ItemRect(0), below = list->ItemRect(1), beside = list->ItemRect(per);
    EXPECT_EQ(below.Left, first.Left);
    EXPECT_GT(below.Top, first.Top);
    EXPECT_EQ(beside.Top, first.Top);
    EXPECT_GT(beside.Left, first.Left);
    EXPECT_EQ(list->LineCount(), (64 + per - 1) / per);
    win::SCROLLBARINFO horz, vert;
    ASSERT_TRUE(win::GetScrollBarInfo(list->HandleValue(), win::OBJID_HSCROLL, horz));
    ASSERT_TRUE(win::GetScrollBarInfo(list->HandleValue(), win::OBJID_VSCROLL, vert));
    EXPECT_FALSE(horz.rgstate[0] & win::STATE_SYSTEM_INVISIBLE) << "the columns scroll sideways";
    EXPECT_TRUE(vert.rgstate[0] & win::STATE_SYSTEM_INVISIBLE);

    Click(list, {beside.Left + 10, beside.Top + beside.Height() / 2});
    EXPECT_EQ(list->ItemIndex(), per);
    struct Step { uint32_t key; int expected; };
    // Left and Right jump by a column and keep the row: per + 1 goes to 1, and 0 goes to per. Left
    // at item 0 and Right at item 63 stay put, as there is no column beyond.
    for (Step s : {Step{win::VK_DOWN, per + 1}, Step{win::VK_LEFT, 1}, Step{win::VK_UP, 0}, Step{win::VK_LEFT, 0},
                   Step{win::VK_RIGHT, per}, Step{win::VK_END, 63}, Step{win::VK_RIGHT, 63}}) {
        Key(s.key);
        EXPECT_EQ(list->ItemIndex(), s.expected) << "key " << s.key;
    }
    EXPECT_GT(list->TopIndex(), 0) << "the last column was scrolled into view";
    gfx::Rect last = list->ItemRect(63);
    EXPECT_LE(last.Right, list->ClientRect().Right);
    win::SendMessage(list->HandleValue(), win::WM_HSCROLL, win::SB_TOP, 0);
    EXPECT_EQ(list->TopIndex(), 0);
    win::SendMessage(list->HandleValue(), win::WM_HSCROLL, win::SB_LINEDOWN, 0);
    // One line sideways is one column, yet TopIndex() counts items, so it moves from 0 to per.
    EXPECT_EQ(list->TopIndex(), per);
}

TEST_F(ListViewTest, MultiSelectTakesCtrlAndShiftClicks)
{
    for (auto& name : {"Epsilon", "Zeta"})
        list->Items().Add()->Caption = name;
    list->SetMultiSelect(true);
    auto selected = [this] { return list->SelectedIndices(); };
    Click(list, RowPoint(1));
    Click(list, RowPoint(3), display::kModControl);
    EXPECT_EQ(selected(), (std::vector<int>{1, 3}));
    EXPECT_EQ(list->ItemIndex(), 3) << "the focus follows the last click";
    Click(list, RowPoint(5), display::kModShift);
    EXPECT_EQ(selected(), (std::vector<int>{3, 4, 5})) << "a range from the last plain or Ctrl click";
    // The Shift click on row 5 left the range's starting point at 3, so this adds 1 to 3 to the
    // selected 3 to 5.
    Click(list, RowPoint(1), display::kModShift | display::kModControl);
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3, 4, 5})) << "Ctrl keeps what lies outside the range";
    // Ctrl on a selected row takes it out, leaving 1, 2, 3 and 5.
    Click(list, RowPoint(4), display::kModControl);
    EXPECT_FALSE(list->IsSelected(4));
    EXPECT_EQ(list->SelCount(), 4);
    Notes.clear();
    Click(list, RowPoint(0));
    EXPECT_EQ(selected(), (std::vector<int>{0}));
    // Epsilon is absent because the Ctrl click had already deselected it.
    EXPECT_EQ(Notes, (std::vector<std::string>{"-Beta", "-Gamma", "-Delta", "-Zeta", "+Alpha"}))
        << "the items losing the selection are told first";
    list->Items().Clear();
    EXPECT_EQ(list->SelCount(), 0);
}

// A double-buffered list is painted straight into its window's frame, yet
// dots its focus rectangle as a buffer of its own would: the same pixels
// wherever the list stands, even or odd.
TEST_F(ListViewTest, ADoubleBufferedListLooksTheSameWhereverItStands)
{
    list->SetDoubleBuffered(true);
    list->SetFocus();
    Click(list, RowPoint(1));
    std::vector<gfx::Bitmap> pictures;
    // Neighbouring positions, one even and one odd: a dot pattern counted from the window's frame
    // instead of the list would shift by a pixel between them.
    for (int32_t left : {8, 9}) {
        list->SetLeft(left);
        // RDW_UPDATENOW paints before the call returns, and PresentAll then brings the result to
        // the native window whose pixels are read below.
        win::RedrawWindow(list->HandleValue(), nullptr, nullptr,
                         win::RDW_INVALIDATE | win::RDW_FRAME | win::RDW_ALLCHILDREN | win::RDW_UPDATENOW);
        win::PresentAll();
        const display::HeadlessDisplay::NativeWindow* window = Screen->Native(1);
        ASSERT_NE(window, nullptr);
        const gfx::Point at = list->ClientToScreen({0, 0});
        const gfx::Rect client = list->ClientRect();
        gfx::Bitmap picture(client.Width(), client.Height());
        for (int32_t y = 0; y < client.Height(); ++y)
            for (int32_t x = 0; x < client.Width(); ++x)
                picture.SetPixel(x, y, window->Presented.GetPixel(at.X - window->ScreenRect.Left + x,
                                                                   at.Y - window->ScreenRect.Top + y));
        pictures.push_back(std::move(picture));
    }
    // Each unequal pair adds 1, so a failure reports one total instead of a message per pixel.
    int differing = 0;
    for (int32_t y = 0; y < pictures[0].Height(); ++y)
        for (int32_t x = 0; x < pictures[0].Width(); ++x)
            differing += pictures[0].GetPixel(x, y) != pictures[1].GetPixel(x, y);
    EXPECT_EQ(differing, 0);
}
