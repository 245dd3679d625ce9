/*
 * Drives skinned buttons on a shown form with simulated mouse and key events, then checks their
 * state number, their click count and the pixels they compose. States read 0 for the normal look,
 * 1 for hot and 2 for pressed. Pixel tests set up a control, have its look composed into the cache
 * bitmap of its SkinData, and compare that with the skin's master bitmap, with the form's colour
 * or with a second, plain button. Sizes in the expected values come from the bounds passed to Add,
 * given as left, top, right and bottom.
 */
#include "skin/controls/sBitBtn.h"
#include "skin/controls/sButton.h"
#include "skin/controls/sSpeedButton.h"

#include "platform/ui/Edit.h"
#include "tests/skin/controls/SkinnedControlFixture.h"

namespace vorlin::skin {
namespace {

using display::EventKind;
using gfx::MakeColor;

// Shows the form and drains the message queue before a test adds its button, so the events a test
// sends are not mixed with those of the form's first appearance.
class ButtonTest : public testing::SkinnedControlTest {
protected:
    void SetUp() override
    {
        SkinnedControlTest::SetUp();
        form->Show();
        App->ProcessMessages();
    }
    // The look as the button last composed it.
    static const Bitmap& Cache(TsCommonData* data) { return *data->CacheBitmap; }
    // Marks the background as changed before repainting, so that the look is composed afresh and
    // not merely presented from the cache. The result refers to the button's live bitmap: a test
    // that composes the same button again and still needs the earlier look must copy it into a
    // Bitmap, or keep single pixel values.
    template <typename B>
    const Bitmap& Composed(B* b)
    {
        b->SkinData()->BackgroundChanged = true;
        b->Repaint();
        App->ProcessMessages();
        return Cache(b->SkinData());
    }
};

// A glyph strip of cells of 8 x 8 in the given colours; the bottom row is the
// transparent colour (its bottom-left pixel tells).
Bitmap Strip(std::initializer_list<Color> cells)
{
    // With two colours the strip is 16 x 8: the first cell covers columns 0 to 7, the second 8 to
    // 15. A cell colour equal to this one would vanish along with the bottom row.
    const Color transparent = MakeColor(1, 2, 3);
    Bitmap b(int32_t(cells.size()) * 8, 8);
    int32_t x = 0;
    for (Color c : cells) {
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t i = 0; i < 8; ++i)
                b.SetPixel(x + i, y, y == 7 ? transparent : c);
        x += 8;
    }
    return b;
}

TEST_F(ButtonTest, ADraggedOffPressedButtonShowsUpAndDoesNotClick)
{
    auto* b = Add<TsButton>({10, 10, 107, 35});
    b->SetCaption("Go");
    int clicks = 0;
    b->OnClick = [&](ui::TComponent*) { ++clicks; };
    App->ProcessMessages();
    Mouse(EventKind::MouseMove, b, {20, 10});
    Mouse(EventKind::MouseDown, b, {20, 10});
    EXPECT_EQ(b->CurrentState(), 2);
    Mouse(EventKind::MouseMove, b, {250, 150}); // off it, the button still held
    // Anything but pressed will do here: whether the button now looks normal or hot is left open.
    EXPECT_NE(b->CurrentState(), 2);
    Mouse(EventKind::MouseMove, b, {20, 12}); // back on it: pressed again
    EXPECT_EQ(b->CurrentState(), 2);
    Mouse(EventKind::MouseMove, b, {250, 150});
    // The release is what could click, so the count is read after it. It falls outside the 97 x 25
    // button although the press began inside.
    Mouse(EventKind::MouseUp, b, {250, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(b->CurrentState(), 2);
    // Pressed and released on it: one click.
    Mouse(EventKind::MouseMove, b, {20, 10});
    Mouse(EventKind::MouseDown, b, {20, 10});
    Mouse(EventKind::MouseUp, b, {20, 10});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, SpaceClicksAFocusedButtonOnRelease)
{
    auto* b = Add<TsButton>({10, 10, 107, 35});
    int clicks = 0;
    b->OnClick = [&](ui::TComponent*) { ++clicks; };
    b->SetFocus();
    App->ProcessMessages();
    EXPECT_EQ(b->CurrentState(), 1); // focused: the hot look
    KeyEvent(EventKind::KeyDown, win::VK_SPACE);
    EXPECT_EQ(b->CurrentState(), 2);
    EXPECT_EQ(clicks, 0);
    KeyEvent(EventKind::KeyUp, win::VK_SPACE);
    EXPECT_EQ(clicks, 1);
    // The focus has not moved, so letting the key go returns the button to the hot look and not to
    // state 0.
    EXPECT_EQ(b->CurrentState(), 1);
}

TEST_F(ButtonTest, TheDefaultButtonLooksHotWhileTheFocusIsOnAnEdit)
{
    ui::RegisterEditControls();
    auto* edit = Add<ui::TEdit>({10, 50, 110, 71});
    auto* ok = Add<TsButton>({10, 10, 107, 35});
    auto* other = Add<TsButton>({120, 10, 217, 35});
    ok->SetDefault(true);
    ok->Skin().Loaded(); // as reading a definition does: default-active from Default
    edit->SetFocus();
    App->ProcessMessages();
    EXPECT_EQ(ok->CurrentState(), 1);
    EXPECT_EQ(other->CurrentState(), 0);
    other->SetFocus();
    App->ProcessMessages();
    EXPECT_EQ(ok->CurrentState(), 0); // another button has the focus: it is the one that answers Enter
    EXPECT_EQ(other->CurrentState(), 1);
    edit->SetFocus();
    App->ProcessMessages();
    EXPECT_EQ(ok->CurrentState(), 1);
}

TEST_F(ButtonTest, KeyColourCornersCutTheWindowRegion)
{
    auto* b = Add<TsButton>({10, 10, 107, 35});
    // The region is read after composing, so that it belongs to the look of the current state, the
    // same state whose cell is picked below.
    Composed(b);
    const std::optional<gfx::Region> region = win::GetWindowRgn(b->HandleValue());
    ASSERT_TRUE(region.has_value());
    const int32_t mask = manager->FindMaskDirect("BUTTON", "BORDERSMASK");
    const TsMaskData& m = manager->Records().Masks[size_t(mask)];
    const Rect cell = StateCellOf(m, b->CurrentState());
    const Bitmap& master = manager->Records().MasterBitmap;
    // Each tuple pairs a pixel of the skin cell with one of the button, both counted from the same
    // corner. The button is 97 x 25, so its far edges are 96 and 24: for x = 0, y = 0 the last
    // tuple compares the cell's bottom-right pixel with button pixel (96, 24).
    int keyed = 0;
    // In each corner exactly the key-colour pixels of the cell are cut away.
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 7; ++x)
            for (auto [cx, cy, bx, by] : {std::tuple{x, y, x, y}, {cell.Width() - 1 - x, y, 96 - x, y},
                                          {x, cell.Height() - 1 - y, x, 24 - y},
                                          {cell.Width() - 1 - x, cell.Height() - 1 - y, 96 - x, 24 - y}}) {
                const bool key = master.GetPixel(cell.Left + cx, cell.Top + cy) == kKeyColor;
                keyed += key;
                EXPECT_EQ(region->Contains({bx, by}), !key) << bx << "," << by;
            }
    // Without a single key-colour pixel the loop would pass on a plain rectangular region, so at
    // least one must have been met.
    EXPECT_GT(keyed, 0);
    EXPECT_TRUE(region->Contains({48, 12}));
}

TEST_F(ButtonTest, AGlyphOfTwoCellsShowsTheSecondWhenDisabled)
{
    auto* b = Add<TsBitBtn>({10, 10, 110, 40});
    b->Glyph()->SetBitmap(Strip({MakeColor(250, 0, 0), MakeColor(0, 250, 0)}));
    b->SetNumGlyphs(2);
    const Rect glyph = GlyphRect(b->Face(), false);
    // Three pixels in from the corner lies well inside the 8 x 8 cell. Comparing the red and green
    // channels, not the exact colour, tells which cell was drawn even if the look tints it.
    const Color enabled = Composed(b).GetPixel(glyph.Left + 3, glyph.Top + 3);
    EXPECT_GT(gfx::RedOf(enabled), gfx::GreenOf(enabled));
    b->SetEnabled(false);
    const Color disabled = Composed(b).GetPixel(glyph.Left + 3, glyph.Top + 3);
    EXPECT_GT(gfx::GreenOf(disabled), gfx::RedOf(disabled));
    // The transparent colour never shows.
    EXPECT_NE(Composed(b).GetPixel(glyph.Left + 3, glyph.Top + 7), MakeColor(1, 2, 3));
}

TEST_F(ButtonTest, ABlendOf100HidesTheGlyphUntilTheButtonIsHot)
{
    auto* plain = Add<TsBitBtn>({10, 10, 110, 40});
    auto* b = Add<TsBitBtn>({10, 50, 110, 80});
    b->Glyph()->SetBitmap(Strip({MakeColor(250, 0, 0)}));
    b->SetBlend(100);
    const Rect glyph = GlyphRect(b->Face(), false);
    // Both buttons are 100 x 30, so equal coordinates mean equal places on the face. This look is
    // copied, as the same button is composed again further down.
    const Bitmap normal = Composed(b);
    const Bitmap& empty = Composed(plain);
    // The glyph's last row is left out of the comparison; it holds the strip's transparent colour.
    for (int32_t y = glyph.Top; y < glyph.Bottom - 1; ++y)
        for (int32_t x = glyph.Left; x < glyph.Right; ++x)
            ASSERT_EQ(normal.GetPixel(x, y), empty.GetPixel(x, y)) << x << "," << y;
    b->SetFocus(); // hot
    App->ProcessMessages();
    ASSERT_EQ(b->CurrentState(), 1);
    EXPECT_EQ(Composed(b).GetPixel(glyph.Left + 3, glyph.Top + 3), MakeColor(250, 0, 0));
}

TEST_F(ButtonTest, WithoutDrawOverBorderTheBorderLiesOverTheGlyph)
{
    // A glyph as large as the button covers the border unless the border comes last.
    Bitmap big(100, 31);
    big.Fill(MakeColor(250, 0, 0));
    // The bottom-left pixel names the transparent colour. Were it red like the rest, the whole
    // glyph would be transparent and the test could not tell the two drawing orders apart.
    big.SetPixel(0, 30, MakeColor(1, 2, 3));
    auto* over = Add<TsBitBtn>({10, 10, 110, 40});
    auto* under = Add<TsBitBtn>({10, 50, 110, 80});
    auto* none = Add<TsBitBtn>({10, 90, 110, 120});
    for (TsBitBtn* b : {over, under}) {
        b->Glyph()->SetBitmap(big);
        b->SetMargin(-1);
    }
    under->SetDrawOverBorder(false);
    const Bitmap withGlyphOver = Composed(over), withBorderOver = Composed(under), bare = Composed(none);
    const Rect glyph = GlyphRect(over->Face(), false);
    // The top edge of the border, inside the glyph: red in the first, the border's own in the second.
    const gfx::Point edge{50, glyph.Top};
    EXPECT_EQ(withGlyphOver.GetPixel(edge.X, edge.Y), MakeColor(250, 0, 0));
    EXPECT_NE(withBorderOver.GetPixel(edge.X, edge.Y), MakeColor(250, 0, 0));
    // Where the border's rim is opaque it shows exactly as on a button without glyph.
    EXPECT_EQ(withBorderOver.GetPixel(50, 0), bare.GetPixel(50, 0));
}

// Adds nothing to the fixture; it gives the speed button tests a suite name of their own.
class SpeedButtonTest : public ButtonTest {};

TEST_F(SpeedButtonTest, ADropDownButtonKeepsItsRight16PixelsForTheArrow)
{
    auto* b = Add<TsSpeedButton>({10, 10, 90, 34});
    b->SetCaption("Open");
    b->SetButtonStyle(TsButtonStyle::tbsDropDown);
    EXPECT_EQ(b->DropDownWidth(), 16);
    // The button is 80 wide, so the arrow part starts at 64 and the caption may reach 66 at most.
    EXPECT_LE(b->CaptionRect().Right, 80 - 16 + 2);
    b->SkinData()->BackgroundChanged = true;
    b->ComposeCache();
    const Bitmap& cache = *b->SkinData()->CacheBitmap;
    const TsMaskData& arrow = manager->Records().Masks[size_t(manager->ConstData().ComboBoxGlyph)];
    const Rect cell = StateCellOf(arrow, 0);
    // The arrow is centred in the 16-pixel part and moved one pixel right. A cell 8 wide and 6
    // high would start at x = 4 + 65 = 69 and y = 9.
    const gfx::Point at{(16 - cell.Width()) / 2 + 80 - 16 + 1, (24 - cell.Height()) / 2};
    const Bitmap& master = manager->Records().MasterBitmap;
    int drawn = 0;
    for (int32_t y = 0; y < cell.Height(); ++y)
        for (int32_t x = 0; x < cell.Width(); ++x) {
            const Color c = master.GetPixel(cell.Left + x, cell.Top + y);
            // Key-colour pixels of the cell are not drawn, so the cache shows the button's face
            // there and has nothing to match.
            if (c == kKeyColor)
                continue;
            EXPECT_EQ(cache.GetPixel(at.X + x, at.Y + y), c) << x << "," << y;
            ++drawn;
        }
    EXPECT_GT(drawn, 0);
}

TEST_F(SpeedButtonTest, APressClicksOrOpensTheMenuByWhereItFallsAndTheHandler)
{
    auto* menu = new ui::TPopupMenu(form);
    auto* item = new ui::TMenuItem(menu);
    item->SetCaption("First");
    menu->Items()->Add(item);
    int popups = 0, clicks = 0;
    menu->OnPopup = [&](ui::TComponent*) { ++popups; };
    auto* b = Add<TsSpeedButton>({10, 10, 90, 34});
    b->SetButtonStyle(TsButtonStyle::tbsDropDown);
    b->SetDropdownMenu(menu);
    b->OnClick = [&](ui::TComponent*) { ++clicks; };
    AnswerDialog({"<escape>", "<escape>", "<escape>"}); // whatever menu opens is closed again
    // One full move, press and release at half the button's height. The part that is hit depends
    // on x alone: 20 lies left of the boundary at 64, 72 right of it.
    auto press = [&](int32_t x) {
        Mouse(EventKind::MouseMove, b, {x, 12});
        Mouse(EventKind::MouseDown, b, {x, 12});
        Mouse(EventKind::MouseUp, b, {x, 12});
    };
    press(20); // on the button part with a click handler: a click
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(popups, 0);
    press(72); // on the drop-down part: the menu
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(popups, 1);
    b->OnClick = nullptr; // without a handler anywhere opens the menu
    press(20);
    EXPECT_EQ(popups, 2);
    EXPECT_NE(b->CurrentState(), 2); // up again once the menu is closed
}

TEST_F(SpeedButtonTest, ADividerShowsOnlyTheDividerImageCentred)
{
    auto* b = Add<TsSpeedButton>({10, 10, 30, 40});
    b->SetButtonStyle(TsButtonStyle::tbsDivider);
    b->ComposeCache();
    const Bitmap& cache = *b->SkinData()->CacheBitmap;
    const int32_t divider = manager->FindSection("DIVIDER");
    const TsMaskData& m = manager->Records().Masks[size_t(manager->FindMask(divider, "DIVIDER", "BORDERSMASK"))];
    const int32_t w = StateCellOf(m, 0).Width();
    const Color parent = gfx::ColorToRGB(form->GetColor());
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            // The image is centred across the 20-pixel width and confined to rows 1 to 27. For an
            // image 2 wide, columns 9 and 10 count as inside. Outside pixels must show the form's
            // colour; inside, just the one near the middle is checked, after the loop.
            const bool inside = x >= (20 - w) / 2 && x < (20 + w) / 2 && y >= 1 && y < 28;
            if (!inside) {
                EXPECT_EQ(cache.GetPixel(x, y), parent) << x << "," << y;
            }
        }
    EXPECT_NE(cache.GetPixel(10, 14), parent);
}

TEST_F(SpeedButtonTest, MovingOffAPressedButtonLetsItUp)
{
    auto* b = Add<TsSpeedButton>({10, 10, 60, 34});
    Mouse(EventKind::MouseMove, b, {10, 10});
    EXPECT_EQ(b->CurrentState(), 1);
    Mouse(EventKind::MouseDown, b, {10, 10});
    EXPECT_EQ(b->CurrentState(), 2);
    // No release is sent: the leave message alone has to end the press, and the button goes to 0
    // and not to hot, as the mouse is no longer over it.
    b->Perform(ui::CM_MOUSELEAVE); // the mouse went elsewhere
    EXPECT_EQ(b->CurrentState(), 0);
}

} // namespace
} // namespace vorlin::skin
