// What SDL does not offer, asked of X11 directly where the video driver is
// X11. Kept apart because the X headers define names that clash with ours.
#pragma once

#include "platform/gfx/Region.h"

struct SDL_Window;

namespace vorlin::display {

// Shapes a window; a null shape gives it back its rectangle. Other
// drivers keep the rectangle.
void ApplyWindowShape(SDL_Window* window, const gfx::Region* shape);

// Moves a window that is not on screen with one request, where the video
// driver is X11 (false elsewhere: the caller moves it through SDL). SDL's
// own move then waits for a window manager's answer, several round trips
// to the server that only a mapped window can get an answer to.
bool MoveUnmappedWindow(SDL_Window* window, int x, int y);

// The pointer's screen position; false where it cannot be asked.
bool QueryPointer(SDL_Window* anyWindow, gfx::Point& out);

// Keeps X errors about windows that are already gone from ending the
// program. Installed before SDL starts, SDL falls back to it and restores it.
void InstallX11ErrorHandler();

} // namespace vorlin::display
