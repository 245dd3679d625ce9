// Pictures drawn at another size by area coverage: exact at whole factors,
// one blended pixel at an edge for the others (no steps, no halo), an area
// average when shrinking.
#pragma once

#include "platform/gfx/Bitmap.h"

#include <optional>

namespace vorlin::gfx {

// The part of source resampled to size. With a key colour, its pixels are
// holes: they lend nothing to their neighbours (no fringe of the key) and a
// pixel that lies mostly over holes becomes the key again.
Bitmap Resample(const Bitmap& source, Rect part, Size size, std::optional<Color> key = std::nullopt);

} // namespace vorlin::gfx
