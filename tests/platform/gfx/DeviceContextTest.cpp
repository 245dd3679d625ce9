#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/PixelRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace vorlin::gfx;

namespace {

constexpr Color kRed = MakeColor(255, 0, 0);
constexpr Color kBlue = MakeColor(0, 0, 255);
constexpr Color kWhite = MakeColor(255, 255, 255);

// Source pixels carry their own coordinates, so any misplaced copy shows.
Bitmap Numbered(int w, int h, RowOrder order = RowOrder::BottomUp)
{
    // Red holds the column and green the row, so sides up to 256 give each pixel its own colour.
    // Blue is fixed at 77, which keeps them all different from white.
    Bitmap bmp(w, h, PixelFormat::Bpp24, order);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bmp.SetPixel(x, y, MakeColor(uint8_t(x), uint8_t(y), 77));
    return bmp;
}

// The pixels equal to c, as a string of rows ('#' for c, '.' otherwise).
std::string Picture(const Bitmap& bmp, Color c)
{
    // Rows run from top to bottom, each ended by a newline, so a failed comparison prints as a
    // readable picture.
    std::string out;
    for (int y = 0; y < bmp.Height(); ++y) {
        for (int x = 0; x < bmp.Width(); ++x)
            out += bmp.GetPixel(x, y) == c ? '#' : '.';
        out += '\n';
    }
    return out;
}

} // namespace

struct BlitCase {
    const char* Name;
    // In logical coordinates, with right and bottom not included; it may reach past the bitmap.
    Rect Destination;
    // The source pixel that belongs to the destination's top left corner, even if it lies outside
    // the source.
    Point Source;
    Rect Clip; // logical; empty = none
    Point Origin; // viewport origin of the destination
};

// Each case runs with both row orders, since a bottom-up bitmap has a negative stride and copying
// must cope with it.
class BlitTest : public ::testing::TestWithParam<std::tuple<BlitCase, RowOrder>> {};

TEST_P(BlitTest, CopiesExactlyTheVisiblePart)
{
    auto [c, order] = GetParam();
    Bitmap src = Numbered(12, 10, order);
    Bitmap dst(16, 12, PixelFormat::Bpp24, order);
    dst.Fill(kWhite);
    DeviceContext from(&src), to(&dst);
    // The origin comes before the clip, because the clip rectangle is logical and the check below
    // reads it against this origin.
    to.SetViewportOrigin(c.Origin);
    if (!c.Clip.IsEmpty())
        to.IntersectClipRect(c.Clip);
    to.BitBlt(c.Destination, from, c.Source);

    // Without a clip, a rectangle far larger than the bitmap lets every point through, so the
    // check needs no special case.
    Rect clip = c.Clip.IsEmpty() ? Rect{-1000, -1000, 1000, 1000} : c.Clip;
    for (int y = 0; y < dst.Height(); ++y)
        for (int x = 0; x < dst.Width(); ++x) {
            // Works backwards from each target pixel to its source. In "with viewport origin",
            // pixel (6, 5) is logical (1, 1) and must show source pixel (3, 3), while pixel (5, 4)
            // is logical (0, 0), outside the clip, and stays white. In "source partly outside",
            // logical column 3 would need source column -1, so it is not copied either.
            Point logical{x - c.Origin.X, y - c.Origin.Y};
            int sx = logical.X - c.Destination.Left + c.Source.X;
            int sy = logical.Y - c.Destination.Top + c.Source.Y;
            bool copied = c.Destination.Contains(logical) && clip.Contains(logical) && sx >= 0 && sy >= 0
                          && sx < src.Width() && sy < src.Height();
            Color want = copied ? src.GetPixel(sx, sy) : kWhite;
            ASSERT_EQ(dst.GetPixel(x, y), want) << c.Name << " at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlitTest,
    ::testing::Combine(::testing::Values(BlitCase{"plain", {2, 3, 8, 7}, {1, 1}, {}, {}},
                                         BlitCase{"off the left and top", {-3, -2, 5, 4}, {0, 0}, {}, {}},
                                         BlitCase{"past the right and bottom", {10, 8, 20, 20}, {0, 0}, {}, {}},
                                         BlitCase{"source partly outside", {0, 0, 10, 10}, {-4, 6}, {}, {}},
                                         BlitCase{"clipped", {0, 0, 12, 10}, {0, 0}, {3, 2, 7, 9}, {}},
                                         BlitCase{"with viewport origin", {0, 0, 6, 6}, {2, 2}, {1, 1, 4, 4}, {5, 4}},
                                         BlitCase{"empty", {4, 4, 4, 9}, {0, 0}, {}, {}}),
                       ::testing::Values(RowOrder::BottomUp, RowOrder::TopDown)),
    [](const auto& param) {
        // Test names may not contain spaces, so "clipped" becomes "clipped_topdown" and blanks in
        // longer names turn into underscores.
        std::string name = std::get<0>(param.param).Name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name + (std::get<1>(param.param) == RowOrder::TopDown ? "_topdown" : "_bottomup");
    });

TEST(DeviceContextTest, OverlappingCopyWithinOneBitmapMovesCleanly)
{
    // The block covers columns and rows 4 to 7. Moved by (3, 2) it shares column 7 with its old
    // place, so copying in the wrong direction would read pixels already overwritten. Moved by 4
    // it only touches its old place.
    for (Point shift : {Point{3, 2}, Point{-3, -2}, Point{0, 4}, Point{4, 0}}) {
        Bitmap bmp = Numbered(12, 12);
        // A deep copy, needed because the move may overwrite part of the source block.
        Bitmap original = bmp;
        DeviceContext dc(&bmp);
        dc.BitBlt({shift.X + 4, shift.Y + 4, shift.X + 8, shift.Y + 8}, dc, {4, 4});
        for (int y = 4; y < 8; ++y)
            for (int x = 4; x < 8; ++x)
                ASSERT_EQ(bmp.GetPixel(x + shift.X, y + shift.Y), original.GetPixel(x, y));
    }
}

TEST(DeviceContextTest, SaveAndRestoreBringBackClipPenAndOrigin)
{
    Bitmap bmp(10, 10);
    DeviceContext dc(&bmp);
    dc.SetPenColor(kRed);
    int level = dc.SaveState();
    // The returned level counts from 1 and can be handed to RestoreState later.
    EXPECT_EQ(level, 1);
    dc.IntersectClipRect({0, 0, 2, 2});
    dc.SetViewportOrigin({3, 3});
    dc.SetPenColor(kBlue);
    dc.SaveState();
    // With the origin at (3, 3), logical (-3, -3) is pixel (0, 0), which the 2x2 clip still lets
    // through. It becomes invisible only because of this exclusion.
    dc.ExcludeClipRect({-3, -3, -2, -2});
    EXPECT_FALSE(dc.IsVisible(Point{-3, -3}));
    // Going back to level 1 also drops the second save, so the next restore finds nothing and
    // returns false.
    EXPECT_TRUE(dc.RestoreState(1)); // back two levels at once
    EXPECT_EQ(dc.CurrentPen().PenColor, kRed);
    EXPECT_EQ(dc.ViewportOrigin(), (Point{0, 0}));
    EXPECT_EQ(dc.ClipBox(), (Rect{0, 0, 10, 10}));
    EXPECT_FALSE(dc.RestoreState());
}

// The clip is kept between drawings: it must follow a new system clip, a
// target that changed its size, and a restored state that brings back
// another clip, and stay when a restored state brings back the same one.
TEST(DeviceContextTest, AKeptClipFollowsWhatItIsMadeOf)
{
    struct Case {
        const char* what;
        std::function<void(DeviceContext&, Bitmap&)> change;
        Point drawn, kept; // a pixel the fill must reach, one it must not
    } const cases[] = {
        {"a new system clip", [](DeviceContext& dc, Bitmap&) { dc.SetSystemClip(Region(Rect{5, 5, 10, 10})); },
         {6, 6}, {1, 1}},
        {"the target grown", [](DeviceContext&, Bitmap& b) { b.Resize(20, 20); }, {15, 15}, {-1, -1}},
        {"a state with another clip restored",
         [](DeviceContext& dc, Bitmap&) {
             dc.SaveState();
             dc.IntersectClipRect({0, 0, 2, 2});
             dc.FillRect({0, 0, 10, 10}, kBlue);
             dc.RestoreState();
         },
         {8, 8}, {-1, -1}},
        {"a state with the same clip restored",
         [](DeviceContext& dc, Bitmap&) {
             dc.IntersectClipRect({0, 0, 4, 4});
             dc.SaveState();
             dc.SetPenColor(kBlue);
             dc.RestoreState();
         },
         {3, 3}, {5, 5}},
    };
    for (const Case& c : cases) {
        Bitmap bmp(10, 10);
        DeviceContext dc(&bmp);
        dc.FillRect({0, 0, 10, 10}, kWhite); // the clip worked out and kept
        c.change(dc, bmp);
        dc.FillRect({-5, -5, 30, 30}, kRed);
        EXPECT_EQ(bmp.GetPixel(c.drawn.X, c.drawn.Y), kRed) << c.what;
        if (c.kept.X >= 0) {
            EXPECT_NE(bmp.GetPixel(c.kept.X, c.kept.Y), kRed) << c.what;
        }
    }
}

TEST(DeviceContextTest, ClipNeverLeavesTheSystemClip)
{
    Bitmap bmp(10, 10);
    bmp.Fill(kWhite);
    DeviceContext dc(&bmp);
    dc.SetSystemClip(Region(Rect{2, 2, 8, 8}));
    // What may be drawn is the overlap of both regions: columns 2 to 7 and rows 2 to 4.
    dc.SelectClipRegion(Region(Rect{0, 0, 10, 5}));
    dc.FillRect({0, 0, 10, 10}, kRed);
    EXPECT_EQ(Picture(bmp, kRed), "..........\n"
                                  "..........\n"
                                  "..######..\n"
                                  "..######..\n"
                                  "..######..\n"
                                  "..........\n"
                                  "..........\n"
                                  "..........\n"
                                  "..........\n"
                                  "..........\n");
    // Drops the selected region but not the system clip. The next exclusion therefore starts from
    // the whole system clip, which is why (2, 7) can now turn blue, (4, 4) stays red from the
    // first fill and (1, 1) is never reached.
    dc.SelectClipRegion(std::nullopt);
    dc.ExcludeClipRect({3, 3, 7, 7});
    dc.FillRect({0, 0, 10, 10}, kBlue);
    EXPECT_EQ(bmp.GetPixel(2, 7), kBlue);
    EXPECT_EQ(bmp.GetPixel(4, 4), kRed);
    EXPECT_EQ(bmp.GetPixel(1, 1), kWhite);
}

TEST(DeviceContextTest, ClassicRectangleAndLineGeometry)
{
    Bitmap bmp(8, 6);
    DeviceContext dc(&bmp);
    dc.SetPen({PenStyle::Solid, kRed, 1});
    dc.SetBrushColor(kBlue);
    // Right and bottom are not included: the outline runs through columns 1 to 6 and rows 1 to 4,
    // and the brush fills what lies within.
    dc.Rectangle({1, 1, 7, 5});
    EXPECT_EQ(Picture(bmp, kRed), "........\n"
                                  ".######.\n"
                                  ".#....#.\n"
                                  ".#....#.\n"
                                  ".######.\n"
                                  "........\n");
    EXPECT_EQ(bmp.GetPixel(2, 2), kBlue);

    // Each segment stops one pixel short: the last point is not drawn.
    Bitmap lines(6, 4);
    DeviceContext ldc(&lines);
    ldc.SetPenColor(kRed);
    // The corner (5, 0) is left out by the first segment but drawn as the start of the second.
    // Only the very last point, (5, 3), stays empty.
    ldc.Polyline({{0, 0}, {5, 0}, {5, 3}});
    EXPECT_EQ(Picture(lines, kRed), "######\n"
                                    ".....#\n"
                                    ".....#\n"
                                    "......\n");

    // Without a pen the rectangle loses its right and bottom edge.
    Bitmap plain(5, 5);
    DeviceContext pdc(&plain);
    pdc.SetPen({PenStyle::Clear, 0, 1});
    pdc.SetBrushColor(kBlue);
    pdc.Rectangle({0, 0, 4, 4});
    EXPECT_EQ(Picture(plain, kBlue), "###..\n###..\n###..\n.....\n.....\n");
}

TEST(DeviceContextTest, InvertingTwiceRestores)
{
    Bitmap bmp = Numbered(20, 20);
    Bitmap original = bmp;
    DeviceContext dc(&bmp);
    // Drawing the same focus rectangle again takes it away, so callers must repeat it with the
    // same coordinates. Pixel (3, 3) lies on its top edge.
    dc.DrawFocusRect({2, 3, 15, 17});
    EXPECT_NE(bmp.GetPixel(3, 3), original.GetPixel(3, 3));
    dc.DrawFocusRect({2, 3, 15, 17});
    // R2_NOT flips the pixels already there and ignores the pen's colour, so a second outline in
    // the same place undoes the first.
    dc.SetMix(R2_NOT);
    dc.SetBrush({BrushStyle::Clear, 0});
    dc.Rectangle({1, 1, 19, 19}); // a drag outline
    dc.Rectangle({1, 1, 19, 19});
    dc.InvertRect({0, 0, 5, 5});
    dc.InvertRect({0, 0, 5, 5});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(bmp.GetPixel(x, y), original.GetPixel(x, y));
}

TEST(DeviceContextTest, RoundRectShapeIsSymmetricAndInside)
{
    Bitmap bmp(20, 12);
    DeviceContext dc(&bmp);
    dc.SetPen({PenStyle::Clear, 0, 1});
    dc.SetBrushColor(kRed);
    // One larger than the bitmap each way: without a pen the shape loses its last column and row,
    // and then fits the 20x12 pixels exactly.
    dc.RoundRect({0, 0, 21, 13}, 8, 8);
    std::string pic = Picture(bmp, kRed);
    EXPECT_EQ(bmp.GetPixel(0, 0), 0u); // corners cut
    EXPECT_EQ(bmp.GetPixel(10, 0), kRed);
    EXPECT_EQ(bmp.GetPixel(0, 6), kRed);
    // Compares each pixel with the one opposite through the centre, so all four corners must be
    // cut alike.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(bmp.GetPixel(x, y), bmp.GetPixel(19 - x, 11 - y)) << x << "," << y << "\n" << pic;
}

TEST(DeviceContextTest, StretchAndTransparentCopies)
{
    Bitmap src(2, 2);
    src.SetPixel(0, 0, kRed);
    src.SetPixel(1, 0, kBlue);
    src.SetPixel(0, 1, kKeyColor);
    src.SetPixel(1, 1, kWhite);
    Bitmap dst(4, 4);
    DeviceContext from(&src), to(&dst);
    // Twice the size each way, so each source pixel becomes a 2x2 block.
    to.StretchBlt({0, 0, 4, 4}, from, {0, 0, 2, 2});
    EXPECT_EQ(Picture(dst, kRed), "##..\n##..\n....\n....\n");
    // A left edge greater than the right one mirrors the picture: the red block moves from the
    // left to the right.
    to.StretchBlt({4, 0, 0, 4}, from, {0, 0, 2, 2}); // mirrored
    EXPECT_EQ(Picture(dst, kRed), "..##\n..##\n....\n....\n");

    Bitmap target(2, 2);
    target.Fill(MakeColor(1, 2, 3));
    DeviceContext tdc(&target);
    // Set only now, so the stretched copies above were plain ones. When drawn as transparent,
    // pixels in kKeyColor are skipped and the target shows through at (0, 1).
    src.SetTransparent(true);
    tdc.DrawBitmap({0, 0}, src);
    EXPECT_EQ(target.GetPixel(0, 1), MakeColor(1, 2, 3));
    EXPECT_EQ(target.GetPixel(1, 1), kWhite);
}

// Every target pixel shows the source pixel nearest its centre: growing,
// shrinking, mirrored, through a clip, with a source rectangle that leaves
// the source (its columns and rows outside copy nothing), onto 24 and 32 bits.
TEST(DeviceContextTest, StretchedCopiesTakeTheNearestSourcePixel)
{
    const Bitmap src = Numbered(7, 5);
    struct Case {
        const char* what;
        Rect to, from;
        Rect clip;
    } const cases[] = {
        {"grown", {1, 1, 15, 11}, {0, 0, 7, 5}, {0, 0, 20, 14}},
        {"grown along one side only", {0, 0, 7, 13}, {0, 0, 7, 5}, {0, 0, 20, 14}},
        {"one column stretched", {2, 0, 19, 14}, {3, 1, 4, 4}, {0, 0, 20, 14}},
        {"shrunk", {0, 0, 3, 2}, {0, 0, 7, 5}, {0, 0, 20, 14}},
        {"mirrored both ways", {15, 11, 1, 1}, {0, 0, 7, 5}, {0, 0, 20, 14}},
        {"clipped", {0, 0, 20, 14}, {0, 0, 7, 5}, {3, 2, 11, 9}},
        {"source partly outside", {0, 0, 20, 14}, {-2, -1, 9, 6}, {0, 0, 20, 14}},
    };
    for (PixelFormat format : {PixelFormat::Bpp24, PixelFormat::Bpp32})
        for (const Case& c : cases) {
            Bitmap dst(20, 14, format);
            dst.Fill(kWhite);
            DeviceContext from(const_cast<Bitmap*>(&src)), to(&dst);
            to.IntersectClipRect(c.clip);
            to.StretchBlt(c.to, from, c.from);
            const Rect d{std::min(c.to.Left, c.to.Right), std::min(c.to.Top, c.to.Bottom),
                         std::max(c.to.Left, c.to.Right), std::max(c.to.Top, c.to.Bottom)};
            const bool flipX = c.to.Width() < 0, flipY = c.to.Height() < 0;
            for (int y = 0; y < 14; ++y)
                for (int x = 0; x < 20; ++x) {
                    Color expected = kWhite;
                    if (d.Contains(Point{x, y}) && c.clip.Contains(Point{x, y})) {
                        const int64_t i = flipX ? d.Right - 1 - x : x - d.Left, j = flipY ? d.Bottom - 1 - y : y - d.Top;
                        const int64_t sx = c.from.Left + (2 * i + 1) * c.from.Width() / (2 * d.Width());
                        const int64_t sy = c.from.Top + (2 * j + 1) * c.from.Height() / (2 * d.Height());
                        if (sx >= 0 && sx < 7 && sy >= 0 && sy < 5)
                            expected = src.GetPixel(int32_t(sx), int32_t(sy));
                    }
                    ASSERT_EQ(dst.GetPixel(x, y), expected)
                        << c.what << (format == PixelFormat::Bpp32 ? " (32 bits)" : "") << " at " << x << "," << y;
                }
        }
}

TEST(DeviceContextTest, TriangleGradientCoversARectangleExactlyOnce)
{
    Bitmap bmp(12, 8);
    bmp.Fill(kWhite);
    DeviceContext dc(&bmp);
    // Five vertices and four triangles, all one colour: the rectangle is
    // covered without gaps and nothing outside it is touched.
    uint16_t r = 10 << 8, g = 20 << 8, b = 30 << 8;
    std::vector<TriVertex> v = {{2, 1, r, g, b, 0}, {6, 4, r, g, b, 0}, {10, 1, r, g, b, 0},
                                {10, 7, r, g, b, 0}, {2, 7, r, g, b, 0}};
    // The triangles meet at vertex 1 in the middle and share edges there, where a gap would show
    // white. They do not all wind the same way, so the fill must not depend on the order of the
    // corners.
    dc.GradientFill(v, {{0, 1, 2}, {1, 2, 3}, {0, 1, 4}, {4, 1, 3}});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            // The right and bottom edges, x = 10 and y = 7, are not painted, just as with
            // rectangles.
            bool inside = x >= 2 && x < 10 && y >= 1 && y < 7;
            ASSERT_EQ(bmp.GetPixel(x, y), inside ? MakeColor(10, 20, 30) : kWhite) << x << "," << y;
        }
    // Colours run between the vertices.
    Bitmap ramp(256, 1);
    DeviceContext rdc(&ramp);
    // Red rises from 0 to 0xFF00 over 256 columns. Column 128 is halfway, 0x7F80, whose upper byte
    // is 127. Column 255 is one step short of the end and gives 254, so the end colour itself is
    // not expected.
    rdc.GradientFillRect({0, 0, 0, 0, 0, 0}, {256, 1, 0xFF00, 0, 0, 0}, GradientMode::RectH);
    EXPECT_EQ(RedOf(ramp.GetPixel(0, 0)), 0);
    EXPECT_NEAR(RedOf(ramp.GetPixel(128, 0)), 127, 1);
    EXPECT_GE(RedOf(ramp.GetPixel(255, 0)), 253);
}

TEST(DeviceContextTest, ThirtyTwoBitTargetsKeepTheFourthByte)
{
    Bitmap bmp(3, 3, PixelFormat::Bpp32);
    // Raw access through Row is used because the fourth byte, after blue, green and red, is not
    // part of a colour. The value 0x55 would show if a fill or copy cleared it.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            bmp.Row(y)[x * 4 + 3] = 0x55;
    DeviceContext dc(&bmp);
    dc.FillRect({0, 0, 3, 3}, kRed);
    Bitmap src(3, 3);
    src.Fill(kBlue);
    DeviceContext from(&src);
    dc.BitBlt({1, 1, 3, 3}, from, {0, 0});
    // GetPixel leaves the fourth byte out, so a plain colour still compares equal.
    EXPECT_EQ(bmp.GetPixel(0, 0), kRed);
    EXPECT_EQ(bmp.GetPixel(2, 2), kBlue);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(bmp.Row(y)[x * 4 + 3], 0x55);
}

// Rows go in blocks of four or sixteen pixels (as the processor allows)
// with the rest apart: every length up to two wide blocks and a rest,
// started off the row's first pixel, in both versions of the row code.
namespace {

void ForEveryRowLengthInBothVersions(const std::function<void(int width, const std::string& where)>& check)
{
    for (bool wideRows : {true, false}) {
        UseWidePixelRows(wideRows);
        for (int width = 1; width <= 40; ++width)
            check(width, std::to_string(width) + (wideRows ? " pixels (wide rows)" : " pixels"));
    }
    UseWidePixelRows(true);
}

// A 32-bit bitmap of a row and two columns more, two rows, black, whose
// fourth bytes are numbered along the row.
Bitmap NumberedFourthBytes(int width)
{
    Bitmap b(width + 2, 2, PixelFormat::Bpp32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x <= width + 1; ++x)
            b.Row(y)[x * 4 + 3] = uint8_t(0x40 + x);
    return b;
}

} // namespace

TEST(DeviceContextTest, CopiesBetweenTwentyFourAndThirtyTwoBitsKeepEveryPixelOfAnyRowLength)
{
    ForEveryRowLengthInBothVersions([](int width, const std::string& where) {
        Bitmap narrow(width + 1, 2, PixelFormat::Bpp24);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x <= width; ++x) // every byte of the row different
                narrow.SetPixel(x, y, MakeColor(uint8_t(3 * x + 1), uint8_t(3 * x + 2 + 100 * y), uint8_t(3 * x + 3)));
        Bitmap wide = NumberedFourthBytes(width);
        DeviceContext toWide(&wide), fromNarrow(&narrow);
        toWide.BitBlt({1, 0, width + 1, 2}, fromNarrow, {0, 0});
        Bitmap back(width + 1, 2, PixelFormat::Bpp24);
        DeviceContext toNarrow(&back), fromWide(&wide);
        toNarrow.BitBlt({0, 0, width, 2}, fromWide, {1, 0});
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < width; ++x) {
                EXPECT_EQ(wide.GetPixel(x + 1, y), narrow.GetPixel(x, y)) << where << ", at " << x;
                EXPECT_EQ(wide.Row(y)[(x + 1) * 4 + 3], 0x41 + x) << where << ", at " << x;
                EXPECT_EQ(back.GetPixel(x, y), narrow.GetPixel(x, y)) << where << ", at " << x;
            }
            EXPECT_EQ(wide.GetPixel(0, y), 0u) << where << ": the column before was written";
            EXPECT_EQ(wide.GetPixel(width + 1, y), 0u) << where << ": the column after was written";
            EXPECT_EQ(back.GetPixel(width, y), 0u) << where << ": the column after was written";
        }
    });
}

TEST(DeviceContextTest, ThirtyTwoBitFillsKeepTheFourthByteAtAnyRowLength)
{
    ForEveryRowLengthInBothVersions([](int width, const std::string& where) {
        Bitmap bmp = NumberedFourthBytes(width);
        DeviceContext dc(&bmp);
        dc.FillRect({1, 0, width + 1, 2}, MakeColor(10, 20, 30));
        for (int y = 0; y < 2; ++y) {
            for (int x = 1; x <= width; ++x) {
                EXPECT_EQ(bmp.GetPixel(x, y), MakeColor(10, 20, 30)) << where << ", at " << x;
                EXPECT_EQ(bmp.Row(y)[x * 4 + 3], 0x40 + x) << where << ", at " << x;
            }
            EXPECT_EQ(bmp.GetPixel(0, y), 0u) << where << ": the column before was filled";
            EXPECT_EQ(bmp.GetPixel(width + 1, y), 0u) << where << ": the column after was filled";
        }
    });
}

TEST(DeviceContextTest, PixelAccessRespectsTheClip)
{
    Bitmap bmp(4, 4);
    DeviceContext dc(&bmp);
    dc.IntersectClipRect({0, 0, 2, 2});
    // A pixel outside the clip is neither written nor read: the bitmap keeps its black there,
    // while the context answers kNoColor.
    dc.SetPixel({3, 3}, kRed);
    EXPECT_EQ(bmp.GetPixel(3, 3), 0u);
    EXPECT_EQ(dc.GetPixel({3, 3}), kNoColor);
    // System colours are resolved before they are stored, so reading back gives plain white.
    dc.SetPixel({1, 1}, clWindow);
    EXPECT_EQ(dc.GetPixel({1, 1}), kWhite);
    // Made without a bitmap, so there is nothing to draw on; drawing calls must still be harmless
    // and reading gives kNoColor.
    DeviceContext nothing;
    nothing.FillRect({0, 0, 5, 5}, kRed); // a measuring context draws nothing
    EXPECT_EQ(nothing.GetPixel({0, 0}), kNoColor);
}
