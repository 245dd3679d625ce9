// What SDL does not offer, asked of X11 directly where the video driver is
// X11. Kept apart because the X headers define names that clash with ours.
#pragma once

#include "platform/gfx/Region.h"

struct SDL_Window;

namespace vorlin::display {

// Shapes a window; a null shape gives it back its rectangle. Other
// drivers keep the rectangle.
void ApplyWindowShape(SDL_Window* window, const gfx::Region* shape);

// The pointer's screen position; false where it cannot be asked.
bool QueryPointer(SDL_Window* anyWindow, gfx::Point& out);

// Keeps X errors about windows that are already gone from ending the program.
void InstallX11ErrorHandler();

// The X connection behind a window (null elsewhere), and a round trip on
// it, so that errors of requests already sent reach our handler.
void* X11ConnectionOf(SDL_Window* window);
void SyncX11(void* connection);

} // namespace vorlin::display
