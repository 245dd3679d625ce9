/*
 * Rasterises shapes, given as inside-or-outside tests, straight into a bitmap. Paint and Shade ask
 * Coverage how much of each pixel is covered and use Mix to blend over what is already there, so
 * later shapes lie on top. The tests receive coordinates relative to the cell's top left corner.
 */
#include "SkinArt.h"

#include <algorithm>
#include <cmath>

namespace vorlin::tools {

Color Mix(Color a, Color b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto ch = [&](int shift) {
        const double x = double((a >> shift) & 0xFF), y = double((b >> shift) & 0xFF);
        return Color(std::lround(x + (y - x) * t)) << shift;
    };
    return ch(0) | ch(8) | ch(16);
}

double Coverage(int32_t x, int32_t y, const std::function<bool(double, double)>& inside)
{
    // Samples sit at 1/8, 3/8, 5/8 and 7/8 on both axes; a shape covering a pixel's left half
    // scores 8 of 16, or 0.5.
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
    return hits / 16.0;
}

bool InRounded(double x, double y, double left, double top, double right, double bottom, double r)
{
    if (x < left || x >= right || y < top || y >= bottom)
        return false;
    // Measures from the nearest point of the rectangle shrunk by r, so only corners can fail. r
    // must not exceed half of either side, or clamp's bounds cross.
    const double cx = std::clamp(x, left + r, right - r), cy = std::clamp(y, top + r, bottom - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

void Paint(Bitmap& b, const Rect& cell, Color c, const std::function<bool(double, double)>& inside)
{
    for (int32_t y = cell.Top; y < cell.Bottom; ++y)
        for (int32_t x = cell.Left; x < cell.Right; ++x) {
            const double k = Coverage(x - cell.Left, y - cell.Top, inside);
            if (k > 0)
                b.SetPixel(x, y, Mix(b.GetPixel(x, y), c, k));
        }
}

void Shade(Bitmap& b, const Rect& cell, Color top, Color bottom, const std::function<bool(double, double)>& inside)
{
    for (int32_t y = cell.Top; y < cell.Bottom; ++y) {
        // Five rows use t = 0, 0.25, 0.5, 0.75 and 1; a single row takes the top colour and avoids
        // dividing by zero.
        const Color c = Mix(top, bottom, cell.Height() > 1 ? double(y - cell.Top) / (cell.Height() - 1) : 0);
        for (int32_t x = cell.Left; x < cell.Right; ++x) {
            const double k = Coverage(x - cell.Left, y - cell.Top, inside);
            if (k > 0)
                b.SetPixel(x, y, Mix(b.GetPixel(x, y), c, k));
        }
    }
}

void FillRect(Bitmap& b, const Rect& r, Color c)
{
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        for (int32_t x = r.Left; x < r.Right; ++x)
            b.SetPixel(x, y, c);
}

} // namespace vorlin::tools
