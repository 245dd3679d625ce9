/*
 * Checks that a semicolon-separated string becomes gradient bands and that painting such bands
 * puts the right colours on a bitmap. The parsing test compares whole band arrays, while the
 * painting tests build their bands by hand, so a parser error cannot show up as a painting error.
 * Each painting test starts from bitmaps filled with 1, 2, 3, a colour that no band names, which
 * tells untouched pixels from painted ones.
 */
#include "skin/core/sGradient.h"
#include "skin/core/sStrUtils.h"

#include <gtest/gtest.h>

namespace vorlin::skin {
namespace {

using gfx::MakeColor;

TEST(ParseGradientData, BandsOfFiveWords)
{
    // Five words make a band: two colours, a percent cut to 100 (150 gives 100), a mode and a
    // fifth word that is dropped. Empty words between separators do not count, so 1;;2;3;4;5 is
    // one band, and a tail of fewer than five words gives none.
    struct Case {
        const char* text;
        std::vector<std::array<int32_t, 4>> bands;
    } const cases[] = {
        {"", {}},
        {" ", {}},
        {"1;2;3", {}},
        {"255;0;150;0;0", {{255, 0, 100, 0}}},
        {"1;;2;3;4;5", {{1, 2, 3, 4}}},
        {"1;2;3;4;5;6;7", {{1, 2, 3, 4}}},
        {"16772573;9272687;50;0;0;9272687;0;4;0;0;0;0;43;0;0;0;0;0;0;0",
         {{16772573, 9272687, 50, 0}, {9272687, 0, 4, 0}, {0, 0, 43, 0}, {0, 0, 0, 0}}},
        {"8874591;8874591;8;1;0;-5;0;50;1;x", {{8874591, 8874591, 8, 1}, {-5, 0, 50, 1}}}, // word 10 is not read
    };
    for (const Case& c : cases) {
        TsGradArray got = ParseGradientData(c.text);
        ASSERT_EQ(got.size(), c.bands.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(int32_t(got[i].Color1), c.bands[i][0]) << c.text;
            EXPECT_EQ(int32_t(got[i].Color2), c.bands[i][1]) << c.text;
            EXPECT_EQ(got[i].Percent, c.bands[i][2]) << c.text;
            EXPECT_EQ(got[i].Mode, c.bands[i][3]) << c.text;
            EXPECT_EQ(got[i].Reserved, 0);
        }
    }
    // A word that is read must be a number to its last character: a trailing space throws as well
    // as a letter.
    EXPECT_THROW(ParseGradientData("1;2;x;0;0"), ConvertError);
    EXPECT_THROW(ParseGradientData("1;2;3 ;0;0"), ConvertError);
}

Bitmap Canvas(int32_t w, int32_t h)
{
    Bitmap b(w, h);
    b.Fill(MakeColor(1, 2, 3));
    return b;
}

TEST(PaintGradient, VerticalBandsShareTheirBorderRow)
{
    Bitmap b = Canvas(4, 100);
    const Color red = MakeColor(255, 0, 0), blue = MakeColor(0, 0, 255), white = MakeColor(255, 255, 255);
    // 50 percent of 100 rows puts the border at row 50. The last band has percent 0 and still runs
    // to the bottom edge.
    PaintGradient(b, {0, 0, 4, 100}, {{red, blue, 50, 0, 0}, {white, white, 0, 0, 0}});
    EXPECT_EQ(b.GetPixel(0, 0), red);
    EXPECT_EQ(b.GetPixel(3, 49), MakeColor(5, 0, 250)); // 255 - 49 * 5.1 = 5.1
    EXPECT_EQ(b.GetPixel(0, 50), white);                // the second band paints over row 50
    EXPECT_EQ(b.GetPixel(0, 99), white);
    // Rows of one band run start .. end inclusive, the step per row exact.
    Bitmap c = Canvas(2, 11);
    PaintGradient(c, {0, 0, 2, 11}, {{0, MakeColor(100, 100, 100), 100, 0, 0}});
    for (int32_t y = 0; y <= 10; ++y)
        EXPECT_EQ(c.GetPixel(1, y), MakeColor(uint8_t(10 * y), uint8_t(10 * y), uint8_t(10 * y))) << y;
    // Cut to the bitmap; an empty array paints nothing; other modes nothing.
    Bitmap d = Canvas(3, 3);
    PaintGradient(d, {-5, -5, 50, 50}, {});
    PaintGradient(d, {0, 0, 3, 3}, {{red, red, 100, 7, 0}});
    EXPECT_EQ(d.GetPixel(1, 1), MakeColor(1, 2, 3));
    PaintGradient(d, {-5, -5, 50, 50}, {{red, red, 100, 0, 0}});
    EXPECT_EQ(d.GetPixel(2, 2), red);
}

TEST(PaintGradient, HorizontalBandsSideBySide)
{
    Bitmap b = Canvas(11, 3);
    PaintGradient(b, {0, 0, 11, 3}, {{0, MakeColor(0, 100, 0), 100, 1, 0}});
    for (int32_t x = 0; x <= 10; ++x)
        EXPECT_EQ(b.GetPixel(x, 2), MakeColor(0, uint8_t(10 * x), 0)) << x;
    Bitmap c = Canvas(10, 2);
    PaintGradient(c, {0, 0, 10, 2}, {{MakeColor(9, 9, 9), MakeColor(9, 9, 9), 25, 1, 0}, {0, 0, 0, 1, 0}});
    EXPECT_EQ(c.GetPixel(1, 1), MakeColor(9, 9, 9));
    EXPECT_EQ(c.GetPixel(2, 1), 0u); // round(2.5) = 2 is the border column, painted by the second band
    EXPECT_EQ(c.GetPixel(9, 0), 0u);
}

TEST(PaintGradient, TrianglesTakeTheFirstColoursOfTheBands)
{
    Bitmap b = Canvas(21, 21);
    const Color green = MakeColor(0, 200, 0);
    PaintGradient(b, {0, 0, 21, 21}, {{green, 0, 0, 2, 0}});
    for (gfx::Point p : {gfx::Point{0, 0}, gfx::Point{10, 10}, gfx::Point{19, 1}, gfx::Point{1, 19}, gfx::Point{19, 19}})
        EXPECT_EQ(b.GetPixel(p.X, p.Y), green) << p.X << "," << p.Y;
    Bitmap c = Canvas(21, 21);
    // Vertices 0 and 1 take the colours of the two bands. The colours between vertices are
    // interpolated, so the probes near them are held to more than 150, not to the full 200.
    PaintGradient(c, {0, 0, 21, 21}, {{MakeColor(200, 0, 0), 0, 0, 2, 0}, {MakeColor(0, 0, 200), 0, 0, 2, 0}});
    EXPECT_GT(gfx::RedOf(c.GetPixel(1, 1)), 150);    // near vertex 0
    EXPECT_GT(gfx::BlueOf(c.GetPixel(10, 10)), 150); // the centre, vertex 1
    EXPECT_GT(gfx::BlueOf(c.GetPixel(19, 19)), 150); // vertex 3 takes the previous colour
}

} // namespace
} // namespace vorlin::skin
