/*
 * Sends window shape, move and pointer requests straight to the X server through the display and
 * window handles that SDL hands out. The handles are fetched afresh on every call, so nothing is
 * kept between calls; only the error handler applies to the whole process. Under another video
 * driver shaping does nothing, moving reports false and the pointer query falls back to SDL.
 */
#include "platform/display/X11Native.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <vector>

namespace vorlin::display {

void ApplyWindowShape(SDL_Window* window, const gfx::Region* shape)
{
    SDL_SysWMinfo info;
    // SDL checks this version against the struct layout it knows, so it must be set before
    // SDL_GetWindowWMInfo is called.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    Window xwindow = info.info.x11.window;
    if (!shape) {
        XShapeCombineMask(display, xwindow, ShapeBounding, 0, 0, None, ShapeSet);
    } else {
        std::vector<XRectangle> rects;
        rects.reserve(shape->Rects().size());
        for (const gfx::Rect& r : shape->Rects())
            rects.push_back({short(r.Left), short(r.Top), static_cast<unsigned short>(r.Width()),
                             static_cast<unsigned short>(r.Height())});
        // ShapeSet replaces the old outline instead of adding to it; a region without rectangles
        // leaves the window no visible area.
        XShapeCombineRectangles(display, xwindow, ShapeBounding, 0, 0, rects.data(), int(rects.size()), ShapeSet,
                                YXBanded);
    }
    // Xlib buffers requests, so without the flush the new outline could wait until a later call
    // empties the buffer.
    XFlush(display);
}

bool MoveUnmappedWindow(SDL_Window* window, int x, int y)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    XMoveWindow(info.info.x11.display, info.info.x11.window, x, y);
    XFlush(info.info.x11.display);
    return true;
}

bool QueryPointer(SDL_Window* anyWindow, gfx::Point& out)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (anyWindow && SDL_GetWindowWMInfo(anyWindow, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        Window root, child;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        // The answer is False when the pointer is on another X screen; out is then left untouched.
        if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask))
            return false;
        out = {rootX, rootY};
        return true;
    }
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    out = {x, y};
    return true;
}

namespace {

// Xlib's default handler ends the program on any error. A window can vanish
// between a request and its answer (closing races with pointer queries and
// grabs); such a request is simply dropped.
int IgnoreXErrors(Display*, XErrorEvent* error)
{
    (void)error;
    return 0;
}

} // namespace

void InstallX11ErrorHandler()
{
    XSetErrorHandler(&IgnoreXErrors);
}

} // namespace vorlin::display
