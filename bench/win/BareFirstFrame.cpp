// The reference for start-up: a bare SDL2 program that opens a window of the
// same size, fills it and presents it, with the same software surface.
#include "bench/common/PresentedSignal.h"

#include <SDL.h>

// Usage: bench_bare_first_frame [WIDTH HEIGHT]  (859 x 615 unless given)
int main(int argc, char** argv)
{
    const int width = argc > 2 ? SDL_atoi(argv[1]) : 859, height = argc > 2 ? SDL_atoi(argv[2]) : 615;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* w = SDL_CreateWindow("Bare", 100, 100, width, height, SDL_WINDOW_BORDERLESS);
    SDL_Surface* s = SDL_GetWindowSurface(w);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 212, 208, 200));
    SDL_UpdateWindowSurface(w);
    SignalFirstPresent();
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
