// One picture of a skin drawn with cairo: anti-aliased paths on a
// transparent surface, then put into a skin's 24-bit master bitmap either
// with its grey transparency mask below it (masked cells) or over a known
// backdrop with the key colour where nothing is drawn (keyed cells).
#pragma once

#include "platform/gfx/Bitmap.h"

#include <cairo.h>

#include <string>

namespace vorlin::tools {

using gfx::Bitmap;
using gfx::Color;
using gfx::Rect;

constexpr Color RGB(int r, int g, int b) { return Color(r) | (Color(g) << 8) | (Color(b) << 16); }
constexpr Color kKey = RGB(255, 0, 255);
// t = 0 gives a, 1 gives b.
Color Mix(Color a, Color b, double t);
Color Lighter(Color c, double t);
Color Darker(Color c, double t);

// Pictures are laid out in pixels at 96 dpi and drawn at a density: 1, or 2
// for screens at twice the scale. A canvas of w x h then holds w*d x h*d
// pixels and cairo draws its paths at that scale, so every shape is drawn
// again, never enlarged. Set once per drawing of a skin.
void SetDensity(int density);
int Density();

class Canvas {
public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // In layout pixels (as the paths are given).
    int Width() const { return fW; }
    int Height() const { return fH; }
    int Density() const { return fDensity; }
    cairo_t* Cr() const { return fCr; }

    // Paths; each call starts a new one.
    void RoundedRect(double x, double y, double w, double h, double r);
    // A rectangle rounded at its top corners only (tabs, title bars).
    void TopRoundedRect(double x, double y, double w, double h, double r);
    void Circle(double cx, double cy, double r);
    void Polyline(std::initializer_list<std::pair<double, double>> points, bool closed = false);

    void Fill(Color c, double alpha = 1.0);
    // A vertical gradient from top to bottom over rows y0 to y1.
    void FillVertical(Color top, Color bottom, double y0, double y1, double alpha = 1.0);
    void Stroke(Color c, double width, double alpha = 1.0);
    // Drawn shapes are cut away (erased) instead of painted.
    void Erase();

    // The unpremultiplied colour and alpha (0..255) of a pixel of the
    // surface (w*d x h*d of them).
    Color ColourAt(int x, int y) const;
    int AlphaAt(int x, int y) const;

private:
    void _Source(Color c, double alpha);
    int fW, fH, fDensity;
    cairo_surface_t* fSurface;
    cairo_t* fCr;
};

// (x, y) are layout pixels; the pictures go to (x*d, y*d) of a master drawn
// at the density d.
// The picture at (x, y) of the master and its mask right below it: black
// shows the picture, white what lies under it (the control's own colours),
// greys blend (the anti-aliased edges). Outside the shape, when one is
// given, the picture is the key colour: in a control's corners such pixels
// are cut from its region, so that the parent shows around the rounding.
void PutMasked(Bitmap& master, int x, int y, const Canvas& c, const Canvas* shape = nullptr);
// The picture over a backdrop colour (the colour it is meant to be seen
// on): pixels less than half covered become the key colour (transparent).
void PutKeyed(Bitmap& master, int x, int y, const Canvas& c, Color backdrop);

} // namespace vorlin::tools
