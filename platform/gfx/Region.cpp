/*
 * Combines two regions by sweeping their bands from top to bottom, and their left and right edges
 * within each horizontal slice. _Combine drives the sweep: BandCursor hands out the spans of a
 * slice, CombineSpans merges them under the chosen operation, and the result grows in band order
 * until its bounds are computed at the end. The set operations try shortcuts on emptiness and
 * bounds first where they have any, and the queries rely on the band order for a binary search.
 */
#include "platform/gfx/Region.h"

#include <algorithm>

namespace vorlin::gfx {

namespace {

struct Span {
    int32_t Left;
    int32_t Right;
    bool operator==(const Span&) const = default;
};

// Walks the bands of a banded rectangle list.
class BandCursor {
public:
    // Keeps a reference to the list, which must outlive the cursor and stay unchanged while it
    // walks.
    explicit BandCursor(const std::vector<Rect>& rects) : fRects(rects) { _Find(); }

    bool AtEnd() const { return fBegin >= fRects.size(); }
    // Valid only while AtEnd() is false, as the index is not checked.
    int32_t Top() const { return fRects[fBegin].Top; }
    int32_t Bottom() const { return fRects[fBegin].Bottom; }
    void Next()
    {
        fBegin = fEnd;
        _Find();
    }
    // The spans of the current band when it covers [top, bottom), else none.
    void SpansFor(int32_t top, int32_t bottom, std::vector<Span>& out) const
    {
        out.clear();
        // The caller cuts slices at band edges, so a band covers a slice wholly or not at all; one
        // that starts further down gives no spans yet.
        if (AtEnd() || Top() > top || Bottom() < bottom)
            return;
        for (size_t i = fBegin; i < fEnd; ++i)
            out.push_back({fRects[i].Left, fRects[i].Right});
    }

private:
    void _Find()
    {
        fEnd = fBegin;
        // Bands do not overlap vertically, so an equal top is enough to recognise one. Past the
        // last band the range stays empty.
        while (fEnd < fRects.size() && fRects[fEnd].Top == fRects[fBegin].Top)
            ++fEnd;
    }

    const std::vector<Rect>& fRects;
    size_t fBegin = 0;
    size_t fEnd = 0;
};

// Walks the edges of both lists from left to right and asks keep after each position whether the
// pixels from there on belong. Xor of [0,10) and [5,15): opens at 0, closes at 5 where both are
// inside, reopens at 10 and closes at 15, giving [0,5) and [10,15).
template <typename Keep>
void CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, Keep keep, std::vector<Span>& out)
{
    out.clear();
    size_t ia = 0, ib = 0;
    bool inA = false, inB = false;
    int32_t x = INT32_MIN;
    bool open = false;
    int32_t openLeft = 0;
    while (ia < a.size() * 2 || ib < b.size() * 2) {
        // The next edge of either list: even positions are left edges.
        int32_t ea = ia < a.size() * 2 ? (ia % 2 ? a[ia / 2].Right : a[ia / 2].Left) : INT32_MAX;
        int32_t eb = ib < b.size() * 2 ? (ib % 2 ? b[ib / 2].Right : b[ib / 2].Left) : INT32_MAX;
        x = std::min(ea, eb);
        // Edges of both lists at the same x are taken together before keep is asked, so the union
        // of [0,5) and [5,9) never closes at 5 and comes out as [0,9).
        if (ea == x) {
            inA = !inA;
            ++ia;
        }
        if (eb == x) {
            inB = !inB;
            ++ib;
        }
        bool in = keep(inA, inB);
        if (in && !open) {
            open = true;
            openLeft = x;
        } else if (!in && open) {
            open = false;
            if (x > openLeft)
                out.push_back({openLeft, x});
        }
    }
}

} // namespace

// An empty rectangle is not stored, so IsEmpty() can go by the list alone.
Region::Region(const Rect& r)
{
    if (!r.IsEmpty()) {
        fRects.push_back(r);
        fBounds = r;
    }
}

Region Region::FromRects(const std::vector<Rect>& rects)
{
    // Rectangles that are already one per band in top order (runs of a
    // shape scanned row by row) are merged pairwise in a balanced way.
    std::vector<Region> parts;
    parts.reserve(rects.size());
    for (const Rect& r : rects)
        if (!r.IsEmpty())
            parts.emplace_back(r);
    if (parts.empty())
        return {};
    while (parts.size() > 1) {
        std::vector<Region> next;
        next.reserve(parts.size() / 2 + 1);
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            next.push_back(parts[i].United(parts[i + 1]));
        // The odd one out moves on to the next pass unmerged: five parts become three, then two,
        // then one.
        if (parts.size() % 2)
            next.push_back(std::move(parts.back()));
        parts = std::move(next);
    }
    return std::move(parts.front());
}

// The union of (0,0,10,10) and (5,5,15,15) is cut at y 0, 5, 10 and 15, giving the spans [0,10),
// [0,15) and [5,15).
Region Region::_Combine(const Region& a, const Region& b, Op op)
{
    auto keep = [op](bool inA, bool inB) {
        switch (op) {
        case Op::Union: return inA || inB;
        case Op::Intersect: return inA && inB;
        case Op::Subtract: return inA && !inB;
        case Op::Xor: return inA != inB;
        }
        return false;
    };

    Region result;
    BandCursor ca(a.fRects), cb(b.fRects);
    std::vector<Span> sa, sb, spans, previous;
    int32_t previousBottom = INT32_MIN;
    size_t previousStart = 0;
    int32_t y = std::min(ca.AtEnd() ? INT32_MAX : ca.Top(), cb.AtEnd() ? INT32_MAX : cb.Top());
    while (!ca.AtEnd() || !cb.AtEnd()) {
        // Skip to the next y where either operand has pixels.
        int32_t nextTop = std::min(ca.AtEnd() ? INT32_MAX : ca.Top(), cb.AtEnd() ? INT32_MAX : cb.Top());
        // A band already partly used has its top above y, so the maximum keeps the sweep from
        // going back; across a gap it jumps ahead.
        y = std::max(y, nextTop);
        // The slice [y, yEnd) ends at the nearest band edge of either.
        int32_t yEnd = INT32_MAX;
        for (BandCursor* c : {&ca, &cb}) {
            if (c->AtEnd())
                continue;
            yEnd = std::min(yEnd, c->Top() > y ? c->Top() : c->Bottom());
        }
        ca.SpansFor(y, yEnd, sa);
        cb.SpansFor(y, yEnd, sb);
        CombineSpans(sa, sb, keep, spans);
        if (!spans.empty()) {
            // A gap leaves previousBottom short of y, so only touching bands merge. Without
            // merging, equal pixel sets could hold different lists, and operator== compares the
            // lists.
            if (previousBottom == y && spans == previous) {
                // Same spans right below: grow the previous band.
                for (size_t i = previousStart; i < result.fRects.size(); ++i)
                    result.fRects[i].Bottom = yEnd;
            } else {
                previousStart = result.fRects.size();
                for (const Span& s : spans)
                    result.fRects.push_back({s.Left, y, s.Right, yEnd});
                previous = spans;
            }
            previousBottom = yEnd;
        }
        y = yEnd;
        // A band reaching below the slice stays current for the next one; both cursors move when
        // their bands end together.
        if (!ca.AtEnd() && ca.Bottom() <= y)
            ca.Next();
        if (!cb.AtEnd() && cb.Bottom() <= y)
            cb.Next();
    }
    result._UpdateBounds();
    return result;
}

void Region::_UpdateBounds()
{
    fBounds = {};
    for (const Rect& r : fRects)
        fBounds = fBounds.United(r);
}

Region Region::United(const Region& other) const
{
    if (other.IsEmpty())
        return *this;
    if (IsEmpty())
        return other;
    return _Combine(*this, other, Op::Union);
}

Region Region::Intersected(const Region& other) const
{
    if (IsEmpty() || other.IsEmpty() || !fBounds.Intersects(other.fBounds))
        return {};
    // One rectangle around all of the other: the other as it is.
    if (fRects.size() == 1 && fBounds.Contains(other.fBounds))
        return other;
    if (other.fRects.size() == 1 && other.fBounds.Contains(fBounds))
        return *this;
    return _Combine(*this, other, Op::Intersect);
}

Region Region::Subtracted(const Region& other) const
{
    if (IsEmpty() || other.IsEmpty() || !fBounds.Intersects(other.fBounds))
        return *this;
    // The count matters: the bounds of several rectangles may enclose holes that must not be
    // subtracted.
    if (other.fRects.size() == 1 && other.fBounds.Contains(fBounds))
        return {};
    return _Combine(*this, other, Op::Subtract);
}

Region Region::Xored(const Region& other) const
{
    // Needs no check for empty operands, as a cursor at its end yields no spans and the other side
    // passes through.
    return _Combine(*this, other, Op::Xor);
}

void Region::Intersect(const Rect& r)
{
    if (r.Contains(fBounds))
        return;
    *this = Intersected(Region(r));
}

void Region::Offset(int32_t dx, int32_t dy)
{
    // Shifting everything by the same amount keeps the order and the bands, so no new sweep is
    // needed.
    for (Rect& r : fRects)
        r = r.Offset(dx, dy);
    if (!fRects.empty())
        fBounds = fBounds.Offset(dx, dy);
}

bool Region::Contains(Point p) const
{
    if (!fBounds.Contains(p))
        return false;
    // Bands are sorted by top: find the first rectangle whose bottom lies below p.
    auto it = std::lower_bound(fRects.begin(), fRects.end(), p.Y,
                               [](const Rect& r, int32_t y) { return r.Bottom <= y; });
    // Only the band holding p.Y is scanned. With bands [0,5) and [5,9) and p.Y at 5, the search
    // skips the first, whose bottom is exclusive.
    for (; it != fRects.end() && it->Top <= p.Y; ++it)
        if (it->Contains(p))
            return true;
    return false;
}

bool Region::Intersects(const Rect& r) const
{
    if (!fBounds.Intersects(r))
        return false;
    auto it = std::lower_bound(fRects.begin(), fRects.end(), r.Top,
                               [](const Rect& a, int32_t y) { return a.Bottom <= y; });
    // Unlike a point, r may span several bands, so the scan goes on until one starts at or below
    // its bottom.
    for (; it != fRects.end() && it->Top < r.Bottom; ++it)
        if (it->Intersects(r))
            return true;
    return false;
}

} // namespace vorlin::gfx

