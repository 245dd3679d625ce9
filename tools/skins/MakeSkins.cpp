// Draws the shipped stored skin "Umbra (internal)" (a dark slate-blue skin)
// and writes it into the main window's definition as sSkinManager1: its 63
// sections, 81 masks over a 270 x 159 master bitmap stored with an 8-bit
// palette, and the own image of BUTTON_HUGE.
// Usage: vorlin_make_skins path/to/frmMain.vfm
#include "SkinArt.h"

#include "platform/gfx/ImageCodecs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace vorlin;
using namespace vorlin::tools;

namespace {

constexpr Color RGB(int r, int g, int b) { return Color(r) | (Color(g) << 8) | (Color(b) << 16); }
constexpr Color kKey = RGB(255, 0, 255);
// The skin's tones: deep slate to pale lavender, light text, a blue accent.
constexpr Color kDeep = RGB(26, 30, 42), kDark = RGB(42, 48, 64), kSlate = RGB(95, 106, 135),
                kMid = RGB(111, 125, 141), kLight = RGB(197, 208, 235), kPale = RGB(221, 237, 255),
                kText = RGB(206, 214, 235), kAccent = RGB(110, 160, 245), kRed = RGB(196, 64, 64);

// --- the master bitmap ---------------------------------------------------

struct Mask {
    Mask(std::string section, std::string property, Rect r, int count = 1, int maskType = 0, int borderWidth = 0,
         int stretch = 0, const char* imgType = "itisaBorder", int wl = 0, int wr = 0, int wt = 0, int wb = 0)
        : Section(std::move(section)), Property(std::move(property)), R(r), Count(count), MaskType(maskType),
          BorderWidth(borderWidth), Stretch(stretch), ImgType(imgType), WL(wl), WR(wr), WT(wt), WB(wb)
    {
    }
    std::string Section, Property;
    Rect R;
    int Count, MaskType, BorderWidth, Stretch;
    const char* ImgType;
    int WL, WR, WT, WB;
    std::string OwnName; // with an own image
};

class Atlas {
public:
    Atlas(int32_t w = 270, int32_t h = 159) : fMaster(w, h), fW(w), fH(h)
    {
        fMaster.Fill(kKey);
        fUsed.assign(size_t(w * h), false);
    }
    Bitmap& Master() { return fMaster; }
    // Reserves a fixed place.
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
                if (Free({x, y, x + w, y + h}))
                    return Take({x, y, x + w, y + h});
        std::fprintf(stderr, "no room for %d x %d\n", w, h);
        std::exit(1);
    }

private:
    bool Free(const Rect& r) const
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

using Shape = std::function<bool(double, double)>;

// A masked cell: the picture above, its grey mask below (black shows the
// picture, white keeps what lies under it). The section's own gradient
// fills the control, so only a rim of the picture shows: the frame, its
// highlight and, for hot and pressed looks, a glow; `rim` 0 shows all.
void MaskedCell(Bitmap& b, const Rect& cell, int32_t h, Color top, Color bottom, Color edge, double radius,
                bool glow = false, double rim = 2.5)
{
    const int32_t w = cell.Width();
    const Shape outer = [=](double x, double y) { return InRounded(x, y, 0, 0, w, h, radius); };
    const Shape inner = [=](double x, double y) { return InRounded(x, y, 1, 1, w - 1, h - 1, std::max(0.0, radius - 1)); };
    const Shape hollow = [=](double x, double y) {
        return rim > 0 && InRounded(x, y, rim, rim, w - rim, h - rim, std::max(0.0, radius - rim));
    };
    const Rect image{cell.Left, cell.Top, cell.Right, cell.Top + h};
    FillRect(b, image, edge);
    Shade(b, image, top, bottom, inner);
    // A soft highlight along the top inside edge.
    Paint(b, image, Mix(top, RGB(255, 255, 255), 0.35),
          [=](double x, double y) { return y >= 1 && y < 2 && inner(x, y); });
    if (glow)
        Paint(b, image, kAccent, [=](double x, double y) { return outer(x, y) && !inner(x, y); });
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const double covered = Coverage(x, y, outer);
            const double shown = covered - Coverage(x, y, hollow);
            const uint8_t m = uint8_t(std::lround(255 * (1 - std::clamp(shown, 0.0, 1.0))));
            b.SetPixel(cell.Left + x, cell.Top + h + y, RGB(m, m, m));
            // Outside the rounded shape the parent shows, not the control's own background.
            if (covered <= 0)
                b.SetPixel(cell.Left + x, cell.Top + y, kKey);
        }
}

// A masked ring of one colour: only the ring shows, inside and outside stay.
void MaskedRing(Bitmap& b, const Rect& cell, Color colour, double radius, double width)
{
    const int32_t w = cell.Width(), h = cell.Height() / 2;
    const Shape ring = [=](double x, double y) {
        return InRounded(x, y, 0, 0, w, h, radius)
               && !InRounded(x, y, width, width, w - width, h - width, std::max(0.0, radius - width));
    };
    FillRect(b, {cell.Left, cell.Top, cell.Right, cell.Top + h}, colour);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t m = uint8_t(std::lround(255 * (1 - Coverage(x, y, ring))));
            b.SetPixel(cell.Left + x, cell.Top + h + y, RGB(m, m, m));
        }
}

// An unmasked frame: key colour outside the rounded shape.
void KeyFrame(Bitmap& b, const Rect& cell, Color fill, Color edge, double radius, Color inner = 0xFFFFFFFF)
{
    const int32_t w = cell.Width(), h = cell.Height();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const bool in = Coverage(x, y, [=](double px, double py) { return InRounded(px, py, 0, 0, w, h, radius); }) >= 0.5;
            const bool body = Coverage(x, y, [=](double px, double py) { return InRounded(px, py, 1, 1, w - 1, h - 1, std::max(0.0, radius - 1)); }) >= 0.5;
            b.SetPixel(cell.Left + x, cell.Top + y, !in ? kKey : body ? fill : edge);
        }
    if (inner != 0xFFFFFFFF)
        Paint(b, cell, inner, [=](double x, double y) { return y >= 1 && y < 2 && x >= radius && x < w - radius; });
}

Shape Box(double l, double t, double r, double bt, double radius)
{
    return [=](double x, double y) { return InRounded(x, y, l, t, r, bt, radius); };
}
Shape Line(double x0, double y0, double x1, double y1, double width)
{
    return [=](double x, double y) {
        const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double px = x0 + t * dx - x, py = y0 + t * dy - y;
        return px * px + py * py <= width * width / 4;
    };
}
Shape Disc(double cx, double cy, double r)
{
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

// The key colour around a glyph cell, then the glyph painted in.
void GlyphCell(Bitmap& b, const Rect& cell, const std::vector<std::pair<Color, Shape>>& layers, Color backdrop = kDeep)
{
    Bitmap tmp(cell.Width(), cell.Height());
    tmp.Fill(backdrop);
    std::vector<double> cover(size_t(cell.Width() * cell.Height()), 0);
    for (const auto& [colour, shape] : layers) {
        Paint(tmp, tmp.Bounds(), colour, shape);
        for (int32_t y = 0; y < cell.Height(); ++y)
            for (int32_t x = 0; x < cell.Width(); ++x)
                cover[size_t(y * cell.Width() + x)] = std::max(cover[size_t(y * cell.Width() + x)], Coverage(x, y, shape));
    }
    for (int32_t y = 0; y < cell.Height(); ++y)
        for (int32_t x = 0; x < cell.Width(); ++x)
            b.SetPixel(cell.Left + x, cell.Top + y, cover[size_t(y * cell.Width() + x)] >= 0.35 ? tmp.GetPixel(x, y) : kKey);
}

std::vector<Mask> DrawUmbra(Atlas& atlas, Bitmap& huge)
{
    Bitmap& m = atlas.Master();
    std::vector<Mask> masks;
    auto add = [&](Mask k) { masks.push_back(std::move(k)); return masks.back().R; };

    // Fixed places of the telling rows.
    const Rect title = atlas.Take({0, 0, 60, 54});
    const Rect button = atlas.Take({186, 0, 249, 42});
    const Rect edit = atlas.Take({207, 42, 228, 57});
    const Rect boxChecked = atlas.Take({48, 78, 96, 91});
    const Rect channel = atlas.Take({24, 72, 30, 78});
    const Rect form = atlas.Take({81, 115, 123, 128});

    // FORMTITLE: two masked cells 30 x 27 (inactive, active), margins 10, 10, 9, 9.
    for (int i = 0; i < 2; ++i)
        MaskedCell(m, {title.Left + 30 * i, title.Top, title.Left + 30 * (i + 1), title.Top + 54}, 27,
                   i ? RGB(72, 84, 116) : RGB(56, 62, 80), i ? RGB(40, 46, 64) : RGB(36, 40, 52), kDeep, 6);
    // BUTTON: three masked cells 21 x 21: normal, hot, pressed.
    MaskedCell(m, {186, 0, 207, 42}, 21, RGB(150, 162, 190), RGB(40, 46, 62), kDeep, 5);
    MaskedCell(m, {207, 0, 228, 42}, 21, RGB(176, 190, 224), RGB(56, 66, 92), kDeep, 5, true);
    MaskedCell(m, {228, 0, 249, 42}, 21, RGB(40, 46, 62), RGB(110, 124, 156), kDeep, 5, true);
    // EDIT: one cell 21 x 15 with a 1-pixel border.
    KeyFrame(m, edit, RGB(197, 208, 235), RGB(52, 60, 82), 2);
    // FORM: two cells 21 x 13 (inactive, active), border width 2.
    KeyFrame(m, {81, 115, 102, 128}, RGB(70, 78, 100), RGB(30, 34, 46), 0);
    KeyFrame(m, {102, 115, 123, 128}, RGB(88, 100, 134), RGB(30, 34, 46), 0);
    // TRACKBAR channel: two masked cells 3 x 3.
    for (int i = 0; i < 2; ++i)
        MaskedCell(m, {24 + 3 * i, 72, 27 + 3 * i, 78}, 3, kDeep, kDark, kDeep, 1, false, 0);

    add({"GLOBALINFO", "BOXCHECKED", boxChecked, 3, 0, 0, 0, "itisaGlyph"});
    add({"BUTTON", "BORDERSMASK", button, 3, 1, 0, 1, "itisaBorder", 7, 7, 7, 7});
    add({"EDIT", "BORDERSMASK", edit, 1, 0, 1, 1, "itisaBorder", 1, 1, 1, 1});
    add({"FORM", "BORDERSMASK", form, 2, 0, 2, 1, "itisaBorder", 2, 2, 2, 2});
    add({"FORMTITLE", "BORDERSMASK", title, 2, 1, 0, 1, "itisaBorder", 10, 10, 9, 9});
    add({"TRACKBAR", "SLIDERCHANNEL", channel, 2, 1, 0, 1, "itisaBorder", 1, 1, 1, 1});

    // Check boxes and radio buttons: 3 states (normal, hot, pressed) of 16 x 13.
    auto boxes = [&](const Rect& r, int kind) { // 0 checked, 1 unchecked, 2 grayed, 3 radio on, 4 radio off
        for (int s = 0; s < 3; ++s) {
            const Rect cell{r.Left + 16 * s, r.Top, r.Left + 16 * (s + 1), r.Bottom};
            const Color face = s == 1 ? RGB(222, 230, 250) : s == 2 ? RGB(160, 172, 204) : kLight;
            std::vector<std::pair<Color, Shape>> layers;
            if (kind < 3) {
                layers.push_back({s ? kAccent : RGB(60, 70, 96), Box(1.5, 0.5, 14.5, 12.5, 2.5)});
                layers.push_back({face, Box(2.5, 1.5, 13.5, 11.5, 1.5)});
                if (kind == 0) {
                    layers.push_back({kDark, Line(4.5, 6.5, 7, 9.2, 2)});
                    layers.push_back({kDark, Line(7, 9.2, 11.8, 3.8, 2)});
                } else if (kind == 2) {
                    layers.push_back({kMid, Box(5, 4.5, 11, 8.5, 0.5)});
                }
            } else {
                layers.push_back({s ? kAccent : RGB(60, 70, 96), Disc(8, 6.5, 6.3)});
                layers.push_back({face, Disc(8, 6.5, 5.1)});
                if (kind == 3)
                    layers.push_back({kDark, Disc(8, 6.5, 2.4)});
            }
            GlyphCell(m, cell, layers);
        }
    };
    boxes(boxChecked, 0);
    const char* boxNames[] = {"BOXCHECKED", "BOXUNCHECKED", "BOXGRAYED", "RADIOCHECKED", "RADIOUNCHECKED"};
    for (int kind = 1; kind < 5; ++kind) {
        const Rect r = atlas.Place(48, 13);
        boxes(r, kind);
        add({"GLOBALINFO", boxNames[kind], r, 3, 0, 0, 0, "itisaGlyph"});
    }
    // Small check marks for menus and lists: 3 states of 11 x 11.
    const char* smallNames[] = {"SMALLCHECKED", "SMALLUNCHECKED", "SMALLGRAYED"};
    for (int kind = 0; kind < 3; ++kind) {
        const Rect r = atlas.Place(33, 11);
        for (int s = 0; s < 3; ++s) {
            const Rect cell{r.Left + 11 * s, r.Top, r.Left + 11 * (s + 1), r.Bottom};
            std::vector<std::pair<Color, Shape>> layers = {{s ? kAccent : kMid, Box(0.5, 0.5, 10.5, 10.5, 1.5)},
                                                            {kLight, Box(1.5, 1.5, 9.5, 9.5, 1)}};
            if (kind == 0) {
                layers.push_back({kDark, Line(3, 5.5, 4.8, 7.5, 1.6)});
                layers.push_back({kDark, Line(4.8, 7.5, 8.2, 3.2, 1.6)});
            } else if (kind == 2) {
                layers.push_back({kMid, Box(3.5, 4, 7.5, 7, 0.5)});
            }
            GlyphCell(m, cell, layers);
        }
        add({"GLOBALINFO", smallNames[kind], r, 3, 0, 0, 0, "itisaGlyph"});
    }
    {
        const Rect r = atlas.Place(9, 9);
        GlyphCell(m, r, {{kText, Line(1.5, 4.5, 3.5, 7, 1.8)}, {kText, Line(3.5, 7, 7.8, 1.8, 1.8)}});
        add({"GLOBALINFO", "CHECK", r, 1, 0, 0, 0, "itisaGlyph"});
        const Rect g = atlas.Place(12, 12);
        std::vector<std::pair<Color, Shape>> dots;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j <= i; ++j)
                dots.push_back({kLight, Disc(10 - 3.5 * j, 10 - 3.5 * (i - j), 1)});
        GlyphCell(m, g, dots);
        add({"GLOBALINFO", "GRIPIMAGE", g, 1, 0, 0, 0, "itisaGlyph"});
    }
    // Caption buttons: the close face 43 x 20 and the others 27 x 20, three states each.
    auto face = [&](const Rect& r, int cells, int cw, int kind, int height) {
        for (int s = 0; s < cells; ++s) {
            const Rect cell{r.Left + cw * s, r.Top, r.Left + cw * (s + 1), r.Top + height};
            const double w = cw, h = height;
            const Color body = kind == 0 ? (s == 0 ? RGB(150, 56, 60) : s == 1 ? RGB(214, 78, 78) : RGB(120, 40, 44))
                                         : (s == 0 ? RGB(70, 80, 108) : s == 1 ? RGB(98, 114, 156) : RGB(46, 52, 72));
            std::vector<std::pair<Color, Shape>> layers = {{kDeep, Box(0.5, 0.5, w - 0.5, h - 0.5, 4)},
                                                            {body, Box(1.5, 1.5, w - 1.5, h - 1.5, 3)}};
            const double cx = w / 2, cy = h / 2, k = h * 0.2;
            const Color ink = RGB(240, 244, 255);
            switch (kind) {
            case 0: // close: a cross
                layers.push_back({ink, Line(cx - k, cy - k, cx + k, cy + k, 2)});
                layers.push_back({ink, Line(cx - k, cy + k, cx + k, cy - k, 2)});
                break;
            case 1: // minimise: a bar at the bottom
                layers.push_back({ink, Box(cx - k, cy + k - 1.5, cx + k, cy + k + 0.5, 0.5)});
                break;
            case 2: // maximise: a frame
                layers.push_back({ink, [=](double x, double y) {
                                      return InRounded(x, y, cx - k - 1, cy - k - 1, cx + k + 1, cy + k + 1, 0.5)
                                             && !InRounded(x, y, cx - k + 0.5, cy - k + 1.5, cx + k - 0.5, cy + k - 0.5, 0);
                                  }});
                break;
            case 3: // restore: two frames
                for (double d : {-2.0, 1.5})
                    layers.push_back({ink, [=](double x, double y) {
                                          const double l = cx - k + d, t = cy - k - d;
                                          return InRounded(x, y, l, t, l + 2 * k - 1, t + 2 * k - 1, 0.5)
                                                 && !InRounded(x, y, l + 1.2, t + 2, l + 2 * k - 2.2, t + 2 * k - 2.2, 0);
                                      }});
                break;
            case 4: // help: a question mark
                layers.push_back({ink, [=](double x, double y) {
                                      const double d = std::hypot(x - cx, y - (cy - 2.2));
                                      return d > 1.6 && d < 3.4 && (y < cy - 2.2 || x > cx);
                                  }});
                layers.push_back({ink, Line(cx + 0.8, cy, cx, cy + 2, 1.8)});
                layers.push_back({ink, Disc(cx, cy + 4.5, 1.1)});
                break;
            default: break; // the empty title button face
            }
            GlyphCell(m, cell, layers);
        }
    };
    struct FaceSpec {
        const char* big;
        const char* small;
        int kind;
    } const faces[] = {{"BICONCLOSE", "SICONCLOSE", 0}, {"BICONMIN", "SICONMIN", 1}, {"BICONMAX", "SICONMAX", 2},
                       {"BICONNORM", "SICONNORM", 3},   {"BICONHELP", "SICONHELP", 4}};
    for (const FaceSpec& f : faces) {
        const int cw = f.kind == 0 ? 43 : 27;
        const Rect big = atlas.Place(3 * cw, 20);
        face(big, 3, cw, f.kind, 20);
        add({"GLOBALINFO", f.big, big, 3, 0, 0, 0, "itisaGlyph"});
        // The form's section keeps the big faces too, over the same pictures.
        add({"FORM", f.big, big, 3, 0, 0, 0, "itisaGlyph"});
        const Rect small = atlas.Place(48, 14);
        face(small, 3, 16, f.kind, 14);
        add({"GLOBALINFO", f.small, small, 3, 0, 0, 0, "itisaGlyph"});
    }
    {
        const Rect t = atlas.Place(81, 20);
        face(t, 3, 27, 9, 20);
        add({"GLOBALINFO", "TITLEBUTTON", t, 3, 0, 0, 0, "itisaGlyph"});
    }
    // Small masked buttons: speed buttons, tool buttons, scroll buttons and thumbs.
    auto buttons = [&](int cw, int ch, double radius, Color top, Color bottom) {
        const Rect r = atlas.Place(3 * cw, 2 * ch);
        MaskedCell(m, {r.Left, r.Top, r.Left + cw, r.Bottom}, ch, top, bottom, kDeep, radius);
        MaskedCell(m, {r.Left + cw, r.Top, r.Left + 2 * cw, r.Bottom}, ch, Mix(top, kPale, 0.3), Mix(bottom, kSlate, 0.3),
                   kDeep, radius, true);
        MaskedCell(m, {r.Left + 2 * cw, r.Top, r.Right, r.Bottom}, ch, bottom, top, kDeep, radius, true);
        return r;
    };
    const Rect speed = buttons(12, 12, 3, RGB(120, 132, 164), RGB(44, 50, 68));
    for (const char* s : {"SPEEDBUTTON", "SPEEDBUTTON_SMALL", "TOOLBUTTON"})
        add({s, "BORDERSMASK", speed, 3, 1, 0, 1, "itisaBorder", 4, 4, 4, 4});
    const Rect scrollButton = buttons(12, 12, 2, RGB(104, 116, 148), RGB(52, 58, 78));
    for (const char* s : {"SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT"})
        add({s, "BORDERSMASK", scrollButton, 3, 1, 0, 1, "itisaBorder", 4, 4, 4, 4});
    const Rect thumb = buttons(12, 12, 4, RGB(130, 144, 180), RGB(70, 80, 108));
    for (const char* s : {"SCROLLSLIDERV", "SCROLLSLIDERH"})
        add({s, "BORDERSMASK", thumb, 3, 1, 0, 1, "itisaBorder", 5, 5, 5, 5});
    // Arrows for the scroll buttons and the combo box, grip lines for the thumbs.
    auto arrows = [&](int dir, int cw, int ch) { // 0 up, 1 down, 2 left, 3 right
        const Rect r = atlas.Place(3 * cw, ch);
        for (int s = 0; s < 3; ++s) {
            const double w = cw, h = ch, cx = w / 2, cy = h / 2, k = std::min(w, h) * 0.32;
            const Color ink = s ? RGB(250, 252, 255) : kText;
            Shape tri = [=](double x, double y) {
                double u = x - cx, v = y - cy;
                if (dir == 2 || dir == 3)
                    std::swap(u, v);
                if (dir == 1 || dir == 3)
                    v = -v;
                return v >= -k * 0.6 && v <= k * 0.6 && std::abs(u) <= (v + k * 0.6) * 0.9;
            };
            GlyphCell(m, {r.Left + cw * s, r.Top, r.Left + cw * (s + 1), r.Bottom}, {{ink, tri}});
        }
        return r;
    };
    const char* buttonSections[] = {"SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT"};
    for (int d = 0; d < 4; ++d)
        add({buttonSections[d], "GLYPHMASK", arrows(d, 7, 7), 3, 0, 0, 0, "itisaGlyph"});
    add({"COMBOBOX", "GLYPHMASK", arrows(1, 9, 7), 3, 0, 0, 0, "itisaGlyph"});
    for (int v = 0; v < 2; ++v) {
        const Rect r = atlas.Place(24, 8);
        for (int s = 0; s < 3; ++s) {
            std::vector<std::pair<Color, Shape>> lines;
            for (int i = -1; i <= 1; ++i)
                lines.push_back({s ? RGB(240, 244, 255) : kLight,
                                 v ? Line(4 + 2.4 * i, 1.5, 4 + 2.4 * i, 6.5, 1.1) : Line(1.5, 4 + 2.4 * i, 6.5, 4 + 2.4 * i, 1.1)});
            GlyphCell(m, {r.Left + 8 * s, r.Top, r.Left + 8 * (s + 1), r.Bottom}, lines);
        }
        add({v ? "SCROLLSLIDERH" : "SCROLLSLIDERV", "GLYPHMASK", r, 3, 0, 0, 0, "itisaGlyph"});
    }
    // Scroll tracks: two unmasked cells 8 x 8 (normal, hot).
    {
        const Rect r = atlas.Place(16, 8);
        KeyFrame(m, {r.Left, r.Top, r.Left + 8, r.Bottom}, RGB(36, 40, 54), RGB(26, 30, 40), 0);
        KeyFrame(m, {r.Left + 8, r.Top, r.Right, r.Bottom}, RGB(46, 52, 70), RGB(26, 30, 40), 0);
        for (const char* s : {"SCROLLBAR1H", "SCROLLBAR1V", "SCROLLBAR2H", "SCROLLBAR2V"})
            add({s, "BORDERSMASK", r, 2, 0, 0, 1, "itisaBorder", 1, 1, 1, 1});
    }
    // Slider thumbs and ticks.
    {
        const Rect h = atlas.Place(33, 36);
        for (int s = 0; s < 3; ++s)
            MaskedCell(m, {h.Left + 11 * s, h.Top, h.Left + 11 * (s + 1), h.Bottom}, 18,
                       s ? RGB(200, 212, 240) : RGB(150, 162, 190), RGB(60, 68, 92), kDeep, 3, s > 0, 0);
        add({"TRACKBAR", "SLIDERMASK", h, 3, 1, 0, 0, "itisaGlyph"});
        const Rect v = atlas.Place(54, 22);
        for (int s = 0; s < 3; ++s)
            MaskedCell(m, {v.Left + 18 * s, v.Top, v.Left + 18 * (s + 1), v.Bottom}, 11,
                       s ? RGB(200, 212, 240) : RGB(150, 162, 190), RGB(60, 68, 92), kDeep, 3, s > 0, 0);
        add({"TRACKBAR", "SLIDERVMASK", v, 3, 1, 0, 0, "itisaGlyph"});
        const Rect th = atlas.Place(1, 4);
        FillRect(m, th, kLight);
        add({"TRACKBAR", "TICKHORZ", th, 1, 0, 0, 0, "itisaGlyph"});
        const Rect tv = atlas.Place(4, 1);
        FillRect(m, tv, kLight);
        add({"TRACKBAR", "TICKVERT", tv, 1, 0, 0, 0, "itisaGlyph"});
    }
    // Tabs: three masked cells 14 x 14 (normal, hot, selected), rounded at the top.
    {
        const Rect r = atlas.Place(42, 28);
        for (int s = 0; s < 3; ++s)
            MaskedCell(m, {r.Left + 14 * s, r.Top, r.Left + 14 * (s + 1), r.Bottom}, 14,
                       s == 2 ? RGB(104, 118, 152) : s ? RGB(90, 102, 134) : RGB(66, 74, 98),
                       s == 2 ? RGB(84, 96, 128) : RGB(52, 58, 78), kDeep, 4, s == 1, 0);
        add({"TABTOP", "BORDERSMASK", r, 3, 1, 0, 1, "itisaBorder", 4, 4, 4, 4});
        add({"TABLEFT", "BORDERSMASK", r, 3, 1, 0, 1, "itisaBorder", 4, 4, 4, 4});
    }
    // Menu items: two masked cells 10 x 10 (normal, selected).
    {
        const Rect r = atlas.Place(20, 20);
        MaskedCell(m, {r.Left, r.Top, r.Left + 10, r.Bottom}, 10, kDark, kDark, kDark, 2);
        MaskedCell(m, {r.Left + 10, r.Top, r.Right, r.Bottom}, 10, RGB(96, 112, 156), RGB(70, 84, 124), kAccent, 3);
        add({"MENUITEM", "BORDERSMASK", r, 2, 1, 0, 1, "itisaBorder", 3, 3, 3, 3});
    }
    // Plain frames of one cell: panels, bars, hints, progress and the like.
    auto frame = [&](const char* section, int size, Color fill, Color edge, double radius, int border, Color shine = 0xFFFFFFFF) {
        const Rect r = atlas.Place(size, size);
        KeyFrame(m, r, fill, edge, radius, shine);
        const int margin = std::max(1, int(radius) + 1);
        add({section, "BORDERSMASK", r, 1, 0, border, 1, "itisaBorder", margin, margin, margin, margin});
    };
    {
        const Rect r = atlas.Place(15, 30);
        MaskedRing(m, r, RGB(120, 134, 170), 4, 1.2);
        add({"GROUPBOX", "BORDERSMASK", r, 1, 1, 0, 1, "itisaBorder", 5, 5, 5, 5});
    }
    frame("PANEL", 9, RGB(74, 84, 110), RGB(40, 46, 62), 2, 1, RGB(100, 112, 144));
    frame("PANEL_LOW", 9, RGB(54, 62, 82), RGB(30, 34, 46), 2, 1);
    frame("TABSHEET", 9, RGB(84, 96, 128), RGB(40, 46, 62), 1, 1);
    frame("PAGECONTROL", 12, RGB(84, 96, 128), RGB(36, 42, 58), 3, 1);
    frame("BARPANEL", 9, RGB(62, 70, 94), RGB(34, 38, 52), 1, 1);
    frame("BAR", 9, RGB(66, 74, 100), RGB(34, 38, 52), 0, 1);
    frame("BARTITLE", 9, RGB(86, 98, 130), RGB(34, 38, 52), 2, 1, RGB(120, 132, 166));
    frame("STATUSBAR", 9, RGB(52, 58, 78), RGB(30, 34, 46), 0, 1);
    frame("HINT", 9, RGB(232, 236, 248), RGB(70, 80, 108), 2, 1);
    frame("GAUGE", 9, RGB(36, 40, 54), RGB(26, 30, 40), 2, 1);
    frame("PROGRESSH", 9, RGB(110, 150, 230), RGB(60, 90, 160), 2, 1, RGB(170, 200, 250));
    frame("PROGRESSV", 9, RGB(110, 150, 230), RGB(60, 90, 160), 2, 1, RGB(170, 200, 250));
    frame("MAINMENU", 6, RGB(52, 58, 78), RGB(36, 40, 54), 0, 1);
    frame("MENULINE", 6, RGB(88, 100, 132), RGB(88, 100, 132), 0, 1);
    frame("DIVIDER", 4, RGB(60, 68, 92), RGB(110, 122, 156), 0, 1);
    frame("EXTRALINE", 4, RGB(58, 66, 90), RGB(58, 66, 90), 0, 1);
    frame("ICOLINE", 4, RGB(48, 54, 72), RGB(48, 54, 72), 0, 1);
    {
        const Rect r = atlas.Place(16, 8);
        KeyFrame(m, {r.Left, r.Top, r.Left + 8, r.Bottom}, RGB(66, 74, 100), RGB(40, 46, 62), 1);
        KeyFrame(m, {r.Left + 8, r.Top, r.Right, r.Bottom}, RGB(90, 102, 134), RGB(40, 46, 62), 1);
        add({"GRIPH", "BORDERSMASK", r, 2, 0, 0, 1, "itisaBorder", 2, 2, 2, 2});
    }
    {
        // The focus frame of check boxes and radio buttons: a thin glow, hollow inside.
        const Rect r = atlas.Place(24, 16);
        for (int s = 0; s < 3; ++s) {
            const Rect cell{r.Left + 8 * s, r.Top, r.Left + 8 * (s + 1), r.Bottom};
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 8; ++x) {
                    const double c = Coverage(x, y, Box(0, 0, 8, 8, 3)) - Coverage(x, y, Box(1, 1, 7, 7, 2));
                    const double k = s ? c : 0;
                    m.SetPixel(cell.Left + x, cell.Top + y, kAccent);
                    const uint8_t g = uint8_t(std::lround(255 * (1 - k * 0.8)));
                    m.SetPixel(cell.Left + x, cell.Top + 8 + y, RGB(g, g, g));
                }
        }
        add({"CHECKBOX", "BORDERSMASK", r, 3, 1, 0, 1, "itisaBorder", 3, 3, 3, 3});
        add({"RADIOBUTTON", "BORDERSMASK", r, 3, 1, 0, 1, "itisaBorder", 3, 3, 3, 3});
    }
    add({"CORVEDIT", "BORDERSMASK", edit, 1, 0, 1, 1, "itisaBorder", 1, 1, 1, 1});

    // BUTTON_HUGE: an own image of three masked cells 96 x 96.
    huge = Bitmap(288, 192);
    huge.Fill(kKey);
    MaskedCell(huge, {0, 0, 96, 192}, 96, RGB(150, 162, 190), RGB(40, 46, 62), kDeep, 18);
    MaskedCell(huge, {96, 0, 192, 192}, 96, RGB(176, 190, 224), RGB(56, 66, 92), kDeep, 18, true);
    MaskedCell(huge, {192, 0, 288, 192}, 96, RGB(40, 46, 62), RGB(110, 124, 156), kDeep, 18, true);
    Mask hugeMask{"BUTTON_HUGE", "BORDERSMASK", {0, 0, 288, 192}, 3, 1, 0, 0, "itisaBorder", 32, 32, 32, 32};
    hugeMask.OwnName = "BUTTONHUGE24.BMP";
    masks.push_back(hugeMask);
    return masks;
}

// --- the sections -----------------------------------------------------------

struct Section {
    std::string Name, Parent;
    Color Colour = kSlate, HotColour = kLight;
    int Transparency = 0, HotTransparency = 0;
    int GradientPercent = 0, HotGradientPercent = 0;
    std::string Gradient = " ", HotGradient = " ";
    std::string FontColor = "15455950 -1 -1 -1 -1", HotFontColor = "16777215 -1 -1 -1 -1";
    bool Fading = false;
    int FadingIterations = 0;
    bool Reserved = false;
    bool ShowFocus = false;
    bool Empty = false; // the last, unnamed item
};

std::string Grad(std::initializer_list<std::tuple<Color, Color, int, int>> bands)
{
    std::string s;
    for (const auto& [a, b, percent, mode] : bands)
        s += std::to_string(a) + ";" + std::to_string(b) + ";" + std::to_string(percent) + ";" + std::to_string(mode) + ";0;";
    return s;
}

std::vector<Section> UmbraSections()
{
    const char* names[] = {"GLOBALINFO", "TABSHEET", "MENULINE", "BUTTON_BIG", "MENUITEM", "SPLITTER", "TABCONTROL",
                           "TABCONTROLLEFT", "TABCONTROLRIGHT", "TABCONTROLBOTTOM", "COMBOBOX", "CORVCOMBOBOX", "GAUGE",
                           "GROUPBOX", "TRACKBAR", "DIALOG", "STATUSBAR", "TOOLBAR", "RADIOBUTTON", "CHECKBOX", "EDIT",
                           "DIVIDER", "WEBBUTTON", "MAINMENU", "EXTRALINE", "HINT", "SPEEDBUTTON", "SPEEDBUTTON_SMALL",
                           "TOOLBUTTON", "BAR", "SCROLLSLIDERH", "SCROLLBAR2H", "SCROLLBAR1H", "SCROLLBAR2V",
                           "SCROLLBAR1V", "SCROLLBTNLEFT", "SCROLLBTNRIGHT", "SCROLLSLIDERV", "SCROLLBTNTOP",
                           "SCROLLBTNBOTTOM", "FORMTITLE", "CORVEDIT", "FORM", "GRIPH", "PROGRESSH", "PROGRESSV",
                           "DRAGBAR", "ICOLINE", "BUTTON_HUGE", "PAGECONTROL", "TABTOP", "PAGECONTROLBOTTOM",
                           "PAGECONTROLLEFT", "PAGECONTROLRIGHT", "TABBOTTOM", "TABLEFT", "TABRIGHT", "BARTITLE",
                           "PANEL", "PANEL_LOW", "BUTTON", "BARPANEL"};
    const std::map<std::string, std::string> parents = {
        {"BUTTON_BIG", "BUTTON"}, {"SPLITTER", "SPEEDBUTTON_SMALL"}, {"TABCONTROL", "PAGECONTROL"},
        {"TABCONTROLLEFT", "PAGECONTROLLEFT"}, {"TABCONTROLRIGHT", "PAGECONTROLRIGHT"},
        {"TABCONTROLBOTTOM", "PAGECONTROLBOTTOM"}, {"COMBOBOX", "EDIT"}, {"CORVCOMBOBOX", "CORVEDIT"},
        {"DIALOG", "FORM"}, {"TOOLBAR", "PANEL"}, {"DRAGBAR", "PANEL"}, {"BUTTON_HUGE", "BUTTON_BIG"},
        {"PAGECONTROL", "PANEL"}, {"PAGECONTROLBOTTOM", "PAGECONTROL"}, {"PAGECONTROLLEFT", "PAGECONTROL"},
        {"PAGECONTROLRIGHT", "PAGECONTROL"}, {"TABBOTTOM", "TABTOP"}, {"TABRIGHT", "TABLEFT"}};
    const std::string buttonGradient = "16772573;9272687;50;0;0;9272687;0;4;0;0;0;0;43;0;0;0;0;0;0;0";
    const std::string buttonHot = Grad({{RGB(235, 242, 255), RGB(128, 144, 176), 50, 0},
                                        {RGB(128, 144, 176), RGB(20, 24, 34), 4, 0},
                                        {RGB(20, 24, 34), RGB(36, 42, 58), 43, 0},
                                        {0, 0, 0, 0}});
    std::vector<Section> out;
    for (const char* n : names) {
        Section s;
        s.Name = n;
        if (auto it = parents.find(n); it != parents.end())
            s.Parent = it->second;
        const std::string name = n;
        // Dark surfaces with light text by default; interactive parts brighten when hot.
        s.Colour = RGB(66, 74, 98);
        s.HotColour = RGB(84, 96, 128);
        if (name == "GLOBALINFO") {
            s.Colour = 8874591;
            s.HotColour = 15454149;
            s.FontColor = "15455950 15455950 -1 -1 -1";
        } else if (name == "BUTTON" || name == "BUTTON_BIG" || name == "BUTTON_HUGE" || name == "WEBBUTTON") {
            s.Colour = 15724527;
            s.HotColour = 15724527;
            s.GradientPercent = s.HotGradientPercent = 100;
            s.Gradient = buttonGradient;
            s.HotGradient = buttonHot;
            s.Fading = true;
            s.FadingIterations = 20;
            s.FontColor = s.HotFontColor = "16777215 -1 8026746 -1 -1";
            if (name == "WEBBUTTON") {
                s.GradientPercent = s.HotGradientPercent = 0;
                s.Transparency = s.HotTransparency = 100;
                s.FontColor = "16758906 -1 -1 -1 -1";
                s.HotFontColor = "16777215 -1 -1 -1 -1";
            }
        } else if (name == "EDIT" || name == "CORVEDIT") {
            s.Colour = 15454149;
            s.HotColour = RGB(236, 241, 255);
            s.FontColor = s.HotFontColor = "0 -1 -1 -1 -1";
        } else if (name == "GROUPBOX") {
            s.Transparency = s.HotTransparency = 100;
            s.FontColor = s.HotFontColor = "15455950 -1 4732952 -1 -1";
        } else if (name == "CHECKBOX" || name == "RADIOBUTTON" || name == "TRACKBAR" || name == "DIVIDER") {
            s.Transparency = s.HotTransparency = 100;
            s.ShowFocus = true;
        } else if (name == "FORM" || name == "DIALOG") {
            s.Colour = RGB(58, 66, 88);
            s.HotColour = RGB(58, 66, 88);
            s.GradientPercent = s.HotGradientPercent = 100;
            s.Gradient = s.HotGradient = Grad({{RGB(70, 80, 108), RGB(44, 50, 68), 100, 0}});
            s.Reserved = name == "FORM"; // the caption cache
        } else if (name == "FORMTITLE") {
            // Normal is an inactive caption, hot the active one.
            s.Colour = s.HotColour = RGB(44, 50, 68);
            s.GradientPercent = s.HotGradientPercent = 100;
            s.Gradient = Grad({{RGB(56, 62, 80), RGB(36, 40, 52), 100, 0}});
            s.HotGradient = Grad({{RGB(78, 92, 128), RGB(40, 46, 64), 100, 0}});
            s.FontColor = "15455950 -1 -1 -1 2631720";
            s.HotFontColor = "16777215 -1 -1 -1 2631720";
        } else if (name.rfind("SCROLLBTN", 0) == 0 || name.rfind("SCROLLSLIDER", 0) == 0 || name == "SPEEDBUTTON"
                   || name == "SPEEDBUTTON_SMALL" || name == "TOOLBUTTON") {
            s.Colour = RGB(78, 88, 116);
            s.HotColour = RGB(104, 118, 156);
            s.Fading = true;
            s.FadingIterations = 10;
            s.Reserved = name == "SCROLLBTNLEFT";
        } else if (name.rfind("SCROLLBAR", 0) == 0) {
            s.Colour = RGB(36, 40, 54);
            s.HotColour = RGB(46, 52, 70);
        } else if (name == "MENUITEM" || name == "MAINMENU" || name == "MENULINE" || name == "ICOLINE"
                   || name == "EXTRALINE") {
            s.Colour = RGB(52, 58, 78);
            s.HotColour = RGB(86, 100, 140);
        } else if (name == "HINT") {
            s.Colour = s.HotColour = RGB(232, 236, 248);
            s.FontColor = s.HotFontColor = "2631720 -1 -1 -1 -1";
        } else if (name == "PROGRESSH" || name == "PROGRESSV") {
            s.Colour = s.HotColour = RGB(110, 150, 230);
            s.GradientPercent = s.HotGradientPercent = 100;
            s.Gradient = s.HotGradient = Grad({{RGB(160, 196, 250), RGB(80, 120, 210), 100, name == "PROGRESSV" ? 1 : 0}});
        } else if (name == "GAUGE" || name == "STATUSBAR" || name == "PANEL_LOW") {
            s.Colour = s.HotColour = RGB(46, 52, 70);
        } else if (name.rfind("TAB", 0) == 0 || name.rfind("PAGECONTROL", 0) == 0) {
            s.Colour = RGB(84, 96, 128);
            s.HotColour = RGB(98, 112, 148);
        }
        out.push_back(s);
    }
    Section last;
    last.Empty = true;
    last.Colour = last.HotColour = 0;
    last.FontColor = last.HotFontColor = "0 0 0 0 0";
    last.Gradient = last.HotGradient = "";
    out.push_back(last);
    return out;
}

// --- writing ------------------------------------------------------------------

// 8-bit BMP: the most used 255 colours and the key colour; others go to the nearest.
std::vector<uint8_t> EncodeBmp8(const Bitmap& b)
{
    std::map<Color, int> counts;
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            ++counts[b.GetPixel(x, y)];
    std::vector<std::pair<int, Color>> byUse;
    for (const auto& [c, n] : counts)
        byUse.push_back({c == kKey ? 1 << 30 : n, c});
    std::sort(byUse.rbegin(), byUse.rend());
    std::vector<Color> palette;
    for (const auto& [n, c] : byUse)
        if (palette.size() < 256)
            palette.push_back(c);
    std::map<Color, uint8_t> index;
    auto nearest = [&](Color c) {
        auto it = index.find(c);
        if (it != index.end())
            return it->second;
        int best = 0;
        long bestDistance = 1L << 40;
        for (size_t i = 0; i < palette.size(); ++i) {
            if (palette[i] == kKey && c != kKey)
                continue;
            const long dr = long(c & 0xFF) - long(palette[i] & 0xFF), dg = long((c >> 8) & 0xFF) - long((palette[i] >> 8) & 0xFF),
                       db = long((c >> 16) & 0xFF) - long((palette[i] >> 16) & 0xFF);
            const long d = dr * dr + dg * dg + db * db;
            if (d < bestDistance)
                bestDistance = d, best = int(i);
        }
        return index[c] = uint8_t(best);
    };
    const int32_t w = b.Width(), h = b.Height(), rowBytes = (w + 3) & ~3;
    const uint32_t paletteBytes = 256 * 4, offset = 14 + 40 + paletteBytes, size = offset + uint32_t(rowBytes * h);
    std::vector<uint8_t> out;
    auto u16 = [&](uint32_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    out.push_back('B');
    out.push_back('M');
    u32(size);
    u32(0);
    u32(offset);
    u32(40);
    u32(uint32_t(w));
    u32(uint32_t(h));
    u16(1);
    u16(8);
    u32(0);
    u32(uint32_t(rowBytes * h));
    u32(3780);
    u32(3780);
    u32(256);
    u32(0);
    for (size_t i = 0; i < 256; ++i) {
        const Color c = i < palette.size() ? palette[i] : 0;
        out.push_back(uint8_t(c >> 16));
        out.push_back(uint8_t(c >> 8));
        out.push_back(uint8_t(c));
        out.push_back(0);
    }
    for (int32_t y = h - 1; y >= 0; --y) {
        for (int32_t x = 0; x < w; ++x)
            out.push_back(nearest(b.GetPixel(x, y)));
        for (int32_t p = w; p < rowBytes; ++p)
            out.push_back(0);
    }
    return out;
}

std::string Hex(const std::vector<uint8_t>& bytes, const std::string& indent)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 32 == 0)
            out += "\n" + indent;
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::string Quote(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string ManagerBlock(const std::vector<Section>& sections, const std::vector<Mask>& masks, const Bitmap& master,
                         const Bitmap& huge)
{
    std::ostringstream o;
    const std::string i1 = "  ", i2 = "    ", i3 = "      ", i4 = "        ", i5 = "          ";
    o << i1 << "object sSkinManager1: TsSkinManager\n";
    o << i2 << "InternalSkins = <\n" << i3 << "item\n";
    o << i4 << "Name = 'Umbra (internal)'\n";
    o << i4 << "GeneralData = <";
    for (const Section& s : sections) {
        o << "\n" << i5 << "item";
        if (!s.Empty) {
            o << "\n" << i5 << "  SectionName = " << Quote(s.Name);
            if (!s.Parent.empty())
                o << "\n" << i5 << "  ParentClass = " << Quote(s.Parent);
        }
        o << "\n" << i5 << "  Color = " << s.Colour;
        o << "\n" << i5 << "  ShadowBlur = " << (s.Empty ? 0 : 6);
        o << "\n" << i5 << "  ShadowOffset = " << (s.Empty ? 0 : 3);
        o << "\n" << i5 << "  ShadowTransparency = " << (s.Empty ? 0 : 50);
        if (s.Reserved)
            o << "\n" << i5 << "  ReservedBoolean = True";
        o << "\n" << i5 << "  FontColor = " << Quote(s.FontColor);
        o << "\n" << i5 << "  HotFontColor = " << Quote(s.HotFontColor);
        o << "\n" << i5 << "  Transparency = " << s.Transparency;
        o << "\n" << i5 << "  GradientPercent = " << s.GradientPercent;
        o << "\n" << i5 << "  GradientData = " << Quote(s.Gradient);
        if (s.ShowFocus)
            o << "\n" << i5 << "  ShowFocus = True";
        if (s.Fading)
            o << "\n" << i5 << "  FadingEnabled = True";
        o << "\n" << i5 << "  FadingIterations = " << s.FadingIterations;
        o << "\n" << i5 << "  HotColor = " << s.HotColour;
        o << "\n" << i5 << "  HotTransparency = " << s.HotTransparency;
        o << "\n" << i5 << "  HotGradientPercent = " << s.HotGradientPercent;
        o << "\n" << i5 << "  HotGradientData = " << Quote(s.HotGradient);
        o << "\n" << i5 << "end";
    }
    o << ">\n";
    o << i4 << "Images = <";
    for (const Mask& k : masks) {
        o << "\n" << i5 << "item";
        o << "\n" << i5 << "  SectionName = " << Quote(k.Section);
        if (!k.OwnName.empty()) {
            o << "\n" << i5 << "  Image.Data = {" << Hex(EncodeBmp8(huge), i5 + "    ") << "}";
            o << "\n" << i5 << "  Name = " << Quote(k.OwnName);
        }
        o << "\n" << i5 << "  PropertyName = " << Quote(k.Property);
        o << "\n" << i5 << "  Left = " << k.R.Left << "\n" << i5 << "  Top = " << k.R.Top;
        o << "\n" << i5 << "  Right = " << k.R.Right << "\n" << i5 << "  Bottom = " << k.R.Bottom;
        o << "\n" << i5 << "  ImageCount = " << k.Count << "\n" << i5 << "  MaskType = " << k.MaskType;
        o << "\n" << i5 << "  BorderWidth = " << k.BorderWidth << "\n" << i5 << "  StretchMode = " << k.Stretch;
        o << "\n" << i5 << "  ImgType = " << k.ImgType;
        o << "\n" << i5 << "  WL = " << k.WL << "\n" << i5 << "  WR = " << k.WR;
        o << "\n" << i5 << "  WT = " << k.WT << "\n" << i5 << "  WB = " << k.WB;
        o << "\n" << i5 << "end";
    }
    o << ">\n";
    o << i4 << "Patterns = <>\n";
    o << i4 << "MasterBitmap.Data = {" << Hex(EncodeBmp8(master), i4 + "  ") << "}\n";
    o << i4 << "Shadow1Color = clBlack\n" << i4 << "Shadow1Offset = 1\n" << i4 << "Shadow1Blur = 1\n";
    o << i4 << "Shadow1Transparency = 50\n" << i4 << "Version = 5.000000000000000000\n";
    o << i4 << "Author = 'Vorlin'\n";
    o << i4 << "Description = 'A dark slate-blue skin: glossy buttons, soft lavender fields, light text.'\n";
    o << i3 << "end>\n";
    o << i2 << "SkinDirectory = 'c:\\Skins'\n";
    o << i2 << "SkinName = 'Umbra (internal)'\n";
    o << i2 << "SkinInfo = '5'\n";
    o << i1 << "end\n";
    return o.str();
}

// --- the folder skins ---------------------------------------------------------

struct Palette {
    std::string Name, Description;
    Color Back, Face, FaceHot, FaceDown, Edge, Field, FieldHot, Text, FieldText, Accent, Title, TitleHot, Track, Ink;
    bool Ownership; // the light skin textures its panels
    bool Contrast() const { return !Ownership; }
};

std::string Num(Color c) { return std::to_string(c); }

std::string At(const char* form, const Rect& r, std::initializer_list<int> tail)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s%4d,%4d,%4d,%4d", form, r.Left, r.Top, r.Right, r.Bottom);
    std::string out = buffer;
    for (int v : tail) {
        out += ',';
        out += std::to_string(v);
    }
    return out;
}

// "^": the rectangle, four margins of four characters, count, mask type, stretch, border width.
std::string Border(const Rect& r, int wl, int wt, int wr, int wb, int count, int maskType, int stretch, int border)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "^%4d,%4d,%4d,%4d,%4d,%4d,%4d,%4d,%d,%d,%d,%d", r.Left, r.Top, r.Right, r.Bottom,
                  wl, wt, wr, wb, count, maskType, stretch, border);
    return buffer;
}

void WriteFolderSkin(const std::string& folder, const Palette& p)
{
    Atlas atlas(160, 120);
    Bitmap& m = atlas.Master();
    std::ostringstream ini;
    auto glyphs = [&](int count, int cw, int ch, const std::function<std::vector<std::pair<Color, Shape>>(int)>& draw) {
        const Rect r = atlas.Place(count * cw, ch);
        for (int i = 0; i < count; ++i)
            GlyphCell(m, {r.Left + cw * i, r.Top, r.Left + cw * (i + 1), r.Bottom}, draw(i), p.Back);
        return r;
    };
    auto check = [&](bool radio, int kind) { // 0 on, 1 off
        return glyphs(3, 16, 13, [&](int s) {
            std::vector<std::pair<Color, Shape>> l;
            const Color frame = s ? p.Accent : p.Edge, face = s == 2 ? p.FaceDown : p.Field;
            if (radio) {
                l = {{frame, Disc(8, 6.5, 6.3)}, {face, Disc(8, 6.5, 5.0)}};
                if (kind == 0)
                    l.push_back({p.FieldText, Disc(8, 6.5, 2.4)});
            } else {
                l = {{frame, Box(1.5, 0.5, 14.5, 12.5, 2)}, {face, Box(2.7, 1.7, 13.3, 11.3, 1)}};
                if (kind == 0) {
                    l.push_back({p.FieldText, Line(4.5, 6.5, 7, 9.2, 2)});
                    l.push_back({p.FieldText, Line(7, 9.2, 11.8, 3.8, 2)});
                }
            }
            return l;
        });
    };
    const Rect boxOn = check(false, 0), boxOff = check(false, 1), radioOn = check(true, 0), radioOff = check(true, 1);
    const Rect minFace = glyphs(3, 19, 16, [&](int s) {
        const Color body = s == 1 ? p.FaceHot : s == 2 ? p.FaceDown : p.Face;
        return std::vector<std::pair<Color, Shape>>{{p.Edge, Box(0.5, 0.5, 18.5, 15.5, 3)},
                                                     {body, Box(1.5, 1.5, 17.5, 14.5, 2)},
                                                     {p.Ink, Box(5.5, 10, 13.5, 12, 0.5)}};
    });
    const Rect arrow[4] = {};
    Rect arrows[4];
    for (int d = 0; d < 4; ++d)
        arrows[d] = glyphs(3, 7, 7, [&](int s) {
            const double cx = 3.5, cy = 3.5, k = 2.3;
            Shape tri = [=](double x, double y) {
                double u = x - cx, v = y - cy;
                if (d >= 2)
                    std::swap(u, v);
                if (d == 1 || d == 3)
                    v = -v;
                return v >= -k * 0.6 && v <= k * 0.6 && std::abs(u) <= (v + k * 0.6) * 0.9;
            };
            return std::vector<std::pair<Color, Shape>>{{s ? p.Accent : p.Ink, tri}};
        });
    (void)arrow;
    const Rect combo = glyphs(3, 9, 7, [&](int s) {
        Shape tri = [](double x, double y) { return y >= 2 && y <= 5 && std::abs(x - 4.5) <= (5 - y) * 1.2; };
        return std::vector<std::pair<Color, Shape>>{{s ? p.Accent : p.Ink, tri}};
    });
    // Borders: buttons and scroll parts masked with a rim, the rest plain frames.
    auto masked = [&](int cw, int ch, double radius) {
        const Rect r = atlas.Place(3 * cw, 2 * ch);
        MaskedCell(m, {r.Left, r.Top, r.Left + cw, r.Bottom}, ch, Mix(p.Face, p.Back, 0.2), p.Face, p.Edge, radius);
        MaskedCell(m, {r.Left + cw, r.Top, r.Left + 2 * cw, r.Bottom}, ch, p.FaceHot, p.FaceHot, p.Edge, radius, true);
        MaskedCell(m, {r.Left + 2 * cw, r.Top, r.Right, r.Bottom}, ch, p.FaceDown, p.FaceDown, p.Edge, radius, true);
        return r;
    };
    const Rect button = masked(15, 15, 4), scroll = masked(10, 10, 2), tab = masked(12, 12, 3);
    auto plain = [&](int size, Color fill, Color edge, double radius) {
        const Rect r = atlas.Place(size, size);
        KeyFrame(m, r, fill, edge, radius);
        return r;
    };
    const Rect edit = plain(9, p.Field, p.Edge, 1), form = plain(9, p.Back, p.Edge, 0), panel = plain(9, p.Face, p.Edge, 1);
    const Rect hint = plain(9, p.FieldHot, p.Edge, 2);
    Rect ring = atlas.Place(12, 24);
    MaskedRing(m, ring, p.Edge, 3, 1.2);
    // A small texture for panels, tiled.
    const Rect texture = atlas.Place(8, 8);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            m.SetPixel(texture.Left + x, texture.Top + y, Mix(p.Face, p.Back, ((x + y) % 4 == 0) ? 0.5 : 0.0));
    gfx::WriteBmpFile(folder + "/master.bmp", m);

    // Own pictures: the close face (the "!" form) and the speed button (a file name).
    Bitmap close(57, 16);
    close.Fill(kKey);
    for (int s = 0; s < 3; ++s)
        GlyphCell(close, {19 * s, 0, 19 * (s + 1), 16},
                  {{p.Edge, Box(0.5, 0.5, 18.5, 15.5, 3)},
                   {s == 1 ? RGB(220, 70, 70) : s == 2 ? RGB(150, 40, 40) : RGB(190, 60, 60), Box(1.5, 1.5, 17.5, 14.5, 2)},
                   {RGB(255, 255, 255), Line(6.5, 5, 12.5, 11, 1.8)},
                   {RGB(255, 255, 255), Line(6.5, 11, 12.5, 5, 1.8)}},
                  p.Back);
    gfx::WriteBmpFile(folder + "/close.bmp", close);
    Bitmap speed(36, 24);
    speed.Fill(kKey);
    MaskedCell(speed, {0, 0, 12, 24}, 12, Mix(p.Face, p.Back, 0.2), p.Face, p.Edge, 3);
    MaskedCell(speed, {12, 0, 24, 24}, 12, p.FaceHot, p.FaceHot, p.Edge, 3, true);
    MaskedCell(speed, {24, 0, 36, 24}, 12, p.FaceDown, p.FaceDown, p.Edge, 3, true);
    gfx::WriteBmpFile(folder + "/speed.bmp", speed);

    const std::string text = Num(p.Text), field = Num(p.FieldText);
    ini << "; " << p.Name << ": " << p.Description << "\n";
    ini << "[GLOBALINFO]\nVERSION=5.0\nAUTHOR=Vorlin\nDESCRIPTION=" << p.Description << "\nMASTERBITMAP=master.bmp\n";
    ini << "SHADOW1COLOR=0\nSHADOW1OFFSET=1\nSHADOW1BLUR=2\nSHADOW1TRANSPARENCY=60\n";
    ini << "COLOR=" << Num(p.Back) << "\nHOTCOLOR=" << Num(p.FieldHot) << "\nFONTCOLOR=" << text << "\n";
    ini << "BOXCHECKED=" << At("@", boxOn, {3, 0}) << "\nBOXUNCHECKED=" << At("@", boxOff, {3, 0}) << "\n";
    ini << "RADIOCHECKED=" << At("@", radioOn, {3, 0}) << "\nRADIOUNCHECKED=" << At("@", radioOff, {3, 0}) << "\n";
    ini << "BICONCLOSE=!close.bmp!3!0!2\n";
    ini << "BICONMIN=" << At("@", minFace, {3, 0}) << "\n";
    ini << "[FORM]\nCOLOR=" << Num(p.Back) << "\nHOTCOLOR=" << Num(p.Back) << "\nRESERVEDBOOLEAN=TRUE\n";
    ini << "BORDERSMASK=" << Border(form, 2, 2, 2, 2, 1, 0, 1, 2) << "\n";
    ini << "[FORMTITLE]\nCOLOR=" << Num(p.Title) << "\nHOTCOLOR=" << Num(p.TitleHot) << "\nFONTCOLOR=" << Num(p.Ink)
        << "\nHOTFONTCOLOR=" << Num(p.Contrast() ? p.Ink : RGB(255, 255, 255)) << "\n";
    ini << "[BUTTON]\nCOLOR=" << Num(p.Face) << "\nHOTCOLOR=" << Num(p.FaceHot) << "\nFONTCOLOR=" << text
        << "\nHOTFONTCOLOR=" << text << "\nFADINGENABLED=TRUE\nFADINGITERATIONS=10\n";
    ini << "GRADIENTPERCENT=100\nGRADIENTDATA=" << Num(Mix(p.Face, RGB(255, 255, 255), 0.4)) << ";" << Num(p.Face)
        << ";100;0;0\n";
    ini << "BORDERSMASK=" << Border(button, 5, 5, 5, 5, 3, 1, 0, 0) << "\n";
    ini << "[EDIT]\nCOLOR=" << Num(p.Field) << "\nHOTCOLOR=" << Num(p.FieldHot) << "\nFONTCOLOR=" << field
        << "\nHOTFONTCOLOR=" << field << "\n";
    ini << "BORDERSMASK=#(" << edit.Left << "," << edit.Top << "," << edit.Right << "," << edit.Bottom << ") (1,0,1,1)\n";
    ini << "[COMBOBOX]\nPARENTCLASS=EDIT\nGLYPHMASK=" << At("@", combo, {3, 0}) << "\n";
    ini << "[GROUPBOX]\nTRANSPARENCY=100\nHOTTRANSPARENCY=100\nFONTCOLOR=" << text << "\n";
    ini << "BORDERSMASK=#(" << ring.Left << " " << ring.Top << " " << ring.Right << " " << ring.Bottom << ") (1 1 0)\n";
    ini << "[CHECKBOX]\nTRANSPARENCY=100\nHOTTRANSPARENCY=100\nFONTCOLOR=" << text << "\n";
    ini << "[RADIOBUTTON]\nPARENTCLASS=CHECKBOX\n";
    ini << "[PANEL]\nCOLOR=" << Num(p.Face) << "\nHOTCOLOR=" << Num(p.Face) << "\nFONTCOLOR=" << text
        << "\nIMAGEPERCENT=" << (p.Ownership ? 40 : 0) << "\n";
    ini << "PATTERN=" << At("~", texture, {}) << ", 0,0\n";
    ini << "BORDERSMASK=" << Border(panel, 2, 2, 2, 2, 1, 0, 1, 1) << "\n";
    ini << "[TOOLBAR]\nPARENTCLASS=PANEL\n";
    ini << "[STATUSBAR]\nPARENTCLASS=PANEL\nIMAGEPERCENT=0\n";
    ini << "[SPEEDBUTTON]\nPARENTCLASS=BUTTON\nBORDERSMASK=speed.bmp\n";
    ini << "[HINT]\nCOLOR=" << Num(p.FieldHot) << "\nFONTCOLOR=" << field << "\nBORDERSMASK="
        << Border(hint, 3, 3, 3, 3, 1, 0, 1, 0) << "\n";
    const char* directions[4] = {"SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT"};
    for (int d = 0; d < 4; ++d)
        ini << "[" << directions[d] << "]\nCOLOR=" << Num(p.Face) << "\nHOTCOLOR=" << Num(p.FaceHot)
            << "\nBORDERSMASK=" << Border(scroll, 3, 3, 3, 3, 3, 1, 0, 0) << "\nGLYPHMASK=" << At("@", arrows[d], {3, 0})
            << "\n";
    for (const char* slider : {"SCROLLSLIDERV", "SCROLLSLIDERH"})
        ini << "[" << slider << "]\nPARENTCLASS=SCROLLBTNTOP\nGLYPHMASK=-1\n";
    for (const char* bar : {"SCROLLBAR1V", "SCROLLBAR1H", "SCROLLBAR2V", "SCROLLBAR2H"})
        ini << "[" << bar << "]\nCOLOR=" << Num(p.Track) << "\nHOTCOLOR=" << Num(Mix(p.Track, p.Face, 0.3)) << "\n";
    ini << "[MENUITEM]\nCOLOR=" << Num(p.Field) << "\nHOTCOLOR=" << Num(p.Accent) << "\nFONTCOLOR=" << field
        << "\nHOTFONTCOLOR=" << Num(p.Contrast() ? RGB(0, 0, 0) : RGB(255, 255, 255)) << "\n";
    ini << "[MAINMENU]\nPARENTCLASS=PANEL\nIMAGEPERCENT=0\n";
    ini << "[TABTOP]\nCOLOR=" << Num(p.Face) << "\nHOTCOLOR=" << Num(p.FaceHot) << "\nFONTCOLOR=" << text
        << "\nBORDERSMASK=" << Border(tab, 4, 4, 4, 4, 3, 1, 0, 0) << "\n";
    ini << "[TABBOTTOM]\nPARENTCLASS=TABTOP\n";
    ini << "[PAGECONTROL]\nPARENTCLASS=PANEL\nIMAGEPERCENT=0\n";
    ini << "[PROGRESSH]\nCOLOR=" << Num(p.Accent) << "\nGRADIENTPERCENT=100\nGRADIENTDATA=" << Num(p.Accent) << ";"
        << Num(Mix(p.Accent, RGB(0, 0, 0), 0.3)) << ";100;0;0\n";
    std::ofstream(folder + "/Options.dat", std::ios::binary) << ini.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vorlin_make_skins path/to/frmMain.vfm [preview.bmp]\n");
        return 2;
    }
    Atlas atlas;
    Bitmap huge;
    const std::vector<Mask> masks = DrawUmbra(atlas, huge);
    const std::vector<Section> sections = UmbraSections();
    if (masks.size() != 81 || sections.size() != 63) {
        std::fprintf(stderr, "Umbra has %zu masks and %zu sections, not 81 and 63\n", masks.size(), sections.size());
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string form((std::istreambuf_iterator<char>(in)), {});
    // The block replaces an earlier one, or goes right after dbQuery.
    const std::string block = ManagerBlock(sections, masks, atlas.Master(), huge);
    const size_t old = form.find("  object sSkinManager1: TsSkinManager\n");
    if (old != std::string::npos) {
        const size_t end = form.find("\n  end\n", old);
        form.replace(old, end + 7 - old, block);
    } else {
        const size_t query = form.find("  object dbQuery: TDbQuery\n");
        const size_t after = form.find("\n  end\n", query) + 7;
        form.insert(after, block);
    }
    std::ofstream(argv[1], std::ios::binary) << form;
    // The folder skins, beside the form definitions in resources/.
    const std::string resources = std::string(argv[1]).substr(0, std::string(argv[1]).rfind("/forms/"));
    const Palette light{"Daylight", "A light skin: pale blue-grey surfaces, white fields, dark text.",
                        RGB(228, 232, 240), RGB(212, 220, 234), RGB(226, 236, 252), RGB(184, 196, 220),
                        RGB(120, 132, 156), RGB(255, 255, 255), RGB(240, 246, 255), RGB(30, 34, 46),
                        RGB(20, 24, 32), RGB(70, 120, 220), RGB(176, 188, 212), RGB(120, 150, 210),
                        RGB(214, 220, 232), RGB(40, 46, 60), true};
    const Palette contrast{"Contrast", "High contrast: black surfaces, white frames, yellow and white text.",
                           RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 120), RGB(0, 90, 0),
                           RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 90), RGB(255, 255, 0),
                           RGB(255, 255, 255), RGB(0, 255, 255), RGB(0, 0, 0), RGB(0, 0, 140),
                           RGB(0, 0, 0), RGB(255, 255, 255), false};
    for (const Palette* p : {&light, &contrast}) {
        std::string dir = resources;
        dir += "/skins/";
        dir += p->Name;
        std::filesystem::create_directories(dir);
        WriteFolderSkin(dir, *p);
    }
    if (argc > 2) {
        const std::vector<uint8_t> bmp = EncodeBmp8(atlas.Master());
        std::ofstream(argv[2], std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    }
    std::printf("Umbra: %zu sections, %zu masks\n", sections.size(), masks.size());
    return 0;
}
