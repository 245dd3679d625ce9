// The small glyphs of the plain controls and menus (arrows, the tick, the
// radio dot), drawn from their shapes into the box they are given: as sharp
// at 200 % as at 100 %, never a pixel pattern enlarged.
#pragma once

#include "platform/gfx/DeviceContext.h"

namespace vorlin::gfx {

enum class GlyphShape { ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Tick, Dot };

// The shape fills the box (an arrow's base is one side, its point the
// middle of the opposite one).
std::vector<PolygonF> GlyphPolygons(GlyphShape shape, const Rect& box);
void DrawGlyph(DeviceContext& dc, GlyphShape shape, const Rect& box, Color c);

} // namespace vorlin::gfx
