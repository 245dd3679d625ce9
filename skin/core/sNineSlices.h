// The nine pieces of a border image's state cell laid over a rectangle: four
// corners as large as the image's margins, four edges and the centre filling
// what lies between them. Painting a border, cutting a window's shape out of
// its corners and repairing corners over a parent all take their pieces here.
#pragma once

#include "skin/core/sSkinData.h"

namespace vorlin::skin {

struct SlicePiece {
    Rect From; // in the image's bitmap
    Rect To;   // in the rectangle's bitmap; an edge or the centre may be larger than From (tiled or stretched)
};

enum SliceCorner { sliceTopLeft, sliceTopRight, sliceBottomLeft, sliceBottomRight };
enum SliceEdge { sliceLeft, sliceRight, sliceTop, sliceBottom };

struct NineSlices {
    Rect Cell; // the state's cell in the image's bitmap
    SlicePiece Corners[4];
    SlicePiece Edges[4];
    SlicePiece Centre;
};

// The image's margins (WL, WT, WR, WB; SettleMargins gave them their
// fallbacks when it was read). On a rectangle narrower or lower than two
// margins, they give up half the excess each, the far one the odd pixel.
NineSlices CutNineSlices(const Rect& rect, const TsMaskData& image, int32_t state);

} // namespace vorlin::skin
