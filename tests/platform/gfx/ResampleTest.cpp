// Pictures at another size: edges stay sharp, flat areas stay flat, holes
// of the key colour keep no fringe.
#include "platform/gfx/Resample.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorlin::gfx {
namespace {

constexpr Color kKey = MakeColor(255, 0, 255);
const Color kDark = MakeColor(20, 30, 40), kLight = MakeColor(230, 220, 210);

// Left half dark, right half light, with a hole of the key in the top left corner.
Bitmap Picture(int32_t w, int32_t h)
{
    Bitmap b(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            b.SetPixel(x, y, x < w / 2 ? kDark : kLight);
    for (int32_t y = 0; y < h / 4; ++y)
        for (int32_t x = 0; x < w / 4; ++x)
            b.SetPixel(x, y, kKey);
    return b;
}

TEST(ResampleTest, EdgesStaySharpAndHolesKeepNoFringe)
{
    const Bitmap source = Picture(16, 16);
    for (double scale : {1.25, 1.5, 2.0, 3.0}) {
        const int32_t size = int32_t(std::lround(16 * scale));
        const Bitmap out = Resample(source, source.Bounds(), {size, size}, kKey);
        int32_t holes = 0, fringe = 0;
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x) {
                const Color c = out.GetPixel(x, y);
                holes += c == kKey;
                // Anything pinker than the pictures' colours came from the key.
                fringe += c != kKey && (RedOf(c) > 235 || (BlueOf(c) > 215 && GreenOf(c) < 200));
            }
        const int32_t hole = int32_t(std::lround(4 * scale));
        EXPECT_NEAR(holes, hole * hole, 2 * hole + 1) << scale;
        EXPECT_EQ(fringe, 0) << scale;
        // Across the dark-light edge, a row below the hole changes colour
        // within one pixel (none at whole factors), the flat parts untouched.
        const int32_t row = size - 1, edge = size / 2;
        int32_t between = 0;
        for (int32_t x = 0; x < size; ++x) {
            const Color c = out.GetPixel(x, row);
            between += c != kDark && c != kLight;
            if (std::abs(x - edge) > 2) {
                EXPECT_EQ(c, x < edge ? kDark : kLight) << scale << " at " << x;
            }
        }
        EXPECT_LE(between, scale == std::floor(scale) ? 0 : 1) << scale;
    }
}

TEST(ResampleTest, ShrinkingAveragesAndFlatStaysFlat)
{
    Bitmap stripes(8, 2);
    for (int32_t x = 0; x < 8; ++x)
        for (int32_t y = 0; y < 2; ++y)
            stripes.SetPixel(x, y, x % 2 ? MakeColor(0, 0, 0) : MakeColor(200, 200, 200));
    const Bitmap half = Resample(stripes, stripes.Bounds(), {4, 1});
    for (int32_t x = 1; x < 3; ++x)
        EXPECT_NEAR(RedOf(half.GetPixel(x, 0)), 100, 12) << x;
    Bitmap flat(5, 3);
    flat.Fill(kLight);
    const Bitmap big = Resample(flat, {1, 1, 4, 3}, {9, 7});
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 9; ++x)
            EXPECT_EQ(big.GetPixel(x, y), kLight);
}

} // namespace
} // namespace vorlin::gfx
