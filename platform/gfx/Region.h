// A set of pixels described by non-overlapping rectangles.
//
// The rectangles are kept in y-x banded order: sorted by top, then left;
// rectangles of one band share top and bottom, and vertically adjacent
// bands with the same spans are merged. This keeps window shapes built from
// hundreds of one-pixel-high runs compact, and every operation is a single
// sweep over both operands.
#pragma once

#include "platform/gfx/Geometry.h"

#include <vector>

namespace vorlin::gfx {

class Region {
public:
    Region() = default;
    explicit Region(const Rect& r);
    // Any rectangles, overlapping or not, in any order.
    static Region FromRects(const std::vector<Rect>& rects);

    bool IsEmpty() const { return fRects.empty(); }
    const Rect& Bounds() const { return fBounds; }
    const std::vector<Rect>& Rects() const { return fRects; }
    bool Contains(Point p) const;
    // True when some pixel of r lies in the region.
    bool Intersects(const Rect& r) const;

    Region United(const Region& other) const;
    Region Intersected(const Region& other) const;
    Region Subtracted(const Region& other) const;
    Region Xored(const Region& other) const;

    void Unite(const Region& other) { *this = United(other); }
    void Intersect(const Region& other) { *this = Intersected(other); }
    void Subtract(const Region& other) { *this = Subtracted(other); }
    void Unite(const Rect& r) { Unite(Region(r)); }
    void Intersect(const Rect& r);
    void Subtract(const Rect& r) { Subtract(Region(r)); }
    void Offset(int32_t dx, int32_t dy);

    friend bool operator==(const Region& a, const Region& b) { return a.fRects == b.fRects; }

private:
    enum class Op { Union, Intersect, Subtract, Xor };
    static Region _Combine(const Region& a, const Region& b, Op op);
    void _UpdateBounds();

    std::vector<Rect> fRects;
    Rect fBounds;
};

} // namespace vorlin::gfx
