/*
 * Paints small bitmaps, runs one blend, copy or colour routine on them, and compares the pixels
 * read back with hand-worked numbers or with a formula recomputed in the test. Two kinds of
 * rounding are pinned down and must not be mixed: the byte-alpha blends add 127 and shift by 8,
 * while the percent and ratio routines round ties to even. In both kinds a larger weight keeps
 * more of the destination. Each test builds its own bitmaps, so none depends on another having
 * run.
 */
#include "skin/core/sGraphUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vorlin::skin {
namespace {

using gfx::MakeColor;

// The row order changes only how rows lie in memory, so tests that use SetPixel and GetPixel can
// ignore it; one test below passes TopDown to prove that.
Bitmap Filled(int32_t w, int32_t h, Color c, gfx::RowOrder order = gfx::RowOrder::BottomUp)
{
    Bitmap b(w, h, gfx::PixelFormat::Bpp24, order);
    b.Fill(c);
    return b;
}

// The byte formula written out plainly, as the reference.
uint8_t Blend(uint8_t d, uint8_t s, uint8_t a) { return uint8_t((d * a + s * (255 - a) + 127) >> 8); }

// The percent is the share of the bitmap that stays: 100 at 25 percent under colour 200 gives 25 +
// 150 = 175.
TEST(BlendColorRect, RoundsTiesToEvenAndClips)
{
    struct Case {
        uint8_t old;
        int32_t percent;
        uint8_t colour;
        uint8_t expected;
    } const cases[] = {
        {200, 0, 10, 10},   // 0 gives the colour
        {200, 100, 10, 200}, // 100 keeps the bitmap
        {1, 50, 0, 0},      // 0.5 rounds to even 0
        {3, 50, 0, 2},      // 1.5 rounds to even 2
        {5, 50, 0, 2},      // 2.5 rounds to even 2
        {255, 30, 0, 76},   // 76.5 rounds to even 76
        {100, 25, 200, 175},
    };
    for (const Case& c : cases) {
        Bitmap b = Filled(4, 3, MakeColor(c.old, c.old, c.old));
        // Right and bottom are inclusive here, so {0, 0, 4, 3} reaches one column and one row past
        // the 4 by 3 bitmap, and each case also exercises the clipping.
        BlendColorRect(b, {0, 0, 4, 3}, c.percent, MakeColor(c.colour, c.colour, c.colour));
        EXPECT_EQ(b.GetPixel(3, 2), MakeColor(c.expected, c.expected, c.expected)) << int(c.old) << " " << c.percent;
    }
    // Inclusive rectangle, cut to the bitmap; channels apart.
    Bitmap b = Filled(5, 5, MakeColor(0, 0, 0));
    // After the cut this covers columns 0 to 2 and rows 1 to 2. The probes below sit just inside
    // and just outside each of those limits, and the three different channel values would expose
    // swapped channels.
    BlendColorRect(b, {-3, 1, 2, 2}, 0, MakeColor(10, 20, 30));
    EXPECT_EQ(b.GetPixel(0, 1), MakeColor(10, 20, 30));
    EXPECT_EQ(b.GetPixel(2, 2), MakeColor(10, 20, 30));
    EXPECT_EQ(b.GetPixel(3, 2), 0u);
    EXPECT_EQ(b.GetPixel(2, 3), 0u);
    EXPECT_EQ(b.GetPixel(0, 0), 0u);
    // A system colour is resolved first.
    Bitmap s = Filled(2, 2, 0);
    BlendColorRect(s, {0, 0, 1, 1}, 0, gfx::clBtnFace);
    EXPECT_EQ(s.GetPixel(1, 1), gfx::ColorToRGB(gfx::clBtnFace));
}

// The alpha is the destination's weight: 100 over 50 at 128 is (12800 + 6350 + 127) >> 8 = 75.
// Because the weights sum to 255 but the shift divides by 256, bright values lose one: 255 with
// 255 gives 65152 >> 8 = 254.
TEST(BlendBitmapRect, ByteFormulaAndItsRounding)
{
    struct Case {
        uint8_t d, s, a, expected;
    } const cases[] = {
        {255, 255, 0, 254}, {255, 255, 128, 254}, {255, 255, 255, 254}, // two whites give 254
        {0, 200, 0, 199},   {200, 0, 255, 199},   {100, 50, 128, 75},   {0, 0, 77, 0},
    };
    for (const Case& c : cases) {
        Bitmap d = Filled(3, 3, MakeColor(c.d, c.d, c.d)), s = Filled(3, 3, MakeColor(c.s, c.s, c.s));
        // The multiplication copies the alpha into three bytes, one for each colour channel, so
        // 128 becomes 0x808080.
        BlendBitmapRect(d, s, c.a * 0x010101u, {0, 0}, {0, 0, 3, 3});
        EXPECT_EQ(d.GetPixel(1, 1), MakeColor(c.expected, c.expected, c.expected)) << int(c.d) << " " << int(c.a);
        EXPECT_EQ(c.expected, Blend(c.d, c.s, c.a));
    }
}

TEST(BlendBitmapRect, ClipsNegativePointsAndSourceRectangles)
{
    // Source pixels numbered by position, so the placement shows.
    Bitmap src(6, 6);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x)
            src.SetPixel(x, y, MakeColor(uint8_t(10 * x), uint8_t(10 * y), 0));
    // Clipping on one side has to move the other side by the same amount. With point (-2, -1),
    // destination (0, 0) shows source (2, 1); with a source corner of (-2, -3), source (0, 0)
    // lands on destination (2, 3).
    struct Case {
        const char* what;
        Point point;
        Rect source;
        Point probe;     // a destination pixel
        Point fromPixel; // the source pixel it must come from, or -1 for untouched
    } const cases[] = {
        {"plain", {1, 1}, {0, 0, 3, 3}, {1, 1}, {0, 0}},
        {"negative point moves the source", {-2, -1}, {0, 0, 6, 6}, {0, 0}, {2, 1}},
        {"negative source moves the point", {0, 0}, {-2, -3, 4, 4}, {2, 3}, {0, 0}},
        {"negative source, point before it untouched", {0, 0}, {-2, -3, 4, 4}, {1, 3}, {-1, -1}},
        {"cut to the source", {0, 0}, {4, 4, 10, 10}, {1, 1}, {5, 5}},
        {"cut to the source, past it untouched", {0, 0}, {4, 4, 10, 10}, {2, 2}, {-1, -1}},
        {"cut to the destination", {5, 5}, {0, 0, 6, 6}, {5, 5}, {0, 0}},
    };
    for (const Case& c : cases) {
        Bitmap dst = Filled(6, 6, MakeColor(1, 2, 3));
        BlendBitmapRect(dst, src, 0, c.point, c.source); // a = 0: the source (minus rounding)
        Color expected = MakeColor(1, 2, 3);
        // A negative X alone marks a pixel that must keep its fill colour.
        if (c.fromPixel.X >= 0) {
            Color s = src.GetPixel(c.fromPixel.X, c.fromPixel.Y);
            // The colour holds its first channel in the low byte, hence the shifts by 8 and 16. At
            // alpha 0 a source of 50 gives (12750 + 127) >> 8 = 50; the loss of one starts at 128,
            // so the position values up to 50 arrive unchanged.
            expected = MakeColor(Blend(1, uint8_t(s), 0), Blend(2, uint8_t(s >> 8), 0), Blend(3, uint8_t(s >> 16), 0));
        }
        EXPECT_EQ(dst.GetPixel(c.probe.X, c.probe.Y), expected) << c.what;
    }
}

TEST(BlendBitmapRect, TopDownAndBottomUpAgreeAndTinyBitmapsAreLeftAlone)
{
    // Same picture, opposite row orders in memory. The source varies along both axes, so a blend
    // that walked the rows in the wrong direction would make the two results differ.
    Bitmap a = Filled(40, 7, MakeColor(200, 100, 50)), b = Filled(40, 7, MakeColor(200, 100, 50), gfx::RowOrder::TopDown);
    Bitmap s(40, 7);
    for (int32_t x = 0; x < 40; ++x)
        for (int32_t y = 0; y < 7; ++y)
            s.SetPixel(x, y, MakeColor(uint8_t(x * 6), uint8_t(y * 30), uint8_t(x + y)));
    BlendBitmapRect(a, s, 0x404040, {3, 2}, {1, 1, 39, 6});
    BlendBitmapRect(b, s, 0x404040, {3, 2}, {1, 1, 39, 6});
    for (int32_t x = 0; x < 40; ++x)
        for (int32_t y = 0; y < 7; ++y)
            ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y;
    // A destination one pixel wide is skipped entirely. White at alpha 0 would otherwise have
    // turned it to 254.
    Bitmap one = Filled(1, 5, 0), big = Filled(5, 5, MakeColor(255, 255, 255));
    BlendBitmapRect(one, big, 0, {0, 0}, {0, 0, 5, 5});
    EXPECT_EQ(one.GetPixel(0, 0), 0u);
}

TEST(SumBitmaps, WholeAreaOfEqualSizesOnly)
{
    // No rectangle is passed, so the last pixel (29, 3) is the one to probe. Its first channel is
    // (10 * 96 + 250 * 159 + 127) >> 8 = 159.
    Bitmap d = Filled(30, 4, MakeColor(10, 200, 255)), s = Filled(30, 4, MakeColor(250, 0, 255));
    SumBitmaps(d, s, 0x606060);
    EXPECT_EQ(d.GetPixel(29, 3), MakeColor(Blend(10, 250, 0x60), Blend(200, 0, 0x60), 254));
    // One column of difference is enough for the call to do nothing. A black source at alpha 0
    // would have cleared the pixel, so an unchanged value shows that no blend took place.
    Bitmap other = Filled(29, 4, 0);
    Bitmap before = d;
    SumBitmaps(d, other, 0);
    EXPECT_EQ(d.GetPixel(0, 0), before.GetPixel(0, 0));
}

// Every pair of byte values at the alphas that matter, on rows of an odd
// number of bytes (the last byte is blended on its own).
TEST(SumBitmaps, EveryPairOfBytesFollowsTheFormula)
{
    for (uint32_t a : {0u, 1u, 0x60u, 127u, 128u, 254u, 255u}) {
        // 255 pixels of 3 bytes make 765 bytes a row, an odd count.
        Bitmap d(255, 256), s(255, 256);
        for (int32_t y = 0; y < 256; ++y)
            for (int32_t x = 0; x < 255; ++x) {
                // In the first channel the destination follows the row and the source the column;
                // the second channel swaps them. Since x stops at 254, the swap is what brings in
                // a source of 255.
                d.Row(y)[x * 3] = uint8_t(y), d.Row(y)[x * 3 + 1] = uint8_t(x), d.Row(y)[x * 3 + 2] = uint8_t(255 - y);
                s.Row(y)[x * 3] = uint8_t(x), s.Row(y)[x * 3 + 1] = uint8_t(y), s.Row(y)[x * 3 + 2] = uint8_t(x ^ y);
            }
        // The blend overwrites its destination, so the expected bytes have to be computed from a
        // copy taken beforehand.
        const Bitmap before = d;
        SumBitmaps(d, s, a * 0x010101u);
        // Mismatches are counted and checked once per alpha, instead of making 195840 separate
        // assertions.
        int wrong = 0;
        for (int32_t y = 0; y < 256; ++y)
            for (int32_t i = 0; i < 255 * 3; ++i)
                wrong += d.Row(y)[i] != Blend(before.Row(y)[i], s.Row(y)[i], uint8_t(a));
        EXPECT_EQ(wrong, 0) << "alpha " << a;
    }
}

// The result is source - ratio * (source - destination). At 0.25 that is 200 - 37.5 = 162.5, which
// goes to 162, and 100 - 12.5 = 87.5, which goes to 88.
TEST(BlendBitmapByRatio, RatioIsTheDestinationsShareAndKeysAreSkipped)
{
    Bitmap src = Filled(3, 3, MakeColor(200, 100, 0));
    src.SetPixel(1, 1, kKeyColor);
    struct Case {
        Color key;
        double ratio;
        Point probe;
        Color expected;
    } const cases[] = {
        {kKeyColor, 0.0, {0, 0}, MakeColor(200, 100, 0)},
        {kKeyColor, 1.0, {0, 0}, MakeColor(50, 50, 50)},
        {kKeyColor, 0.5, {0, 0}, MakeColor(125, 75, 25)},
        {kKeyColor, 0.5, {1, 1}, MakeColor(50, 50, 50)},            // key pixel skipped
        {0xFFFFFFFFu, 0.0, {1, 1}, MakeColor(255, 0, 255)},         // -1: no key
        {kKeyColor, 0.25, {2, 2}, MakeColor(162, 88, 12)},          // 162.5 and 12.5 to even
    };
    for (const Case& c : cases) {
        Bitmap dst = Filled(3, 3, MakeColor(50, 50, 50));
        BlendBitmapByRatio(dst, 0, 0, c.key, c.ratio, {0, 0, 2, 2}, src);
        EXPECT_EQ(dst.GetPixel(c.probe.X, c.probe.Y), c.expected) << c.ratio;
    }
    // A negative source corner shifts the destination point back.
    Bitmap dst = Filled(4, 4, 0);
    // Source (-1, -1) would belong at destination (0, 0), so that pixel stays black and source (0,
    // 0) appears at (1, 1).
    BlendBitmapByRatio(dst, 0, 0, kKeyColor, 0.0, {-1, -1, 1, 1}, src);
    EXPECT_EQ(dst.GetPixel(0, 0), 0u);
    EXPECT_EQ(dst.GetPixel(1, 1), MakeColor(200, 100, 0));
}

// Large areas go through a table made per ratio: every pair of bytes at the
// ratios the skin uses and some it could, each placed off the origin and
// partly outside the destination, against the formula; keys still skipped.
TEST(BlendBitmapByRatio, LargeAreasFollowTheFormulaForEveryPairOfBytes)
{
    Bitmap src(256, 256);
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x) {
            // Each channel takes all 256 values along a row. No pixel made here equals the key by
            // chance: first byte 255 with second byte 0 occurs only at x = 255, where the third is
            // 165.
            uint8_t* p = src.Row(y) + x * 3;
            p[0] = uint8_t(x), p[1] = uint8_t(255 - x), p[2] = uint8_t(x ^ 0x5A);
        }
    src.SetPixel(7, 9, kKeyColor);
    for (double ratio : {0.4, 0.5, 0.25, 1.0 / 3, 0.7, 0.0, 1.0}) {
        // Drawn at (2, 1), the source loses its last 8 columns at the right edge, so the first
        // channel is tested with source values 0 to 247. The second runs from 255 down to 8 and
        // supplies the rest.
        Bitmap dst(250, 258);
        for (int32_t y = 0; y < 258; ++y)
            for (int32_t x = 0; x < 250; ++x) {
                uint8_t* p = dst.Row(y) + x * 3;
                // Multiplying by 7 still reaches every byte value over 256 rows, because 7 is odd,
                // but in a different order from the other two channels.
                p[0] = uint8_t(y), p[1] = uint8_t(y * 7), p[2] = uint8_t(255 - y);
            }
        const Bitmap before = dst;
        BlendBitmapByRatio(dst, 2, 1, kKeyColor, ratio, {0, 0, 255, 255}, src);
        int wrong = 0;
        for (int32_t y = 0; y < 258; ++y)
            for (int32_t x = 0; x < 250; ++x) {
                const int32_t sx = x - 2, sy = y - 1;
                // sx needs no upper test, as it ends at 247. sy runs from -1 to 256, so the first
                // and last destination rows must stay untouched.
                const bool covered = sx >= 0 && sy >= 0 && sy < 256 && !(sx == 7 && sy == 9);
                for (int k = 0; k < 3; ++k) {
                    const uint8_t d = before.Row(y)[x * 3 + k];
                    uint8_t expected = d;
                    if (covered) {
                        const uint8_t sv = src.Row(sy)[sx * 3 + k];
                        // Keep this order of operations: with ratios such as 1/3 or 0.7, an
                        // algebraically equal form can land on the other side of a tie and differ
                        // by one.
                        expected = uint8_t(std::clamp(std::nearbyint(sv - ratio * (int(sv) - int(d))), 0.0, 255.0));
                    }
                    wrong += dst.Row(y)[x * 3 + k] != expected;
                }
            }
        EXPECT_EQ(wrong, 0) << "ratio " << ratio;
    }
}

TEST(TransparentCopies, KeyPixelsSkippedOrTakenFromTheParent)
{
    Bitmap src = Filled(3, 2, MakeColor(1, 2, 3));
    src.SetPixel(1, 0, kKeyColor);
    Bitmap dst = Filled(4, 4, MakeColor(9, 9, 9));
    // At (2, 3) only the top row's first two pixels fit into the 4 by 4 destination, and the
    // second of them is the key pixel.
    CopyTransparent(dst, src, 2, 3, kKeyColor);
    EXPECT_EQ(dst.GetPixel(2, 3), MakeColor(1, 2, 3));
    EXPECT_EQ(dst.GetPixel(3, 3), MakeColor(9, 9, 9)); // the key pixel
    EXPECT_EQ(dst.GetPixel(2, 2), MakeColor(9, 9, 9));

    Bitmap parent(10, 10);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            parent.SetPixel(x, y, MakeColor(uint8_t(x), uint8_t(y), 77));
    // 5 and 6 give the place of the destination's origin within the parent, so a key pixel at
    // destination (2, 1) is filled from parent (7, 7).
    TsParentCacheInfo info{&parent, 5, 6, true};
    Bitmap d2 = Filled(4, 4, 0);
    CopyWithParentBg(d2, src, 1, 1, true, info, kKeyColor, {0, 0, 2, 1});
    EXPECT_EQ(d2.GetPixel(1, 1), MakeColor(1, 2, 3));
    EXPECT_EQ(d2.GetPixel(2, 1), MakeColor(5 + 2, 6 + 1, 77)); // the parent under destination (2, 1)
    // When the parent picture is not ready, key pixels leave the destination as it was.
    info.Ready = false;
    Bitmap d3 = Filled(4, 4, 0);
    CopyWithParentBg(d3, src, 1, 1, true, info, kKeyColor, {0, 0, 2, 1});
    EXPECT_EQ(d3.GetPixel(2, 1), 0u);
    // A parent position outside the parent ends the row.
    info = {&parent, 8, 0, true};
    // Destination x = 1 reads parent column 9, the last one; x = 2 would read column 10 and so
    // stays black.
    Bitmap keys = Filled(3, 1, kKeyColor), d4 = Filled(4, 4, 0);
    CopyWithParentBg(d4, keys, 1, 0, true, info, kKeyColor, {0, 0, 2, 0});
    EXPECT_EQ(d4.GetPixel(1, 0), MakeColor(9, 0, 77));
    EXPECT_EQ(d4.GetPixel(2, 0), 0u);
}

TEST(MaskBlend, BlackMaskGivesTheImageWhiteKeepsTheDestination)
{
    struct Case {
        uint8_t dst, img, mask;
        bool light;
        uint8_t expected;
    } const cases[] = {
        {100, 200, 0, false, 200},   {100, 200, 255, false, 100}, {0, 255, 255, false, 0},
        {255, 0, 128, false, 127},   {100, 200, 0, true, 160},    {100, 200, 200, true, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.light ? MaskBlendChannelLight(c.dst, c.img, c.mask) : MaskBlendChannel(c.dst, c.img, c.mask),
                  c.expected);
        Bitmap d = Filled(4, 4, MakeColor(c.dst, c.dst, c.dst)), img = Filled(6, 3, MakeColor(c.img, c.img, c.img));
        img.SetPixel(4, 1, MakeColor(c.mask, c.mask, c.mask)); // the mask beside the image, as in skins
        // Right and bottom are exclusive here, unlike in BlendColorRect: {1, 1, 2, 2} is a single
        // pixel, which is why (3, 3) must keep its value.
        MaskBlend(d, {2, 2}, img, {1, 1, 2, 2}, img, {4, 1}, c.light);
        EXPECT_EQ(d.GetPixel(2, 2), MakeColor(c.expected, c.expected, c.expected));
        EXPECT_EQ(d.GetPixel(3, 3), MakeColor(c.dst, c.dst, c.dst));
    }
}

TEST(Colours, GreyMixSaturationAndHue)
{
    Bitmap b = Filled(2, 2, MakeColor(10, 20, 33));
    b.SetPixel(0, 0, kKeyColor);
    GrayscaleExceptKey(b, kKeyColor);
    EXPECT_EQ(b.GetPixel(0, 0), kKeyColor);
    // The grey is the plain mean of the channels, 63 / 3 = 21. GrayscaleBitmap has no key, so it
    // turns the key pixel into 510 / 3 = 170.
    EXPECT_EQ(b.GetPixel(1, 1), MakeColor(21, 21, 21));
    GrayscaleBitmap(b);
    EXPECT_EQ(b.GetPixel(0, 0), MakeColor(170, 170, 170));

    EXPECT_EQ(MixColors(0x01FF0000, 0x000000FF, 0.4), 0x01660099u); // top byte of a kept
    EXPECT_EQ(MixColors(MakeColor(11, 0, 0), 0, 0.5), MakeColor(6, 0, 0)); // 5.5 to even

    // Each channel moves towards the mean by the given percentage: at 50, 255 goes halfway to 85
    // and gives 170. Negative amounts move it away and are clamped, so 200 around a mean of 100
    // would reach 300 and stops at 255.
    struct Sat {
        Color in;
        int32_t amount;
        Color out;
    } const sats[] = {
        {MakeColor(255, 0, 0), 50, MakeColor(170, 42, 42)},   // 42.5 to even
        {MakeColor(255, 0, 0), 100, MakeColor(85, 85, 85)},
        {MakeColor(200, 100, 0), -100, MakeColor(255, 100, 0)},
        {MakeColor(12, 34, 56), 0, MakeColor(12, 34, 56)},    // 0 changes nothing
    };
    for (const Sat& s : sats)
        EXPECT_EQ(ChangeSaturation(s.in, s.amount), s.out) << s.amount;

    // In the 360 case the hue of about 126.3 degrees becomes 126, so the last channel returns as
    // 10 + 190 * 6 / 60 = 29 instead of 30.
    struct Hue {
        int32_t degrees;
        Color in, out;
    } const hues[] = {
        {120, MakeColor(255, 0, 0), MakeColor(0, 255, 0)},
        {240, MakeColor(255, 0, 0), MakeColor(0, 0, 255)},
        {-120, MakeColor(255, 0, 0), MakeColor(0, 0, 255)},  // negative sums wrap
        {-480, MakeColor(255, 0, 0), MakeColor(0, 0, 255)},
        {360, MakeColor(10, 200, 30), MakeColor(10, 200, 29)}, // the hue is rounded to whole degrees
        {90, MakeColor(128, 128, 128), MakeColor(128, 128, 128)}, // grey stays
        {30, MakeColor(255, 0, 0), MakeColor(255, 128, 0)},       // 127.5 to even
    };
    for (const Hue& h : hues)
        EXPECT_EQ(ChangeHue(h.degrees, h.in), h.out) << h.degrees;
}

TEST(BlendToBitmap32, MaskOrAmountAndTheFourthByteKept)
{
    Bitmap out = CreateBmp32(2, 2), first = Filled(2, 2, MakeColor(200, 0, 100)), second = Filled(2, 2, MakeColor(0, 200, 100));
    out.Row(0)[3] = 7;
    BlendToBitmap32(out, first, second, 128, nullptr);
    EXPECT_EQ(out.Row(0)[2], 100); // red: (0 * 256 + 200 * 128) >> 8
    EXPECT_EQ(out.Row(0)[1], 100); // green: (200 * 256 - 200 * 128) >> 8
    EXPECT_EQ(out.Row(0)[3], 7);
    Bitmap mask = Filled(2, 2, MakeColor(255, 255, 255));
    // The amount of 0 would select the second bitmap, whose red is 0. Getting (200 * 255) >> 8 =
    // 199 shows that a mask, when given, replaces the amount.
    BlendToBitmap32(out, first, second, 0, &mask);
    EXPECT_EQ(out.Row(1)[2], 199);
}

TEST(PaintShadow, DarkensTowardsTheMiddleAndKeepsTheOutside)
{
    Bitmap b = Filled(40, 40, MakeColor(255, 255, 255));
    PaintShadow(b, {5, 5, 35, 35}, 0, 4, 6, MakeColor(0, 0, 0));
    EXPECT_EQ(b.GetPixel(2, 2), MakeColor(255, 255, 255));
    EXPECT_EQ(b.GetPixel(20, 20), 0u); // transparency 0: the full shadow colour inside the blur
    // Row 20 is far from the corners, so these two samples, 1 and 4 pixels in from the left side,
    // compare only the fall-off of that edge.
    const uint8_t edge = uint8_t(b.GetPixel(6, 20)), inner = uint8_t(b.GetPixel(9, 20));
    EXPECT_GT(edge, inner);
    // The rounded corner keeps the background, but for the blend's rounding (a white mask gives 254).
    EXPECT_EQ(b.GetPixel(5, 5), MakeColor(254, 254, 254));
}

} // namespace
} // namespace vorlin::skin
