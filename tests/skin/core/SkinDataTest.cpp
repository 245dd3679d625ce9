/*
 * Checks two steps of preparing skin data: filling in border margins that a mask came without, and
 * turning a string of five numbers into font colours. Cases hand in literal values and compare the
 * whole result, so no skin folder is needed.
 */
#include "skin/core/sSkinData.h"

#include <gtest/gtest.h>

namespace vorlin::skin {
namespace {

TEST(SkinData, MarginsOfABorderMaskReadWithoutThem)
{
    // In the computed case 63 / 3 images / 3 gives 7 across, and 42 / 2 rows / 3 gives 7 down.
    struct Case {
        const char* what;
        Rect r;
        int16_t count, maskType, border, wl, wt, wr, wb;
        std::array<int32_t, 4> margins; // left, top, right, bottom
    } const cases[] = {
        {"own margins", {0, 0, 63, 42}, 3, 1, 2, 5, 6, 7, 8, {5, 6, 7, 8}},
        {"border width", {0, 0, 63, 42}, 3, 1, 2, 0, 0, 0, 0, {2, 2, 2, 2}},
        {"computed", {0, 0, 63, 42}, 3, 1, 0, 0, 0, 0, 0, {7, 7, 7, 7}},
        {"image count 0 counts as 1", {0, 0, 60, 30}, 0, 0, 0, 0, 0, 0, 0, {20, 10, 20, 10}},
    };
    for (const Case& c : cases) {
        TsMaskData m;
        m.R = c.r;
        m.ImageCount = c.count;
        m.MaskType = c.maskType;
        m.BorderWidth = c.border;
        m.WL = c.wl, m.WT = c.wt, m.WR = c.wr, m.WB = c.wb;
        SettleMargins(m);
        EXPECT_EQ((std::array<int32_t, 4>{m.WL, m.WT, m.WR, m.WB}), c.margins) << c.what;
    }
}

TEST(SkinData, FontColourStrings)
{
    EXPECT_EQ(ParseFontColors("15455950 15455950 -1 -1 -1"), (TsFontColorArray{15455950, 15455950, -1, -1, -1}));
    EXPECT_EQ(ParseFontColors("16777215 -1 8026746 -1 -1"), (TsFontColorArray{16777215, -1, 8026746, -1, -1}));
    // Too few, too many or no words give the whole default, not a partly filled array.
    EXPECT_EQ(ParseFontColors("0 -1 -1"), kDefaultFontColors); // three words
    EXPECT_EQ(ParseFontColors("1 2 3 4 5 6"), kDefaultFontColors);
    EXPECT_EQ(ParseFontColors(""), kDefaultFontColors);
}

} // namespace
} // namespace vorlin::skin
