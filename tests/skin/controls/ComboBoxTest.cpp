/*
 * Exercises a skinned drop-down list combo: when its opened list gets a skin object, how its
 * closed face is painted, what makes the face compose again, and how read-only mode blocks input.
 * The tests build their combo through Combo(), which fills it and selects the first item. Face
 * tests read the cache bitmap of SkinData(); list tests look at ListObject(), which stays null for
 * an unskinned list.
 */
#include "skin/controls/sComboBox.h"

#include "tests/skin/controls/SkinnedControlFixture.h"

namespace vorlin::skin {
namespace {

using display::EventKind;

class ComboBoxTest : public testing::SkinnedControlTest {
protected:
    void SetUp() override
    {
        SkinnedControlTest::SetUp();
        form->Show();
        App->ProcessMessages();
    }
    // Gives a combo 200 x 21 with the items "Receiver 0", "Receiver 1" and so on. At least one
    // item is needed for the selection of index 0 to mean anything.
    TsComboBox* Combo(int items)
    {
        auto* combo = Add<TsComboBox>({10, 10, 210, 31});
        combo->SetStyle(ui::TComboBoxStyle::csDropDownList);
        for (int i = 0; i < items; ++i)
            combo->Items()->Add("Receiver " + std::to_string(i));
        combo->SetItemIndex(0);
        App->ProcessMessages();
        return combo;
    }
};

TEST_F(ComboBoxTest, OnlyAListLongerThanDropDownCountIsSkinned)
{
    // 16 is the boundary: a list of exactly DropDownCount items fits without scrolling and stays
    // unskinned.
    for (auto [items, skinned] : {std::pair{20, true}, {16, false}, {3, false}}) {
        auto* combo = Combo(items);
        EXPECT_EQ(combo->DropDownCount(), 16);
        combo->DropDown(); // the headless display has no input: the list opens and closes
        EXPECT_EQ(combo->ListObject() != nullptr, skinned) << items << " items";
        if (combo->DroppedDown())
            combo->CloseUp(false);
        // The next pass puts its combo in the same place, so this one is removed first.
        delete combo;
    }
}

TEST_F(ComboBoxTest, TheFaceComesFromTheSkin)
{
    auto* combo = Combo(3);
    ASSERT_TRUE(combo->SkinData()->ResolveSkinned());
    EXPECT_EQ(combo->SkinData()->SkinSection(), "COMBOBOX");
    combo->Repaint();
    App->ProcessMessages();
    const Bitmap& face = *combo->SkinData()->CacheBitmap;
    ASSERT_EQ(face.Width(), 200);
    const Rect button = combo->ButtonRect();
    // The button lies 3 pixels inside the 200 x 21 face and is as wide as a scroll bar: at 17
    // pixels it would span 180 to 197.
    EXPECT_EQ(button, (Rect{200 - 3 - win::GetSystemMetrics(win::SM_CXVSCROLL), 3, 197, 18}));
    // The field in the section's colour; the stored skin has no "COMBOBTN"
    // section, so the button shows the field with the "COMBOBOX" arrow on it.
    EXPECT_EQ(face.GetPixel(150, 10), combo->SkinData()->Section()->Color);
    // Pixel (150, 10) stands for the plain field; the count shows that something is drawn over it
    // in the button.
    int32_t differing = 0;
    for (int32_t y = button.Top; y < button.Bottom; ++y)
        for (int32_t x = button.Left; x < button.Right; ++x)
            differing += face.GetPixel(x, y) != face.GetPixel(150, 10);
    EXPECT_GT(differing, 4);
    // The arrow is drawn in the section's text colour, whatever the glyph's own pixels.
    const Color text = gfx::ColorToRGB(Color(combo->SkinData()->Section()->FontColor[0]));
    bool found = false;
    for (int32_t y = button.Top; y < button.Bottom; ++y)
        for (int32_t x = button.Left; x < button.Right; ++x)
            found = found || face.GetPixel(x, y) == text;
    EXPECT_TRUE(found);
}

TEST_F(ComboBoxTest, ARepaintPresentsTheCacheAndAChangedFaceComposesAgain)
{
    auto* combo = Combo(3);
    ExpectOnlyChangesCompose(*combo, *combo->SkinData(),
                             {
                                 {"item", [&] { combo->SetItemIndex(2); }},
                                 {"item text",
                                  [&] {
                                      // The index is 2 before and after, set by the step above,
                                      // and just the text differs. A cache that compared the index
                                      // alone would miss this change.
                                      combo->Items()->Delete(2);
                                      combo->Items()->Insert(2, "Renamed");
                                      combo->SetItemIndex(2);
                                  }},
                                 {"focus", [&] { combo->SetFocus(); }},
                                 {"font", [&] { combo->Font()->SetHeight(-14); }},
                                 {"disabled", [&] { combo->SetEnabled(false); }},
                             });
}

TEST_F(ComboBoxTest, AReadOnlyComboKeepsItsItem)
{
    auto* combo = Combo(5);
    combo->SetReadOnly(true);
    combo->SetFocus();
    App->ProcessMessages();
    KeyEvent(EventKind::KeyDown, display::VK_DOWN);
    KeyEvent(EventKind::KeyDown, display::VK_F4);
    // With x = 190 the press falls on the drop-down button, whose right edge is 197.
    Mouse(EventKind::MouseDown, combo, {190, 10});
    Mouse(EventKind::MouseUp, combo, {190, 10});
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ListObject(), nullptr);
    combo->SetReadOnly(false);
    KeyEvent(EventKind::KeyDown, display::VK_DOWN);
    // The same key now moves the selection from 0 to 1, which shows that it reaches the combo and
    // that read-only mode was what held it back.
    EXPECT_EQ(combo->ItemIndex(), 1);
}

} // namespace
} // namespace vorlin::skin
