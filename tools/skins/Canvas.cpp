/*
 * Draws vector shapes with cairo and copies the resulting pixels into a master bitmap. A path
 * method starts a shape and a paint method or Erase uses it up, so each paint needs its path set
 * again. PutMasked and PutKeyed then read the surface back through AlphaAt and ColourAt. The
 * density is shared by the whole process and copied by each canvas when it is built, so SetDensity
 * has to come first.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace vorlin::tools {

namespace {

// Color keeps red in its low byte, so shifts 0, 8 and 16 give red, green and blue, scaled to
// cairo's 0..1.
double Channel(Color c, int shift) { return double((c >> shift) & 0xFF) / 255.0; }

int gDensity = 1;

} // namespace

void SetDensity(int density) { gDensity = density; }
int Density() { return gDensity; }

Color Mix(Color a, Color b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto ch = [&](int shift) {
        const double x = double((a >> shift) & 0xFF), y = double((b >> shift) & 0xFF);
        // Channels round to nearest: 60 towards 255 at t = 0.25 is 108.75, stored as 109.
        return Color(std::lround(x + (y - x) * t)) << shift;
    };
    return ch(0) | ch(8) | ch(16);
}

Color Lighter(Color c, double t) { return Mix(c, RGB(255, 255, 255), t); }
Color Darker(Color c, double t) { return Mix(c, RGB(0, 0, 0), t); }

// fSurface is sized from fDensity and fCr is made from fSurface, so the header must keep declaring
// them in that order.
Canvas::Canvas(int w, int h)
    : fW(w), fH(h), fDensity(gDensity),
      fSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * fDensity, h * fDensity)), fCr(cairo_create(fSurface))
{
    cairo_set_antialias(fCr, CAIRO_ANTIALIAS_BEST);
    cairo_scale(fCr, fDensity, fDensity);
}

Canvas::~Canvas()
{
    cairo_destroy(fCr);
    cairo_surface_destroy(fSurface);
}

void Canvas::RoundedRect(double x, double y, double w, double h, double r)
{
    cairo_new_path(fCr);
    // Limits the radius so that opposite corners cannot overlap: a 10 x 3 box asked for radius 4
    // gets 1.5.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    if (r <= 0) {
        cairo_rectangle(fCr, x, y, w, h);
        return;
    }
    // With y pointing down these angles run clockwise from the top, and cairo joins successive
    // arcs with the straight sides.
    cairo_arc(fCr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(fCr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(fCr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(fCr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(fCr);
}

void Canvas::TopRoundedRect(double x, double y, double w, double h, double r)
{
    cairo_new_path(fCr);
    // The full height is allowed here because no bottom corner shares it.
    r = std::max(0.0, std::min({r, w / 2, h}));
    cairo_move_to(fCr, x, y + h);
    cairo_line_to(fCr, x, y + r);
    if (r > 0)
        cairo_arc(fCr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_line_to(fCr, x + w - r, y);
    if (r > 0)
        cairo_arc(fCr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_line_to(fCr, x + w, y + h);
    cairo_close_path(fCr);
}

void Canvas::Circle(double cx, double cy, double r)
{
    cairo_new_path(fCr);
    cairo_arc(fCr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(fCr);
}

void Canvas::Polyline(std::initializer_list<std::pair<double, double>> points, bool closed)
{
    cairo_new_path(fCr);
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first)
            cairo_move_to(fCr, x, y);
        else
            cairo_line_to(fCr, x, y);
        first = false;
    }
    if (closed)
        cairo_close_path(fCr);
}

void Canvas::_Source(Color c, double alpha)
{
    cairo_set_operator(fCr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(fCr, Channel(c, 0), Channel(c, 8), Channel(c, 16), alpha);
}

void Canvas::Fill(Color c, double alpha)
{
    _Source(c, alpha);
    cairo_fill(fCr);
}

void Canvas::FillVertical(Color top, Color bottom, double y0, double y1, double alpha)
{
    // Rows outside y0..y1 take the nearer end colour, as cairo pads gradients by default.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, Channel(top, 0), Channel(top, 8), Channel(top, 16), alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, Channel(bottom, 0), Channel(bottom, 8), Channel(bottom, 16), alpha);
    cairo_set_operator(fCr, CAIRO_OPERATOR_OVER);
    cairo_set_source(fCr, p);
    cairo_fill(fCr);
    // The context holds its own reference to the pattern, so this drops only the local one.
    cairo_pattern_destroy(p);
}

void Canvas::Stroke(Color c, double width, double alpha)
{
    _Source(c, alpha);
    cairo_set_line_width(fCr, width);
    cairo_set_line_cap(fCr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(fCr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(fCr);
}

void Canvas::Erase()
{
    // The operator stays set on the context, so OVER is restored after the cut.
    cairo_set_operator(fCr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(fCr);
    cairo_set_operator(fCr, CAIRO_OPERATOR_OVER);
}

int Canvas::AlphaAt(int x, int y) const
{
    // Pending drawing must reach memory before the bytes are read directly. The coordinates are
    // surface pixels and are not range-checked.
    cairo_surface_flush(fSurface);
    const auto* row = cairo_image_surface_get_data(fSurface) + y * cairo_image_surface_get_stride(fSurface);
    return reinterpret_cast<const uint32_t*>(row)[x] >> 24;
}

// Adding a / 2 before dividing rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) /
// 128 = 128.
Color Canvas::ColourAt(int x, int y) const
{
    cairo_surface_flush(fSurface);
    const auto* row = cairo_image_surface_get_data(fSurface) + y * cairo_image_surface_get_stride(fSurface);
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    const uint32_t a = p >> 24;
    if (a == 0)
        return 0;
    // Premultiplied in the surface: divide the alpha back out.
    auto ch = [&](int shift) { return std::min<uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a); };
    // The surface keeps red in bits 16 to 23 while Color keeps it lowest, so the channels swap
    // ends here.
    return RGB(int(ch(16)), int(ch(8)), int(ch(0)));
}

void PutMasked(Bitmap& master, int x, int y, const Canvas& c, const Canvas* shape)
{
    // The master needs 2 * h rows from y for picture and mask. A shape is read at the same
    // coordinates, so it must be at least as large in pixels as c.
    const int d = c.Density(), w = c.Width() * d, h = c.Height() * d;
    x *= d, y *= d;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int a = c.AlphaAt(i, j);
            const bool outside = shape && shape->AlphaAt(i, j) < 128;
            master.SetPixel(x + i, y + j, outside ? kKey : c.ColourAt(i, j));
            // The mask is inverted alpha: 255 becomes 0, and an edge pixel of 64 becomes 191.
            const int m = 255 - a;
            master.SetPixel(x + i, y + h + j, RGB(m, m, m));
        }
}

void PutKeyed(Bitmap& master, int x, int y, const Canvas& c, Color backdrop)
{
    const int d = c.Density(), w = c.Width() * d, h = c.Height() * d;
    x *= d, y *= d;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int a = c.AlphaAt(i, j);
            // A keyed cell has no partial transparency, so edges are blended into the backdrop
            // now: alpha 204 gives 80 % picture colour and 20 % backdrop.
            master.SetPixel(x + i, y + j, a < 128 ? kKey : Mix(backdrop, c.ColourAt(i, j), a / 255.0));
        }
}

} // namespace vorlin::tools
