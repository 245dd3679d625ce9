/*
 * Drives a three-column, report-style skinned list with injected mouse and key events and checks
 * its colour, its header and its scrolling. Report builds the list on the form that the base
 * fixture sets up, and the tests then reach the attached object through ScrollWnd(), which is null
 * once the skin is switched off. Messages have to be pumped after a change or an event before
 * state is read, and Look captures pixels for comparisons before and after.
 */
#include "skin/controls/sListView.h"

#include "tests/skin/controls/SkinnedControlFixture.h"

namespace vorlin::skin {
namespace {

using display::EventKind;

class ListViewTest : public testing::SkinnedControlTest {
protected:
    void SetUp() override
    {
        SkinnedControlTest::SetUp();
        form->Show();
        App->ProcessMessages();
    }
    TsListView* Report(Rect bounds, int rows)
    {
        auto* list = Add<TsListView>(bounds);
        list->SetViewStyle(ui::TViewStyle::vsReport);
        // Widths of 70 put the header items at x 0 to 69, 70 to 139 and 140 to 209, the ranges the
        // header test compares.
        for (const char* caption : {"ID", "Name", "Code"}) {
            ui::TListColumn* c = list->Columns()->Add();
            c->SetCaption(caption);
            c->SetWidth(70);
        }
        for (int i = 0; i < rows; ++i)
            list->Items().Add()->Caption = std::to_string(i);
        App->ProcessMessages();
        return list;
    }
    static Bitmap Look(win::HWND h)
    {
        win::PresentAll();
        return win::CaptureWindow(h);
    }
};

TEST_F(ListViewTest, TakesTheSectionsColourOverAPlainParent)
{
    auto* list = Report({10, 10, 260, 160}, 3);
    ASSERT_NE(list->ScrollWnd(), nullptr);
    const TsGeneralData* edit = list->SkinData()->Section();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(list->SkinData()->SkinSection(), "EDIT");
    EXPECT_EQ(edit->Transparency, 0);
    EXPECT_EQ(list->GetColor(), edit->Color);
    // Without the skin the platform's colours come back.
    manager->SetActive(false);
    App->ProcessMessages();
    EXPECT_EQ(list->ScrollWnd(), nullptr);
    EXPECT_EQ(list->GetColor(), gfx::clWindow);
}

TEST_F(ListViewTest, TheHeaderItemUnderTheMouseIsHotUntilTheMouseLeaves)
{
    auto* list = Report({10, 10, 260, 160}, 3);
    TcvListViewWnd* object = list->ScrollWnd();
    ASSERT_NE(object, nullptr);
    const win::HWND header = object->Header();
    ASSERT_TRUE(header);
    const Bitmap before = Look(header);
    auto mouse = [&](Point client) {
        display::Event e;
        e.Kind = EventKind::MouseMove;
        e.Position = win::ClientToScreen(header, client);
        Screen->Inject(e);
        App->ProcessMessages();
    };
    mouse({100, 5}); // over the second column
    EXPECT_EQ(object->HotSection, 1);
    const Bitmap hot = Look(header);
    // Counts differing pixels from column from up to but not including to, over the full height,
    // so that one header item can be compared alone.
    auto differing = [&](const Bitmap& a, const Bitmap& b, int32_t from, int32_t to) {
        int32_t n = 0;
        for (int32_t y = 0; y < a.Height(); ++y)
            for (int32_t x = from; x < to; ++x)
                n += a.GetPixel(x, y) != b.GetPixel(x, y);
        return n;
    };
    EXPECT_GT(differing(before, hot, 70, 140), 0);  // the hot item
    EXPECT_EQ(differing(before, hot, 0, 70), 0);    // the others as they were
    EXPECT_EQ(differing(before, hot, 140, 210), 0);
    mouse({100, 80}); // into the rows: off the header
    EXPECT_EQ(object->HotSection, -2);
    EXPECT_EQ(differing(before, Look(header), 0, before.Width()), 0);
    // Without HighlightHeaders nothing turns hot.
    list->SetHighlightHeaders(false);
    // x 30 lies in the first item, which would give HotSection 0 if highlighting were still on.
    mouse({30, 5});
    EXPECT_EQ(object->HotSection, -2);
}

TEST_F(ListViewTest, SelectingAndPagingWorkUnderTheSkin)
{
    auto* list = Report({10, 10, 260, 160}, 200);
    list->SetFocus();
    App->ProcessMessages();
    auto key = [&](uint32_t vk) {
        display::Event e;
        e.Kind = EventKind::KeyDown;
        e.Key = vk;
        Screen->Inject(e);
        e.Kind = EventKind::KeyUp;
        Screen->Inject(e);
        App->ProcessMessages();
    };
    key(display::VK_DOWN);
    // Three pages from near the top have to carry the selection past row 10 and make the list
    // scroll; 200 rows leave room for that.
    for (int page = 0; page < 3; ++page)
        key(display::VK_NEXT);
    EXPECT_GT(list->ItemIndex(), 10);
    EXPECT_GT(win::GetScrollPos(list->HandleValue(), win::SB_VERT), 0);
    // The skinned bar shows the new position: its thumb left the top.
    TcvScrollBar& bar = list->ScrollWnd()->Bar(1);
    EXPECT_EQ(bar.Info.nPos, win::GetScrollPos(list->HandleValue(), win::SB_VERT));
    // Start is counted from the bar's start, first arrow included, so at position 0 it equals
    // ArrowLength() and a greater value means the thumb has moved.
    EXPECT_GT(list->ScrollWnd()->Thumb(bar).Start, bar.ArrowLength());
}

} // namespace
} // namespace vorlin::skin
