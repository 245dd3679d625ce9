/*
 * Checks how skinned edits, memos, group boxes and labels look and where they place their
 * captions. Two sources of pixels are used: the cache bitmap in SkinData(), filled by
 * PrepareCache() or a paint, and a capture of the real window, taken after win::PresentAll().
 * Labels are examined in the capture of the form, at an offset worked out from screen coordinates.
 * Tests that switch the skin off through the shared manager check that controls return to the
 * platform's colours.
 */
#include "skin/controls/sEdit.h"
#include "skin/controls/sGroupBox.h"
#include "skin/controls/sLabel.h"
#include "skin/controls/sMemo.h"

#include "tests/skin/controls/SkinnedControlFixture.h"

namespace vorlin::skin {
namespace {

using gfx::MakeColor;

class EditControlsTest : public testing::SkinnedControlTest {
protected:
    void SetUp() override
    {
        SkinnedControlTest::SetUp();
        RegisterSkinnedControls();
        form->Show();
        App->ProcessMessages();
    }
    // Presents pending drawing before capturing, so the copy shows what has reached the window and
    // can be held against the cache.
    static Bitmap Look(ui::TWinControl* c)
    {
        win::PresentAll();
        return win::CaptureWindow(c->HandleValue());
    }
    // Picks one byte of a colour; a shift of 0 takes the lowest.
    static int32_t Channel(Color c, int shift) { return int32_t((c >> shift) & 0xFF); }
};

TEST_F(EditControlsTest, AnEditsFrameComesFromItsSkinnedCache)
{
    auto* edit = Add<TsEdit>({10, 10, 210, 40});
    App->ProcessMessages();
    ASSERT_TRUE(edit->SkinData()->IsSkinned(true));
    const Bitmap look = Look(edit);
    const Bitmap& cache = *edit->SkinData()->CacheBitmap;
    ASSERT_EQ(cache.Width(), 200);
    const int32_t f = edit->FrameWidth();
    ASSERT_GT(f, 0);
    // One point on each side of the 200 x 30 edit, and one in the innermost column of the left
    // frame, f - 1.
    for (auto [x, y] : {std::pair{0, 15}, {100, 0}, {199, 15}, {100, 29}, {f - 1, 10}})
        EXPECT_EQ(look.GetPixel(x, y), cache.GetPixel(x, y)) << x << "," << y;
    // Typing changes the text, not the frame.
    edit->SetText("Galaxy");
    App->ProcessMessages();
    // The cache is held by reference, so the window is compared with the bitmap as it stands after
    // typing, even if it was composed again.
    EXPECT_EQ(Look(edit).GetPixel(100, 0), cache.GetPixel(100, 0));
}

TEST_F(EditControlsTest, PasswordCharactersArePaintedOncePerCharacter)
{
    // Four Cyrillic letters are eight bytes: the password shows four marks.
    auto* secret = Add<TsEdit>({10, 10, 210, 40});
    secret->SetPasswordChar("*");
    // This word has six letters in twelve bytes of UTF-8, so it must look like the six asterisks
    // typed below. One mark per byte would paint twelve and the caches would differ.
    secret->SetText("пароль");
    auto* shown = Add<TsEdit>({10, 50, 210, 80});
    shown->SetText("******");
    App->ProcessMessages();
    secret->PrepareCache();
    shown->PrepareCache();
    const Bitmap &a = *secret->SkinData()->CacheBitmap, &b = *shown->SkinData()->CacheBitmap;
    int32_t differing = 0;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            differing += a.GetPixel(x, y) != b.GetPixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(EditControlsTest, GroupBoxCaptionPlaces)
{
    auto* box = Add<TsGroupBox>({10, 10, 110, 110});
    // A caption of exactly 40 pixels.
    gfx::DeviceContext measure;
    measure.SetFont(box->Font()->Description());
    // Text widths depend on the font, so a string 40 pixels wide is searched for: growing runs of
    // "i" with a few wider tails, keeping the first that fits. The placements below are worked out
    // for that width.
    std::string caption;
    for (std::string candidate = "i"; candidate.size() < 60; candidate += "i")
        for (const char* tail : {"", "W", "WW", "a", "aa"})
            if (caption.empty() && measure.GetTextExtent(candidate + tail).Width == 40)
                caption = candidate + tail;
    ASSERT_FALSE(caption.empty());
    box->SetCaption(caption);
    box->SetCaptionLayout(TsGroupCaptionLayout::clTopCenter);
    EXPECT_EQ(box->CaptionRect().Left, 25);
    box->SetCaptionLayout(TsGroupCaptionLayout::clTopLeft);
    EXPECT_EQ(box->CaptionRect().Left, 6);
    box->SetCaptionLayout(TsGroupCaptionLayout::clTopRight);
    // In a box 100 wide this gives 46, and the right edge is 46 + 48 = 94. The rectangle is 8
    // wider than the text and stays 6 from the right side, as the top-left layout stays 6 from the
    // left.
    EXPECT_EQ(box->CaptionRect().Left, 100 - 40 - 14);
    EXPECT_EQ(box->CaptionRect().Right, 100 - 40 - 14 + 48);
}

TEST_F(EditControlsTest, ANegativeCaptionOffsetLiftsTheCaptionAndTheFrameStartsAtTheTop)
{
    // A strong green makes the parent easy to tell from the skin's frame at pixel (150, 0), which
    // lies well to the right of the short caption.
    form->SetColor(MakeColor(10, 200, 10));
    auto* box = Add<TsGroupBox>({10, 10, 210, 110});
    box->SetCaption("Code");
    const Rect normal = box->CaptionRect();
    box->PrepareCache();
    // Without an offset the caption strip shows the parent above the frame.
    const Color parent = gfx::ColorToRGB(form->GetColor());
    EXPECT_EQ(box->SkinData()->CacheBitmap->GetPixel(150, 0), parent);
    box->SetCaptionYOffset(-4);
    const Rect lifted = box->CaptionRect();
    EXPECT_EQ(lifted.Top, -4);
    EXPECT_EQ(lifted.Bottom, normal.Bottom - 4);
    box->PrepareCache();
    EXPECT_NE(box->SkinData()->CacheBitmap->GetPixel(150, 0), parent); // the frame from y = 0
}

TEST_F(EditControlsTest, ADisabledLabelIsMixedTowardsItsParent)
{
    form->SetColor(ui::clWhite);
    auto* label = Add<TsLabel>({10, 10, 200, 40});
    label->SetUseSkinColor(false);
    label->Font()->SetColor(ui::clBlack);
    // Large type with thick stems gives pixels fully covered by ink; thin strokes would be
    // smoothed and never reach the full text colour.
    label->Font()->SetHeight(-20);
    label->SetCaption("Ш");
    label->SetEnabled(false);
    App->ProcessMessages();
    win::PresentAll();
    const Bitmap look = win::CaptureWindow(form->HandleValue());
    // The label is looked up in the form's capture: its screen position less the form window's
    // origin gives the offset, which takes in any window border.
    const Point at = label->ClientToScreen({0, 0});
    const Point origin = win::GetWindowRect(form->HandleValue()).TopLeft();
    int32_t darkest = 255;
    for (int32_t y = 0; y < label->Height(); ++y)
        for (int32_t x = 0; x < label->Width(); ++x)
            darkest = std::min(darkest, Channel(look.GetPixel(at.X - origin.X + x, at.Y - origin.Y + y), 0));
    // Black adds nothing, so the mix is 0.6 x 255 = 153. Smoothed edges are lighter, which is why
    // the darkest pixel is the one to measure; the tolerance of 1 covers rounding.
    EXPECT_NEAR(darkest, 153, 1); // 40 % black over 60 % white
}

TEST_F(EditControlsTest, LabelsTakeTheSkinsTextColourAndGiveItBack)
{
    auto* follows = Add<TsLabel>({10, 10, 200, 40});
    auto* own = Add<TsLabel>({10, 50, 200, 80});
    own->SetUseSkinColor(false);
    own->Font()->SetColor(MakeColor(1, 2, 3));
    follows->SetCaption("Upgrade password: 4293");
    own->SetCaption("Upgrade password: 4293");
    App->ProcessMessages();
    win::PresentAll();
    EXPECT_EQ(follows->Font()->FontColor(), manager->GlobalFontColor());
    EXPECT_EQ(own->Font()->FontColor(), MakeColor(1, 2, 3));
    manager->SetActive(false);
    App->ProcessMessages();
    // The label that follows the skin must drop its colour once the skin is off; the other keeps
    // its own throughout.
    EXPECT_EQ(follows->Font()->FontColor(), gfx::clWindowText);
    EXPECT_EQ(own->Font()->FontColor(), MakeColor(1, 2, 3));
}

TEST_F(EditControlsTest, TheCodeLabelCentresEachLineInTheSkinsColour)
{
    form->SetColor(MakeColor(0, 0, 0));
    auto* label = Add<TsLabel>({0, 0, 300, 100});
    label->SetAutoSize(false);
    label->SetAlignment(ui::TAlignment::taCenter);
    label->SetWordWrap(true);
    label->Font()->SetHeight(-19);
    label->SetCaption("Upgrade password: 4293\r\nService: 0000");
    App->ProcessMessages();
    win::PresentAll();
    const Bitmap look = win::CaptureWindow(form->HandleValue());
    const Point at = label->ClientToScreen({0, 0});
    const Point origin = win::GetWindowRect(form->HandleValue()).TopLeft();
    const Color skin = gfx::ColorToRGB(manager->GlobalFontColor());
    // Per line of text: inked columns, and whether the skin's colour itself is there.
    int32_t lines = 0;
    // The form is black, so any pixel other than 0 counts as ink. A line of text is a run of inked
    // rows ended by a blank one, and left and right collect its outermost columns. Smoothed edges
    // differ from the skin's colour, so one exact match is enough.
    bool inLine = false, exact = false;
    int32_t left = 300, right = -1;
    // Runs one row past the label. Nothing is read at y = 100, so that row counts as blank and
    // closes a line of text that touches the bottom.
    for (int32_t y = 0; y <= 100; ++y) {
        bool inked = false;
        for (int32_t x = 0; y < 100 && x < 300; ++x) {
            const Color c = look.GetPixel(at.X - origin.X + x, at.Y - origin.Y + y);
            if (c != 0) {
                inked = true;
                left = std::min(left, x), right = std::max(right, x);
                exact = exact || c == skin;
            }
        }
        if (inked && !inLine)
            left = std::min(left, 300);
        if (!inked && inLine) {
            ++lines;
            // Compares the two side margins: ink from column 50 to 249 would leave 50 on the left
            // and 300 - 1 - 249 = 50 on the right. The extremes are then reset for the next line.
            EXPECT_NEAR(left, 300 - 1 - right, 2) << "line " << lines; // centred
            left = 300, right = -1;
        }
        inLine = inked;
    }
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(exact);
}

TEST_F(EditControlsTest, ABoundLabelIsASkinnedLabelBesideItsEdit)
{
    auto* edit = Add<TsEdit>({100, 20, 300, 45});
    edit->BoundLabel()->SetCaption("Name");
    edit->BoundLabel()->SetLayout(TsCaptionLayout::sclLeft);
    edit->BoundLabel()->SetActive(true);
    App->ProcessMessages();
    auto* label = dynamic_cast<TsEditLabel*>(edit->BoundLabel()->Label());
    // The cast checks that the label made for the edit is of the skinned class; the lines below
    // would dereference null otherwise.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->BoundLabel, edit->BoundLabel());
    EXPECT_LE(label->Left() + label->Width(), edit->Left());
    EXPECT_NEAR(label->Top() + label->Height() / 2, edit->Top() + edit->Height() / 2, 2);
    edit->SetBounds(120, 60, 200, 25);
    // SetBounds takes a width and height, so the edit is now 25 high at y = 60 with its middle at
    // 72. The label must have moved along without being told.
    EXPECT_LE(label->Left() + label->Width(), 120);
    EXPECT_NEAR(label->Top() + label->Height() / 2, 60 + 12, 2);
}

TEST_F(EditControlsTest, AMemoIsFramedByItsWindowObjectAndTakesTheSectionColour)
{
    auto* memo = Add<TsMemo>({10, 10, 210, 110});
    memo->SetScrollBars(ui::TScrollStyle::ssVertical);
    App->ProcessMessages();
    ASSERT_NE(memo->ScrollWnd(), nullptr);
    EXPECT_TRUE(memo->ScrollWnd()->Bar(1).Shown);
    EXPECT_EQ(memo->GetColor(), memo->SkinData()->Section()->Color);
    // Removing the skin frees the object and gives the memo its platform look.
    manager->SetActive(false);
    App->ProcessMessages();
    // The object is asked for again and not kept from before, since it is gone once the skin is
    // removed.
    EXPECT_EQ(memo->ScrollWnd(), nullptr);
    EXPECT_EQ(memo->GetColor(), gfx::clWindow);
}

} // namespace
} // namespace vorlin::skin
