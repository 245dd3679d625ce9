// The file-type box on a skinned form of the headless display.
#include "skin/shell/sFilterComboBox.h"

#include "tests/skin/controls/SkinnedControlFixture.h"

namespace vorlin::skin {
namespace {

using FilterComboBoxTest = testing::SkinnedControlTest;

// A filter is a row of description and mask pairs parted by bars; a mask may itself hold several
// patterns parted by semicolons.
TEST_F(FilterComboBoxTest, AFilterGivesOneItemPerDescriptionAndItsMask)
{
    auto* box = Add<TsFilterComboBox>({10, 10, 200, 34});
    box->HandleNeeded();
    EXPECT_EQ(box->Style(), ui::TComboBoxStyle::csDropDownList);
    EXPECT_EQ(box->Filter(), kAllFilesFilter);
    ASSERT_EQ(box->Items()->Count(), 1) << "the default filter once the window exists";
    EXPECT_EQ(box->Mask(), "*.*");

    struct Case {
        const char* filter;
        std::vector<std::string> items, masks;
    } cases[] = {
        {"DB Update|*.dbu", {"DB Update"}, {"*.dbu"}},
        {"Text|*.txt;*.log|All|*", {"Text", "All"}, {"*.txt;*.log", "*"}},
        {"Text|*.txt|Dangling", {"Text"}, {"*.txt"}},
        {"", {}, {}},
    };
    // "Dangling" has no mask after it, so it gives no item. The empty filter clears the box, yet
    // still counts as one change.
    for (const Case& c : cases) {
        int changes = 0;
        box->OnChange = [&](ui::TComponent*) { ++changes; };
        box->SetFilter(c.filter);
        std::vector<std::string> items;
        for (int i = 0; i < box->Items()->Count(); ++i)
            items.push_back((*box->Items())[i]);
        EXPECT_EQ(items, c.items) << c.filter;
        EXPECT_EQ(box->Masks(), c.masks) << c.filter;
        EXPECT_EQ(box->ItemIndex(), c.items.empty() ? -1 : 0) << c.filter;
        // With no items there is no mask to return, and the pattern for all files stands in.
        EXPECT_EQ(box->Mask(), c.masks.empty() ? "*.*" : c.masks[0]) << c.filter;
        EXPECT_EQ(changes, 1) << c.filter;
        box->SetFilter(c.filter);
        EXPECT_EQ(changes, 1) << "the same filter again changes nothing";
        // The handler refers to the counter of this round, so it must go before the counter does.
        box->OnChange = nullptr;
    }
    // With nothing chosen the last item is taken.
    box->SetFilter("A|*.a|B|*.b");
    box->SetItemIndex(-1);
    // Asking for the mask also moves the selection, which is why the index is checked after it.
    EXPECT_EQ(box->Mask(), "*.b");
    EXPECT_EQ(box->ItemIndex(), 1);
}

} // namespace
} // namespace vorlin::skin
