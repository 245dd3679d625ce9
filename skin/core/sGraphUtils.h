// The skin engine's pixel toolbox: bitmaps of 24 and 32 bits, fast row
// access, the blending rules (by percentage, by byte, by a grey mask, by a
// ratio), copies keyed on one colour, grey conversion and colour arithmetic.
// Every routine clips to both bitmaps and never raises for sizes.
#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DeviceContext.h"

#include <cstdint>

namespace vorlin::skin {

using gfx::Bitmap;
using gfx::Color;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

inline constexpr Color kKeyColor = 0xFF00FF; // a transparent pixel of skin images; "none" for colour answers
inline constexpr int32_t kNoColorValue = -1; // no colour where one is optional

Bitmap CreateBmp24(int32_t width, int32_t height);
Bitmap CreateBmp32(int32_t width, int32_t height);

// Read access to one 24-bit bitmap through its row addresses.
struct TcvFast24 {
    const Bitmap* Bmp = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    const uint8_t* Row0 = nullptr;
    ptrdiff_t Stride = 0;

    // False (and Width 0) for a bitmap under 2 x 2 pixels or not of 24 bits.
    bool Attach(const Bitmap& bitmap);
    // 0x00BBGGRR of (x, y); no range check, callers check.
    Color Pixel(int32_t x, int32_t y) const
    {
        const uint8_t* p = Row0 + y * Stride + x * 3;
        return Color(p[2]) | (Color(p[1]) << 8) | (Color(p[0]) << 16);
    }
};

// The state of one blend of a source into a destination.
struct TcvFastSum24 {
    const Bitmap* Source = nullptr;
    Bitmap* Destination = nullptr;
    int32_t Width = 0; // the smaller of the two
    int32_t Height = 0;
    const uint8_t* SrcRow0 = nullptr;
    ptrdiff_t SrcStride = 0;
    uint8_t* DstRow0 = nullptr;
    ptrdiff_t DstStride = 0;
    uint8_t Alpha = 0;
    Rect DstRect;
    Rect SrcRect;

    bool Attach(const Bitmap& source, Bitmap& destination);
};

// The process-wide instances: two readers (the second reads the parent's
// background) and one blender.
TcvFast24& Fast24();
TcvFast24& Fast24Parent();
TcvFastSum24& FastSum24();

// What a painted parent offers its children: its background and where the
// child's origin lies in it.
struct TsParentCacheInfo {
    const Bitmap* Bmp = nullptr;
    int32_t X = 0;
    int32_t Y = 0;
    bool Ready = false;
    // Where the parent has no picture to copy: its colour under the
    // control, and what the key pixels of the control's border show;
    // kKeyColor when the painter has none to give.
    Color Colour = kKeyColor;
    Color KeyColour = kKeyColor;
};

// Fills with a solid colour (system colours resolved); the context's state is kept.
void FillRectColor(gfx::DeviceContext& dc, const Rect& rect, Color colour);

// new = round(p * old + (1 - p) * c), p = percent / 100, ties to even; the
// rectangle is inclusive and cut to the bitmap.
void BlendColorRect(Bitmap& bitmap, Rect rect, int32_t percent, Color colour);
// new = (dst * a + src * (255 - a) + 127) >> 8 with a the low byte of
// transparency, for sourceRect of the source placed at point (clipped).
void BlendBitmapRect(Bitmap& destination, const Bitmap& source, uint32_t transparency, Point point, Rect sourceRect);
// The same over the whole of two bitmaps of one size; nothing otherwise.
void SumBitmaps(Bitmap& destination, const Bitmap& source, uint32_t transparency);
// new = round(src - ratio * (src - dst)); source pixels of keyColour are
// skipped unless it is -1 (no key). sourceRect is inclusive.
void BlendBitmapByRatio(Bitmap& destination, int32_t x, int32_t y, Color keyColour, double ratio, Rect sourceRect,
                        const Bitmap& source);

void CopyTransparent(Bitmap& destination, const Bitmap& source, int32_t x, int32_t y, Color transparentColour);
// sourceRect is inclusive.
void CopyTransparentRect(Bitmap& destination, const Bitmap& source, int32_t x, int32_t y, Color transparentColour,
                         Rect sourceRect);
// Key pixels take the parent's background when it is there, else are skipped.
void CopyWithParentBg(Bitmap& destination, const Bitmap& source, int32_t x, int32_t y, bool useParent,
                      const TsParentCacheInfo& parent, Color keyColour, Rect sourceRect);

// One channel of a masked image over the destination.
inline uint8_t MaskBlendChannel(uint8_t dst, uint8_t img, uint8_t mask)
{
    int v = (int(img) * 256 + (int(dst) - int(img)) * int(mask)) >> 8;
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}
inline uint8_t MaskBlendChannelLight(uint8_t dst, uint8_t img, uint8_t mask)
{
    return MaskBlendChannel(dst, img, uint8_t(mask + 100 > 255 ? 255 : mask + 100));
}
// The image rectangle over the destination at `at`, each pixel blended by
// the mask pixel at the same offset from maskAt; light takes mask + 100.
void MaskBlend(Bitmap& destination, Point at, const Bitmap& image, const Rect& imageRect, const Bitmap& mask,
               Point maskAt, bool light = false);

void GrayscaleBitmap(Bitmap& bitmap);
void GrayscaleExceptKey(Bitmap& bitmap, Color colour);

// Per channel round(ratio * (a - b) + b); the top byte of a is kept.
Color MixColors(Color a, Color b, double ratio);
// Towards grey (positive, 100 grey) or away from it (negative); 0 keeps the colour.
Color ChangeSaturation(Color colour, int32_t amount);
// Turns the hue by degrees (any sum wraps into 0..359); greys stay.
Color ChangeHue(int32_t degrees, Color colour);

// For the skin-change animation: per channel clamp((second * 256 + (first -
// second) * a) >> 8) into a 32-bit output, a from the mask or the amount.
void BlendToBitmap32(Bitmap& output, const Bitmap& first, const Bitmap& second, int32_t amount, const Bitmap* mask);

// A soft shadow of shadowColour under rect, its edge blurred over `blur`
// pixels and its corners rounded up to radiusLimit.
void PaintShadow(Bitmap& bitmap, const Rect& rect, int32_t transparency, int32_t radiusLimit, int32_t blur,
                 Color shadowColour);

} // namespace vorlin::skin
