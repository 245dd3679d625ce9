// Block transfers of the drawing context.
#include "platform/gfx/DeviceContext.h"

#include "platform/gfx/PixelOps.h"
#include "platform/gfx/PixelRows.h"

#include <bit>
#include <cstring>
#include <vector>

namespace vorlin::gfx {

namespace {

// Tells whether a ternary operation depends on the source at all. The code byte is a truth table
// indexed by pattern * 4 + source * 2 + destination, so the shift lines up the entries with the
// source bit set against those with it clear; if they agree, the source has no effect. For 0xF0
// both sides give 0x30, so no source is read; for 0xCC they are 0x33 and 0, so one is needed.
bool UsesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }

// Copies count pixels between rows of possibly different formats.
void CopyPixels(uint8_t* dst, int dstBpp, const uint8_t* src, int srcBpp, int32_t count)
{
    // Equal formats keep every byte of a pixel, and memmove also allows for a row shifted onto
    // itself within one bitmap.
    if (dstBpp == srcBpp) {
        std::memmove(dst, src, size_t(count) * dstBpp);
        return;
    }
    // The formats differ from here on, so a 3-byte source means a 4-byte destination.
    if (srcBpp == 3) {
        CopyRow24To32(dst, src, count);
        return;
    }
    int32_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // 32 bits into 24: four pixels at a time in whole words.
        for (; x + 4 <= count; x += 4, src += 16, dst += 12) {
            uint32_t in[4], out[3];
            std::memcpy(in, src, 16);
            // Each pixel lies in memory as blue, green, red and a fourth byte that is dropped. The
            // three words written hold B0 G0 R0 B1, then G1 R1 B2 G2, then R2 B3 G3 R3; the shifts
            // give this only in little-endian order.
            out[0] = (in[0] & 0xFFFFFFu) | (in[1] << 24);
            out[1] = ((in[1] >> 8) & 0xFFFFu) | (in[2] << 16);
            out[2] = ((in[2] >> 16) & 0xFFu) | (in[3] << 8);
            std::memcpy(dst, out, 12);
        }
    }
    // Takes what the word loop left over: of 10 pixels the last 2, or all of them on a big-endian
    // machine.
    for (; x < count; ++x, src += srcBpp, dst += dstBpp)
        std::memcpy(dst, src, 3);
}

} // namespace

// Works in bitmap coordinates: the destination is cut down to what the source covers, then to each
// visible piece, and the rows of a piece are copied or combined. A null source bitmap is accepted
// as long as the operation does not use a source.
void DeviceContext::BitBlt(const Rect& destination, const DeviceContext& source, Point sourceOrigin, uint32_t rop)
{
    if (!fTarget)
        return;
    uint8_t code = uint8_t(rop >> 16);
    Rect d = _ToBitmap(destination);
    const Bitmap* srcBitmap = source.fTarget;
    Point s = source._ToBitmap(sourceOrigin);
    int32_t dx = s.X - d.Left, dy = s.Y - d.Top; // destination to source offset
    if (UsesSource(code)) {
        if (!srcBitmap)
            return;
        // Shifts the source bounds into destination space, so that y + dy and x + dx stay inside
        // the source bitmap below. With dx = -6 and a source 100 wide, the destination is limited
        // to columns 6 to 105.
        d = d.Intersected(srcBitmap->Bounds().Offset(-dx, -dy));
    }
    int dstBpp = fTarget->BytesPerPixel();
    int srcBpp = srcBitmap ? srcBitmap->BytesPerPixel() : 3;
    Color pattern = ColorToRGB(fState.CurrentBrush.Style == BrushStyle::Solid ? fState.CurrentBrush.BrushColor : 0);
    uint8_t pat[3] = {BlueOf(pattern), GreenOf(pattern), RedOf(pattern)};
    bool sameBitmap = srcBitmap == fTarget;

    _ForEachVisible(d, [&](const Rect& r) {
        // Within one bitmap an overlapping move must not read what it already wrote.
        bool upwards = sameBitmap && dy < 0;
        for (int32_t i = 0; i < r.Height(); ++i) {
            // When rows move down, the bottom one goes first: with dy = -1, going downwards would
            // write row 5 and then read it as the source of row 6.
            int32_t y = upwards ? r.Bottom - 1 - i : r.Top + i;
            uint8_t* out = fTarget->Row(y) + r.Left * dstBpp;
            const uint8_t* in = UsesSource(code) ? srcBitmap->Row(y + dy) + (r.Left + dx) * srcBpp : nullptr;
            if (code == 0xCC) {
                CopyPixels(out, dstBpp, in, srcBpp, r.Width());
                continue;
            }
            // Rare operations go byte by byte; a moving source in the same row is read first.
            std::vector<uint8_t> row;
            if (in && sameBitmap) {
                row.assign(in, in + size_t(r.Width()) * srcBpp);
                in = row.data();
            }
            for (int32_t x = 0; x < r.Width(); ++x)
                for (int k = 0; k < 3; ++k) {
                    // Without a source any value does, since the operation gives the same result
                    // for both source bits.
                    uint8_t sv = in ? in[x * srcBpp + k] : 0;
                    uint8_t& dv = out[x * dstBpp + k];
                    dv = pixel::Rop3(code, pat[k], sv, dv);
                }
        }
    });
}

// Walks the destination pixels and looks up a source pixel for each, so enlarging leaves no gaps.
// Unlike BitBlt it does not trim the destination to the source: pixels that map outside the source
// bitmap are skipped and keep what they had.
void DeviceContext::StretchBlt(const Rect& destination, const DeviceContext& source, const Rect& sourceRect,
                               uint32_t rop)
{
    const Bitmap* src = source.fTarget;
    // Zero sizes must stop here because the mapping below divides by the destination size.
    if (!fTarget || !src || destination.Width() == 0 || destination.Height() == 0 || sourceRect.Width() == 0
        || sourceRect.Height() == 0)
        return;
    uint8_t code = uint8_t(rop >> 16);
    // Mirroring: a negative size on either side flips the mapping.
    bool flipX = (destination.Width() < 0) != (sourceRect.Width() < 0);
    // Two negative sizes cancel out; only a difference in sign mirrors. The rectangles are then
    // put in ascending order, as the loops and the clipping expect.
    bool flipY = (destination.Height() < 0) != (sourceRect.Height() < 0);
    Rect d = _ToBitmap(Rect{std::min(destination.Left, destination.Right), std::min(destination.Top, destination.Bottom),
                            std::max(destination.Left, destination.Right),
                            std::max(destination.Top, destination.Bottom)});
    Rect sr = Rect{std::min(sourceRect.Left, sourceRect.Right), std::min(sourceRect.Top, sourceRect.Bottom),
                   std::max(sourceRect.Left, sourceRect.Right), std::max(sourceRect.Top, sourceRect.Bottom)};
    sr = sr.Offset(source._ToBitmap(Point{0, 0}).X, source._ToBitmap(Point{0, 0}).Y);
    int dstBpp = fTarget->BytesPerPixel(), srcBpp = src->BytesPerPixel();
    int64_t dw = d.Width(), dh = d.Height(), sw = sr.Width(), sh = sr.Height();
    Color pattern = ColorToRGB(fState.CurrentBrush.BrushColor);
    uint8_t pat[3] = {BlueOf(pattern), GreenOf(pattern), RedOf(pattern)};
    // When source and target are one bitmap, pixels are read from a copy taken before the first
    // write; otherwise later pixels could sample ones already overwritten.
    const Bitmap sourceCopy = src == fTarget ? *src : Bitmap();
    const Bitmap& from = src == fTarget ? sourceCopy : *src;

    // Which source column each target column shows, worked out once.
    std::vector<int32_t> columns(static_cast<size_t>(dw));
    bool everyColumn = true; // every target column has a source column
    for (int64_t i = 0; i < dw; ++i) {
        const int64_t k = flipX ? dw - 1 - i : i;
        // Scales the centre of the target pixel, k + 1/2, in whole numbers. Shrinking 10 columns
        // to 4 picks 1, 3, 6 and 8; mirrored, the same columns come out as 8, 6, 3, 1. The 64-bit
        // operands keep the product from overflowing.
        columns[size_t(i)] = int32_t(sr.Left + (2 * k + 1) * sw / (2 * dw)); // nearest pixel centre
        everyColumn = everyColumn && columns[size_t(i)] >= 0 && columns[size_t(i)] < from.Width();
    }
    _ForEachVisible(d, [&](const Rect& r) {
        // Starts afresh for each clip piece, because a row written for another piece need not
        // cover the columns of this one.
        const uint8_t* previousIn = nullptr;
        const uint8_t* previousOut = nullptr;
        for (int32_t y = r.Top; y < r.Bottom; ++y) {
            int64_t j = y - d.Top;
            if (flipY)
                j = dh - 1 - j;
            int32_t sy = int32_t(sr.Top + (2 * j + 1) * sh / (2 * dh)); // nearest pixel centre
            if (sy < 0 || sy >= from.Height())
                continue;
            uint8_t* out = fTarget->Row(y);
            const uint8_t* in = from.Row(sy);
            // A plain copy of the source row the row above showed is that row again.
            if (code == 0xCC && everyColumn && in == previousIn && dstBpp == 3) {
                std::memcpy(out + r.Left * 3, previousOut + r.Left * 3, size_t(r.Width()) * 3);
                continue;
            }
            for (int32_t x = r.Left; x < r.Right; ++x) {
                const int32_t sx = columns[size_t(x - d.Left)];
                if (sx < 0 || sx >= from.Width())
                    continue;
                const uint8_t* sp = in + sx * srcBpp;
                uint8_t* dp = out + x * dstBpp;
                if (code == 0xCC) {
                    std::memcpy(dp, sp, 3);
                } else {
                    for (int k = 0; k < 3; ++k)
                        dp[k] = pixel::Rop3(code, pat[k], sp[k], dp[k]);
                }
            }
            previousIn = in;
            previousOut = out;
        }
    });
}

// Uses the same centre mapping as StretchBlt, without mirroring or raster operations. Picking one
// source pixel rather than blending neighbours matters here: a blended edge colour would no longer
// equal the key and would show as a fringe.
void DeviceContext::TransparentBlt(const Rect& destination, const DeviceContext& source, const Rect& sourceRect,
                                   Color transparentColour)
{
    const Bitmap* src = source.fTarget;
    if (!fTarget || !src || destination.IsEmpty() || sourceRect.IsEmpty())
        return;
    Color key = ColorToRGB(transparentColour);
    Rect d = _ToBitmap(destination);
    Point so = source._ToBitmap(Point{0, 0});
    Rect sr = sourceRect.Offset(so.X, so.Y);
    int dstBpp = fTarget->BytesPerPixel(), srcBpp = src->BytesPerPixel();
    int64_t dw = d.Width(), dh = d.Height(), sw = sr.Width(), sh = sr.Height();
    _ForEachVisible(d, [&](const Rect& r) {
        for (int32_t y = r.Top; y < r.Bottom; ++y) {
            int32_t sy = int32_t(sr.Top + (2 * int64_t(y - d.Top) + 1) * sh / (2 * dh));
            if (sy < 0 || sy >= src->Height())
                continue;
            uint8_t* out = fTarget->Row(y);
            const uint8_t* in = src->Row(sy);
            for (int32_t x = r.Left; x < r.Right; ++x) {
                int32_t sx = int32_t(sr.Left + (2 * int64_t(x - d.Left) + 1) * sw / (2 * dw));
                if (sx < 0 || sx >= src->Width())
                    continue;
                const uint8_t* sp = in + sx * srcBpp;
                if (pixel::Load(sp) != key)
                    std::memcpy(out + x * dstBpp, sp, 3);
            }
        }
    });
}

void DeviceContext::DrawBitmap(Point at, const Bitmap& bitmap)
{
    StretchDrawBitmap(Rect::FromSize(at.X, at.Y, bitmap.Width(), bitmap.Height()), bitmap);
}

// Chooses the transfer: a transparent bitmap goes through TransparentBlt even at its own size, an
// opaque one through BitBlt when the sizes match and StretchBlt otherwise. The temporary context
// has no origins set, so the bitmap's bounds serve directly as source coordinates.
void DeviceContext::StretchDrawBitmap(const Rect& destination, const Bitmap& bitmap)
{
    if (bitmap.IsEmpty())
        return;
    // The source context only reads.
    DeviceContext source(const_cast<Bitmap*>(&bitmap));
    if (bitmap.Transparent())
        TransparentBlt(destination, source, bitmap.Bounds(), bitmap.TransparentColor());
    else if (destination.Width() == bitmap.Width() && destination.Height() == bitmap.Height())
        BitBlt(destination, source, {0, 0});
    else
        StretchBlt(destination, source, bitmap.Bounds());
}

} // namespace vorlin::gfx
