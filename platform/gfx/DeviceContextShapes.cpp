// Shapes filled with anti-aliased edges: small glyphs drawn from their
// shapes at any scale instead of pixel patterns made for one.
#include "platform/gfx/DeviceContext.h"

#include <algorithm>
#include <cmath>

namespace vorlin::gfx {

namespace {

constexpr int kSamples = 4; // per side of a pixel

// Even-odd rule, as the shapes are simple.
bool Inside(const PolygonF& polygon, float x, float y)
{
    bool in = false;
    // j trails i by one and starts at the last point, which closes the outline.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const PointF &a = polygon[i], &b = polygon[j];
        // An edge counts only if its ends lie on different sides of y, which also keeps the
        // divisor from being zero. The strict comparison on both ends counts a vertex shared by
        // two edges once.
        if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X)
            in = !in;
    }
    return in;
}

} // namespace

void DeviceContext::FillPolygons(const std::vector<PolygonF>& polygons, Color c)
{
    // The extents start inside out, so input without points is caught by the test below.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const PolygonF& polygon : polygons)
        for (const PointF& p : polygon)
            left = std::min(left, p.X), top = std::min(top, p.Y), right = std::max(right, p.X),
            bottom = std::max(bottom, p.Y);
    if (left > right || top > bottom)
        return;
    const Rect box{int32_t(std::floor(left)), int32_t(std::floor(top)), int32_t(std::ceil(right)), int32_t(std::ceil(bottom))};
    std::vector<uint8_t> coverage(size_t(box.Width()) * size_t(box.Height()));
    for (int32_t y = 0; y < box.Height(); ++y)
        for (int32_t x = 0; x < box.Width(); ++x) {
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float px = float(box.Left + x) + (float(sx) + .5f) / kSamples;
                    const float py = float(box.Top + y) + (float(sy) + .5f) / kSamples;
                    // A sample counts once however many polygons hold it, so overlaps do not
                    // darken. Outlines of fewer than three points are ignored.
                    covered += std::any_of(polygons.begin(), polygons.end(),
                                           [&](const PolygonF& polygon) { return polygon.size() > 2 && Inside(polygon, px, py); });
                }
            // Of 16 samples, 16 give 255 and 8 give 127.
            coverage[size_t(y) * size_t(box.Width()) + size_t(x)] = uint8_t(covered * 255 / (kSamples * kSamples));
        }
    // The box is in drawing coordinates until here; only its corner is converted, so the shapes
    // are not scaled.
    _BlendMask(coverage.data(), box.Width(), box.Height(), box.Width(), _ToBitmap(box.TopLeft()), ColorToRGB(c));
}

} // namespace vorlin::gfx
