/*
 * Paints a skin's parts onto a device context: textures, text with contour passes, a dotted focus
 * frame and bevels. Both texture functions end in Tile or Stretch, and FillByTexture reports
 * through its rect argument what is left for the caller to paint. Both forms of WriteTextEx end in
 * WriteTextPasses, which fits the box and draws the passes; the control form first sets font,
 * clipping and colours inside a saved context state.
 */
#include "skin/core/sSkinDraw.h"

#include "platform/gfx/Utf8.h"

#include <algorithm>

namespace vorlin::skin {

namespace {

// Tiles the cell over [x0, x1) x [y0, y1): whole cells while they fit, then one cut cell.
void Tile(gfx::DeviceContext& dc, const gfx::DeviceContext& from, const Rect& cell, int32_t x0, int32_t y0,
          int32_t x1, int32_t y1, bool partialLastRow = true)
{
    const int32_t w = cell.Width(), h = cell.Height();
    // A step of zero would keep the loops below from advancing, so an empty cell paints nothing.
    if (w <= 0 || h <= 0)
        return;
    for (int32_t y = y0; y < y1; y += h) {
        const int32_t rowHeight = std::min(h, y1 - y);
        // With a cell 20 high and an area of 50, rows start at 0 and 20, and the cut one at 40 is
        // dropped.
        if (rowHeight < h && !partialLastRow)
            break;
        for (int32_t x = x0; x < x1; x += w)
            dc.BitBlt({x, y, x + std::min(w, x1 - x), y + rowHeight}, from, cell.TopLeft());
    }
}

void Stretch(gfx::DeviceContext& dc, const gfx::DeviceContext& from, const Rect& cell, const Rect& to)
{
    if (!to.IsEmpty())
        dc.StretchBlt(to, from, cell);
}

} // namespace

void TileBitmap(gfx::DeviceContext& dc, const Rect& rect, const Bitmap* picture)
{
    if (!picture || picture->IsEmpty())
        return;
    gfx::DeviceContext from(const_cast<Bitmap*>(picture));
    Tile(dc, from, picture->Bounds(), rect.Left, rect.Top, rect.Right, rect.Bottom);
}

void FillByTexture(gfx::DeviceContext& dc, Rect& rect, const Bitmap* pattern, int32_t drawMode, const Bitmap* source,
                   const Rect& cell)
{
    if (pattern && !pattern->IsEmpty()) {
        TileBitmap(dc, rect, pattern);
        rect = kCoveredAll;
        return;
    }
    // rect stays as it was, which tells the caller that the whole area is still unpainted.
    if (!source || source->IsEmpty() || cell.IsEmpty())
        return;
    gfx::DeviceContext from(const_cast<Bitmap*>(source));
    const int32_t w = cell.Width(), h = cell.Height();
    const Rect r = rect;
    switch (drawMode) {
    case 1: Stretch(dc, from, cell, r); rect = kCoveredAll; break;
    // Modes 2 to 7 paint a strip along one edge and take it off rect. With a cell 16 high and rect
    // from 0 to 100, this one tiles rows 0 to 15 and returns 16 to 100. Modes 4 and 5 stretch the
    // cell along the edge instead of repeating it.
    case 2:
        Tile(dc, from, cell, r.Left, r.Top, r.Right, std::min(r.Bottom, r.Top + h));
        rect = {r.Left, r.Top + h, r.Right, r.Bottom};
        break;
    case 3:
        Tile(dc, from, cell, r.Left, r.Top, std::min(r.Right, r.Left + w), r.Bottom);
        rect = {r.Left + w, r.Top, r.Right, r.Bottom};
        break;
    case 4:
        Stretch(dc, from, cell, {r.Left, r.Top, r.Right, r.Top + h});
        rect = {r.Left, r.Top + h, r.Right, r.Bottom};
        break;
    case 5:
        Stretch(dc, from, cell, {r.Left, r.Top, r.Left + w, r.Bottom});
        rect = {r.Left + w, r.Top, r.Right, r.Bottom};
        break;
    case 6:
        // When the cell is taller than rect, std::max starts the strip at Top, so the cell's upper
        // part shows.
        Tile(dc, from, cell, r.Left, std::max(r.Top, r.Bottom - h), r.Right, r.Bottom);
        rect = {r.Left, r.Top, r.Right, r.Bottom - h};
        break;
    case 7:
        Tile(dc, from, cell, std::max(r.Left, r.Right - w), r.Top, r.Right, r.Bottom);
        rect = {r.Left, r.Top, r.Right - w, r.Bottom};
        break;
    case 10:
        Tile(dc, from, cell, r.Left, r.Top, r.Right, r.Bottom, false);
        rect = kCoveredAll;
        break;
    default: // 0, and the modes no skin uses
        Tile(dc, from, cell, r.Left, r.Top, r.Right, r.Bottom);
        rect = kCoveredAll;
        break;
    }
}

namespace {

// Draws the text once per pass; finalExtra joins the format of the last pass only. With
// DT_WORDBREAK the box is rect itself, which goes back unchanged.
void WriteTextPasses(gfx::DeviceContext& dc, const std::string& text, bool enabled, Rect& rect, uint32_t format,
                     const std::optional<TsFontColors>& colours, uint32_t finalExtra)
{
    Rect box = rect;
    if (!(format & gfx::DT_WORDBREAK)) {
        const gfx::Size extent = dc.GetTextExtent(text);
        // Half the difference moves each edge, which centres the text vertically: a text 14 high
        // in a rect from 10 to 30 gives dy = -3 and a box from 13 to 27. A taller text gives a
        // positive dy and a box larger than rect.
        const int32_t dy = (extent.Height - rect.Height()) / 2;
        box.Top -= dy;
        box.Bottom += dy;
        if (format & gfx::DT_CENTER) {
            const int32_t dx = (extent.Width - rect.Width()) / 2;
            box.Left -= dx;
            box.Right += dx;
        } else if (format & gfx::DT_RIGHT) {
            box.Left = box.Right - extent.Width;
        } else {
            box.Right = box.Left + extent.Width;
        }
        rect = box.Inflated(1, 1);
    }
    const gfx::BackgroundMode mode = dc.Background();
    dc.SetBackgroundMode(gfx::BackgroundMode::Transparent);
    // Read before a pass changes it: it stands in for a missing main colour and is put back at the
    // end.
    const Color original = dc.TextColor();
    auto draw = [&](int32_t dx, int32_t dy, Color c, uint32_t extra = 0) {
        Rect at{box.Left + dx, box.Top + dy, box.Right + dx, box.Bottom + dy};
        dc.SetTextColor(gfx::ColorToRGB(c));
        dc.DrawText(text, at, format | extra);
    };
    if (!text.empty()) {
        if (!enabled) {
            // The light copy goes first, so the dark one covers it where they overlap.
            draw(1, 1, gfx::clBtnHighlight);
            draw(0, 0, gfx::clBtnShadow, finalExtra);
        } else if (colours) {
            const struct {
                int32_t colour, dx, dy;
            } contour[] = {{colours->Left, -1, 0}, {colours->Top, 0, -1}, {colours->Right, 1, 0}, {colours->Bottom, 0, 1}};
            // A contour is the same text moved one pixel to a side; the main pass follows to lie
            // on top.
            for (const auto& pass : contour)
                if (pass.colour != -1)
                    draw(pass.dx, pass.dy, Color(pass.colour));
            draw(0, 0, colours->Main == -1 ? original : Color(colours->Main), finalExtra);
        } else {
            draw(0, 0, original, finalExtra);
        }
    }
    dc.SetTextColor(original);
    dc.SetBackgroundMode(mode);
}

} // namespace

void WriteTextEx(gfx::DeviceContext& dc, const std::string& text, bool enabled, Rect& rect, uint32_t format,
                 const std::optional<TsFontColors>& colours)
{
    WriteTextPasses(dc, text, enabled, rect, format, colours, 0);
}

void WriteTextEx(gfx::DeviceContext& dc, const std::string& text, bool enabled, Rect& rect, uint32_t format,
                 const TsControlText& control, bool hot)
{
    const int32_t saved = dc.SaveState();
    gfx::FontDescription font = control.Font;
    if (hot && control.SectionName == "WEBBUTTON")
        font.Underline = true;
    dc.SetFont(font);
    // Clips to rect as the caller gave it; WriteTextPasses may overwrite rect with the fitted box.
    dc.IntersectClipRect(rect);
    std::optional<TsFontColors> colours = hot ? control.Hot : control.Normal;
    if (colours && control.CustomFont)
        colours = TsFontColors{int32_t(control.FontColor), -1, -1, -1, -1};
    // Without colours WriteTextPasses draws in the context's current colour, so it has to be set
    // beforehand.
    if (!colours)
        dc.SetTextColor(control.FontColor);
    WriteTextPasses(dc, text, enabled, rect, format, colours, gfx::DT_NOCLIP);
    dc.RestoreState(saved);
}

std::string CutText(gfx::DeviceContext& dc, const std::string& text, int32_t maxWidth)
{
    if (maxWidth <= 0)
        return {};
    if (dc.GetTextExtent(text).Width <= maxWidth)
        return text;
    // Cutting whole code points keeps a multi-byte character from being split. "Hello" is tried as
    // "Hell...", then "Hel...", each measured with its dots.
    std::u32string chars = gfx::DecodeUtf8(text);
    while (!chars.empty()) {
        chars.pop_back();
        if (dc.GetTextExtent(gfx::EncodeUtf8(chars) + "...").Width <= maxWidth)
            break;
    }
    // When not even one character fits beside the dots, the result is empty, not bare dots.
    return chars.empty() ? std::string() : gfx::EncodeUtf8(chars) + "...";
}

gfx::Size GetTextSize(const gfx::FontDescription& font, const std::string& text)
{
    try {
        gfx::DeviceContext screen;
        screen.SetFont(font);
        return screen.GetTextExtent(text);
    } catch (const std::exception&) {
        return {0, 0};
    }
}

void DrawSkinFocusRect(gfx::DeviceContext& dc, const Rect& r)
{
    const Color black = 0, white = gfx::MakeColor(255, 255, 255);
    // A width of 10 puts dots at Left + 0, 3, 6 and 9. Black dots lie on Right and Bottom
    // themselves, white ones start at Left - 1 and Top - 1, so the frame needs a pixel of room
    // around the area.
    for (int32_t i = 0; i <= r.Width() / 3; ++i) {
        const int32_t x = r.Left + 3 * i;
        dc.SetPixel({x, r.Top}, black);
        dc.SetPixel({x, r.Bottom}, black);
        dc.SetPixel({x - 1, r.Top - 1}, white);
        dc.SetPixel({x - 1, r.Bottom - 1}, white);
    }
    for (int32_t j = 0; j <= r.Height() / 3; ++j) {
        const int32_t y = r.Top + 3 * j;
        dc.SetPixel({r.Left, y}, black);
        dc.SetPixel({r.Right, y}, black);
        dc.SetPixel({r.Left - 1, y - 1}, white);
        dc.SetPixel({r.Right - 1, y - 1}, white);
    }
}

void DrawBevelRect(gfx::DeviceContext& dc, Rect r, Color light, int32_t width, Color dark)
{
    const gfx::Pen saved = dc.CurrentPen();
    for (int32_t i = 0; i < width; ++i) {
        const int32_t right = r.Right - 1, bottom = r.Bottom - 1;
        dc.SetPen({gfx::PenStyle::Solid, gfx::ColorToRGB(light), 1});
        dc.Polyline({{r.Left, bottom}, {r.Left, r.Top}, {right, r.Top}});
        dc.SetPen({gfx::PenStyle::Solid, gfx::ColorToRGB(dark), 1});
        // Drawn after the light line, so the top right and bottom left corners come out dark.
        dc.Polyline({{right, r.Top}, {right, bottom}, {r.Left - 1, bottom}});
        // r is a copy: from 0 to 10, the first frame lies on pixels 0 and 9, the next on 1 and 8.
        r = r.Inflated(-1, -1);
    }
    dc.SetPen(saved);
}

} // namespace vorlin::skin
