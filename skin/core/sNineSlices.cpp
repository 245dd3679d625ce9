/*
 * Pairs nine rectangles of a state's cell with nine of the target rectangle; it computes places
 * only and draws nothing. The margins are first shrunk to the target and then used on both sides,
 * so each corner has the same size in the image and on the rectangle.
 */
#include "skin/core/sNineSlices.h"

#include <algorithm>

namespace vorlin::skin {

namespace {

// Margins that do not fit give up half the excess each, the far one the odd pixel.
void Shrink(int32_t size, int32_t& nearMargin, int32_t& farMargin)
{
    if (size >= nearMargin + farMargin)
        return;
    // Margins of 10 and 10 on a size of 15: d is 2, so the near one becomes 8 and the far one 10 -
    // 2 - 1 = 7, together 15.
    const int32_t d = (nearMargin + farMargin - size) / 2;
    nearMargin = std::max(nearMargin - d, 0);
    farMargin = std::max(farMargin - d - (size % 2), 0);
}

} // namespace

NineSlices CutNineSlices(const Rect& rect, const TsMaskData& image, int32_t state)
{
    int32_t wl = image.WL, wr = image.WR, wt = image.WT, wb = image.WB;
    Shrink(rect.Width(), wl, wr);
    Shrink(rect.Height(), wt, wb);
    NineSlices out;
    const Rect cell = out.Cell = StateCellOf(image, state);
    const int32_t cw = cell.Width(), ch = cell.Height();
    // A cell smaller than its margins gets an empty middle, not one of negative size.
    const int32_t mw = std::max(0, cw - wl - wr), mh = std::max(0, ch - wt - wb);
    const int32_t sx = cell.Left, sy = cell.Top;
    const int32_t L = rect.Left, T = rect.Top, R = rect.Right, B = rect.Bottom;
    const auto from = [](int32_t x, int32_t y, int32_t w, int32_t h) { return Rect::FromSize(x, y, w, h); };
    // Corners are anchored to the outer edges of cell and rectangle, so a shrunk margin drops
    // pixels from a corner's inner side.
    out.Corners[sliceTopLeft] = {from(sx, sy, wl, wt), {L, T, L + wl, T + wt}};
    out.Corners[sliceTopRight] = {from(sx + cw - wr, sy, wr, wt), {R - wr, T, R, T + wt}};
    out.Corners[sliceBottomLeft] = {from(sx, sy + ch - wb, wl, wb), {L, B - wb, L + wl, B}};
    out.Corners[sliceBottomRight] = {from(sx + cw - wr, sy + ch - wb, wr, wb), {R - wr, B - wb, R, B}};
    out.Edges[sliceLeft] = {from(sx, sy + wt, wl, mh), {L, T + wt, L + wl, B - wb}};
    out.Edges[sliceRight] = {from(sx + cw - wr, sy + wt, wr, mh), {R - wr, T + wt, R, B - wb}};
    out.Edges[sliceTop] = {from(sx + wl, sy, mw, wt), {L + wl, T, R - wr, T + wt}};
    out.Edges[sliceBottom] = {from(sx + wl, sy + ch - wb, mw, wb), {L + wl, B - wb, R - wr, B}};
    out.Centre = {from(sx + wl, sy + wt, mw, mh), {L + wl, T + wt, R - wr, B - wb}};
    return out;
}

} // namespace vorlin::skin
