#include "SkinDesign.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace vorlin::tools {

namespace {

// --- places in the master bitmap ---------------------------------------------

class Atlas {
public:
    Atlas(int32_t w, int32_t h) : fMaster(w * Density(), h * Density()), fW(w), fH(h)
    {
        fMaster.Fill(kKey);
        fUsed.assign(size_t(w * h), false);
    }
    Bitmap& Master() { return fMaster; }
    Rect Take(Rect r)
    {
        for (int32_t y = r.Top; y < r.Bottom; ++y)
            for (int32_t x = r.Left; x < r.Right; ++x)
                fUsed[size_t(y * fW + x)] = true;
        return r;
    }
    // The first free place for w x h, scanning rows from the top.
    Rect Place(int32_t w, int32_t h)
    {
        for (int32_t y = 0; y + h <= fH; ++y)
            for (int32_t x = 0; x + w <= fW; ++x)
                if (_Free({x, y, x + w, y + h}))
                    return Take({x, y, x + w, y + h});
        std::fprintf(stderr, "no room for %d x %d in the master bitmap\n", w, h);
        std::exit(1);
    }

private:
    bool _Free(const Rect& r) const
    {
        for (int32_t y = r.Top; y < r.Bottom; ++y)
            for (int32_t x = r.Left; x < r.Right; ++x)
                if (fUsed[size_t(y * fW + x)])
                    return false;
        return true;
    }
    Bitmap fMaster;
    int32_t fW, fH;
    std::vector<bool> fUsed;
};

// A layout rectangle of the master in one colour, at the drawing's density.
void FillLayoutRect(Bitmap& master, const Rect& r, Color c)
{
    const int d = Density();
    for (int32_t y = r.Top * d; y < r.Bottom * d; ++y)
        for (int32_t x = r.Left * d; x < r.Right * d; ++x)
            master.SetPixel(x, y, c);
}

// A layout rectangle of the master as a bitmap of its own.
Bitmap CopyLayoutRect(const Bitmap& master, const Rect& r, int rows)
{
    const int d = Density();
    Bitmap out(r.Width() * d, rows * d);
    for (int32_t y = 0; y < out.Height(); ++y)
        for (int32_t x = 0; x < out.Width(); ++x)
            out.SetPixel(x, y, master.GetPixel(r.Left * d + x, r.Top * d + y));
    return out;
}

// --- faces: the cells of border masks -------------------------------------------
//
// Every edge of a border cell is the same along its length (corners aside),
// so that stretched or tiled edges show no seam at any size; shading along
// a control comes from its section's gradient, which stretches.

// How a masked face looks in one state.
struct Face {
    Color Edge = kKey;   // the frame, none when kKey
    double Frame = 1;    // its width
    double Radius = 3;
    Color Ring = kKey;   // a ring inside the frame (focus and hot), none when kKey
    double RingWidth = 2;
    Color Fill = kKey;   // an opaque face, none when kKey: the section's own colours show
    bool Sunken = false; // a pressed face: a soft shadow inside its top edge
    Color Shine = kKey;  // a highlight line inside the top edge
    Color Base = kKey;   // the frame's bottom edge, darker: the face is lit from above
    double Inset = 0;    // room between the cell's edge and the face
};

void DrawFace(Canvas& c, const Face& f)
{
    const double w = c.Width(), h = c.Height(), i = f.Inset;
    if (f.Fill != kKey) {
        c.RoundedRect(i, i, w - 2 * i, h - 2 * i, f.Radius);
        c.Fill(f.Fill);
        if (f.Sunken) { // within the narrowest top margin, so that it is never tiled
            c.RoundedRect(i + f.Frame, i + f.Frame, w - 2 * (i + f.Frame), 1.5, 0.5);
            c.Fill(RGB(0, 0, 0), 0.22);
        }
    }
    if (f.Shine != kKey) {
        c.Polyline({{i + f.Radius, i + f.Frame + 0.5}, {w - i - f.Radius, i + f.Frame + 0.5}});
        c.Stroke(f.Shine, 1, 0.5);
    }
    if (f.Ring != kKey) {
        const double d = i + f.Frame + f.RingWidth / 2;
        c.RoundedRect(d, d, w - 2 * d, h - 2 * d, std::max(0.0, f.Radius - f.Frame));
        c.Stroke(f.Ring, f.RingWidth);
    }
    if (f.Edge != kKey) {
        const double d = i + f.Frame / 2;
        c.RoundedRect(d, d, w - 2 * d, h - 2 * d, f.Radius - f.Frame / 2);
        c.Stroke(f.Edge, f.Frame);
    }
    if (f.Base != kKey) {
        c.Polyline({{i + f.Radius, h - i - f.Frame / 2}, {w - i - f.Radius, h - i - f.Frame / 2}});
        c.Stroke(f.Base, f.Frame);
    }
}

// A masked state row: one picture of cw x ch per face, the masks below.
Rect MaskedRow(Bitmap& master, const Rect& r, int cw, int ch, const std::vector<Face>& faces)
{
    for (size_t s = 0; s < faces.size(); ++s) {
        const Face& f = faces[s];
        Canvas c(cw, ch);
        DrawFace(c, f);
        // A face that shows has a rounded outline: outside it the parent shows.
        Canvas shape(cw, ch);
        if (f.Edge != kKey || f.Fill != kKey) {
            shape.RoundedRect(f.Inset, f.Inset, cw - 2 * f.Inset, ch - 2 * f.Inset, f.Radius);
            shape.Fill(RGB(0, 0, 0));
        }
        PutMasked(master, r.Left + cw * int(s), r.Top, c, f.Edge != kKey || f.Fill != kKey ? &shape : nullptr);
    }
    return r;
}

// An unmasked frame cell: fill and frame, the key colour outside the rounding.
void KeyedFrame(Bitmap& master, const Rect& cell, Color fill, Color edge, double radius, double frame, Color backdrop)
{
    Canvas c(cell.Width(), cell.Height());
    c.RoundedRect(0, 0, c.Width(), c.Height(), radius);
    c.Fill(edge);
    c.RoundedRect(frame, frame, c.Width() - 2 * frame, c.Height() - 2 * frame, std::max(0.0, radius - frame));
    c.Fill(fill);
    PutKeyed(master, cell.Left, cell.Top, c, backdrop);
}

// --- glyphs ------------------------------------------------------------------------

using Drawing = std::function<void(Canvas&, int state)>;

// A row of keyed glyph cells, one per state, meant to be seen on the backdrop.
Rect GlyphRow(Bitmap& master, const Rect& r, int cw, int ch, int states, Color backdrop, const Drawing& draw)
{
    for (int s = 0; s < states; ++s) {
        Canvas c(cw, ch);
        draw(c, s);
        PutKeyed(master, r.Left + cw * s, r.Top, c, backdrop);
    }
    return r;
}

void Tick(Canvas& c, double x, double y, double size, Color ink, double width)
{
    c.Polyline({{x + size * 0.18, y + size * 0.52}, {x + size * 0.42, y + size * 0.76}, {x + size * 0.84, y + size * 0.26}});
    c.Stroke(ink, width);
}

// A solid triangle pointing up, down, left or right (0 to 3), centred.
void Arrow(Canvas& c, int direction, Color ink)
{
    const double w = c.Width(), h = c.Height(), cx = w / 2, cy = h / 2;
    const double a = std::min(w, h) * 0.42, b = a * 0.55; // half the base, half the height
    switch (direction) {
    case 0: c.Polyline({{cx - a, cy + b}, {cx, cy - b}, {cx + a, cy + b}}, true); break;
    case 1: c.Polyline({{cx - a, cy - b}, {cx, cy + b}, {cx + a, cy - b}}, true); break;
    case 2: c.Polyline({{cx + b, cy - a}, {cx - b, cy}, {cx + b, cy + a}}, true); break;
    default: c.Polyline({{cx - b, cy - a}, {cx + b, cy}, {cx - b, cy + a}}, true); break;
    }
    c.Fill(ink);
}

// The symbols of the caption buttons.
enum class Symbol { Close, Minimise, Maximise, Restore, Help, None };

void DrawSymbol(Canvas& c, Symbol symbol, Color ink, double scale)
{
    const double w = c.Width(), h = c.Height(), cx = w / 2, cy = h / 2, k = 4.0 * scale, line = 1.4 * scale;
    switch (symbol) {
    case Symbol::Close:
        c.Polyline({{cx - k, cy - k}, {cx + k, cy + k}});
        c.Stroke(ink, line);
        c.Polyline({{cx - k, cy + k}, {cx + k, cy - k}});
        c.Stroke(ink, line);
        break;
    case Symbol::Minimise:
        c.Polyline({{cx - k, cy + k * 0.6}, {cx + k, cy + k * 0.6}});
        c.Stroke(ink, line);
        break;
    case Symbol::Maximise:
        c.RoundedRect(cx - k, cy - k, 2 * k, 2 * k, 1);
        c.Stroke(ink, line);
        break;
    case Symbol::Restore:
        c.Polyline({{cx - k + 2.5 * scale, cy - k + 0.5}, {cx + k, cy - k + 0.5}, {cx + k, cy + k - 2.5 * scale}});
        c.Stroke(ink, line * 0.9);
        c.RoundedRect(cx - k, cy - k + 2.5 * scale, 2 * k - 2.5 * scale, 2 * k - 2.5 * scale, 1);
        c.Stroke(ink, line);
        break;
    case Symbol::Help:
        cairo_new_path(c.Cr());
        cairo_arc(c.Cr(), cx, cy - k * 0.45, k * 0.55, M_PI * 1.05, M_PI * 2.35);
        cairo_line_to(c.Cr(), cx, cy + k * 0.35);
        c.Stroke(ink, line);
        c.Circle(cx, cy + k * 0.95, line * 0.6);
        c.Fill(ink);
        break;
    case Symbol::None: break;
    }
}

// The scroll bars' track: between the lists' fields and the surfaces.
Color TrackOf(const Palette& p) { return Mix(p.Field, p.Surface, 0.6); }

std::string Grad(Color top, Color bottom, int mode = 0)
{
    return std::to_string(top) + ";" + std::to_string(bottom) + ";100;" + std::to_string(mode) + ";0";
}

std::string Text(Color c, int topOutline = -1)
{
    return std::to_string(c) + " -1 " + std::to_string(topOutline) + " -1 -1";
}

// --- the pictures -------------------------------------------------------------------

struct Pictures {
    const Palette& p;
    bool stored;
    Atlas atlas;
    std::vector<Mask> masks;

    Bitmap& M() { return atlas.Master(); }
    void Add(Mask k) { masks.push_back(std::move(k)); }
    void Border(const char* section, const Rect& r, int count, int maskType, int border, int stretch, int margin)
    {
        Add({section, "BORDERSMASK", r, count, maskType, border, stretch, "itisaBorder", margin, margin, margin, margin});
    }
    void Glyph(const char* section, const char* property, const Rect& r, int count, int maskType = 0)
    {
        Add({section, property, r, count, maskType, 0, 0, "itisaGlyph"});
    }

    // A pressed face: darker than the raised one (in high contrast, the hover colour deeper).
    Color Pressed() const { return p.Frame > 1 ? Darker(p.Hover, 0.35) : Darker(p.Raised, Luminous() ? 0.1 : 0.22); }
    bool Luminous() const { return ((p.Background & 0xFF) + ((p.Background >> 8) & 0xFF) + (p.Background >> 16)) > 384; }
    Color Track() const { return TrackOf(p); }
    Color Thumb() const { return p.Frame > 1 ? p.Raised : Mix(p.Surface, p.MutedText, 0.55); }

    // The three looks of a push button: a frame over the section's gradient,
    // a ring of the accent when hot or focused (a shape, not only a colour),
    // and a pressed face that sinks in.
    std::vector<Face> ButtonFaces(double radius) const
    {
        Face normal{p.Border, p.Frame, radius};
        normal.Shine = p.Shade > 0 ? Lighter(p.Raised, 0.45) : kKey;
        normal.Base = Luminous() ? Darker(p.Border, 0.18) : kKey;
        Face hot = normal;
        hot.Ring = p.Accent;
        hot.RingWidth = p.Frame > 1 ? 2 : 1.6;
        Face pressed = hot;
        pressed.Shine = pressed.Base = kKey;
        pressed.Fill = Pressed();
        pressed.Sunken = true;
        return {normal, hot, pressed};
    }

    void Draw()
    {
        // The telling rows at their places.
        const Rect title = atlas.Take({0, 0, 60, 54});
        const Rect button = atlas.Take({186, 0, 249, 42});
        const Rect edit = atlas.Take({207, 42, 228, 57});
        const Rect boxChecked = atlas.Take({48, 78, 96, 91});
        const Rect channel = atlas.Take({24, 72, 30, 78});
        const Rect form = atlas.Take({81, 115, 123, 128});

        // FORMTITLE: two masked cells 30 x 27 (inactive, active) rounded at the top.
        for (int active = 0; active < 2; ++active) {
            Canvas c(30, 27);
            c.TopRoundedRect(0, 0, 30, 27, 7);
            c.Fill(p.Border);
            c.TopRoundedRect(p.Frame, p.Frame, 30 - 2 * p.Frame, 27 - p.Frame, 7 - p.Frame);
            c.Erase();
            if (p.Shade > 0) {
                c.Polyline({{8, p.Frame + 0.5}, {22, p.Frame + 0.5}});
                c.Stroke(Lighter(active ? p.Title : p.Background, 0.35), 1, 0.6);
            }
            c.Polyline({{0, 26.5}, {30, 26.5}}); // the line under the caption
            c.Stroke(active ? Darker(p.Title, 0.35) : p.Border, 1);
            Canvas shape(30, 27);
            shape.TopRoundedRect(0, 0, 30, 27, 7);
            shape.Fill(RGB(0, 0, 0));
            PutMasked(M(), title.Left + 30 * active, title.Top, c, &shape);
        }
        Add({"FORMTITLE", "BORDERSMASK", title, 2, 1, 0, 1, "itisaBorder", 10, 10, 9, 9});

        // BUTTON: three masked cells 21 x 21.
        MaskedRow(M(), button, 21, 21, ButtonFaces(p.Radius));
        Add({"BUTTON", "BORDERSMASK", button, 3, 1, 0, 1, "itisaBorder", 7, 7, 7, 7});
        // EDIT: one cell 21 x 15, a frame of one pixel.
        KeyedFrame(M(), edit, p.Field, p.Border, 1, 1, p.Background);
        Add({"EDIT", "BORDERSMASK", edit, 1, 0, 1, 1, "itisaBorder", 1, 1, 1, 1});
        Add({"CORVEDIT", "BORDERSMASK", edit, 1, 0, 1, 1, "itisaBorder", 1, 1, 1, 1});
        // FORM: two cells 21 x 13 (inactive, active): the outer frame and a light line inside it.
        for (int active = 0; active < 2; ++active) {
            Canvas c(21, 13);
            c.RoundedRect(0, 0, 21, 13, 0);
            c.Fill(p.Border);
            c.RoundedRect(1, 1, 19, 11, 0);
            c.Fill(active ? Mix(p.Background, p.Title, 0.6) : p.Background);
            c.RoundedRect(2, 2, 17, 9, 0);
            c.Fill(p.Background);
            PutKeyed(M(), form.Left + 21 * active, form.Top, c, p.Background);
        }
        Add({"FORM", "BORDERSMASK", form, 2, 0, 2, 1, "itisaBorder", 2, 2, 2, 2});
        // TRACKBAR channel: two masked cells 3 x 3.
        for (int s = 0; s < 2; ++s) {
            Canvas c(3, 3);
            c.RoundedRect(0, 0, 3, 3, 1);
            c.Fill(s ? p.Accent : Darker(p.Surface, 0.25));
            PutMasked(M(), channel.Left + 3 * s, channel.Top, c);
        }
        Add({"TRACKBAR", "SLIDERCHANNEL", channel, 2, 1, 0, 1, "itisaBorder", 1, 1, 1, 1});

        // Check boxes and radio buttons, 16 x 13 in three states (normal, hot, pressed).
        auto boxes = [&](const Rect& r, int kind) { // 0 checked, 1 unchecked, 2 grayed, 3 radio on, 4 radio off
            GlyphRow(M(), r, 16, 13, 3, p.Background, [&](Canvas& c, int s) {
                const bool on = kind == 0 || kind == 2 || kind == 3;
                const Color frame = s ? p.Accent : p.Border;
                const Color face = on ? (s == 2 ? Darker(p.Accent, 0.2) : p.Accent) : (s == 2 ? Darker(p.Field, 0.08) : p.Field);
                const double ring = s ? std::max(p.Frame, 1.5) : p.Frame;
                if (kind >= 3) {
                    c.Circle(8, 6.5, 6);
                    c.Fill(frame);
                    c.Circle(8, 6.5, 6 - ring);
                    c.Fill(face);
                    if (kind == 3) {
                        c.Circle(8, 6.5, 2.3);
                        c.Fill(p.SelectionText);
                    }
                    return;
                }
                c.RoundedRect(1.5, 0.5, 13, 12, 3);
                c.Fill(frame);
                c.RoundedRect(1.5 + ring, 0.5 + ring, 13 - 2 * ring, 12 - 2 * ring, std::max(0.5, 3 - ring));
                c.Fill(face);
                if (kind == 0)
                    Tick(c, 3, 1.5, 10, p.SelectionText, 1.8);
                else if (kind == 2) {
                    c.Polyline({{5, 6.5}, {11, 6.5}});
                    c.Stroke(p.SelectionText, 1.8);
                }
            });
        };
        boxes(boxChecked, 0);
        Glyph("GLOBALINFO", "BOXCHECKED", boxChecked, 3);
        const char* boxNames[] = {"BOXCHECKED", "BOXUNCHECKED", "BOXGRAYED", "RADIOCHECKED", "RADIOUNCHECKED"};
        for (int kind = 1; kind < 5; ++kind) {
            const Rect r = atlas.Place(48, 13);
            boxes(r, kind);
            Glyph("GLOBALINFO", boxNames[kind], r, 3);
        }
        // Small marks for menus and lists: 11 x 11 in three states.
        const char* smallNames[] = {"SMALLCHECKED", "SMALLUNCHECKED", "SMALLGRAYED"};
        for (int kind = 0; kind < 3; ++kind) {
            const Rect r = atlas.Place(33, 11);
            GlyphRow(M(), r, 11, 11, 3, p.Surface, [&](Canvas& c, int s) {
                c.RoundedRect(0.5, 0.5, 10, 10, 2);
                c.Fill(s ? p.Accent : p.Border);
                c.RoundedRect(0.5 + p.Frame, 0.5 + p.Frame, 10 - 2 * p.Frame, 10 - 2 * p.Frame, 1.5);
                c.Fill(kind == 1 ? p.Field : p.Accent);
                if (kind == 0)
                    Tick(c, 1, 1, 9, p.SelectionText, 1.5);
                else if (kind == 2) {
                    c.Polyline({{3, 5.5}, {8, 5.5}});
                    c.Stroke(p.SelectionText, 1.5);
                }
            });
            Glyph("GLOBALINFO", smallNames[kind], r, 3);
        }
        {
            const Rect r = atlas.Place(9, 9); // the check mark of menu items
            GlyphRow(M(), r, 9, 9, 1, p.Surface, [&](Canvas& c, int) { Tick(c, 0, 0, 9, p.Text, 1.6); });
            Glyph("GLOBALINFO", "CHECK", r, 1);
            const Rect g = atlas.Place(12, 12); // the size grip: dots in a triangle
            GlyphRow(M(), g, 12, 12, 1, p.Background, [&](Canvas& c, int) {
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j <= i; ++j) {
                        c.Circle(10 - 3.5 * j, 10 - 3.5 * (i - j), 1.1);
                        c.Fill(p.MutedText);
                    }
            });
            Glyph("GLOBALINFO", "GRIPIMAGE", g, 1);
        }

        // Caption buttons: the close face 43 x 20, the others 27 x 20, three states each;
        // small faces 16 x 14. Seen on the caption: the normal face is only its symbol.
        auto faces = [&](const Rect& r, int cw, int ch, Symbol symbol, double scale) {
            GlyphRow(M(), r, cw, ch, 3, p.Title, [&](Canvas& c, int s) {
                const bool close = symbol == Symbol::Close;
                if (s > 0) {
                    // On a light caption a face under the mouse darkens; on a dark one it lightens.
                    const Color hover = Luminous() ? Darker(p.Title, 0.08) : Lighter(p.Title, 0.22);
                    const Color down = Darker(p.Title, Luminous() ? 0.16 : 0.25);
                    const Color body = close ? (s == 1 ? p.Danger : Darker(p.Danger, 0.25)) : (s == 1 ? hover : down);
                    c.RoundedRect(0.5, 0.5, cw - 1, ch - 1, 4);
                    c.Fill(body);
                    if (p.Frame > 1) {
                        c.RoundedRect(1, 1, cw - 2, ch - 2, 3.5);
                        c.Stroke(p.TitleText, 1.5);
                    }
                }
                const Color ink = s > 0 && close ? RGB(255, 255, 255) : p.TitleText;
                DrawSymbol(c, symbol, ink, scale);
            });
        };
        struct FaceSpec {
            const char* big;
            const char* small;
            Symbol symbol;
        } const specs[] = {{"BICONCLOSE", "SICONCLOSE", Symbol::Close},   {"BICONMIN", "SICONMIN", Symbol::Minimise},
                           {"BICONMAX", "SICONMAX", Symbol::Maximise},    {"BICONNORM", "SICONNORM", Symbol::Restore},
                           {"BICONHELP", "SICONHELP", Symbol::Help}};
        for (const FaceSpec& f : specs) {
            const int cw = f.symbol == Symbol::Close ? 43 : 27;
            const Rect big = atlas.Place(3 * cw, 20);
            faces(big, cw, 20, f.symbol, 1.0);
            Glyph("GLOBALINFO", f.big, big, 3);
            // The form's section keeps the big faces too, over the same pictures.
            Glyph("FORM", f.big, big, 3);
            const Rect small = atlas.Place(48, 14);
            faces(small, 16, 14, f.symbol, 0.7);
            Glyph("GLOBALINFO", f.small, small, 3);
        }
        {
            const Rect t = atlas.Place(81, 20);
            faces(t, 27, 20, Symbol::None, 1.0);
            Glyph("GLOBALINFO", "TITLEBUTTON", t, 3);
        }

        // Tool and speed buttons: flat until the mouse comes; 12 x 12 masked.
        {
            const Rect r = atlas.Place(36, 24);
            Face normal{kKey, p.Frame, 3};
            Face hot{Mix(p.Border, p.Hover, 0.4), p.Frame, 3};
            hot.Fill = p.Hover;
            Face pressed{p.Border, p.Frame, 3};
            pressed.Fill = Pressed();
            pressed.Sunken = true;
            pressed.Ring = p.Accent;
            pressed.RingWidth = 1;
            MaskedRow(M(), r, 12, 12, {normal, hot, pressed});
            for (const char* s : {"SPEEDBUTTON", "SPEEDBUTTON_SMALL", "TOOLBUTTON"})
                Border(s, r, 3, 1, 0, 1, 4);
        }
        // Scroll buttons: flat, a soft face when hot, darker when pressed.
        {
            const Rect r = atlas.Place(36, 24);
            Face normal{kKey, 1, 2};
            Face hot{kKey, 1, 2};
            hot.Fill = Mix(Track(), p.Border, 0.45);
            hot.Inset = 1;
            Face pressed = hot;
            pressed.Fill = p.Frame > 1 ? p.Accent : Mix(Track(), p.Border, 0.8);
            pressed.Sunken = true;
            if (p.Frame > 1)
                hot.Edge = pressed.Edge = p.Border;
            MaskedRow(M(), r, 12, 12, {normal, hot, pressed});
            for (const char* s : {"SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT"})
                Border(s, r, 3, 1, 0, 1, 4);
        }
        // Scroll thumbs: a rounded bar with room around it, brighter when hot, the accent when dragged.
        {
            const Rect r = atlas.Place(36, 24);
            std::vector<Face> looks;
            for (Color fill : {Thumb(), Lighter(Thumb(), 0.25), p.Accent}) {
                Face f{p.Frame > 1 ? p.Border : kKey, 1, 3};
                f.Fill = fill;
                f.Inset = 2;
                looks.push_back(f);
            }
            MaskedRow(M(), r, 12, 12, looks);
            for (const char* s : {"SCROLLSLIDERV", "SCROLLSLIDERH"})
                Border(s, r, 3, 1, 0, 1, 5);
        }
        // Arrows of the scroll buttons (7 x 7) and of the combo box (9 x 7).
        const char* buttonSections[] = {"SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT"};
        for (int d = 0; d < 4; ++d) {
            const Rect r = atlas.Place(21, 7);
            GlyphRow(M(), r, 7, 7, 3, p.Surface, [&](Canvas& c, int s) { Arrow(c, d, s ? p.Text : p.MutedText); });
            Glyph(buttonSections[d], "GLYPHMASK", r, 3);
        }
        {
            const Rect r = atlas.Place(27, 7);
            GlyphRow(M(), r, 9, 7, 3, p.Field, [&](Canvas& c, int s) { Arrow(c, 1, s ? p.Accent : p.FieldText); });
            Glyph("COMBOBOX", "GLYPHMASK", r, 3);
        }
        // Grip lines on the thumbs, 8 x 8.
        for (int v = 0; v < 2; ++v) {
            const Rect r = atlas.Place(24, 8);
            const Color thumb = Thumb();
            GlyphRow(M(), r, 8, 8, 3, thumb, [&](Canvas& c, int s) {
                for (int i = -1; i <= 1; ++i) {
                    if (v)
                        c.Polyline({{4 + 2 * i, 2.5}, {4 + 2 * i, 5.5}});
                    else
                        c.Polyline({{2.5, 4 + 2 * i}, {5.5, 4 + 2 * i}});
                    c.Stroke(s == 2 ? p.SelectionText : Darker(thumb, 0.35), 1);
                }
            });
            Glyph(v ? "SCROLLSLIDERH" : "SCROLLSLIDERV", "GLYPHMASK", r, 3);
        }
        // Scroll tracks: two flat cells 8 x 8 (normal, hot).
        {
            const Rect r = atlas.Place(16, 8);
            const Color track = Track(), hot = Mix(track, p.Border, 0.15);
            KeyedFrame(M(), {r.Left, r.Top, r.Left + 8, r.Bottom}, track, track, 0, 0, track);
            KeyedFrame(M(), {r.Left + 8, r.Top, r.Right, r.Bottom}, hot, hot, 0, 0, track);
            for (const char* s : {"SCROLLBAR1H", "SCROLLBAR1V", "SCROLLBAR2H", "SCROLLBAR2V"})
                Add({s, "BORDERSMASK", r, 2, 0, 0, 1, "itisaBorder", 1, 1, 1, 1});
        }
        // Slider thumbs of track bars and their ticks.
        {
            auto thumbs = [&](int cw, int ch) {
                const Rect r = atlas.Place(3 * cw, 2 * ch);
                for (int s = 0; s < 3; ++s) {
                    Canvas c(cw, ch);
                    c.RoundedRect(0.5, 0.5, cw - 1, ch - 1, 3);
                    c.Fill(s ? p.Accent : p.Raised);
                    c.RoundedRect(0.5, 0.5, cw - 1, ch - 1, 3);
                    c.Stroke(p.Border, p.Frame);
                    PutMasked(M(), r.Left + cw * s, r.Top, c);
                }
                return r;
            };
            Add({"TRACKBAR", "SLIDERMASK", thumbs(11, 18), 3, 1, 0, 0, "itisaGlyph"});
            Add({"TRACKBAR", "SLIDERVMASK", thumbs(18, 11), 3, 1, 0, 0, "itisaGlyph"});
            const Rect th = atlas.Place(1, 4);
            FillLayoutRect(M(), th, p.MutedText);
            Glyph("TRACKBAR", "TICKHORZ", th, 1);
            const Rect tv = atlas.Place(4, 1);
            FillLayoutRect(M(), tv, p.MutedText);
            Glyph("TRACKBAR", "TICKVERT", tv, 1);
        }
        // Tabs: three masked cells 14 x 14 (normal, hot, selected) rounded at the top.
        {
            const Rect r = atlas.Place(42, 28);
            for (int s = 0; s < 3; ++s) {
                Canvas c(14, 14);
                c.TopRoundedRect(0, 0, 14, 15, 4);
                c.Fill(p.Border);
                c.TopRoundedRect(p.Frame, p.Frame, 14 - 2 * p.Frame, 15, 4 - p.Frame);
                c.Erase();
                if (s == 2) { // the selected tab: an accent line along its top
                    c.Polyline({{4, p.Frame + 1}, {10, p.Frame + 1}});
                    c.Stroke(p.Accent, 2);
                }
                Canvas shape(14, 14);
                shape.TopRoundedRect(0, 0, 14, 15, 4);
                shape.Fill(RGB(0, 0, 0));
                PutMasked(M(), r.Left + 14 * s, r.Top, c, &shape);
            }
            for (const char* s : {"TABTOP", "TABLEFT"})
                Border(s, r, 3, 1, 0, 1, 4);
        }
        // Menu items: two masked cells 10 x 10 (normal, selected).
        {
            const Rect r = atlas.Place(20, 20);
            Face normal{kKey, 1, 3};
            Face selected{kKey, 1, 2};
            selected.Fill = p.Selection;
            selected.Inset = 1;
            MaskedRow(M(), r, 10, 10, {normal, selected});
            Border("MENUITEM", r, 2, 1, 0, 1, 3);
        }
        // The group box: a masked ring, 15 x 15.
        {
            const Rect r = atlas.Place(15, 30);
            Canvas c(15, 15);
            c.RoundedRect(p.Frame / 2, p.Frame / 2, 15 - p.Frame, 15 - p.Frame, 4);
            c.Stroke(Mix(p.Border, p.MutedText, p.Frame > 1 ? 1.0 : 0.35), p.Frame);
            PutMasked(M(), r.Left, r.Top, c);
            Border("GROUPBOX", r, 1, 1, 0, 1, 5);
        }
        // Plain frames of one cell: panels, bars, hints, progress and the like.
        auto frame = [&](const char* section, int size, Color fill, Color edge, double radius, double width,
                         Color backdrop) {
            const Rect r = atlas.Place(size, size);
            KeyedFrame(M(), r, fill, edge, radius, width, backdrop);
            const int margin = std::max(int(std::ceil(width)), int(radius) + 1);
            // A frame of one colour is a solid bar (menu lines, dividers): its centre is painted too.
            Border(section, r, 1, 0, fill == edge ? 0 : int(std::ceil(width)), 1, margin);
        };
        const Color panel = p.Surface, low = Darker(p.Surface, 0.1);
        frame("PANEL", 9, panel, Mix(p.Border, panel, 0.3), 2, p.Frame, p.Background);
        frame("PANEL_LOW", 9, low, p.Border, 2, p.Frame, p.Background);
        frame("TABSHEET", 9, panel, p.Border, 0, p.Frame, p.Background);
        frame("PAGECONTROL", 12, panel, p.Border, 3, p.Frame, p.Background);
        frame("BARPANEL", 9, panel, p.Border, 1, p.Frame, p.Background);
        frame("BAR", 9, panel, p.Border, 0, p.Frame, p.Background);
        frame("BARTITLE", 9, Mix(panel, p.Title, 0.5), p.Border, 2, p.Frame, p.Background);
        frame("STATUSBAR", 9, low, p.Border, 0, p.Frame, p.Background);
        frame("HINT", 9, p.Field, p.Border, 3, p.Frame, p.Background);
        frame("GAUGE", 9, Mix(p.Field, p.Surface, 0.5), p.Border, 3, p.Frame, p.Background);
        frame("PROGRESSH", 9, p.Accent, Darker(p.Accent, 0.3), 3, 1, Mix(p.Field, p.Surface, 0.5));
        frame("PROGRESSV", 9, p.Accent, Darker(p.Accent, 0.3), 3, 1, Mix(p.Field, p.Surface, 0.5));
        frame("MAINMENU", 6, p.Surface, p.Surface, 0, 1, p.Surface);
        frame("MENULINE", 6, p.Surface, p.Border, 0, 1, p.Surface);
        frame("DIVIDER", 4, p.Border, p.Border, 0, 1, p.Surface);
        frame("EXTRALINE", 4, Darker(p.Surface, 0.15), Darker(p.Surface, 0.15), 0, 1, p.Surface);
        frame("ICOLINE", 4, Mix(p.Surface, p.Background, 0.5), Mix(p.Surface, p.Background, 0.5), 0, 1, p.Surface);
        {
            const Rect r = atlas.Place(16, 8); // splitter grips: normal, hot
            KeyedFrame(M(), {r.Left, r.Top, r.Left + 8, r.Bottom}, panel, p.Border, 1, 1, p.Background);
            KeyedFrame(M(), {r.Left + 8, r.Top, r.Right, r.Bottom}, Mix(panel, p.Accent, 0.3), p.Border, 1, 1, p.Background);
            Add({"GRIPH", "BORDERSMASK", r, 2, 0, 0, 1, "itisaBorder", 2, 2, 2, 2});
        }
        {
            // The focus frame of check boxes and radio buttons: nothing, then a ring of the accent.
            const Rect r = atlas.Place(24, 16);
            Face none{kKey, 1, 2.5};
            Face ring{kKey, 1, 2.5};
            ring.Ring = p.Accent;
            ring.RingWidth = 1;
            ring.Frame = 0;
            MaskedRow(M(), r, 8, 8, {none, ring, ring});
            Border("CHECKBOX", r, 3, 1, 0, 1, 3);
            Border("RADIOBUTTON", r, 3, 1, 0, 1, 3);
        }
    }

};

// BUTTON_HUGE: an own image of three masked cells 96 x 96, the button's looks scaled up.
Bitmap HugeButton(const Palette& p, const std::vector<Face>& faces)
{
    Bitmap huge(288 * Density(), 192 * Density());
    huge.Fill(kKey);
    std::vector<Face> big = faces;
    for (Face& f : big) {
        f.Radius = 18;
        f.Frame *= 2;
        f.RingWidth *= 2;
    }
    MaskedRow(huge, {0, 0, 288, 192}, 96, 96, big);
    (void)p;
    return huge;
}

// --- the sections ----------------------------------------------------------------------

const char* const kStoredSectionNames[] = {
    "GLOBALINFO", "TABSHEET", "MENULINE", "BUTTON_BIG", "MENUITEM", "SPLITTER", "TABCONTROL", "TABCONTROLLEFT",
    "TABCONTROLRIGHT", "TABCONTROLBOTTOM", "COMBOBOX", "CORVCOMBOBOX", "GAUGE", "GROUPBOX", "TRACKBAR", "DIALOG",
    "STATUSBAR", "TOOLBAR", "RADIOBUTTON", "CHECKBOX", "EDIT", "DIVIDER", "WEBBUTTON", "MAINMENU", "EXTRALINE", "HINT",
    "SPEEDBUTTON", "SPEEDBUTTON_SMALL", "TOOLBUTTON", "BAR", "SCROLLSLIDERH", "SCROLLBAR2H", "SCROLLBAR1H", "SCROLLBAR2V",
    "SCROLLBAR1V", "SCROLLBTNLEFT", "SCROLLBTNRIGHT", "SCROLLSLIDERV", "SCROLLBTNTOP", "SCROLLBTNBOTTOM", "FORMTITLE",
    "CORVEDIT", "FORM", "GRIPH", "PROGRESSH", "PROGRESSV", "DRAGBAR", "ICOLINE", "BUTTON_HUGE", "PAGECONTROL", "TABTOP",
    "PAGECONTROLBOTTOM", "PAGECONTROLLEFT", "PAGECONTROLRIGHT", "TABBOTTOM", "TABLEFT", "TABRIGHT", "BARTITLE", "PANEL",
    "PANEL_LOW", "BUTTON", "BARPANEL"};

std::vector<Section> Sections(const Palette& p, bool stored)
{
    const std::map<std::string, std::string> parents = {
        {"BUTTON_BIG", "BUTTON"}, {"SPLITTER", "SPEEDBUTTON_SMALL"}, {"TABCONTROL", "PAGECONTROL"},
        {"TABCONTROLLEFT", "PAGECONTROLLEFT"}, {"TABCONTROLRIGHT", "PAGECONTROLRIGHT"},
        {"TABCONTROLBOTTOM", "PAGECONTROLBOTTOM"}, {"COMBOBOX", "EDIT"}, {"CORVCOMBOBOX", "CORVEDIT"},
        {"DIALOG", "FORM"}, {"TOOLBAR", "PANEL"}, {"DRAGBAR", "PANEL"}, {"BUTTON_HUGE", "BUTTON_BIG"},
        {"PAGECONTROL", "PANEL"}, {"PAGECONTROLBOTTOM", "PAGECONTROL"}, {"PAGECONTROLLEFT", "PAGECONTROL"},
        {"PAGECONTROLRIGHT", "PAGECONTROL"}, {"TABBOTTOM", "TABTOP"}, {"TABRIGHT", "TABLEFT"}};
    const double sh = p.Shade;
    std::vector<Section> out;
    std::vector<std::string> names(std::begin(kStoredSectionNames), std::end(kStoredSectionNames));
    if (!stored)
        names.push_back("COMBOBTN");
    for (const std::string& name : names) {
        Section s;
        s.Name = name;
        if (auto it = parents.find(name); it != parents.end())
            s.Parent = it->second;
        s.Colour = s.HotColour = p.Surface;
        s.FontColor = s.HotFontColor = Text(p.Text);
        auto flat = [&](Color normal, Color hot) {
            s.Colour = normal;
            s.HotColour = hot;
        };
        auto shaded = [&](Color normal, Color hot, bool alsoHot = true) {
            flat(normal, hot);
            if (sh > 0) {
                s.GradientPercent = 100;
                s.Gradient = Grad(Lighter(normal, sh), Darker(normal, sh * 0.5));
                if (alsoHot) {
                    s.HotGradientPercent = 100;
                    s.HotGradient = Grad(Lighter(hot, sh), Darker(hot, sh * 0.5));
                }
            }
        };
        if (name == "GLOBALINFO") {
            flat(p.Background, p.Field);
            s.FontColor = s.HotFontColor = std::to_string(p.Text) + " " + std::to_string(p.Text) + " -1 -1 -1";
        } else if (name == "FORM" || name == "DIALOG") {
            shaded(p.Background, p.Background);
            s.Gradient = s.HotGradient = sh > 0 ? Grad(Lighter(p.Background, sh * 0.5), p.Background) : " ";
            s.Reserved = name == "FORM"; // the caption cache
        } else if (name == "FORMTITLE") {
            // Normal is an inactive caption, hot the active one.
            shaded(p.Background, p.Title);
            s.FontColor = Text(p.MutedText);
            s.HotFontColor = Text(p.TitleText);
        } else if (name == "BUTTON" || name == "BUTTON_BIG" || name == "BUTTON_HUGE" || name == "COMBOBTN") {
            shaded(p.Raised, p.Hover);
            s.Fading = true;
            s.FadingIterations = 10;
        } else if (name == "WEBBUTTON") {
            s.Transparency = s.HotTransparency = 100;
            s.FontColor = Text(p.Link);
            s.HotFontColor = Text(Mix(p.Link, p.Text, 0.4));
        } else if (name == "EDIT" || name == "CORVEDIT") {
            flat(p.Field, Mix(p.Field, p.Accent, p.Frame > 1 ? 0.0 : 0.06));
            s.FontColor = s.HotFontColor = Text(p.FieldText);
        } else if (name == "COMBOBOX" || name == "CORVCOMBOBOX") {
            flat(p.Field, Mix(p.Field, p.Accent, p.Frame > 1 ? 0.0 : 0.06));
            s.FontColor = s.HotFontColor = Text(p.FieldText);
        } else if (name == "GROUPBOX" || name == "CHECKBOX" || name == "RADIOBUTTON" || name == "TRACKBAR"
                   || name == "DIVIDER") {
            flat(p.Background, p.Background);
            s.Transparency = s.HotTransparency = 100;
            s.ShowFocus = name != "GROUPBOX" && name != "DIVIDER";
        } else if (name == "SPEEDBUTTON" || name == "SPEEDBUTTON_SMALL" || name == "TOOLBUTTON" || name == "SPLITTER") {
            flat(p.Background, p.Hover);
            s.Transparency = 100;
            s.Fading = true;
            s.FadingIterations = 10;
        } else if (name.rfind("SCROLLBTN", 0) == 0 || name.rfind("SCROLLSLIDER", 0) == 0) {
            flat(TrackOf(p), TrackOf(p));
            s.Transparency = s.HotTransparency = 100;
            s.Fading = true;
            s.FadingIterations = 6;
            s.Reserved = name == "SCROLLBTNLEFT";
        } else if (name.rfind("SCROLLBAR", 0) == 0) {
            flat(TrackOf(p), Mix(TrackOf(p), p.Border, 0.15));
        } else if (name == "MENUITEM") {
            flat(p.Surface, p.Selection);
            s.HotFontColor = Text(p.SelectionText);
        } else if (name == "MAINMENU" || name == "MENULINE") {
            flat(p.Surface, p.Surface);
        } else if (name == "EXTRALINE") {
            flat(Darker(p.Surface, 0.15), Darker(p.Surface, 0.15));
        } else if (name == "ICOLINE") {
            flat(Mix(p.Surface, p.Background, 0.5), Mix(p.Surface, p.Background, 0.5));
        } else if (name == "HINT") {
            flat(p.Field, p.Field);
            s.FontColor = s.HotFontColor = Text(p.FieldText);
        } else if (name == "PROGRESSH" || name == "PROGRESSV") {
            flat(p.Accent, p.Accent);
            if (sh > 0) {
                s.GradientPercent = s.HotGradientPercent = 100;
                s.Gradient = s.HotGradient = Grad(Lighter(p.Accent, sh), Darker(p.Accent, sh), name == "PROGRESSV");
            }
            s.FontColor = s.HotFontColor = Text(p.SelectionText);
        } else if (name == "GAUGE") {
            flat(Mix(p.Field, p.Surface, 0.5), Mix(p.Field, p.Surface, 0.5));
            s.FontColor = s.HotFontColor = Text(p.FieldText);
        } else if (name == "STATUSBAR" || name == "PANEL_LOW") {
            flat(Darker(p.Surface, 0.1), Darker(p.Surface, 0.1));
        } else if (name == "BARTITLE") {
            shaded(Mix(p.Surface, p.Title, 0.5), Mix(p.Surface, p.Title, 0.5));
            s.FontColor = s.HotFontColor = Text(p.TitleText);
        } else if (name.rfind("TAB", 0) == 0 && name != "TABSHEET" && name.rfind("TABCONTROL", 0) != 0) {
            flat(p.Surface, p.Hover);
        } else if (name == "GRIPH") {
            flat(p.Surface, Mix(p.Surface, p.Accent, 0.3));
        } else {
            flat(p.Surface, p.Surface); // panels, bars, pages, sheets
        }
        out.push_back(s);
    }
    if (stored) {
        // The values the stored skin has always carried for the skin-wide colours,
        // the edit and the button (its gradient is the palette's, the black half is gone).
        for (Section& s : out) {
            if (s.Name == "GLOBALINFO") {
                s.Colour = 8874591;
                s.HotColour = 15454149;
                s.FontColor = s.HotFontColor = "15455950 15455950 -1 -1 -1";
            } else if (s.Name == "EDIT") {
                s.Colour = 15454149;
            } else if (s.Name == "BUTTON") {
                s.Colour = 15724527;
                s.FadingIterations = 20;
                s.FontColor = s.HotFontColor = "16777215 -1 8026746 -1 -1";
            }
        }
        Section last;
        last.Empty = true;
        last.FontColor = last.HotFontColor = "0 0 0 0 0";
        last.Gradient = last.HotGradient = "";
        out.push_back(last);
    }
    return out;
}

} // namespace

SkinModel DrawSkin(const Palette& p, bool stored, int density)
{
    SetDensity(density);
    Pictures pictures{p, stored, stored ? Atlas(270, 159) : Atlas(270, 180), {}};
    pictures.Draw();
    SkinModel model;
    model.Huge = HugeButton(p, pictures.ButtonFaces(p.Radius));
    Mask huge{"BUTTON_HUGE", "BORDERSMASK", {0, 0, 288, 192}, 3, 1, 0, 0, "itisaBorder", 32, 32, 32, 32};
    huge.OwnName = "BUTTONHUGE24.BMP";
    pictures.masks.push_back(huge);
    if (!stored) {
        // A texture for panels (the folder form can carry one); at 0 % it changes nothing.
        const Rect texture = pictures.atlas.Place(8, 8);
        KeyedFrame(pictures.M(), texture, p.Surface, p.Surface, 0, 0, p.Surface);
        pictures.Add({"PANEL", "PATTERN", texture, 1, 0, 0, 0, "itisaTexture"});
        // The combo box button: the push button's faces at 15 x 15.
        const Rect r = pictures.atlas.Place(45, 30);
        MaskedRow(pictures.M(), r, 15, 15, pictures.ButtonFaces(std::min(p.Radius, 3.0)));
        pictures.Border("COMBOBTN", r, 3, 1, 0, 1, 5);
        // The close face as a picture of its own: the master's cells with their masks.
        const Mask* close = nullptr;
        for (const Mask& k : pictures.masks)
            if (k.Section == "GLOBALINFO" && k.Property == "BICONCLOSE")
                close = &k;
        const Bitmap face = CopyLayoutRect(pictures.M(), close->R, close->R.Height());
        model.Close = Bitmap(face.Width(), face.Height() * 2);
        for (int32_t y = 0; y < face.Height(); ++y)
            for (int32_t x = 0; x < face.Width(); ++x) {
                const Color c = face.GetPixel(x, y);
                model.Close.SetPixel(x, y, c);
                const int m = c == kKey ? 255 : 0;
                model.Close.SetPixel(x, face.Height() + y, RGB(m, m, m));
            }
        // The speed button as a file of its own, with its masks.
        const Mask* speed = nullptr;
        for (const Mask& k : pictures.masks)
            if (k.Section == "SPEEDBUTTON")
                speed = &k;
        model.Speed = CopyLayoutRect(pictures.M(), speed->R, speed->R.Height());
    }
    model.Master = std::move(pictures.atlas.Master());
    model.Masks = std::move(pictures.masks);
    model.Sections = Sections(p, stored);
    return model;
}

} // namespace vorlin::tools
