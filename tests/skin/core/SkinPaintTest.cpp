/*
 * Paints borders, section backgrounds and the disabled look into small bitmaps and checks single
 * pixels, each chosen so that its colour reveals one rule. The fixture draws a synthetic master
 * bitmap, describes its rectangles as masks of a stored skin and loads that skin by name. Its
 * sections BUTTON, EDIT and TEXTURED get the indexes 0, 1 and 2, which the tests pass directly to
 * the painting calls. Some tests change loaded records in place; this does not carry over, since
 * every test gets a fixture with its own manager.
 */
#include "skin/core/sSkinPaint.h"

#include "tests/platform/ui/UiFixture.h"

namespace vorlin::skin {
namespace {

using gfx::MakeColor;

// One colour for each state, so a painted pixel tells which cell it came from.
const Color kCells[3] = {MakeColor(200, 0, 0), MakeColor(0, 200, 0), MakeColor(0, 0, 200)};

// A manager over a synthetic stored skin: a master bitmap whose BUTTON
// border sits where the stored skin has it (186, 0, 249, 42: three masked
// cells of 21 x 21), and a plain EDIT-like border of 1 cell at (0, 60).
class SkinPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TsStoredSkin* skin = manager.InternalSkins()->Add();
        skin->Name = "P";
        skin->Version = 5;
        // Large enough for the lowest and rightmost rectangles used below: the BUTTON strip ends
        // at x = 249 and the texture at y = 110.
        Bitmap master(270, 159);
        master.Fill(MakeColor(9, 9, 9));
        for (int32_t cell = 0; cell < 3; ++cell)
            for (int32_t y = 0; y < 21; ++y)
                for (int32_t x = 0; x < 21; ++x) {
                    // The cells start at x = 186, 207 and 228, and each has its mask 21 rows
                    // further down.
                    master.SetPixel(186 + cell * 21 + x, y, kCells[cell]);
                    master.SetPixel(186 + cell * 21 + x, 21 + y, 0); // black mask: the image shows
                }
        // The plain border: 21 x 21, corners 7 x 7 in four colours, key pixel in the top-right corner.
        for (int32_t y = 0; y < 21; ++y)
            for (int32_t x = 0; x < 21; ++x) {
                // The centre and edges are 50 and each corner has its own value, so a corner
                // placed on the wrong side shows up at once.
                Color c = MakeColor(50, 50, 50);
                if (x < 7 && y < 7)
                    c = MakeColor(1, 1, 1);
                else if (x >= 14 && y < 7)
                    c = MakeColor(2, 2, 2);
                else if (x < 7 && y >= 14)
                    c = MakeColor(3, 3, 3);
                else if (x >= 14 && y >= 14)
                    c = MakeColor(4, 4, 4);
                master.SetPixel(x, 60 + y, c);
            }
        // Set after the loop, which would otherwise paint over it. This single pixel is what the
        // transparency and region tests look for.
        master.SetPixel(20, 60, kKeyColor);
        skin->MasterBitmap()->SetBitmap(master);
        // The order of these calls fixes the section indexes that the tests use as plain numbers.
        auto section = [&](const char* name, int32_t colour) {
            TsSkinGeneral* g = skin->GeneralData()->Add();
            g->SectionName = name;
            g->Color = colour;
            g->HotColor = colour;
            return g;
        };
        section("BUTTON", 0x808080);
        section("EDIT", 0x0000FF);
        section("TEXTURED", 0x0000FF);
        // With maskType 1 the rectangle holds the images above and their masks below, so BUTTON's
        // 63 x 42 gives three cells of 21 x 21; with 0 it is image alone. Margins of 7 on each
        // side leave a centre of 7 x 7.
        auto image = [&](const char* s, Rect r, int count, int maskType) {
            TsSkinImage* i = skin->Images()->Add();
            i->SectionName = s;
            i->PropertyName = "BORDERSMASK";
            i->Left = r.Left, i->Top = r.Top, i->Right = r.Right, i->Bottom = r.Bottom;
            i->ImageCount = count;
            i->MaskType = maskType;
            i->WL = i->WR = i->WT = i->WB = 7;
        };
        image("BUTTON", {186, 0, 249, 42}, 3, 1);
        image("EDIT", {0, 60, 21, 81}, 1, 0);
        // A texture of the master's plain grey (9, 9, 9).
        TsSkinImage* texture = skin->Images()->Add();
        texture->SectionName = "TEXTURED";
        texture->PropertyName = "PATTERN";
        texture->Left = 100, texture->Top = 100, texture->Right = 110, texture->Bottom = 110;
        texture->ImageCount = 1;
        texture->ImgType = TcvImgType::itisaTexture;
        // Comes last, because setting the name copies the finished stored skin into the records.
        manager.SetSkinName("P");
    }
    const TsMaskData& Mask(const char* section)
    {
        // The section must have a BORDERSMASK of its own: a failed lookup returns -1, which as
        // size_t would index far outside the vector.
        return manager.Records().Masks[size_t(manager.FindMaskDirect(section, "BORDERSMASK"))];
    }
    TsSkinManager manager{nullptr};
};

// The target is larger than a cell, so corners are copied and the centre is repeated. A state past
// the last image uses the last one: with three images, state 3 paints the same as state 2.
TEST_F(SkinPaintTest, ButtonCellsAndStateClamping)
{
    const TsMaskData& button = Mask("BUTTON");
    EXPECT_EQ(manager.StateImageSize(manager.FindMaskDirect("BUTTON", "BORDERSMASK")), (gfx::Size{21, 21}));
    for (int32_t state : {0, 1, 2, 3}) {
        Bitmap b(30, 30);
        b.Fill(MakeColor(255, 255, 255));
        PaintBorderMask(b, {0, 0, 30, 30}, true, false, state, button, {});
        const Color expected = kCells[std::min(state, 2)]; // state 3 draws the third cell
        EXPECT_EQ(b.GetPixel(0, 0), expected) << state;
        EXPECT_EQ(b.GetPixel(15, 15), expected) << state; // the centre, tiled
        EXPECT_EQ(b.GetPixel(29, 29), expected) << state;
    }
}

// Margins of 7 + 7 do not fit into less than 14 pixels, and the excess is taken from both sides.
// At width 10 the excess is 4, two from each, leaving 5 and 5. At width 9 it is 5, two from the
// left and three from the right, leaving 5 and 4.
TEST_F(SkinPaintTest, MarginsShrinkOnSmallControlsWithTheOddPixelToTheRight)
{
    const TsMaskData& edit = Mask("EDIT");
    struct Case {
        int32_t width;
        int32_t leftCorner, rightCorner;
    } const cases[] = {{10, 5, 5}, {9, 5, 4}, {30, 7, 7}};
    for (const Case& c : cases) {
        Bitmap b(c.width, 30);
        b.Fill(MakeColor(255, 255, 255));
        PaintBorderMask(b, {0, 0, c.width, 30}, false, false, 0, edit, {});
        int32_t left = 0, right = 0;
        for (int32_t x = 0; x < c.width; ++x) {
            // Row 3 is inside the top corners and below the key pixel in row 0, so the count of
            // matching pixels is the width of the corner.
            left += b.GetPixel(x, 3) == MakeColor(1, 1, 1);
            right += b.GetPixel(x, 3) == MakeColor(2, 2, 2) || b.GetPixel(x, 3) == MakeColor(255, 255, 255);
        }
        EXPECT_EQ(left, c.leftCorner) << c.width;
        EXPECT_EQ(right, c.rightCorner) << c.width;
    }
}

TEST_F(SkinPaintTest, AKeyPixelInACornerShowsTheParentUnderIt)
{
    Bitmap parentBack(100, 100);
    // Every parent pixel carries its own coordinates in red and green, so the result shows exactly
    // where it was read from.
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x)
            parentBack.SetPixel(x, y, MakeColor(uint8_t(x), uint8_t(y), 33));
    // The control sits at (10, 20) in the parent's bitmap, so its pixel (29, 0) is fetched from
    // (39, 20).
    TsParentCacheInfo parent{&parentBack, 10, 20, true};
    Bitmap b(30, 30);
    b.Fill(MakeColor(255, 255, 255));
    PaintBorderMask(b, {0, 0, 30, 30}, false, true, 0, Mask("EDIT"), parent);
    EXPECT_EQ(b.GetPixel(29, 0), MakeColor(10 + 29, 20 + 0, 33)); // the key pixel of the top-right corner
    EXPECT_EQ(b.GetPixel(28, 0), MakeColor(2, 2, 2));
    Bitmap unkeyed(30, 30);
    unkeyed.Fill(MakeColor(255, 255, 255));
    // Without key handling the pixel is skipped, neither filled from the parent nor painted in the
    // key colour.
    PaintBorderMask(unkeyed, {0, 0, 30, 30}, false, false, 0, Mask("EDIT"), parent);
    EXPECT_EQ(unkeyed.GetPixel(29, 0), MakeColor(255, 255, 255)); // left untouched
}

// Shares are percentages, and fractions are cut off: 30 % cyan over red gives 178 from 178.5 and
// 76 from 76.5, and half red over the parent's 10 gives 132 from 132.5. Transparency mixes the
// parent in.
TEST_F(SkinPaintTest, BackgroundTransparencyGradientAndColourShares)
{
    TsGeneralData& edit = const_cast<TsGeneralData&>(manager.Records().Sections[1]);
    Bitmap parentBack(40, 40);
    parentBack.Fill(MakeColor(10, 20, 30));
    const TsParentCacheInfo parent{&parentBack, 0, 0, true};
    const Color red = MakeColor(255, 0, 0);
    // Both stops have the same colour, so the gradient is uniform and the tested position does not
    // matter.
    edit.GradientArray = ParseGradientData("16776960;16776960;100;0;0"); // cyan, 0xFFFF00 as BGR
    const Color cyan = MakeColor(0, 255, 255);
    struct Case {
        const char* what;
        int32_t T, GP;
        Color expected;
    } const cases[] = {
        {"flat colour", 0, 0, red},
        {"gradient only", 0, 100, cyan},
        {"30 % gradient, 70 % colour", 0, 30, MakeColor(178, 76, 76)},
        {"fully transparent: the parent", 100, 0, MakeColor(10, 20, 30)},
        {"half transparent", 50, 0, MakeColor(132, 10, 15)},
    };
    for (const Case& c : cases) {
        edit.Transparency = c.T;
        edit.GradientPercent = c.GP;
        Bitmap b(20, 10);
        b.Fill(0);
        // Lays the background alone: (5, 5) falls within EDIT's corner area, and no border colour
        // is expected there.
        PaintSectionBackground(1, "EDIT", parent, kKeyColor, -1, -1, &manager, b, {0, 0}, {0, 0, 20, 10}, false);
        EXPECT_EQ(b.GetPixel(5, 5), c.expected) << c.what;
    }
}

} // namespace
} // namespace vorlin::skin

namespace vorlin::skin {
namespace {

// The texture is the master's grey 9. At 30 % over red the red channel is 0.3 * 9 + 0.7 * 255 =
// 181.2, hence 181. With 50 % gradient and 50 % texture, green is (9 + 255) / 2 = 132.
TEST_F(SkinPaintTest, TextureAndGradientShares)
{
    TsGeneralData& textured = const_cast<TsGeneralData&>(manager.Records().Sections[2]);
    textured.GradientArray = ParseGradientData("16776960;16776960;100;0;0"); // cyan
    struct Case {
        const char* what;
        int32_t GP, IP;
        Color expected;
    } const cases[] = {
        {"texture only", 0, 100, MakeColor(9, 9, 9)},
        {"gradient over the texture, half each", 50, 50, MakeColor(4, 132, 132)},
        {"30 % texture, 70 % colour", 0, 30, MakeColor(181, 3, 3)},
        {"neither: flat colour", 0, 0, MakeColor(255, 0, 0)},
    };
    for (const Case& c : cases) {
        textured.GradientPercent = c.GP;
        textured.ImagePercent = c.IP;
        Bitmap b(20, 10);
        b.Fill(0);
        PaintSectionBackground(2, "TEXTURED", {}, kKeyColor, -1, -1, &manager, b, {0, 0}, {0, 0, 20, 10}, false);
        EXPECT_EQ(b.GetPixel(5, 5), c.expected) << c.what;
    }
}

TEST_F(SkinPaintTest, MaskedBorderWithoutACentreRowLaysOnlyItsCornersAndTopAndBottom)
{
    // A copy, so the changed margins stay out of the manager's records.
    TsMaskData button = Mask("BUTTON");
    // 10 + 11 uses up the 21 rows of the cell. With no source row left for sides or centre, rows
    // 10 to 28 of the 40 must keep the white ground.
    button.WT = 10;
    button.WB = 11; // the 21-pixel cell has no row left between them
    const Color white = MakeColor(255, 255, 255);
    Bitmap b(30, 40);
    b.Fill(white);
    PaintBorderMask(b, {0, 0, 30, 40}, true, false, 0, button, {});
    EXPECT_EQ(b.GetPixel(0, 0), kCells[0]);
    EXPECT_EQ(b.GetPixel(15, 0), kCells[0]);  // top edge
    EXPECT_EQ(b.GetPixel(29, 39), kCells[0]); // bottom-right corner
    EXPECT_EQ(b.GetPixel(0, 20), white);      // nothing between the corners vertically
    EXPECT_EQ(b.GetPixel(15, 20), white);
}

// Blending keeps 40 % of the control: (200, 100, 0) over (0, 0, 100) gives (80, 40, 60). Greying
// averages the channels to 100 and runs before the blend, hence (40, 40, 100) for both flags.
// Without a parent background the mix is half and half with the given colour.
TEST_F(SkinPaintTest, DisabledLookOverTheParentOrItsColour)
{
    Bitmap parentBack(20, 20);
    parentBack.Fill(MakeColor(0, 0, 100));
    struct Case {
        const char* what;
        uint32_t kinds;
        bool parentReady;
        Color expected;
    } const cases[] = {
        {"blended over the parent: 40 % control", dkBlended, true, MakeColor(80, 40, 60)},
        {"grey first, then blended", dkBlended | dkGrayed, true, MakeColor(40, 40, 100)},
        {"grey only", dkGrayed, true, MakeColor(100, 100, 100)},
        {"no parent background: half the parent colour", dkBlended, false, MakeColor(100, 95, 128)},
    };
    for (const Case& c : cases) {
        Bitmap b(6, 6);
        b.Fill(MakeColor(200, 100, 0)); // its grey is 100
        // The bitmap pointer is set in every case; it is the ready flag that decides whether the
        // parent's pixels are used.
        TsParentCacheInfo parent{&parentBack, 2, 2, c.parentReady};
        PaintDisabled(b, c.kinds, MakeColor(0, 90, 255), {1, 1}, parent);
        EXPECT_EQ(b.GetPixel(3, 3), c.expected) << c.what;
    }
}

// The region is what remains of the control's rectangle after the key pixels of its corners are
// cut out, which gives a window its shape. The same pixels are not drawn either, so the bitmap
// keeps its 0 there.
TEST_F(SkinPaintTest, BorderRegionLosesTheKeyRunsOfItsCorners)
{
    Bitmap b(30, 30);
    b.Fill(0);
    gfx::Region region;
    PaintBorderAndRegion(b, region, true, 0, Mask("EDIT"));
    EXPECT_FALSE(region.Contains({29, 0})); // the key pixel of the top-right corner
    EXPECT_TRUE(region.Contains({28, 0}));
    EXPECT_TRUE(region.Contains({0, 0}));
    EXPECT_EQ(b.GetPixel(29, 0), 0u); // not drawn
    EXPECT_EQ(b.GetPixel(0, 0), MakeColor(1, 1, 1));
    EXPECT_EQ(b.GetPixel(15, 15), MakeColor(50, 50, 50)); // the centre, filled

    std::vector<Rect> rects;
    // For a width of 100 and a top of 5 the corner's last column is x = 99, giving a rectangle one
    // pixel in size whose right and bottom are exclusive.
    CollectCornerKeyRects(rects, 100, Mask("EDIT"), false, 5);
    EXPECT_EQ(rects, (std::vector<Rect>{{99, 5, 100, 6}}));
    rects.clear();
    // The flag switches to the other pair of corners. The one key pixel is at the top right, so
    // nothing is collected.
    CollectCornerKeyRects(rects, 100, Mask("EDIT"), true, 40);
    EXPECT_TRUE(rects.empty());
}

TEST_F(SkinPaintTest, SectionItemsOnAContextAndTheFastVariant)
{
    Bitmap target(40, 40);
    target.Fill(MakeColor(7, 7, 7));
    gfx::DeviceContext dc(&target);
    // The rectangle starts at (10, 10), so the border's corner must appear there and not at the
    // origin of the context, and the area before it stays as it was.
    PaintSectionToContext(dc, 1, "EDIT", {}, &manager, {0, 0}, {10, 10, 40, 40}, false, true);
    EXPECT_EQ(target.GetPixel(5, 5), MakeColor(7, 7, 7));   // outside the rectangle
    EXPECT_EQ(target.GetPixel(10, 10), MakeColor(1, 1, 1)); // the border's corner
    EXPECT_EQ(target.GetPixel(25, 25), MakeColor(50, 50, 50));

    TsGeneralData& edit = const_cast<TsGeneralData&>(manager.Records().Sections[1]);
    // The two painters treat these shares differently: the fast one fills with the section's red,
    // while the normal one still applies the full green gradient. Sharing one record makes the
    // difference come from the painter alone.
    edit.GradientPercent = 100;
    edit.ImagePercent = 50; // no texture exists: GP + IP above 100 fills with the colour in the fast variant
    edit.GradientArray = ParseGradientData("65280;65280;100;0;0");
    Bitmap fast(20, 20), normal(20, 20);
    PaintSectionFast(1, "EDIT", {}, -1, -1, -1, &manager, fast, {0, 0}, {0, 0, 20, 20}, 0);
    PaintSectionBackground(1, "EDIT", {}, kKeyColor, -1, -1, &manager, normal, {0, 0}, {0, 0, 20, 20}, false);
    EXPECT_EQ(fast.GetPixel(5, 5), MakeColor(255, 0, 0));
    EXPECT_EQ(normal.GetPixel(5, 5), MakeColor(0, 255, 0));
}

} // namespace
} // namespace vorlin::skin
