// Device-independent bitmaps of 24 bits (bytes blue, green, red) or 32 bits
// (blue, green, red, a fourth byte) per pixel.
//
// Pixel loops reach the rows through the address of row 0 and a signed row
// stride, so bottom-up storage (the classic layout, stride negative) and
// top-down storage both work. Rows are padded to four bytes.
#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelMemory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlin::gfx {

enum class PixelFormat { Bpp24, Bpp32 };
enum class RowOrder { BottomUp, TopDown };

class Bitmap {
public:
    // Largest side and largest pixel count a bitmap may have; asking for
    // more raises GfxError instead of allocating.
    static constexpr int32_t kMaxSide = 32768;
    static constexpr int64_t kMaxPixels = int64_t(1) << 27;

    Bitmap() = default;
    Bitmap(int32_t width, int32_t height, PixelFormat format = PixelFormat::Bpp24,
           RowOrder order = RowOrder::BottomUp);
    // A top-down bitmap over pixels another owner keeps (a display's window
    // surface), drawn in place. Copies own their pixels, and Resize and
    // SetFormat move it to pixels of its own.
    static Bitmap Over(uint8_t* pixels, int32_t width, int32_t height, size_t rowBytes, PixelFormat format);
    bool Borrowed() const { return fRow0 && fData.empty(); }

    int32_t Width() const { return fWidth; }
    int32_t Height() const { return fHeight; }
    Size Dimensions() const { return {fWidth, fHeight}; }
    Rect Bounds() const { return {0, 0, fWidth, fHeight}; }
    bool IsEmpty() const { return fWidth == 0 || fHeight == 0; }
    PixelFormat Format() const { return fFormat; }
    RowOrder Order() const { return fOrder; }
    int BytesPerPixel() const { return fFormat == PixelFormat::Bpp24 ? 3 : 4; }

    // Address of row 0 and the distance in bytes from one row to the next
    // (negative for bottom-up storage). Null for an empty bitmap.
    uint8_t* Row0() { return fRow0; }
    const uint8_t* Row0() const { return fRow0; }
    ptrdiff_t Stride() const { return fStride; }
    uint8_t* Row(int32_t y) { return fRow0 + y * fStride; }
    const uint8_t* Row(int32_t y) const { return fRow0 + y * fStride; }
    // Bytes per row including padding (the absolute stride).
    size_t RowBytes() const { return fRowBytes; }

    // Changes the size; the overlapping part of the picture is kept and
    // new pixels are black.
    void Resize(int32_t width, int32_t height);
    // Changes the pixel format; colours are kept, a new fourth byte is 0.
    void SetFormat(PixelFormat format);

    // Checked single-pixel access for tests and rare reads: outside the
    // bitmap GetPixel answers kNoColor and SetPixel does nothing.
    Color GetPixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, Color c);
    void Fill(Color c);

    // A transparent bitmap is drawn without the pixels of TransparentColor.
    bool Transparent() const { return fTransparent; }
    void SetTransparent(bool value) { fTransparent = value; }
    Color TransparentColor() const { return fTransparentColor; }
    void SetTransparentColor(Color c) { fTransparentColor = c; }

    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;

private:
    void _Allocate(int32_t width, int32_t height);
    void _PointRows();

    int32_t fWidth = 0;
    int32_t fHeight = 0;
    PixelFormat fFormat = PixelFormat::Bpp24;
    RowOrder fOrder = RowOrder::BottomUp;
    size_t fRowBytes = 0;
    ptrdiff_t fStride = 0;
    uint8_t* fRow0 = nullptr;
    std::vector<uint8_t, PixelAllocator<uint8_t>> fData;
    bool fTransparent = false;
    Color fTransparentColor = kKeyColor;
};

// A 24-bit copy of any bitmap.
Bitmap ConvertTo24(const Bitmap& source);

} // namespace vorlin::gfx
