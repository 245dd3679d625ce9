// A drawing context over a bitmap.
//
// Coordinates given to the drawing calls are logical; a logical point p lands
// on bitmap pixel p + DeviceOrigin + ViewportOrigin. The device origin is
// set by whoever hands the context out (the window system puts a child
// window's client area there); the viewport origin belongs to the drawing
// code and is part of the saved state.
//
// What is drawn is clipped to the bitmap, to the system clip (the visible
// part of a window, set by the window system) and to the clip region of the
// current state, which drawing code may only narrow or widen back to the
// system clip.
#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/TextLayout.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vorlin::gfx {

// Mix modes of the pen (classic values).
enum Rop2 : int32_t {
    R2_BLACK = 1,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOP = 11,
    R2_COPYPEN = 13,
    R2_WHITE = 16,
};

// Raster operations of block transfers (classic ternary codes).
enum RasterOp : uint32_t {
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086,
    SRCAND = 0x008800C6,
    SRCINVERT = 0x00660046,
    SRCERASE = 0x00440328,
    NOTSRCCOPY = 0x00330008,
    NOTSRCERASE = 0x001100A6,
    MERGEPAINT = 0x00BB0226,
    DSTINVERT = 0x00550009,
    PATCOPY = 0x00F00021,
    PATINVERT = 0x005A0049,
    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062,
};

enum class PenStyle { Solid, Dot, Clear };
enum class BrushStyle { Solid, Clear };
enum class BackgroundMode { Transparent = 1, Opaque = 2 };

// Text alignment of TextOut (classic values).
enum TextAlign : uint32_t {
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};

struct Pen {
    PenStyle Style = PenStyle::Solid;
    Color PenColor = 0;
    int32_t Width = 1;
};

struct Brush {
    BrushStyle Style = BrushStyle::Solid;
    Color BrushColor = MakeColor(255, 255, 255);
};

// One vertex of a gradient fill: channels are 16 bits (byte << 8).
struct TriVertex {
    int32_t X = 0;
    int32_t Y = 0;
    uint16_t Red = 0;
    uint16_t Green = 0;
    uint16_t Blue = 0;
    uint16_t Alpha = 0;
};

enum class GradientMode { RectH, RectV, Triangle };

class DeviceContext {
public:
    // A context that draws nothing but can measure text (the screen's
    // measuring context).
    DeviceContext();
    explicit DeviceContext(Bitmap* target);

    Bitmap* Target() const { return fTarget; }

    // Set by the owner of the context, not by drawing code.
    void SetDeviceOrigin(Point origin);
    Point DeviceOrigin() const { return fDeviceOrigin; }
    // A region in bitmap coordinates outside of which nothing is drawn.
    void SetSystemClip(std::optional<Region> clip);
    // Where the dotted pattern of focus rectangles starts, in bitmap
    // coordinates (the brush origin): a window painted straight into its
    // frame puts it at its own origin to dot as it would in a buffer.
    void SetPatternOrigin(Point origin) { fPatternOrigin = origin; }

    // State that SaveState/RestoreState keep.
    int32_t SaveState();
    // Restores a saved state: a positive level returns to that level, a
    // negative one goes that many levels back. False when there is none.
    bool RestoreState(int32_t level = -1);

    Point ViewportOrigin() const { return fState.ViewportOrigin; }
    void SetViewportOrigin(Point origin);
    void OffsetViewportOrigin(int32_t dx, int32_t dy);

    // Clipping, in logical coordinates except SelectClipRegion (device).
    void IntersectClipRect(const Rect& r);
    void ExcludeClipRect(const Rect& r);
    // Replaces the clip region; nullopt removes it (back to the system clip).
    void SelectClipRegion(const std::optional<Region>& deviceRegion);
    // The visible area as logical coordinates.
    Rect ClipBox() const;
    bool IsVisible(Point p) const;
    bool IsVisible(const Rect& r) const;
    // The effective clip region in bitmap coordinates.
    const Region& EffectiveClip() const;

    const Pen& CurrentPen() const { return fState.CurrentPen; }
    void SetPen(const Pen& pen) { fState.CurrentPen = pen; }
    void SetPenColor(Color c) { fState.CurrentPen.PenColor = c; }
    const Brush& CurrentBrush() const { return fState.CurrentBrush; }
    void SetBrush(const Brush& brush) { fState.CurrentBrush = brush; }
    void SetBrushColor(Color c) { fState.CurrentBrush = {BrushStyle::Solid, c}; }
    Rop2 Mix() const { return fState.Mix; }
    void SetMix(Rop2 mix) { fState.Mix = mix; }

    // Fills and outlines.
    void FillRect(const Rect& r, Color c);
    void FillRect(const Rect& r); // with the current brush
    void FillRegion(const Region& deviceRegion, Color c);
    void FrameRect(const Rect& r, Color c);
    // Classic rectangle: outline with the pen, inside with the brush.
    void Rectangle(const Rect& r);
    void RoundRect(const Rect& r, int32_t ellipseWidth, int32_t ellipseHeight);
    // Inverts the pixels of the rectangle.
    void InvertRect(const Rect& r);
    // The dotted focus rectangle (inverting).
    void DrawFocusRect(const Rect& r);

    // Lines: each segment ends one pixel short of its end point.
    void MoveTo(Point p) { fState.PenPosition = p; }
    Point PenPosition() const { return fState.PenPosition; }
    void LineTo(Point p);
    void Polyline(const std::vector<Point>& points);

    Color GetPixel(Point p) const; // kNoColor outside the visible area
    void SetPixel(Point p, Color c);
    // Anti-aliased shapes: each pixel takes the colour by the share of it
    // that any of the polygons covers (16 samples). Logical coordinates.
    void FillPolygons(const std::vector<PolygonF>& polygons, Color c);

    // Block transfers between contexts (the source may be this context).
    void BitBlt(const Rect& destination, const DeviceContext& source, Point sourceOrigin, uint32_t rop = SRCCOPY);
    // Nearest-pixel stretch; negative sizes mirror.
    void StretchBlt(const Rect& destination, const DeviceContext& source, const Rect& sourceRect,
                    uint32_t rop = SRCCOPY);
    // Copies without the pixels of transparentColour, stretching as needed.
    void TransparentBlt(const Rect& destination, const DeviceContext& source, const Rect& sourceRect,
                        Color transparentColour);
    // Draws a bitmap at a point, honouring its transparent flag.
    void DrawBitmap(Point at, const Bitmap& bitmap);
    void StretchDrawBitmap(const Rect& destination, const Bitmap& bitmap);

    void GradientFill(const std::vector<TriVertex>& vertices, const std::vector<std::array<uint32_t, 3>>& triangles);
    void GradientFillRect(const TriVertex& topLeft, const TriVertex& bottomRight, GradientMode mode);

    // Text.
    void SetFont(const FontDescription& desc);
    const FontDescription& Font() const { return fState.FontDesc; }
    Color TextColor() const { return fState.TextColour; }
    void SetTextColor(Color c) { fState.TextColour = c; }
    Color BackgroundColor() const { return fState.BackgroundColour; }
    void SetBackgroundColor(Color c) { fState.BackgroundColour = c; }
    BackgroundMode Background() const { return fState.BackgroundMix; }
    void SetBackgroundMode(BackgroundMode mode) { fState.BackgroundMix = mode; }
    uint32_t TextAlignment() const { return fState.TextAlignFlags; }
    void SetTextAlignment(uint32_t align) { fState.TextAlignFlags = align; }

    TextMetrics GetTextMetrics() const;
    Size GetTextExtent(std::string_view utf8) const;
    void TextOut(Point p, std::string_view utf8);
    // The classic formatted text routine; answers the height of the text.
    // With DT_CALCRECT nothing is drawn and r gets the text's extent.
    int32_t DrawText(std::string_view utf8, Rect& r, uint32_t format);

private:
    struct State {
        Point ViewportOrigin;
        std::optional<Region> Clip; // bitmap coordinates
        Pen CurrentPen;
        Brush CurrentBrush;
        Rop2 Mix = R2_COPYPEN;
        Point PenPosition;
        FontDescription FontDesc;
        Color TextColour = 0;
        Color BackgroundColour = MakeColor(255, 255, 255);
        BackgroundMode BackgroundMix = BackgroundMode::Opaque;
        uint32_t TextAlignFlags = TA_LEFT | TA_TOP;
    };

    Point _ToBitmap(Point logical) const;
    Rect _ToBitmap(const Rect& logical) const;
    void _InvalidateClip() { fClipValid = false; }
    const Region& _BaseClip() const; // bitmap ∩ system clip
    template <typename F> void _ForEachVisible(const Rect& bitmapRect, F&& f) const;
    void _FillSpanRect(const Rect& bitmapRect, Color rgb, Rop2 mix);
    void _PlotPen(int32_t bx, int32_t by);
    void _Line(Point from, Point to);
    void _BlendMask(const uint8_t* mask, int32_t width, int32_t height, ptrdiff_t maskStride, Point bitmapAt,
                    Color rgb);
    FontInstance& _FontInstance() const;
    void _DrawLine(Point bitmapTopLeft, const std::u32string& text, const std::vector<int32_t>& underlined,
                   bool rightToLeft, bool expandTabs);
    TextMeasure _Measure() const;

    Bitmap* fTarget = nullptr;
    Point fDeviceOrigin;
    Point fPatternOrigin;
    std::optional<Region> fSystemClip;
    State fState;
    std::vector<State> fSaved;
    mutable Region fClip;
    mutable bool fClipValid = false;
    mutable Region fBase;
    mutable Rect fBaseBounds;
    mutable bool fBaseValid = false;
    mutable std::shared_ptr<FontInstance> fFont;
};

// Calls f with each visible piece of a rectangle in bitmap coordinates.
template <typename F>
inline void DeviceContext::_ForEachVisible(const Rect& bitmapRect, F&& f) const
{
    if (!fTarget || bitmapRect.IsEmpty())
        return;
    const Region& clip = EffectiveClip();
    if (!clip.Bounds().Intersects(bitmapRect))
        return;
    for (const Rect& c : clip.Rects()) {
        if (c.Top >= bitmapRect.Bottom)
            break;
        Rect piece = c.Intersected(bitmapRect);
        if (!piece.IsEmpty())
            f(piece);
    }
}

} // namespace vorlin::gfx
