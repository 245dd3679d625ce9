/*
 * Cuts a window to a list of rectangles on X11, or restores its plain outline, when
 * VORLIN_HAVE_XSHAPE is defined; otherwise the function has an empty effect, so callers need no
 * conditional code.
 */
#include "platform/display/X11Shape.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef VORLIN_HAVE_XSHAPE
#include <X11/extensions/shape.h>
#endif

#include <vector>

namespace vorlin::display {

void ApplyWindowShape(SDL_Window* window, const gfx::Region* shape)
{
#ifdef VORLIN_HAVE_XSHAPE
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    Window xwindow = info.info.x11.window;
    if (!shape) {
        XShapeCombineMask(display, xwindow, ShapeBounding, 0, 0, None, ShapeSet);
    } else {
        // X takes 16-bit coordinates, so the region is first narrowed into XRectangles and then
        // sent as one request that replaces the old outline.
        std::vector<XRectangle> rects;
        rects.reserve(shape->Rects().size());
        for (const gfx::Rect& r : shape->Rects())
            rects.push_back({short(r.Left), short(r.Top), static_cast<unsigned short>(r.Width()),
                             static_cast<unsigned short>(r.Height())});
        XShapeCombineRectangles(display, xwindow, ShapeBounding, 0, 0, rects.data(), int(rects.size()), ShapeSet,
                                YXBanded);
    }
    XFlush(display);
#else
    (void)window;
    (void)shape;
#endif
}

} // namespace vorlin::display
