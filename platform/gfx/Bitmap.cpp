/*
 * Keeps pixels either in the owned buffer fData or, after Over, behind a foreign pointer with
 * fData left empty. Row access goes through fRow0 and fStride, which _PointRows derives from the
 * buffer, so it must run after fData gets new memory. Resize and SetFormat build a second bitmap
 * and move it into this one, so a failed allocation leaves the old picture whole.
 */
#include "platform/gfx/Bitmap.h"

#include "platform/gfx/GfxError.h"

#include <cstring>
#include <string>
#include <utility>

namespace vorlin::gfx {

Bitmap::Bitmap(int32_t width, int32_t height, PixelFormat format, RowOrder order)
    : fFormat(format), fOrder(order)
{
    _Allocate(width, height);
}

void Bitmap::_Allocate(int32_t width, int32_t height)
{
    // The product is taken in 64 bits because two large sides would overflow 32. 32768 x 4096 is
    // exactly kMaxPixels and still passes; a side of zero is allowed too.
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide
        || int64_t(width) * height > kMaxPixels)
        throw GfxError("Bitmap size " + std::to_string(width) + "x" + std::to_string(height) + " is not supported");
    fWidth = width;
    fHeight = height;
    // Rounds up to a multiple of four: 5 pixels of 3 bytes give 15, and (15 + 3) & ~3 is 16.
    fRowBytes = (size_t(width) * BytesPerPixel() + 3) & ~size_t(3);
    // New pixels are black: cleared here unless the memory is zero already.
    fData.resize(fRowBytes * height);
    if (!fData.empty() && !LastPixelsZeroed())
        std::memset(fData.data(), 0, fData.size());
    _PointRows();
}

void Bitmap::_PointRows()
{
    if (fWidth == 0 || fHeight == 0) {
        fRow0 = nullptr;
        fStride = ptrdiff_t(fRowBytes);
        return;
    }
    if (fOrder == RowOrder::TopDown) {
        fRow0 = fData.data();
        fStride = ptrdiff_t(fRowBytes);
    } else {
        // Row 0 is the last one in memory. With 3 rows of 16 bytes it starts at offset 32, and the
        // stride of -16 brings row 2 to offset 0.
        fRow0 = fData.data() + fRowBytes * (fHeight - 1);
        fStride = -ptrdiff_t(fRowBytes);
    }
}

Bitmap Bitmap::Over(uint8_t* pixels, int32_t width, int32_t height, size_t rowBytes, PixelFormat format)
{
    Bitmap b;
    if (!pixels || width <= 0 || height <= 0)
        return b;
    b.fFormat = format;
    b.fOrder = RowOrder::TopDown;
    b.fWidth = width;
    b.fHeight = height;
    b.fRowBytes = rowBytes;
    b.fStride = ptrdiff_t(rowBytes);
    b.fRow0 = pixels;
    return b;
}

// fRow0 and fStride are not copied, since they would lead into the other bitmap's memory. A
// borrowed source has an empty fData, so its rows are copied one by one; its order is top-down,
// which matches the ascending offsets used here.
Bitmap::Bitmap(const Bitmap& other)
    : fWidth(other.fWidth), fHeight(other.fHeight), fFormat(other.fFormat), fOrder(other.fOrder),
      fRowBytes(other.fRowBytes), fData(other.fData), fTransparent(other.fTransparent),
      fTransparentColor(other.fTransparentColor)
{
    if (other.Borrowed()) {
        fData.resize(fRowBytes * size_t(fHeight));
        for (int32_t y = 0; y < fHeight; ++y)
            std::memcpy(fData.data() + fRowBytes * size_t(y), other.Row(y), fRowBytes);
    }
    _PointRows();
}

Bitmap& Bitmap::operator=(const Bitmap& other)
{
    if (this != &other) {
        // The copy may throw while allocating; this bitmap is changed only afterwards, by the
        // move, which cannot.
        Bitmap copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept
{
    *this = std::move(other);
}

// Leaves the source empty with a null row 0. A borrowed source hands over just its pointer, so the
// result is borrowed as well.
Bitmap& Bitmap::operator=(Bitmap&& other) noexcept
{
    if (this == &other)
        return *this;
    fWidth = std::exchange(other.fWidth, 0);
    fHeight = std::exchange(other.fHeight, 0);
    fFormat = other.fFormat;
    fOrder = other.fOrder;
    fRowBytes = std::exchange(other.fRowBytes, 0);
    fStride = std::exchange(other.fStride, 0);
    fRow0 = std::exchange(other.fRow0, nullptr);
    fData = std::move(other.fData); // the buffer moves, so fRow0 stays valid
    other.fData.clear();
    fTransparent = other.fTransparent;
    fTransparentColor = other.fTransparentColor;
    return *this;
}

void Bitmap::Resize(int32_t width, int32_t height)
{
    // With an unchanged size nothing is reallocated, and a borrowed bitmap stays borrowed.
    if (width == fWidth && height == fHeight)
        return;
    Bitmap resized(width, height, fFormat, fOrder);
    int32_t rows = std::min(height, fHeight);
    // Only whole pixels of the shared width are copied, not the padding. Zero bytes end the loop
    // before an empty bitmap's null rows are used.
    size_t bytes = size_t(std::min(width, fWidth)) * BytesPerPixel();
    for (int32_t y = 0; y < rows && bytes > 0; ++y)
        std::memcpy(resized.Row(y), Row(y), bytes);
    resized.fTransparent = fTransparent;
    resized.fTransparentColor = fTransparentColor;
    *this = std::move(resized);
}

void Bitmap::SetFormat(PixelFormat format)
{
    if (format == fFormat)
        return;
    // The new buffer starts out zeroed, which is what makes a new fourth byte 0; the loop writes
    // just three bytes per pixel.
    Bitmap converted(fWidth, fHeight, format, fOrder);
    int srcBpp = BytesPerPixel();
    int dstBpp = converted.BytesPerPixel();
    for (int32_t y = 0; y < fHeight; ++y) {
        const uint8_t* s = Row(y);
        uint8_t* d = converted.Row(y);
        for (int32_t x = 0; x < fWidth; ++x, s += srcBpp, d += dstBpp) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
    converted.fTransparent = fTransparent;
    converted.fTransparentColor = fTransparentColor;
    *this = std::move(converted);
}

Color Bitmap::GetPixel(int32_t x, int32_t y) const
{
    // Also catches an empty bitmap, whose row 0 is null.
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
        return kNoColor;
    const uint8_t* p = Row(y) + x * BytesPerPixel();
    return MakeColor(p[2], p[1], p[0]);
}

void Bitmap::SetPixel(int32_t x, int32_t y, Color c)
{
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
        return;
    // A system colour must be looked up before its bytes are split, or its index would be stored
    // as red. The fourth byte of a 32-bit pixel stays as it was.
    c = ColorToRGB(c);
    uint8_t* p = Row(y) + x * BytesPerPixel();
    p[0] = BlueOf(c);
    p[1] = GreenOf(c);
    p[2] = RedOf(c);
}

void Bitmap::Fill(Color c)
{
    c = ColorToRGB(c);
    for (int32_t y = 0; y < fHeight; ++y) {
        uint8_t* p = Row(y);
        for (int32_t x = 0; x < fWidth; ++x, p += BytesPerPixel()) {
            p[0] = BlueOf(c);
            p[1] = GreenOf(c);
            p[2] = RedOf(c);
        }
    }
}

Bitmap ConvertTo24(const Bitmap& source)
{
    Bitmap copy(source);
    copy.SetFormat(PixelFormat::Bpp24);
    return copy;
}

} // namespace vorlin::gfx
