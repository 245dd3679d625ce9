// State, clipping, fills, lines and gradients of the drawing context.
#include "platform/gfx/DeviceContext.h"

#include "platform/gfx/PixelOps.h"
#include "platform/gfx/PixelRows.h"

#include <cmath>
#include <cstring>

namespace vorlin::gfx {

DeviceContext::DeviceContext() = default;

DeviceContext::DeviceContext(Bitmap* target) : fTarget(target) {}

// Clips are stored in bitmap coordinates, so a new origin moves later drawing but not a clip that
// is already selected.
void DeviceContext::SetDeviceOrigin(Point origin)
{
    fDeviceOrigin = origin;
}

// Both cached regions depend on the system clip: the base clip directly, the effective clip
// through it.
void DeviceContext::SetSystemClip(std::optional<Region> clip)
{
    fSystemClip = std::move(clip);
    fBaseValid = false;
    _InvalidateClip();
}

// Returns the depth after the push, 1 for the first state. Passed to RestoreState as a positive
// level, it brings back exactly this state.
int32_t DeviceContext::SaveState()
{
    fSaved.push_back(fState);
    return int32_t(fSaved.size());
}

bool DeviceContext::RestoreState(int32_t level)
{
    int32_t depth = int32_t(fSaved.size());
    // Positive levels are absolute, others count back from the top. With three saved states, -1
    // gives 3 (the latest) and -3 gives 1; 0 gives 4 and is refused below.
    int32_t target = level > 0 ? level : depth + level + 1;
    if (target < 1 || target > depth)
        return false;
    // Most saved states bring back the clip in force (a fill in another
    // colour, a font for one line): the clip is worked out again only when
    // it changes.
    const bool sameClip = fState.Clip == fSaved[size_t(target - 1)].Clip;
    fState = fSaved[size_t(target - 1)];
    // Drops the restored state and those saved after it, so a level can be restored only once. The
    // state has to be copied out first.
    fSaved.resize(size_t(target - 1));
    fFont.reset();
    if (!sameClip)
        _InvalidateClip();
    return true;
}

// Part of fState, so SaveState and RestoreState cover it, unlike the device origin.
void DeviceContext::SetViewportOrigin(Point origin)
{
    fState.ViewportOrigin = origin;
}

void DeviceContext::OffsetViewportOrigin(int32_t dx, int32_t dy)
{
    fState.ViewportOrigin.X += dx;
    fState.ViewportOrigin.Y += dy;
}

// Adds both origins: the point (5, 5) with device origin (100, 50) and viewport origin (10, 0)
// lands on (115, 55).
Point DeviceContext::_ToBitmap(Point p) const
{
    return {p.X + fDeviceOrigin.X + fState.ViewportOrigin.X, p.Y + fDeviceOrigin.Y + fState.ViewportOrigin.Y};
}

Rect DeviceContext::_ToBitmap(const Rect& r) const
{
    Point o = _ToBitmap(Point{0, 0});
    return r.Offset(o.X, o.Y);
}

// The widest area that may be drawn on: the target's bounds cut by the system clip. Without a
// target the bounds are an empty rectangle.
const Region& DeviceContext::_BaseClip() const
{
    // Kept until the system clip or the target's size changes.
    const Rect bounds = fTarget ? fTarget->Bounds() : Rect{};
    if (!fBaseValid || bounds != fBaseBounds) {
        fBase = Region(bounds);
        if (fSystemClip)
            fBase.Intersect(*fSystemClip);
        fBaseBounds = bounds;
        fBaseValid = true;
    }
    return fBase;
}

const Region& DeviceContext::EffectiveClip() const
{
    // A target that changed its size (a cache made anew at another size)
    // brings its new bounds into the clip.
    if (!fClipValid || (fTarget && fTarget->Bounds() != fBaseBounds)) {
        // Works on a copy, because the intersection below must not narrow the cached base. The
        // call also refreshes fBaseBounds, so the size check above is satisfied next time.
        fClip = _BaseClip();
        if (fState.Clip)
            fClip.Intersect(*fState.Clip);
        fClipValid = true;
    }
    return fClip;
}

void DeviceContext::IntersectClipRect(const Rect& r)
{
    // With no clip selected, the base clip is the starting point. Its present extent then becomes
    // part of the state's clip, so a wider system clip set later does not widen this one.
    Region current = fState.Clip ? *fState.Clip : _BaseClip();
    current.Intersect(_ToBitmap(r));
    fState.Clip = std::move(current);
    _InvalidateClip();
}

void DeviceContext::ExcludeClipRect(const Rect& r)
{
    Region current = fState.Clip ? *fState.Clip : _BaseClip();
    current.Subtract(_ToBitmap(r));
    fState.Clip = std::move(current);
    _InvalidateClip();
}

// Replaces the selected clip instead of narrowing it. The region is in device coordinates, so the
// viewport origin is left out; nullopt leaves just the base clip.
void DeviceContext::SelectClipRegion(const std::optional<Region>& deviceRegion)
{
    if (deviceRegion) {
        Region r = *deviceRegion;
        r.Offset(fDeviceOrigin.X, fDeviceOrigin.Y);
        fState.Clip = std::move(r);
    } else {
        fState.Clip.reset();
    }
    _InvalidateClip();
}

Rect DeviceContext::ClipBox() const
{
    // Takes both origins off again, so callers get the box in the coordinates they draw with.
    Point o = _ToBitmap(Point{0, 0});
    return EffectiveClip().Bounds().Offset(-o.X, -o.Y);
}

bool DeviceContext::IsVisible(Point p) const
{
    return EffectiveClip().Contains(_ToBitmap(p));
}

bool DeviceContext::IsVisible(const Rect& r) const
{
    return EffectiveClip().Intersects(_ToBitmap(r));
}

// The common path of the solid fills, lines and outlines. It expects bitmap coordinates and a
// colour already passed through ColorToRGB, and clips by drawing only the visible pieces.
void DeviceContext::_FillSpanRect(const Rect& bitmapRect, Color rgb, Rop2 mix)
{
    if (mix == R2_NOP)
        return;
    // Black and white ignore the pen's colour, so they become plain copies and share the fast
    // path.
    if (mix == R2_BLACK)
        rgb = 0, mix = R2_COPYPEN;
    else if (mix == R2_WHITE)
        rgb = 0xFFFFFF, mix = R2_COPYPEN;
    int bpp = fTarget ? fTarget->BytesPerPixel() : 3;
    _ForEachVisible(bitmapRect, [&](const Rect& r) {
        size_t bytes = size_t(r.Width()) * bpp;
        if (mix == R2_COPYPEN) {
            // Copying the first row to the others, as done below for 24 bits, would also spread
            // its fourth bytes. The return leaves only the lambda; the next visible piece still
            // follows.
            if (bpp == 4) { // the fourth bytes stay
                for (int32_t y = r.Top; y < r.Bottom; ++y)
                    FillRow32(fTarget->Row(y) + r.Left * 4, rgb, r.Width());
                return;
            }
            // Fill the first row, then copy it to the others.
            uint8_t* first = fTarget->Row(r.Top) + r.Left * bpp;
            for (int32_t x = 0; x < r.Width(); ++x)
                pixel::Store(first + x * bpp, rgb);
            for (int32_t y = r.Top + 1; y < r.Bottom; ++y)
                std::memcpy(fTarget->Row(y) + r.Left * bpp, first, bytes);
            return;
        }
        // In the byte order of the pixels. Exclusive or undoes itself when repeated: 0xF0 with
        // 0xFF gives 0x0F, and then 0xF0 again.
        uint8_t mask[3] = {BlueOf(rgb), GreenOf(rgb), RedOf(rgb)};
        for (int32_t y = r.Top; y < r.Bottom; ++y) {
            uint8_t* p = fTarget->Row(y) + r.Left * bpp;
            for (int32_t x = 0; x < r.Width(); ++x, p += bpp)
                for (int k = 0; k < 3; ++k)
                    p[k] = mix == R2_NOT ? uint8_t(~p[k]) : uint8_t(p[k] ^ mask[k]);
        }
    });
}

void DeviceContext::FillRect(const Rect& r, Color c)
{
    // Always copies; the state's Mix applies to pen and brush shapes, not here.
    _FillSpanRect(_ToBitmap(r), ColorToRGB(c), R2_COPYPEN);
}

void DeviceContext::FillRect(const Rect& r)
{
    if (fState.CurrentBrush.Style == BrushStyle::Clear)
        return;
    FillRect(r, fState.CurrentBrush.BrushColor);
}

void DeviceContext::FillRegion(const Region& deviceRegion, Color c)
{
    Color rgb = ColorToRGB(c);
    // Device coordinates, as in SelectClipRegion: the viewport origin does not move the region.
    for (const Rect& r : deviceRegion.Rects())
        _FillSpanRect(r.Offset(fDeviceOrigin.X, fDeviceOrigin.Y), rgb, R2_COPYPEN);
}

void DeviceContext::FrameRect(const Rect& r, Color c)
{
    if (r.IsEmpty())
        return;
    // Right and bottom are exclusive, hence the -1. The side columns leave out the corners, which
    // the top and bottom rows have already covered.
    FillRect({r.Left, r.Top, r.Right, r.Top + 1}, c);
    FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, c);
    FillRect({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, c);
    FillRect({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, c);
}

void DeviceContext::InvertRect(const Rect& r)
{
    _FillSpanRect(_ToBitmap(r), 0, R2_NOT);
}

void DeviceContext::DrawFocusRect(const Rect& r)
{
    if (!fTarget || r.IsEmpty())
        return;
    // Every other pixel of the outline is inverted, so drawing twice erases.
    Rect b = _ToBitmap(r);
    auto invert = [&](int32_t x, int32_t y) {
        // Parity is counted from fPatternOrigin: with origin (0, 0), pixel (3, 5) is inverted and
        // (3, 4) is not. Erasing works only if that origin is the same in both calls.
        if (((x - fPatternOrigin.X + y - fPatternOrigin.Y) & 1) == 0)
            _FillSpanRect({x, y, x + 1, y + 1}, 0, R2_NOT);
    };
    for (int32_t x = b.Left; x < b.Right; ++x) {
        invert(x, b.Top);
        // In an outline one pixel high, top and bottom are the same row; inverting it twice would
        // make it vanish. The check for the right column does the same for width.
        if (b.Bottom - 1 > b.Top)
            invert(x, b.Bottom - 1);
    }
    for (int32_t y = b.Top + 1; y < b.Bottom - 1; ++y) {
        invert(b.Left, y);
        if (b.Right - 1 > b.Left)
            invert(b.Right - 1, y);
    }
}

void DeviceContext::_PlotPen(int32_t bx, int32_t by)
{
    const Pen& pen = fState.CurrentPen;
    int32_t w = std::max(1, pen.Width);
    // Centres a square on the point: width 3 covers -1 to +1. An even width reaches one pixel
    // further right and down, so width 4 covers -1 to +2.
    int32_t half = (w - 1) / 2;
    _FillSpanRect({bx - half, by - half, bx - half + w, by - half + w}, ColorToRGB(pen.PenColor), fState.Mix);
}

// Steps with an integer error term, where dy is kept negative. From (0, 0) to (3, 1) err starts at
// 2 and the points plotted are (0, 0), (1, 0) and (2, 1). Equal end points draw nothing.
void DeviceContext::_Line(Point from, Point to)
{
    const Pen& pen = fState.CurrentPen;
    if (pen.Style == PenStyle::Clear)
        return;
    Point a = _ToBitmap(from), b = _ToBitmap(to);
    int32_t dx = std::abs(b.X - a.X), dy = -std::abs(b.Y - a.Y);
    int32_t sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    int32_t err = dx + dy;
    int32_t step = 0;
    // The end point itself is not drawn.
    while (a.X != b.X || a.Y != b.Y) {
        // Dots follow the step count, which starts anew for each segment.
        if (pen.Style != PenStyle::Dot || (step & 1) == 0)
            _PlotPen(a.X, a.Y);
        ++step;
        // Both tests must use the error from before this step; when both hold, the move is
        // diagonal.
        int32_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            a.X += sx;
        }
        if (e2 <= dx) {
            err += dx;
            a.Y += sy;
        }
    }
}

void DeviceContext::LineTo(Point p)
{
    // Since the end point is left out, the next LineTo draws it as its start, and a joint is not
    // plotted twice. The position moves even with a clear pen.
    _Line(fState.PenPosition, p);
    fState.PenPosition = p;
}

void DeviceContext::Polyline(const std::vector<Point>& points)
{
    // PenPosition is neither used nor moved. Fewer than two points draw nothing.
    for (size_t i = 1; i < points.size(); ++i)
        _Line(points[i - 1], points[i]);
}

void DeviceContext::Rectangle(const Rect& r)
{
    const Pen& pen = fState.CurrentPen;
    const Brush& brush = fState.CurrentBrush;
    if (pen.Style == PenStyle::Clear) {
        // Without a pen the classic rectangle loses its right and bottom edge.
        if (brush.Style == BrushStyle::Solid)
            _FillSpanRect(_ToBitmap(Rect{r.Left, r.Top, r.Right - 1, r.Bottom - 1}),
                          ColorToRGB(brush.BrushColor), fState.Mix);
        return;
    }
    int32_t w = std::max(1, pen.Width);
    // The fill is shrunk by the pen width so that it does not lie under the solid outline, where a
    // mix would be applied twice.
    if (brush.Style == BrushStyle::Solid)
        _FillSpanRect(_ToBitmap(r.Inflated(-w, -w)), ColorToRGB(brush.BrushColor), fState.Mix);
    Color pc = ColorToRGB(pen.PenColor);
    // A dotted outline is drawn as four lines through the pen position, which therefore ends at
    // the rectangle's top left corner.
    if (pen.Style == PenStyle::Dot) {
        MoveTo({r.Left, r.Top});
        for (Point p : {Point{r.Right - 1, r.Top}, Point{r.Right - 1, r.Bottom - 1}, Point{r.Left, r.Bottom - 1},
                        Point{r.Left, r.Top}})
            LineTo(p);
        return;
    }
    // The outline lies inside the rectangle; its four bands never overlap,
    // so inverting mixes invert each pixel once.
    Rect b = _ToBitmap(r);
    // The clamps keep the bands apart in small rectangles. With height 3 and pen width 2, the top
    // band takes rows 0 and 1, the bottom band row 2, and the side bands are empty.
    int32_t top = std::min(b.Top + w, b.Bottom);
    int32_t bottom = std::max(b.Bottom - w, top);
    int32_t left = std::min(b.Left + w, b.Right);
    int32_t right = std::max(b.Right - w, left);
    _FillSpanRect({b.Left, b.Top, b.Right, top}, pc, fState.Mix);
    _FillSpanRect({b.Left, bottom, b.Right, b.Bottom}, pc, fState.Mix);
    _FillSpanRect({b.Left, top, left, bottom}, pc, fState.Mix);
    _FillSpanRect({right, top, b.Right, bottom}, pc, fState.Mix);
}

namespace {

// Columns [x0, x1) of row y that lie inside a rounded rectangle.
bool RoundRectSpan(const Rect& box, double rx, double ry, int32_t y, int32_t& x0, int32_t& x1)
{
    if (y < box.Top || y >= box.Bottom || box.IsEmpty())
        return false;
    double inset = 0;
    // The curve is sampled at the row's centre. With both radii 4, the first row has dy 3.5 and an
    // inset of about 2.06, so two columns are cut off on each side.
    double yc = y + 0.5;
    double dy = 0;
    if (rx > 0 && ry > 0) {
        if (yc < box.Top + ry)
            dy = box.Top + ry - yc;
        else if (yc > box.Bottom - ry)
            dy = yc - (box.Bottom - ry);
        if (dy > 0) {
            // The cap keeps the square root's argument from going negative.
            double t = std::min(1.0, dy / ry);
            inset = rx - rx * std::sqrt(1 - t * t);
        }
    }
    // A column is kept if its centre is not outside the curve; subtracting 0.5 before rounding up
    // compares centres rather than edges.
    x0 = box.Left + int32_t(std::ceil(inset - 0.5));
    x1 = box.Right - int32_t(std::ceil(inset - 0.5));
    return x1 > x0;
}

} // namespace

// Works row by row with an outer and an inner span: the brush takes the inner one and the pen what
// is left on either side, so a mix touches each pixel once.
void DeviceContext::RoundRect(const Rect& r, int32_t ellipseWidth, int32_t ellipseHeight)
{
    const Pen& pen = fState.CurrentPen;
    const Brush& brush = fState.CurrentBrush;
    bool hasPen = pen.Style != PenStyle::Clear;
    Rect box = _ToBitmap(hasPen ? r : Rect{r.Left, r.Top, r.Right - 1, r.Bottom - 1});
    if (box.IsEmpty())
        return;
    // The arguments are full ellipse diameters, limited to the box and then halved: 10 gives a
    // radius of 5.
    double rx = std::min(ellipseWidth, box.Width()) / 2.0;
    double ry = std::min(ellipseHeight, box.Height()) / 2.0;
    int32_t w = hasPen ? std::max(1, pen.Width) : 0;
    Rect inner = box.Inflated(-w, -w);
    // Inner corners keep the centres of the outer ones, so their radii shrink by the pen width; at
    // 0 they become square.
    double irx = std::max(0.0, rx - w), iry = std::max(0.0, ry - w);
    Color pc = ColorToRGB(pen.PenColor), bc = ColorToRGB(brush.BrushColor);
    for (int32_t y = box.Top; y < box.Bottom; ++y) {
        int32_t x0, x1, i0 = 0, i1 = 0;
        if (!RoundRectSpan(box, rx, ry, y, x0, x1))
            continue;
        bool hasInner = RoundRectSpan(inner, irx, iry, y, i0, i1);
        if (hasInner && brush.Style == BrushStyle::Solid)
            _FillSpanRect({i0, y, i1, y + 1}, bc, fState.Mix);
        if (!hasPen)
            continue;
        // Rows crossing only the top or bottom part of the outline have no inner span and belong
        // wholly to the pen.
        if (!hasInner) {
            _FillSpanRect({x0, y, x1, y + 1}, pc, fState.Mix);
        } else {
            _FillSpanRect({x0, y, i0, y + 1}, pc, fState.Mix);
            _FillSpanRect({i1, y, x1, y + 1}, pc, fState.Mix);
        }
    }
}

Color DeviceContext::GetPixel(Point p) const
{
    Point b = _ToBitmap(p);
    // A pixel outside the clip reads as kNoColor even if the bitmap has it.
    if (!fTarget || !EffectiveClip().Contains(b))
        return kNoColor;
    return fTarget->GetPixel(b.X, b.Y);
}

void DeviceContext::SetPixel(Point p, Color c)
{
    Point b = _ToBitmap(p);
    _FillSpanRect({b.X, b.Y, b.X + 1, b.Y + 1}, ColorToRGB(c), R2_COPYPEN);
}

namespace {

struct Channels {
    double R, G, B;
};

// Channels stay 16-bit while interpolating; the byte is the rounded value's high byte.
Channels ChannelsOf(const TriVertex& v) { return {double(v.Red), double(v.Green), double(v.Blue)}; }

// Rounding can carry a value slightly past the range. Unclamped, 65536 >> 8 would be 256 and wrap
// to 0, turning the brightest value dark.
uint8_t ToByte(double v) { return uint8_t(std::clamp<long>(std::lround(v), 0, 0xFFFF) >> 8); }

} // namespace

void DeviceContext::GradientFill(const std::vector<TriVertex>& vertices,
                                 const std::vector<std::array<uint32_t, 3>>& triangles)
{
    if (!fTarget)
        return;
    int bpp = fTarget->BytesPerPixel();
    Point o = _ToBitmap(Point{0, 0});
    for (const auto& tri : triangles) {
        // One bad index skips its triangle; the others are still drawn.
        if (tri[0] >= vertices.size() || tri[1] >= vertices.size() || tri[2] >= vertices.size())
            continue;
        const TriVertex& v0 = vertices[tri[0]];
        const TriVertex& v1 = vertices[tri[1]];
        const TriVertex& v2 = vertices[tri[2]];
        double x0 = v0.X + o.X, y0 = v0.Y + o.Y, x1 = v1.X + o.X, y1 = v1.Y + o.Y, x2 = v2.X + o.X,
               y2 = v2.Y + o.Y;
        // Twice the signed area. Dividing the weights by it cancels the sign, so either vertex
        // order works; zero means the corners lie on one line, and the division is avoided.
        double area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
        if (area == 0)
            continue;
        Channels c0 = ChannelsOf(v0), c1 = ChannelsOf(v1), c2 = ChannelsOf(v2);
        Rect box{int32_t(std::floor(std::min({x0, x1, x2}))), int32_t(std::floor(std::min({y0, y1, y2}))),
                 int32_t(std::ceil(std::max({x0, x1, x2}))), int32_t(std::ceil(std::max({y0, y1, y2})))};
        _ForEachVisible(box, [&](const Rect& piece) {
            for (int32_t y = piece.Top; y < piece.Bottom; ++y) {
                uint8_t* row = fTarget->Row(y);
                double py = y + 0.5;
                for (int32_t x = piece.Left; x < piece.Right; ++x) {
                    // Pixels whose centre lies inside the triangle (edges included).
                    double px = x + 0.5;
                    // Each weight is the share of the triangle opposite its vertex. For (0, 0),
                    // (4, 0), (0, 4) the area value is 16, and the centre (0.5, 0.5) of the first
                    // pixel gets 0.75, 0.125 and 0.125.
                    double w0 = ((x1 - px) * (y2 - py) - (x2 - px) * (y1 - py)) / area;
                    double w1 = ((x2 - px) * (y0 - py) - (x0 - px) * (y2 - py)) / area;
                    double w2 = 1 - w0 - w1;
                    // The small tolerance keeps centres on an edge from being lost to rounding. On
                    // an edge shared by two triangles, the later one wins.
                    if (w0 < -1e-9 || w1 < -1e-9 || w2 < -1e-9)
                        continue;
                    uint8_t* p = row + x * bpp;
                    p[0] = ToByte(w0 * c0.B + w1 * c1.B + w2 * c2.B);
                    p[1] = ToByte(w0 * c0.G + w1 * c1.G + w2 * c2.G);
                    p[2] = ToByte(w0 * c0.R + w1 * c1.R + w2 * c2.R);
                }
            }
        });
    }
}

void DeviceContext::GradientFillRect(const TriVertex& a, const TriVertex& b, GradientMode mode)
{
    if (!fTarget)
        return;
    if (mode == GradientMode::Triangle)
        return;
    Rect r = _ToBitmap(Rect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)});
    bool horizontal = mode == GradientMode::RectH;
    // The corners may come in any order; the left or upper one starts the gradient, so each colour
    // stays at its own side.
    const TriVertex& first = horizontal ? (a.X <= b.X ? a : b) : (a.Y <= b.Y ? a : b);
    // Compares addresses, which works because first is a reference to a or b and not a copy.
    const TriVertex& last = &first == &a ? b : a;
    Channels c0 = ChannelsOf(first), c1 = ChannelsOf(last);
    int32_t span = horizontal ? r.Width() : r.Height();
    int bpp = fTarget->BytesPerPixel();
    _ForEachVisible(r, [&](const Rect& piece) {
        for (int32_t y = piece.Top; y < piece.Bottom; ++y) {
            uint8_t* row = fTarget->Row(y);
            for (int32_t x = piece.Left; x < piece.Right; ++x) {
                // Measured from the whole rectangle, not the visible piece, so clipping does not
                // shift the colours. At width 4, t is 0, 0.25, 0.5 and 0.75: the end colour itself
                // is not reached.
                double t = span > 0 ? double(horizontal ? x - r.Left : y - r.Top) / span : 0;
                uint8_t* p = row + x * bpp;
                p[0] = ToByte(c0.B + (c1.B - c0.B) * t);
                p[1] = ToByte(c0.G + (c1.G - c0.G) * t);
                p[2] = ToByte(c0.R + (c1.R - c0.R) * t);
            }
        }
    });
}

} // namespace vorlin::gfx
