// Gradients described by a GradientData text ("c1;c2;percent;mode;0;..."),
// parsed into bands and painted vertically (mode 0), horizontally (mode 1)
// or as four triangles from the centre (mode 2).
#pragma once

#include "skin/core/sGraphUtils.h"

#include <string_view>
#include <vector>

namespace vorlin::skin {

struct TsGradPie {
    Color Color1 = 0;
    Color Color2 = 0;
    int32_t Percent = 0; // at most 100
    int32_t Mode = 0;
    int32_t Reserved = 0;
};
using TsGradArray = std::vector<TsGradPie>;

// Five words per band, ";" the only delimiter; surplus words are ignored;
// a word that is no number raises ConvertError.
TsGradArray ParseGradientData(std::string_view text);
// Paints the bands into the rectangle (cut to the bitmap); the first
// band's mode decides for the whole gradient.
void PaintGradient(Bitmap& bitmap, Rect rect, const TsGradArray& bands, int32_t offset = 0);

} // namespace vorlin::skin
