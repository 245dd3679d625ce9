#include "skin/core/sGraphUtils.h"

#include <cstring>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace vorlin::skin {

namespace {

// Bitmaps narrower or lower than 2 pixels are refused too, so BlendBitmapRect and SumBitmaps leave
// them as they are.
bool Usable(const Bitmap& b)
{
    return b.Format() == gfx::PixelFormat::Bpp24 && b.Width() >= 2 && b.Height() >= 2;
}

uint8_t Clamp255(double v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }
// Floating values round to the nearest integer, ties to even.
int32_t RoundEven(double v) { return int32_t(std::nearbyint(v)); }

void PutPixel(uint8_t* p, Color c)
{
    p[0] = uint8_t(c >> 16);
    p[1] = uint8_t(c >> 8);
    p[2] = uint8_t(c);
}
bool SameRgb(const uint8_t* p, Color c)
{
    return p[2] == uint8_t(c) && p[1] == uint8_t(c >> 8) && p[0] == uint8_t(c >> 16);
}

// One row of the byte blend. 16-bit arithmetic is exact here (a + b = 255
// keeps every sum under 65536), and lets the compiler work on sixteen
// bytes at a time at the baseline instruction set, thirty-two where the
// processor has AVX2 and sixty-four with AVX-512 (versions chosen when the
// program starts).
// ThreadSanitizer cannot run that choice before it has started itself, so
// its builds keep the one version.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
void BlendRow(uint8_t* __restrict d, const uint8_t* __restrict s, size_t n, uint16_t a)
{
    const uint16_t b = uint16_t(255 - a);
    // Two bytes at a time as one 16-bit word: the low byte's sum is shifted
    // down, the high byte's sum keeps its high byte in place, so no
    // widening and narrowing of the bytes is needed.
    size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        uint16_t dw, sw;
        __builtin_memcpy(&dw, d + i, 2);
        __builtin_memcpy(&sw, s + i, 2);
        const uint16_t low = uint16_t(uint16_t(uint16_t((dw & 0xFF) * a) + uint16_t((sw & 0xFF) * b) + 127) >> 8);
        const uint16_t high = uint16_t(uint16_t(uint16_t((dw >> 8) * a) + uint16_t((sw >> 8) * b) + 127) & 0xFF00);
        const uint16_t out = uint16_t(low | high);
        __builtin_memcpy(d + i, &out, 2);
    }
    for (; i < n; ++i)
        d[i] = uint8_t(uint16_t(uint16_t(d[i] * a) + uint16_t(s[i] * b) + 127) >> 8);
}

} // namespace

Bitmap CreateBmp24(int32_t width, int32_t height) { return Bitmap(width, height, gfx::PixelFormat::Bpp24); }
Bitmap CreateBmp32(int32_t width, int32_t height) { return Bitmap(width, height, gfx::PixelFormat::Bpp32); }

// Only borrows the bitmap: the pointer and row address hold as long as the bitmap lives and keeps
// its pixels. A failed attach clears Width alone and leaves the other fields from the last bitmap,
// so the result has to be checked first.
bool TcvFast24::Attach(const Bitmap& bitmap)
{
    if (!Usable(bitmap)) {
        Width = 0;
        return false;
    }
    Bmp = &bitmap;
    Width = bitmap.Width();
    Height = bitmap.Height();
    Row0 = bitmap.Row0();
    Stride = bitmap.Stride();
    return true;
}

bool TcvFastSum24::Attach(const Bitmap& source, Bitmap& destination)
{
    if (!Usable(source) || !Usable(destination)) {
        Width = 0;
        return false;
    }
    Source = &source;
    Destination = &destination;
    Width = std::min(source.Width(), destination.Width());
    Height = std::min(source.Height(), destination.Height());
    SrcRow0 = source.Row0();
    SrcStride = source.Stride();
    DstRow0 = destination.Row0();
    DstStride = destination.Stride();
    return true;
}

// One object for the whole program: each Attach replaces what an earlier caller set, so do not
// rely on it across calls that may attach it too.
TcvFast24& Fast24()
{
    static TcvFast24 instance;
    return instance;
}
// Separate from Fast24, so that a parent's bitmap can be attached beside another one.
TcvFast24& Fast24Parent()
{
    static TcvFast24 instance;
    return instance;
}
TcvFastSum24& FastSum24()
{
    static TcvFastSum24 instance;
    return instance;
}

void FillRectColor(gfx::DeviceContext& dc, const Rect& rect, Color colour)
{
    const int32_t saved = dc.SaveState();
    dc.FillRect(rect, gfx::ColorToRGB(colour));
    dc.RestoreState(saved);
}

// percent is the share of the old pixel that stays: at 75, a value of 200 under a channel of 100
// becomes 150 + 25 = 175. Right and Bottom belong to the rectangle, hence the cut at width - 1 and
// height - 1.
void BlendColorRect(Bitmap& bitmap, Rect r, int32_t percent, Color colour)
{
    if (bitmap.Format() != gfx::PixelFormat::Bpp24)
        return;
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, bitmap.Width() - 1);
    r.Bottom = std::min(r.Bottom, bitmap.Height() - 1);
    if (r.Right < r.Left || r.Bottom < r.Top)
        return;
    const Color c = gfx::ColorToRGB(colour);
    const double p = percent / 100.0;
    // The exact formula once per byte value and channel, then a table lookup.
    std::array<std::array<uint8_t, 256>, 3> table{};
    const uint8_t channel[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)}; // blue, green, red
    for (int k = 0; k < 3; ++k)
        for (int v = 0; v < 256; ++v)
            table[size_t(k)][size_t(v)] = Clamp255(std::nearbyint(p * v + (1 - p) * channel[k]));
    for (int32_t y = r.Top; y <= r.Bottom; ++y) {
        uint8_t* p3 = bitmap.Row(y) + r.Left * 3;
        for (int32_t x = r.Left; x <= r.Right; ++x, p3 += 3) {
            p3[0] = table[0][p3[0]];
            p3[1] = table[1][p3[1]];
            p3[2] = table[2][p3[2]];
        }
    }
}

void BlendBitmapRect(Bitmap& destination, const Bitmap& source, uint32_t transparency, Point point, Rect src)
{
    TcvFastSum24& sum = FastSum24();
    if (!sum.Attach(source, destination))
        return;
    // A negative target moves the start in the source along: with point.X = -5 the first five
    // source columns are dropped. The cuts of src.Left and src.Top below do the reverse, moving
    // the target by the part missing in the source, so the pixels that remain keep their place.
    if (point.X < 0) {
        src.Left -= point.X;
        point.X = 0;
    }
    if (point.Y < 0) {
        src.Top -= point.Y;
        point.Y = 0;
    }
    if (src.Left < 0) {
        point.X -= src.Left;
        src.Left = 0;
    }
    if (src.Top < 0) {
        point.Y -= src.Top;
        src.Top = 0;
    }
    src.Right = std::min(src.Right, source.Width());
    src.Bottom = std::min(src.Bottom, source.Height());
    const int32_t w = std::min(src.Right - src.Left, destination.Width() - point.X);
    const int32_t h = std::min(src.Bottom - src.Top, destination.Height() - point.Y);
    if (w <= 0 || h <= 0)
        return;
    // Only the low byte counts, so 256 acts as 0.
    sum.Alpha = uint8_t(transparency);
    sum.SrcRect = {src.Left, src.Top, src.Left + w, src.Top + h};
    sum.DstRect = {point.X, point.Y, point.X + w, point.Y + h};
    const uint16_t a = sum.Alpha;
    // BlendRow promises the compiler that its two rows do not overlap, so blending within one
    // bitmap needs this plain loop.
    if (&source == &destination) {
        // Within one bitmap the order decides overlapping areas: rows from
        // the bottom up, bytes from the right end to the left.
        const uint16_t b = uint16_t(255 - a);
        // When the target lies below the source, or to its right on the same rows, each byte is
        // read before it is overwritten; the other way round, bytes already blended are read again
        // where the areas overlap.
        for (int32_t row = h - 1; row >= 0; --row) {
            uint8_t* d = destination.Row(point.Y + row) + point.X * 3;
            const uint8_t* s = source.Row(src.Top + row) + src.Left * 3;
            for (int32_t i = w * 3 - 1; i >= 0; --i)
                d[i] = uint8_t((d[i] * a + s[i] * b + 127) >> 8);
        }
        return;
    }
    for (int32_t row = h - 1; row >= 0; --row)
        BlendRow(destination.Row(point.Y + row) + point.X * 3, source.Row(src.Top + row) + src.Left * 3,
                 size_t(w) * 3, a);
}

void SumBitmaps(Bitmap& destination, const Bitmap& source, uint32_t transparency)
{
    if (source.Width() != destination.Width() || source.Height() != destination.Height())
        return;
    TcvFastSum24& sum = FastSum24();
    if (!sum.Attach(source, destination))
        return;
    sum.Alpha = uint8_t(transparency);
    const size_t n = size_t(sum.Width) * 3;
    for (int32_t y = sum.Height - 1; y >= 0; --y)
        BlendRow(sum.DstRow0 + y * sum.DstStride, sum.SrcRow0 + y * sum.SrcStride, n, sum.Alpha);
}

namespace {

// round(s - ratio * (s - d)), ties to even, for every pair of bytes: the
// blend by a ratio as a lookup. The few ratios the skin uses (the disabled
// look's, the glyphs') are kept, each made once per thread.
class RatioTable {
public:
    static const RatioTable& For(double ratio)
    {
        thread_local std::array<std::unique_ptr<RatioTable>, 4> kept;
        thread_local size_t next = 0;
        for (const auto& t : kept)
            if (t && std::memcmp(&t->fRatio, &ratio, sizeof ratio) == 0)
                return *t;
        auto& slot = kept[next++ % kept.size()];
        slot = std::make_unique<RatioTable>(ratio);
        return *slot;
    }
    explicit RatioTable(double ratio) : fRatio(ratio)
    {
        for (int s = 0; s < 256; ++s)
            for (int d = 0; d < 256; ++d)
                fOut[size_t(s) << 8 | size_t(d)] = Blend(uint8_t(s), uint8_t(d), ratio);
    }
    static uint8_t Blend(uint8_t s, uint8_t d, double ratio)
    {
        return Clamp255(std::nearbyint(s - ratio * (int(s) - int(d))));
    }
    uint8_t operator()(uint8_t s, uint8_t d) const { return fOut[size_t(s) << 8 | d]; }

private:
    double fRatio;
    std::array<uint8_t, 256 * 256> fOut;
};

// Below this many bytes the formula is cheaper than making a table.
constexpr int64_t kRatioTableFrom = 16384;

} // namespace

void BlendBitmapByRatio(Bitmap& destination, int32_t x, int32_t y, Color keyColour, double ratio, Rect r,
                        const Bitmap& source)
{
    if (destination.Format() != gfx::PixelFormat::Bpp24 || source.Format() != gfx::PixelFormat::Bpp24)
        return;
    const bool keyed = keyColour < 0xFF000000u;
    if (r.Left < 0) {
        x -= r.Left;
        r.Left = 0;
    }
    if (r.Top < 0) {
        y -= r.Top;
        r.Top = 0;
    }
    // The columns inside both bitmaps.
    const int32_t sx0 = std::max(r.Left, r.Left - x);
    const int32_t sx1 = std::min({r.Right + 1, source.Width(), destination.Width() - x + r.Left});
    if (sx1 <= sx0 || r.Bottom < r.Top)
        return;
    const bool byTable = int64_t(sx1 - sx0) * (int64_t(r.Bottom) - r.Top + 1) * 3 >= kRatioTableFrom;
    const RatioTable* table = byTable ? &RatioTable::For(ratio) : nullptr;
    for (int32_t sy = r.Top; sy <= r.Bottom; ++sy) {
        const int32_t dy = y + sy - r.Top;
        if (sy >= source.Height() || dy < 0 || dy >= destination.Height())
            continue;
        const uint8_t* sp = source.Row(sy) + sx0 * 3;
        uint8_t* dp = destination.Row(dy) + (x + sx0 - r.Left) * 3;
        for (int32_t sx = sx0; sx < sx1; ++sx, sp += 3, dp += 3) {
            if (keyed && SameRgb(sp, keyColour))
                continue;
            if (table) {
                dp[0] = (*table)(sp[0], dp[0]);
                dp[1] = (*table)(sp[1], dp[1]);
                dp[2] = (*table)(sp[2], dp[2]);
            } else {
                for (int k = 0; k < 3; ++k)
                    dp[k] = RatioTable::Blend(sp[k], dp[k], ratio);
            }
        }
    }
}

void CopyTransparentRect(Bitmap& destination, const Bitmap& source, int32_t x, int32_t y, Color key, Rect r)
{
    if (destination.Format() != gfx::PixelFormat::Bpp24 || source.Format() != gfx::PixelFormat::Bpp24)
        return;
    // The columns inside both bitmaps, then runs of pixels that are not the key, copied whole.
    const int32_t x0 = std::max({r.Left, 0, r.Left - x});
    // x1 is the first column no longer copied. The limits are bitmap edges turned into source
    // columns: column sx lands in x + sx - r.Left, so with x = -3 and r.Left = 0 the copy starts
    // at source column 3.
    const int32_t x1 = std::min({r.Right + 1, source.Width(), destination.Width() - x + r.Left});
    if (x1 <= x0)
        return;
    for (int32_t sy = std::max(r.Top, 0); sy <= r.Bottom && sy < source.Height(); ++sy) {
        const int32_t dy = y + sy - r.Top;
        if (dy < 0 || dy >= destination.Height())
            continue;
        const uint8_t* s = source.Row(sy);
        // Shifted so that the same source column indexes both rows; only columns from x0 up to,
        // but not including, x1 are valid in it.
        uint8_t* d = destination.Row(dy) + (x - r.Left) * 3;
        int32_t run = -1;
        for (int32_t sx = x0; sx <= x1; ++sx) {
            // Column x1 counts as key without being read, which flushes a run that reaches the
            // end. With keys in columns 0 and 4 of 0 to 6, the runs 1 to 3 and 5 to 6 are copied.
            const bool keyed = sx == x1 || SameRgb(s + sx * 3, key);
            if (keyed && run >= 0) {
                std::memcpy(d + run * 3, s + run * 3, size_t(sx - run) * 3);
                run = -1;
            } else if (!keyed && run < 0) {
                run = sx;
            }
        }
    }
}

void CopyTransparent(Bitmap& destination, const Bitmap& source, int32_t x, int32_t y, Color key)
{
    CopyTransparentRect(destination, source, x, y, key, {0, 0, source.Width() - 1, source.Height() - 1});
}

void CopyWithParentBg(Bitmap& destination, const Bitmap& source, int32_t x, int32_t y, bool useParent,
                      const TsParentCacheInfo& parent, Color key, Rect r)
{
    if (destination.Format() != gfx::PixelFormat::Bpp24 || source.Format() != gfx::PixelFormat::Bpp24)
        return;
    TcvFast24& back = Fast24Parent();
    // back may be used only when this is true: the conditions are tested from left to right, and
    // Attach runs last. A key pixel without a usable parent leaves the destination as it is.
    const bool fromParent = useParent && parent.Ready && parent.Bmp && back.Attach(*parent.Bmp);
    for (int32_t sy = std::max(r.Top, 0); sy <= r.Bottom && sy < source.Height(); ++sy) {
        const int32_t dy = y + sy - r.Top;
        if (dy < 0 || dy >= destination.Height())
            continue;
        const uint8_t* s = source.Row(sy);
        uint8_t* d = destination.Row(dy);
        for (int32_t sx = std::max(r.Left, 0); sx <= r.Right && sx < source.Width(); ++sx) {
            const int32_t dx = x + sx - r.Left;
            if (dx < 0 || dx >= destination.Width())
                continue;
            if (!SameRgb(s + sx * 3, key)) {
                std::copy_n(s + sx * 3, 3, d + dx * 3);
                continue;
            }
            if (!fromParent)
                continue;
            const int32_t px = parent.X + dx, py = parent.Y + dy;
            if (px < 0 || py < 0 || px >= back.Width || py >= back.Height)
                break; // the parent's background ends here for this row
            PutPixel(d + dx * 3, back.Pixel(px, py));
        }
    }
}

// Without light, a mask byte weighs the destination, channel by channel: 0 puts the image there,
// 128 mixes 100 over 200 to (25600 + 100 * 128) >> 8 = 150, and 255 keeps nearly all of the
// destination.
void MaskBlend(Bitmap& destination, Point at, const Bitmap& image, const Rect& imageRect, const Bitmap& mask,
               Point maskAt, bool light)
{
    if (destination.Format() != gfx::PixelFormat::Bpp24 || image.Format() != gfx::PixelFormat::Bpp24
        || mask.Format() != gfx::PixelFormat::Bpp24)
        return;
    // Rows and columns inside all three bitmaps.
    const int32_t x0 = std::max({imageRect.Left, -at.X + imageRect.Left, -maskAt.X + imageRect.Left, 0});
    const int32_t x1 = std::min({imageRect.Right, image.Width(), destination.Width() - at.X + imageRect.Left,
                                 mask.Width() - maskAt.X + imageRect.Left});
    const int32_t y0 = std::max({imageRect.Top, -at.Y + imageRect.Top, -maskAt.Y + imageRect.Top, 0});
    const int32_t y1 = std::min({imageRect.Bottom, image.Height(), destination.Height() - at.Y + imageRect.Top,
                                 mask.Height() - maskAt.Y + imageRect.Top});
    if (x1 <= x0 || y1 <= y0)
        return;
    const size_t n = size_t(x1 - x0) * 3;
    for (int32_t iy = y0; iy < y1; ++iy) {
        uint8_t* d = destination.Row(at.Y + iy - imageRect.Top) + (at.X + x0 - imageRect.Left) * 3;
        const uint8_t* s = image.Row(iy) + x0 * 3;
        const uint8_t* m = mask.Row(maskAt.Y + iy - imageRect.Top) + (maskAt.X + x0 - imageRect.Left) * 3;
        if (light) {
            for (size_t i = 0; i < n; ++i)
                d[i] = MaskBlendChannelLight(d[i], s[i], m[i]);
        } else {
            // MaskBlendChannel without its clamp, which this blend never needs
            // (the result lies between image and destination): it vectorises.
            for (size_t i = 0; i < n; ++i)
                d[i] = uint8_t((int32_t(s[i]) * 256 + (int32_t(d[i]) - int32_t(s[i])) * int32_t(m[i])) >> 8);
        }
    }
}

void GrayscaleExceptKey(Bitmap& bitmap, Color colour)
{
    if (bitmap.Format() != gfx::PixelFormat::Bpp24)
        return;
    // Key pixels keep their exact colour, so that a later copy with the same key still leaves them
    // out.
    const bool keyed = colour != gfx::kNoColor;
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        uint8_t* p = bitmap.Row(y);
        for (int32_t x = 0; x < bitmap.Width(); ++x, p += 3) {
            if (keyed && SameRgb(p, colour))
                continue;
            const uint8_t g = uint8_t((p[0] + p[1] + p[2]) / 3);
            p[0] = p[1] = p[2] = g;
        }
    }
}

void GrayscaleBitmap(Bitmap& bitmap) { GrayscaleExceptKey(bitmap, gfx::kNoColor); }

// ratio is the share of a: 200 and 100 at 0.25 mix to 125. The top byte comes from a alone.
Color MixColors(Color a, Color b, double ratio)
{
    Color out = a & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
        out |= Color(Clamp255(std::nearbyint(ratio * (ca - cb) + cb))) << shift;
    }
    return out;
}

// Moves each channel towards the mean by amount percent: 200, 100, 60 have the mean 120 and become
// 160, 110, 90 at 50. At 100 the colour is grey, and a negative amount moves the channels apart
// until they are clamped.
Color ChangeSaturation(Color colour, int32_t amount)
{
    if (amount == 0)
        return colour; // no change, not black
    const int r = int(colour & 0xFF), g = int((colour >> 8) & 0xFF), b = int((colour >> 16) & 0xFF);
    const double mean = (r + g + b) / 3.0;
    auto move = [&](int c) { return Color(Clamp255(std::nearbyint(c + amount * (mean - c) / 100.0))); };
    return (colour & 0xFF000000u) | move(r) | (move(g) << 8) | (move(b) << 16);
}

// Goes through hue, saturation and value: the hue is turned and rounded to whole degrees, and the
// channels are rebuilt from its sixth of the circle. Red turned by 120 lands in sector 2 with f =
// 0 and becomes green.
Color ChangeHue(int32_t degrees, Color colour)
{
    const double r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    const double v = std::max({r, g, b}), low = std::min({r, g, b});
    // Black and greys have no hue, and the divisions by v and delta below would be by zero.
    if (v <= 0 || v == low)
        return colour;
    const double s = (v - low) / v, delta = v - low;
    double h;
    if (v == r)
        h = 60 * (g - b) / delta;
    else if (v == g)
        h = 60 * (2 + (b - r) / delta);
    else
        h = 60 * (4 + (r - g) / delta);
    if (h < 0)
        h += 360;
    // The remainder keeps the sign in C++, so a negative turn is lifted into 0..359 afterwards: 30
    // - 90 = -60 becomes 300.
    int32_t turned = RoundEven(h + degrees) % 360;
    if (turned < 0)
        turned += 360;
    const int sector = turned / 60;
    const double f = turned / 60.0 - sector;
    auto level = [](double x) { return Color(Clamp255(std::nearbyint(x))); };
    // Over a sector q falls from the highest level to the lowest while t rises the other way; p is
    // the lowest level.
    const Color cv = level(v), p = level(v * (1 - s)), q = level(v * (1 - f * s)), t = level(v * (1 - (1 - f) * s));
    Color rr, gg, bb;
    switch (sector) {
    case 0: rr = cv, gg = t, bb = p; break;
    case 1: rr = q, gg = cv, bb = p; break;
    case 2: rr = p, gg = cv, bb = t; break;
    case 3: rr = p, gg = q, bb = cv; break;
    case 4: rr = t, gg = p, bb = cv; break;
    default: rr = cv, gg = p, bb = q; break;
    }
    return (colour & 0xFF000000u) | rr | (gg << 8) | (bb << 16);
}

// amount is the weight of first out of 256: at 64, 200 over 100 gives (25600 + 6400) >> 8 = 125.
// first and second are read at three bytes a pixel and must be 24-bit; the fourth byte of output
// is left as it was.
void BlendToBitmap32(Bitmap& output, const Bitmap& first, const Bitmap& second, int32_t amount, const Bitmap* mask)
{
    if (output.Format() != gfx::PixelFormat::Bpp32 || first.Dimensions() != output.Dimensions()
        || second.Dimensions() != output.Dimensions())
        return;
    // A mask of another size or format is dropped, and amount then applies to the whole bitmap.
    if (mask && (mask->Dimensions() != output.Dimensions() || mask->Format() != gfx::PixelFormat::Bpp24))
        mask = nullptr;
    for (int32_t y = 0; y < output.Height(); ++y) {
        uint8_t* o = output.Row(y);
        const uint8_t* f = first.Row(y);
        const uint8_t* s = second.Row(y);
        const uint8_t* m = mask ? mask->Row(y) : nullptr;
        for (int32_t x = 0; x < output.Width(); ++x, o += 4, f += 3, s += 3) {
            for (int k = 0; k < 3; ++k) {
                const int a = m ? m[x * 3 + k] : amount;
                const int v = (s[k] * 256 + (f[k] - s[k]) * a) >> 8;
                o[k] = uint8_t(std::clamp(v, 0, 255));
            }
        }
    }
}

// Builds a grey mask of nested rounded rectangles and blends the shadow colour into a copy of the
// area through it. Mask 255 leaves a pixel nearly as it is, and lower values let more of the
// shadow in; outside the rounded corners the mask stays white.
void PaintShadow(Bitmap& bitmap, const Rect& rect, int32_t transparency, int32_t radiusLimit, int32_t blur,
                 Color shadowColour)
{
    const Rect area = rect.Intersected(bitmap.Bounds());
    if (area.IsEmpty() || bitmap.Format() != gfx::PixelFormat::Bpp24)
        return;
    const int32_t w = area.Width(), h = area.Height();
    Bitmap work = CreateBmp24(w, h);
    {
        gfx::DeviceContext to(&work), from(&bitmap);
        to.BitBlt({0, 0, w, h}, from, area.TopLeft());
    }
    Bitmap mask = CreateBmp24(w, h);
    mask.Fill(gfx::MakeColor(255, 255, 255));
    // Half the area's size limits both, so that the innermost ring does not turn inside out.
    const int32_t b = std::min({w / 2, h / 2, blur}), r = std::min({w / 2, h / 2, radiusLimit});
    const int32_t d = transparency * 255 / 100;
    {
        gfx::DeviceContext dc(&mask);
        dc.SetPen({gfx::PenStyle::Clear, 0, 1});
        auto ring = [&](int32_t inset, int32_t level) {
            const uint8_t v = uint8_t(std::clamp(level, 0, 255));
            dc.SetBrushColor(gfx::MakeColor(v, v, v));
            dc.RoundRect({inset, inset, w - inset, h - inset}, r, r);
        };
        ring(0, 255);
        // Drawn from the outside in, since each ring covers the inside of the one before.
        // transparency 60 gives d = 153; with b = 3 the step is 102 / 4 = 25.5, so the first two
        // rings get 153 + 76 = 229 and 153 + 51 = 204.
        for (int32_t t = 1; t <= b; ++t)
            ring(t, d + RoundEven(double(255 - d) / (b + 1) * (b + 1 - t)));
        ring(b, d);
    }
    const Color c = gfx::ColorToRGB(shadowColour);
    const uint8_t channel[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* p = work.Row(y);
        const uint8_t* m = mask.Row(y);
        for (int32_t i = 0; i < w * 3; ++i) {
            const int cc = channel[i % 3];
            // With m at 153, a black shadow over 200 gives (153 * 200) >> 8 = 119.
            p[i] = uint8_t(std::clamp((cc * 256 + m[i] * (p[i] - cc)) >> 8, 0, 255));
        }
    }
    gfx::DeviceContext to(&bitmap), from(&work);
    to.BitBlt(area, from, {0, 0});
}

} // namespace vorlin::skin
