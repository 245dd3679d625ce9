#include "skin/core/sNineSlices.h"

#include <gtest/gtest.h>

namespace vorlin::skin {
namespace {

std::string Show(const Rect& r)
{
    return "{" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + ","
           + std::to_string(r.Bottom) + "}";
}

// The cut of an image laid over a rectangle: the corners keep the image's
// margins where they fit and give up the excess fairly where they do not;
// the nine places always cover the rectangle once, and each corner copies
// a piece of its own size from the state's cell.
TEST(NineSlices, CornersEdgesAndCentreCoverTheRectangle)
{
    struct Case {
        const char* what;
        Rect r;              // the image in its bitmap
        int16_t count, maskType, wl, wt, wr, wb;
        Rect rect;
        int32_t state;
        Rect cell;           // expected
        int32_t l, t, rr, b; // the corners' sizes expected: left and right widths, top and bottom heights
    } const cases[] = {
        {"margins that fit", {0, 0, 63, 42}, 3, 1, 5, 6, 7, 8, {0, 0, 97, 25}, 0, {0, 0, 21, 21}, 5, 6, 7, 8},
        {"the second state's cell", {10, 4, 73, 46}, 3, 1, 5, 6, 7, 8, {0, 0, 97, 25}, 1, {31, 4, 52, 25}, 5, 6, 7, 8},
        {"a state past the cells is the last", {0, 0, 63, 21}, 3, 0, 5, 6, 7, 8, {0, 0, 97, 25}, 9, {42, 0, 63, 21}, 5,
         6, 7, 8},
        {"no cells counts as one", {0, 0, 30, 30}, 0, 0, 3, 3, 3, 3, {0, 0, 40, 40}, 0, {0, 0, 30, 30}, 3, 3, 3, 3},
        {"a rectangle placed inside its bitmap", {0, 0, 21, 21}, 1, 0, 7, 7, 7, 7, {10, 20, 60, 45}, 0, {0, 0, 21, 21},
         7, 7, 7, 7},
        {"zero margins: all centre", {0, 0, 21, 21}, 1, 0, 0, 0, 0, 0, {0, 0, 50, 30}, 0, {0, 0, 21, 21}, 0, 0, 0, 0},
        {"exactly two margins wide", {0, 0, 21, 21}, 1, 0, 7, 7, 7, 7, {0, 0, 14, 14}, 0, {0, 0, 21, 21}, 7, 7, 7, 7},
        // Too small: half the excess from each, the far one the odd pixel.
        {"one pixel short, odd", {0, 0, 21, 21}, 1, 0, 7, 7, 7, 7, {0, 0, 13, 13}, 0, {0, 0, 21, 21}, 7, 7, 6, 6},
        {"two pixels short, even", {0, 0, 21, 21}, 1, 0, 7, 7, 7, 7, {0, 0, 12, 12}, 0, {0, 0, 21, 21}, 6, 6, 6, 6},
        {"unequal margins, much too small", {0, 0, 21, 21}, 1, 0, 8, 2, 4, 2, {0, 0, 5, 3}, 0, {0, 0, 21, 21}, 5, 2, 0,
         1},
        {"a single pixel", {0, 0, 21, 21}, 1, 0, 7, 7, 7, 7, {0, 0, 1, 1}, 0, {0, 0, 21, 21}, 1, 1, 0, 0},
        {"an empty rectangle", {0, 0, 21, 21}, 1, 0, 7, 7, 7, 7, {5, 5, 5, 5}, 0, {0, 0, 21, 21}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TsMaskData image;
        image.R = c.r;
        image.ImageCount = c.count;
        image.MaskType = c.maskType;
        image.WL = c.wl, image.WT = c.wt, image.WR = c.wr, image.WB = c.wb;
        const NineSlices s = CutNineSlices(c.rect, image, c.state);
        EXPECT_EQ(s.Cell, c.cell) << c.what << ": " << Show(s.Cell);
        const Rect& rect = c.rect;
        const Rect expected[4] = {
            {rect.Left, rect.Top, rect.Left + c.l, rect.Top + c.t},
            {rect.Right - c.rr, rect.Top, rect.Right, rect.Top + c.t},
            {rect.Left, rect.Bottom - c.b, rect.Left + c.l, rect.Bottom},
            {rect.Right - c.rr, rect.Bottom - c.b, rect.Right, rect.Bottom},
        };
        for (int corner = 0; corner < 4; ++corner) {
            const SlicePiece& p = s.Corners[corner];
            EXPECT_EQ(p.To, expected[corner]) << c.what << ", corner " << corner << ": " << Show(p.To);
            EXPECT_EQ(p.From.Width(), p.To.Width()) << c.what << ", corner " << corner;
            EXPECT_EQ(p.From.Height(), p.To.Height()) << c.what << ", corner " << corner;
            EXPECT_TRUE(p.From.IsEmpty() || (s.Cell.Contains(p.From.TopLeft())
                                             && p.From.Right <= s.Cell.Right && p.From.Bottom <= s.Cell.Bottom))
                << c.what << ", corner " << corner << " reaches out of its cell: " << Show(p.From);
        }
        // The corners of the cell are its own corners.
        EXPECT_EQ(s.Corners[sliceTopLeft].From.TopLeft(), s.Cell.TopLeft()) << c.what;
        EXPECT_EQ(s.Corners[sliceBottomRight].From.Right, s.Cell.Right) << c.what;
        EXPECT_EQ(s.Corners[sliceBottomRight].From.Bottom, s.Cell.Bottom) << c.what;
        // Every pixel of the rectangle lies in exactly one of the nine places.
        std::vector<Rect> places;
        for (const SlicePiece& p : s.Corners)
            places.push_back(p.To);
        for (const SlicePiece& p : s.Edges)
            places.push_back(p.To);
        places.push_back(s.Centre.To);
        std::string wrong;
        for (int32_t y = rect.Top - 1; y <= rect.Bottom; ++y)
            for (int32_t x = rect.Left - 1; x <= rect.Right; ++x) {
                int covering = 0;
                for (const Rect& place : places)
                    covering += !place.IsEmpty() && place.Contains(Point{x, y});
                if (covering != (rect.Contains(Point{x, y}) ? 1 : 0) && wrong.empty())
                    wrong = std::to_string(x) + "," + std::to_string(y) + " is in " + std::to_string(covering) + " places";
            }
        EXPECT_EQ(wrong, "") << c.what;
    }
}

} // namespace
} // namespace vorlin::skin
