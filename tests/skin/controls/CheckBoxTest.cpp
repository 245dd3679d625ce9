/*
 * Checks where a skinned check box places its mark, how mouse and keyboard toggle it, and what it
 * composes into its cache bitmap. Input tests send events and read BoxState(), where 0 is normal,
 * 1 hot and 2 pressed, beside Checked() and the click count. Drawing tests change a property, call
 * PrepareCache() and read pixels within BoxRect(), since the mark may move or change size with the
 * glyphs in use.
 */
#include "skin/controls/sCheckBox.h"

#include "tests/skin/controls/SkinnedControlFixture.h"

namespace vorlin::skin {
namespace {

using display::EventKind;

class CheckBoxTest : public testing::SkinnedControlTest {
protected:
    void SetUp() override
    {
        SkinnedControlTest::SetUp();
        form->Show();
        App->ProcessMessages();
    }
    // Adds a box 140 x 17 at (10, 10) and drains the queue, so that the effects of setting the
    // caption are over before the test acts.
    TsCheckBox* Box(const std::string& caption = "Remember")
    {
        auto* box = Add<TsCheckBox>({10, 10, 150, 27});
        box->SetCaption(caption);
        App->ProcessMessages();
        return box;
    }
};

TEST_F(CheckBoxTest, TheBoxSitsAtTheMarginAndCentredOnTheHeight)
{
    auto* box = Box();
    // Automatic sizing is off first, or it could override the bounds given next. At a height of 17
    // a mark of 13 leaves 4 pixels, hence the top at 2; the left 2 is the margin.
    box->SetAutoSize(false);
    box->SetBounds(10, 10, 150, 17);
    const gfx::Size size = box->BoxSize();
    ASSERT_EQ(size.Height, 13) << "the shipped skin's check marks are 13 pixels";
    EXPECT_EQ(box->BoxRect().TopLeft(), (Point{2, 2}));
    box->SetAlignment(ui::TAlignment::taLeftJustify); // the box at the right edge
    EXPECT_EQ(box->BoxRect().Left, 150 - size.Width - 2);
    // Auto size: the box, the margins and the caption.
    box->SetAlignment(ui::TAlignment::taRightJustify);
    box->SetAutoSize(true);
    EXPECT_GT(box->Width(), size.Width + 4 + 8);
    EXPECT_GE(box->Height(), size.Height + 2);
}

TEST_F(CheckBoxTest, PressAndReleaseTogglesOnceAndAReleaseAloneNothing)
{
    auto* box = Box();
    int clicks = 0;
    box->OnClick = [&](ui::TComponent*) { ++clicks; };
    Mouse(EventKind::MouseMove, box, {5, 5});
    Mouse(EventKind::MouseDown, box, {5, 5});
    EXPECT_TRUE(box->Pressed());
    EXPECT_EQ(box->BoxState(), 2);
    // The press alone changes the look but not the value; the toggle and the click belong to the
    // release.
    EXPECT_FALSE(box->Checked());
    Mouse(EventKind::MouseUp, box, {5, 5});
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 1);
    // A release with no press before it.
    box->WindowProc(*std::make_unique<ui::TMessage>(ui::TMessage{win::WM_LBUTTONUP, 0, win::MAKELPARAM(5, 5), 0}));
    // The message went straight to the window procedure, without the press that the Mouse helper
    // sent earlier. Value and count must stay as they were.
    App->ProcessMessages();
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 1);
    // Space: pressed on key down, toggled on key up.
    KeyEvent(EventKind::KeyDown, display::VK_SPACE);
    EXPECT_TRUE(box->Pressed());
    KeyEvent(EventKind::KeyUp, display::VK_SPACE);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2);
}

TEST_F(CheckBoxTest, AReadOnlyBoxNeitherTogglesNorShowsHotOrPressed)
{
    auto* box = Box();
    box->SetReadOnly(true);
    Mouse(EventKind::MouseMove, box, {5, 5});
    EXPECT_EQ(box->BoxState(), 0);
    Mouse(EventKind::MouseDown, box, {5, 5});
    EXPECT_EQ(box->BoxState(), 0);
    Mouse(EventKind::MouseUp, box, {5, 5});
    KeyEvent(EventKind::KeyDown, display::VK_SPACE);
    KeyEvent(EventKind::KeyUp, display::VK_SPACE);
    EXPECT_FALSE(box->Checked());
    // Writable again, the same mouse shows it hot.
    box->SetReadOnly(false);
    // One pixel beside the earlier point, so this is a real change of position.
    Mouse(EventKind::MouseMove, box, {6, 5});
    EXPECT_EQ(box->BoxState(), 1);
}

TEST_F(CheckBoxTest, EachStateShowsItsMark)
{
    auto* box = Box();
    box->SetAllowGrayed(true);
    std::vector<Bitmap> looks;
    for (ui::TCheckBoxState s : {ui::TCheckBoxState::cbUnchecked, ui::TCheckBoxState::cbChecked, ui::TCheckBoxState::cbGrayed}) {
        box->SetState(s);
        box->PrepareCache();
        // Copies the bitmap, since the next pass composes over the same cache.
        looks.push_back(*box->SkinData()->CacheBitmap);
    }
    const Rect r = box->BoxRect();
    // Compares the mark's rectangle alone; a single differing pixel is enough.
    auto differs = [&](const Bitmap& a, const Bitmap& b) {
        for (int32_t y = r.Top; y < r.Bottom; ++y)
            for (int32_t x = r.Left; x < r.Right; ++x)
                if (a.GetPixel(x, y) != b.GetPixel(x, y))
                    return true;
        return false;
    };
    EXPECT_TRUE(differs(looks[0], looks[1]));
    EXPECT_TRUE(differs(looks[1], looks[2]));
    // The third pair needs its own check: unchecked and grayed could look the same even though
    // both differ from checked.
    EXPECT_TRUE(differs(looks[0], looks[2]));
}

// The cache is composed again only when the look changes (the mark, hot,
// focus) or its content does (the caption); a repaint alone presents it.
TEST_F(CheckBoxTest, ARepaintPresentsTheCacheAndAChangedLookComposesAgain)
{
    auto* box = Box();
    // The order of the steps matters. The release needs the press before it, and disabling comes
    // last because a disabled box would take no mouse input.
    ExpectOnlyChangesCompose(*box, *box->SkinData(),
                             {
                                 {"checked", [&] { box->SetChecked(true); }},
                                 {"caption", [&] { box->SetCaption("Forget"); }},
                                 {"focus", [&] { box->SetFocus(); }},
                                 {"pressed", [&] { Mouse(EventKind::MouseDown, box, {5, 5}); }},
                                 {"released", [&] { Mouse(EventKind::MouseUp, box, {5, 5}); }},
                                 {"disabled", [&] { box->SetEnabled(false); }},
                             });
}

TEST_F(CheckBoxTest, UserGlyphsReplaceTheSkinsMarks)
{
    // Three 10 x 10 cells over a full mask: normal red, hot green, pressed blue.
    Bitmap strip(30, 20);
    // The upper ten rows hold the three cells side by side, the lower ten rows their mask, black
    // throughout. The size of one glyph is therefore 30 / 3 by 20 / 2, that is 10 x 10.
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 30; ++x)
            strip.SetPixel(x, y, y >= 10 ? gfx::MakeColor(0, 0, 0) : x < 10 ? gfx::MakeColor(255, 0, 0)
                                                             : x < 20 ? gfx::MakeColor(0, 255, 0)
                                                                      : gfx::MakeColor(0, 0, 255));
    auto* box = Box();
    box->GlyphChecked()->Bitmap() = strip;
    box->SetChecked(true);
    EXPECT_EQ(box->BoxSize(), (gfx::Size{10, 10}));
    box->PrepareCache();
    const Rect r = box->BoxRect();
    // The mouse has not touched the box, so the normal cell, red, is expected at the middle of the
    // mark.
    EXPECT_EQ(box->SkinData()->CacheBitmap->GetPixel(r.Left + 5, r.Top + 5), gfx::MakeColor(255, 0, 0));
    // Unchecked without a glyph of its own: the skin's mark again.
    box->SetChecked(false);
    EXPECT_EQ(box->BoxSize().Height, 13);
    // From an image list, by index for each state.
    ui::TImageList images(form);
    images.SetWidth(30);
    images.SetHeight(20);
    // One image holds the whole strip with its mask, so the list's image size is 30 x 20 and index
    // 0 serves both states.
    images.Add(strip);
    box->SetImages(&images);
    box->SetImgChecked(0);
    box->SetImgUnchecked(0);
    EXPECT_EQ(box->BoxSize(), (gfx::Size{10, 10}));
    // The list is a local that is destroyed at the end of the test, while the box is not deleted
    // here. Detaching it first keeps the box from holding a dead pointer.
    box->SetImages(nullptr);
}

} // namespace
} // namespace vorlin::skin
