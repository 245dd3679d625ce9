// Drawing helpers for the skin generator: anti-aliased rounded frames,
// vertical shading, glyphs and masks, on 24-bit bitmaps.
#pragma once

#include "platform/gfx/Bitmap.h"

#include <functional>

namespace vorlin::tools {

using gfx::Bitmap;
using gfx::Color;
using gfx::Rect;

Color Mix(Color a, Color b, double t);
// Coverage (0..1) of pixel (x, y) by the shape, 4 x 4 samples.
double Coverage(int32_t x, int32_t y, const std::function<bool(double, double)>& inside);
// Inside a rounded rectangle with corner radius r.
bool InRounded(double x, double y, double left, double top, double right, double bottom, double r);
// Paints the shape over the bitmap's cell in colour, blended by coverage.
void Paint(Bitmap& b, const Rect& cell, Color c, const std::function<bool(double, double)>& inside);
// A vertical shade from top to bottom colour over the shape.
void Shade(Bitmap& b, const Rect& cell, Color top, Color bottom, const std::function<bool(double, double)>& inside);
void FillRect(Bitmap& b, const Rect& r, Color c);

} // namespace vorlin::tools
