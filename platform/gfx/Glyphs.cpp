/*
 * Turns a glyph shape and a box into polygons with fractional corners, then has the drawing
 * context fill them in one colour. The corners are computed from the box's edges on each call, so
 * nothing is kept between calls.
 */
#include "platform/gfx/Glyphs.h"

#include <cmath>

namespace vorlin::gfx {

namespace {

// A stroke from a to b, `width` thick, as a quadrilateral.
PolygonF Stroke(PointF a, PointF b, float width)
{
    // The lower bound avoids dividing by zero when both ends coincide.
    const float dx = b.X - a.X, dy = b.Y - a.Y, length = std::max(std::hypot(dx, dy), 1e-3f);
    // Half the width along the stroke's normal: from (0, 0) to (10, 0) with width 4 this is (0,
    // 2), so the corners lie at y = 2 and y = -2.
    const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
    return {{a.X + nx, a.Y + ny}, {b.X + nx, b.Y + ny}, {b.X - nx, b.Y - ny}, {a.X - nx, a.Y - ny}};
}

} // namespace

std::vector<PolygonF> GlyphPolygons(GlyphShape shape, const Rect& box)
{
    const float l = float(box.Left), t = float(box.Top), r = float(box.Right), b = float(box.Bottom);
    const float w = r - l, h = b - t, cx = l + w / 2, cy = t + h / 2;
    switch (shape) {
    case GlyphShape::ArrowUp: return {{{l, b}, {cx, t}, {r, b}}};
    case GlyphShape::ArrowDown: return {{{l, t}, {r, t}, {cx, b}}};
    case GlyphShape::ArrowLeft: return {{{r, t}, {r, b}, {l, cy}}};
    case GlyphShape::ArrowRight: return {{{l, t}, {r, cy}, {l, b}}};
    case GlyphShape::Tick: {
        // Two strokes meeting low left of the middle; the joint is covered
        // by both, so it stays solid.
        const float thick = std::max(1.f, h * 0.3f);
        // In a box from 0 to 10 both ways, thick is 3 and the points are (1.5, 4.5), (3.8, 8.5)
        // and (8.5, 1.5).
        const PointF start{l + thick / 2, t + h * 0.45f}, bend{l + w * 0.38f, b - thick / 2}, end{r - thick / 2, t + thick / 2};
        return {Stroke(start, bend, thick), Stroke(bend, end, thick)};
    }
    case GlyphShape::Dot: {
        PolygonF circle;
        // 32 points over a full turn; a box that is not square gives an ellipse.
        for (int i = 0; i < 32; ++i) {
            const float a = float(i) * 6.2831853f / 32.f;
            circle.push_back({cx + w / 2 * std::cos(a), cy + h / 2 * std::sin(a)});
        }
        return {circle};
    }
    }
    return {};
}

void DrawGlyph(DeviceContext& dc, GlyphShape shape, const Rect& box, Color c)
{
    dc.FillPolygons(GlyphPolygons(shape, box), c);
}

} // namespace vorlin::gfx
