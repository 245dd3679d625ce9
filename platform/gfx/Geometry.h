// Points, sizes and rectangles in device or logical pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vorlin::gfx {

struct Point {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A point between pixels, for shapes drawn anti-aliased.
struct PointF {
    float X = 0;
    float Y = 0;
};
using PolygonF = std::vector<PointF>;

struct Size {
    int32_t Width = 0;
    int32_t Height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Half-open rectangle: Right and Bottom lie just outside it.
struct Rect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    // FromSize(10, 20, 30, 40) gives the edges 10, 20, 40, 60.
    static constexpr Rect FromSize(int32_t x, int32_t y, int32_t w, int32_t h) { return {x, y, x + w, y + h}; }

    constexpr int32_t Width() const { return Right - Left; }
    constexpr int32_t Height() const { return Bottom - Top; }
    // Reversed edges count as empty too, so a negative Width or Height needs no separate test.
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // With Left 0 and Right 10, X = 9 is inside and X = 10 is not.
    constexpr bool Contains(Point p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    constexpr bool Contains(const Rect& r) const
    {
        // Edges may coincide, so a rectangle contains itself.
        return r.Left >= Left && r.Top >= Top && r.Right <= Right && r.Bottom <= Bottom;
    }
    constexpr Point TopLeft() const { return {Left, Top}; }

    constexpr Rect Intersected(const Rect& r) const
    {
        Rect out{std::max(Left, r.Left), std::max(Top, r.Top), std::min(Right, r.Right), std::min(Bottom, r.Bottom)};
        // Rectangles apart give reversed edges: 0..10 and 20..30 make Left 20, Right 10. Returning
        // the zero rectangle gives every empty result one value, which compares equal to Rect{}.
        if (out.IsEmpty())
            return {};
        return out;
    }
    // Rectangles that only share an edge do not intersect.
    constexpr bool Intersects(const Rect& r) const { return !Intersected(r).IsEmpty(); }

    // The smallest rectangle holding both; an empty side does not count.
    constexpr Rect United(const Rect& r) const
    {
        // Without this, a default rectangle would pull the union to the origin. When both are
        // empty, r is returned as it is.
        if (IsEmpty())
            return r;
        if (r.IsEmpty())
            return *this;
        return {std::min(Left, r.Left), std::min(Top, r.Top), std::max(Right, r.Right), std::max(Bottom, r.Bottom)};
    }
    constexpr Rect Offset(int32_t dx, int32_t dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    // Each side moves, so Width grows by twice dx. Negative values shrink, and shrinking too far
    // gives an empty rectangle.
    constexpr Rect Inflated(int32_t dx, int32_t dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace vorlin::gfx
