/*
 * Checks the pixel store: how rows lie in memory, who owns the pixels, and what happens on
 * copying, moving, resizing and changing format. The first two tests run once for each row order,
 * since callers must see the same picture either way. The others cover empty and refused sizes and
 * bitmaps laid over someone else's memory. The last one checks how colour values are reduced to
 * plain RGB.
 */
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/GfxError.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vorlin::gfx;

class BitmapOrderTest : public ::testing::TestWithParam<RowOrder> {};

TEST_P(BitmapOrderTest, RowsAreReachedThroughRowZeroAndSignedStride)
{
    Bitmap bmp(5, 3, PixelFormat::Bpp24, GetParam());
    EXPECT_EQ(bmp.RowBytes(), 16u); // 15 bytes padded to 4
    EXPECT_EQ(bmp.Stride(), GetParam() == RowOrder::TopDown ? 16 : -16);
    bmp.SetPixel(4, 2, MakeColor(1, 2, 3));
    // Row0 is the top row whatever the storage order. With a stride of 16 or -16 the same sum
    // reaches row 2, then 12 bytes along to column 4.
    const uint8_t* p = bmp.Row0() + 2 * bmp.Stride() + 4 * 3;
    EXPECT_EQ(p[0], 3); // blue first
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], 1);
    EXPECT_EQ(bmp.GetPixel(4, 2), MakeColor(1, 2, 3));
}

TEST_P(BitmapOrderTest, ResizeKeepsTheOverlapAndBlackensTheRest)
{
    Bitmap bmp(3, 3, PixelFormat::Bpp24, GetParam());
    bmp.Fill(MakeColor(9, 9, 9));
    bmp.SetPixel(2, 2, MakeColor(200, 0, 0));
    // Column 3 and rows 3 and 4 are new and must be black. The overlap has to be copied row by
    // row, since the row length changes from 12 to 16 bytes once padded, or the pixel at (2, 2)
    // would land elsewhere.
    bmp.Resize(4, 5);
    EXPECT_EQ(bmp.GetPixel(2, 2), MakeColor(200, 0, 0));
    EXPECT_EQ(bmp.GetPixel(0, 0), MakeColor(9, 9, 9));
    EXPECT_EQ(bmp.GetPixel(3, 0), 0u);
    EXPECT_EQ(bmp.GetPixel(0, 4), 0u);
    bmp.Resize(1, 1);
    EXPECT_EQ(bmp.GetPixel(0, 0), MakeColor(9, 9, 9));
}

INSTANTIATE_TEST_SUITE_P(BothOrders, BitmapOrderTest, ::testing::Values(RowOrder::BottomUp, RowOrder::TopDown),
                         [](const auto& param) { return param.param == RowOrder::TopDown ? "TopDown" : "BottomUp"; });

TEST(BitmapTest, EmptySizesWork)
{
    // One side of zero is enough to make a bitmap empty. Reading then gives kNoColor, and writing,
    // filling and copying must do nothing harmful.
    for (auto [w, h] : {std::pair{0, 0}, {0, 7}, {7, 0}}) {
        Bitmap bmp(w, h);
        EXPECT_TRUE(bmp.IsEmpty());
        EXPECT_EQ(bmp.GetPixel(0, 0), kNoColor);
        bmp.SetPixel(0, 0, 0); // harmless
        bmp.Fill(0);
        Bitmap copy = bmp;
        EXPECT_TRUE(copy.IsEmpty());
    }
}

TEST(BitmapTest, ImpossibleSizesRaiseInsteadOfAllocating)
{
    // 40000x2 has only 80000 pixels and is still refused, so a long side alone can be too much.
    for (auto [w, h] : {std::pair{-1, 5}, {5, -1}, {40000, 2}, {20000, 20000}})
        EXPECT_THROW(Bitmap(w, h), GfxError) << w << "x" << h;
}

TEST(BitmapTest, CopiesAreDeepAndMovesKeepRows)
{
    Bitmap a(4, 4);
    a.SetPixel(1, 1, MakeColor(5, 6, 7));
    a.SetTransparent(true);
    Bitmap b = a;
    b.SetPixel(1, 1, 0);
    EXPECT_EQ(a.GetPixel(1, 1), MakeColor(5, 6, 7));
    EXPECT_TRUE(b.Transparent());
    Bitmap c = std::move(a);
    EXPECT_EQ(c.GetPixel(1, 1), MakeColor(5, 6, 7));
    // The source of a move is left empty, a promise of this class that callers may rely on.
    EXPECT_TRUE(a.IsEmpty());
}

TEST(BitmapTest, ABitmapOverBorrowedPixelsDrawsInPlaceAndItsCopiesOwnTheirs)
{
    // Rows padded past the width, as a display's surface may have them.
    std::vector<uint8_t> pixels(3 * (4 * 4 + 8), 0);
    // Each row takes 24 bytes, 16 of pixels and 8 of padding, and the top row comes first. The
    // vector must outlive every bitmap that still borrows from it.
    Bitmap lent = Bitmap::Over(pixels.data(), 4, 3, 4 * 4 + 8, PixelFormat::Bpp32);
    ASSERT_TRUE(lent.Borrowed());
    lent.SetPixel(3, 2, MakeColor(10, 20, 30));
    // Byte 2 * 24 + 3 * 4 + 2 = 62: the third byte of a pixel is red.
    EXPECT_EQ(pixels[2 * (4 * 4 + 8) + 3 * 4 + 2], 10) << "drawn in the borrowed pixels";
    Bitmap copy = lent;
    EXPECT_FALSE(copy.Borrowed());
    copy.SetPixel(3, 2, 0);
    EXPECT_EQ(lent.GetPixel(3, 2), MakeColor(10, 20, 30));
    // A move passes the loan on, whereas the copy above got pixels of its own.
    Bitmap moved = std::move(lent);
    EXPECT_TRUE(moved.Borrowed());
    EXPECT_EQ(moved.GetPixel(3, 2), MakeColor(10, 20, 30));
    // Borrowed memory cannot grow, so resizing moves the picture into storage the bitmap owns and
    // ends the loan.
    moved.Resize(5, 3);
    EXPECT_FALSE(moved.Borrowed());
    EXPECT_EQ(moved.GetPixel(3, 2), MakeColor(10, 20, 30));
    EXPECT_TRUE(Bitmap::Over(nullptr, 4, 3, 16, PixelFormat::Bpp32).IsEmpty());
}

TEST(BitmapTest, FormatChangesKeepColours)
{
    Bitmap bmp(3, 2, PixelFormat::Bpp24);
    bmp.SetPixel(2, 1, MakeColor(10, 20, 30));
    bmp.SetFormat(PixelFormat::Bpp32);
    EXPECT_EQ(bmp.BytesPerPixel(), 4);
    EXPECT_EQ(bmp.GetPixel(2, 1), MakeColor(10, 20, 30));
    Bitmap back = ConvertTo24(bmp);
    EXPECT_EQ(back.Format(), PixelFormat::Bpp24);
    EXPECT_EQ(back.GetPixel(2, 1), MakeColor(10, 20, 30));
}

TEST(ColorTest, SystemColoursResolveAndPlainColoursLoseTheTopByte)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ColorToRGB(clWindow), MakeColor(255, 255, 255));
    EXPECT_EQ(ColorToRGB(0x01123456), 0x00123456u);
    EXPECT_EQ(ColorToRGB(kNoColor), kNoColor);
    // A top byte of 0xFF marks a system colour, so this is looked up as index 255 instead of being
    // cut down to 0x000000FF. An unknown index gives black.
    EXPECT_EQ(ColorToRGB(0xFF0000FF), 0u); // index out of range
    EXPECT_TRUE(SameRGB(0xAAFF00FF, kKeyColor));
}
