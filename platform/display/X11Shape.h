// Shapes a window where the video driver allows it (X11 with the shape
// extension). Kept apart because the X headers define names that clash
// with ours.
#pragma once

#include "platform/gfx/Region.h"

struct SDL_Window;

namespace vorlin::display {

// A null shape gives the window back its rectangle; other drivers keep it.
void ApplyWindowShape(SDL_Window* window, const gfx::Region* shape);

} // namespace vorlin::display
