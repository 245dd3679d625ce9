/*
 * Computes where a button's glyph and caption go, and draws the glyph for the button's state. The
 * layout functions are pure arithmetic on a ButtonFace, whose Glyph size comes from GlyphSize and
 * whose Text size the caller has measured. Glyph and caption rectangles come from separate
 * functions with their own formulas, so a change to one must be checked against the other.
 * DrawButtonGlyph fetches a cell through CellOf, greys a private copy where needed, then copies or
 * blends it into the cache.
 */
#include "skin/controls/sButtonGlyph.h"

#include "skin/core/sGraphUtils.h"

namespace vorlin::skin {

using ui::TAlignment;
using ui::TButtonLayout;

gfx::Size GlyphSize(const ButtonGlyph& glyph)
{
    // NumGlyphs of 0 or less counts as 1, which avoids a division by zero. A 32 x 16 strip of two
    // glyphs gives 16 x 16.
    if (glyph.FromGlyph())
        return {glyph.Glyph->Width() / std::max(glyph.NumGlyphs, 1), glyph.Glyph->Height()};
    if (glyph.FromImages())
        return {glyph.Images->Width(), glyph.Images->Height()};
    return {0, 0};
}

Rect GlyphRect(const ButtonFace& f, bool down)
{
    const int32_t width = f.Size.Width, height = f.Size.Height, gw = f.Glyph.Width, gh = f.Glyph.Height;
    const int32_t tw = f.Text.Width, th = f.Text.Height;
    // A negative margin means none was set; a set one gets three pixels added, so 5 becomes 8.
    const int32_t m = f.Margin < 0 ? 0 : f.Margin + 3;
    const int32_t s = f.ShowCaption ? f.Spacing : 0;
    // hx and vy are the distances from the margin to the centred block. With width 100, glyph 16,
    // spacing 4, text 40 and no margin, hx is 20: the glyph on the left starts at 0 when
    // left-justified, 20 when centred and 40 when right-justified. With m = 8, hx drops to 12 and
    // the centred glyph stays at 20.
    const int32_t hx = (width - gw - s - tw) / 2 - m, vy = (height - gh - s - th) / 2 - m;
    int32_t x = 0, y = (height - gh) / 2;
    switch (f.Layout) {
    case TButtonLayout::blGlyphLeft:
        x = f.Alignment == TAlignment::taLeftJustify    ? m
            : f.Alignment == TAlignment::taRightJustify ? m + 2 * hx
                                                         : m + hx;
        break;
    case TButtonLayout::blGlyphRight:
        x = f.Alignment == TAlignment::taLeftJustify    ? width - m - 2 * hx - s - gw
            : f.Alignment == TAlignment::taRightJustify ? width - gw - m
                                                         : (tw + width + s - gw) / 2;
        break;
    case TButtonLayout::blGlyphTop:
        x = (width - gw) / 2 + 1;
        // The margin cancels out here, since vy already has it subtracted: height 60, glyph 32,
        // spacing 4 and text 13 give y = 5 for whatever margin.
        y = m + vy;
        break;
    case TButtonLayout::blGlyphBottom:
        x = (width - gw) / 2 + 1;
        y = height - m - vy - gh;
        break;
    }
    if (down)
        ++x, ++y;
    return {x, y, x + gw, y + gh};
}

Rect BitBtnCaptionRect(const ButtonFace& f, bool pressed)
{
    const int32_t cx = f.Size.Width, cy = f.Size.Height, gw = f.Glyph.Width, gh = f.Glyph.Height;
    const int32_t tw = f.Text.Width, th = f.Text.Height;
    // The layout has a main axis, along which glyph and caption follow each other, and a cross
    // axis, on which each is centred by itself. The glyph point is a working value here; the
    // function returns the caption's place.
    const bool horizontal = f.Layout == TButtonLayout::blGlyphLeft || f.Layout == TButtonLayout::blGlyphRight;
    gfx::Point glyph{0, 0}, text{0, 0};
    if (horizontal) {
        glyph.Y = (cy - gh + 1) / 2;
        text.Y = (cy - th + 1) / 2;
    } else {
        glyph.X = (cx - gw + 1) / 2;
        text.X = (cx - tw + 1) / 2;
    }
    // With either part missing there is nothing to keep apart, so the spacing is dropped, and a
    // negative spacing no longer asks for an automatic one.
    int32_t spacing = (tw == 0 || gw == 0) ? 0 : f.Spacing;
    int32_t margin = f.Margin;
    const int32_t client = horizontal ? cx : cy, glyphSize = horizontal ? gw : gh, textSize = horizontal ? tw : th;
    // A margin of -1 and a negative spacing both mean automatic. For a client size of 100, glyph
    // 16 and text 40, both automatic share the free 44 pixels in thirds, 14 each.
    if (margin == -1) {
        if (spacing < 0) {
            margin = spacing = (client - glyphSize - textSize) / 3;
        } else {
            const int32_t free = client - glyphSize - spacing - textSize;
            margin = f.Alignment == TAlignment::taCenter ? (free + 1) / 2 : 2;
        }
    } else if (spacing < 0) {
        // A fixed margin with automatic spacing puts the caption midway in what is left: with
        // margin 10, (100 - 10 - 16 - 40) / 2 = 17.
        spacing = ((client - margin - glyphSize) - textSize) / 2;
    }
    switch (f.Layout) {
    case TButtonLayout::blGlyphLeft:
        if (f.Alignment == TAlignment::taLeftJustify) {
            glyph.X = margin;
            text.X = margin + gw + spacing;
        } else if (f.Alignment == TAlignment::taRightJustify) {
            text.X = cx - margin - tw;
            glyph.X = text.X - spacing - gw;
        } else {
            // The centred block ignores the margin and splits the free space evenly: (100 - 40 - 4
            // - 16) / 2 puts the glyph at 20 and the caption at 40.
            glyph.X = (cx - tw - spacing - gw) / 2;
            text.X = glyph.X + gw + spacing;
        }
        break;
    case TButtonLayout::blGlyphRight:
        if (f.Alignment == TAlignment::taLeftJustify) {
            text.X = margin;
            glyph.X = text.X + tw + spacing;
        } else if (f.Alignment == TAlignment::taRightJustify) {
            glyph.X = cx - margin - gw;
            text.X = glyph.X - spacing - tw;
        } else {
            text.X = (cx - tw - spacing - gw) / 2;
            glyph.X = text.X + tw + spacing;
        }
        break;
    case TButtonLayout::blGlyphTop:
        glyph.Y = (cy - gh - spacing - th) / 2;
        text.Y = glyph.Y + gh + spacing;
        break;
    case TButtonLayout::blGlyphBottom:
        // Measured up from the bottom edge: height 60, glyph 32, spacing 4 and text 13 put the
        // glyph at 23 and the caption at 6.
        glyph.Y = (cy - gh) - ((cy - gh - spacing - th) / 2);
        text.Y = glyph.Y - spacing - th;
        break;
    }
    Rect r{text.X, text.Y, text.X + tw, text.Y + th};
    return pressed ? r.Offset(1, 1) : r;
}

Rect SpeedButtonCaptionRect(const ButtonFace& f, int32_t dropDown, int32_t textOffset, bool down)
{
    // The face size excludes the drop-down part, so it is added back here and taken off again as
    // dd in the formulas below.
    const int32_t width = f.Size.Width + dropDown, height = f.Size.Height, dd = dropDown;
    const int32_t gw = f.Glyph.Width, gh = f.Glyph.Height, tw = f.Text.Width, th = f.Text.Height;
    const int32_t m = f.Margin < 0 ? 0 : f.Margin + 3;
    // Spacing counts only when there are both a glyph and a caption to separate.
    const int32_t s = gw > 0 && tw > 0 ? f.Spacing : 0;
    const int32_t hx = (width - dd - gw - s - tw) / 2 - m, vy = (height - gh - s - th) / 2 - m;
    int32_t left = 0, right = 0, top = (height - th) / 2, bottom = height - (height - th) / 2;
    switch (f.Layout) {
    case TButtonLayout::blGlyphLeft:
        if (f.Alignment == TAlignment::taLeftJustify)
            left = gw + f.Margin + s, right = width - dd - m - 2 * hx;
        else if (f.Alignment == TAlignment::taRightJustify)
            left = m + 2 * hx + gw + s, right = width - dd - m;
        else
            left = m + hx + gw + s, right = width - dd - m - hx;
        break;
    case TButtonLayout::blGlyphRight:
        if (f.Alignment == TAlignment::taLeftJustify)
            left = m, right = m + tw;
        else if (f.Alignment == TAlignment::taRightJustify)
            left = m + 2 * hx, right = m + 2 * hx + tw;
        else
            left = m + hx, right = m + hx + tw;
        break;
    case TButtonLayout::blGlyphTop:
        // The caption is centred in the face without the drop-down part: a 100-pixel face with a
        // 15-pixel drop-down and 40 pixels of text gives 30 to 70.
        left = (width - tw - dd) / 2, right = width - left - dd;
        top = gh + vy + m + s, bottom = height - vy - m;
        break;
    case TButtonLayout::blGlyphBottom:
        left = (width - tw - dd) / 2, right = width - left - dd;
        top = m + vy, bottom = height - vy - m - gh - s;
        break;
    }
    // textOffset moves both edges sideways, and the rectangle gets one pixel more on the left and
    // two on the right, so 40 to 80 becomes 39 to 82.
    Rect r{left + textOffset - 1, top, right + textOffset + 2, bottom};
    return down ? r.Offset(1, 1) : r;
}

namespace {

// A cell of the glyph as 24-bit pixels: the glyph itself where it already
// is such a picture (no copy), else a copy; and its transparent colour.
struct GlyphCellView {
    const Bitmap* Picture = nullptr;
    Rect Cell; // inclusive, in Picture
    Bitmap Own;
    Color Transparent = kKeyColor;

    // A copy of its own, to be changed (made grey).
    Bitmap& Writable()
    {
        // A picture other than Own belongs to the button, so its cell is copied out before any
        // change and the button's glyph keeps its colours. If Own is already in use it is returned
        // as it is, without another copy.
        if (Picture != &Own) {
            // Cell is inclusive, so its Width is one less than the pixel count: 0 to 15 is 16
            // pixels.
            Bitmap copy(Cell.Width() + 1, Cell.Height() + 1);
            gfx::DeviceContext to(&copy), from(const_cast<Bitmap*>(Picture));
            to.BitBlt(copy.Bounds(), from, Cell.TopLeft());
            Own = std::move(copy);
            Picture = &Own;
            Cell = {0, 0, Own.Width() - 1, Own.Height() - 1};
        }
        return Own;
    }
};

GlyphCellView CellOf(const ButtonGlyph& g, int32_t cell)
{
    GlyphCellView v;
    const gfx::Size size = GlyphSize(g);
    if (g.FromGlyph()) {
        // Read once for the whole strip, so each cell uses the same transparent colour.
        v.Transparent = g.Glyph->GetPixel(0, g.Glyph->Height() - 1); // the bottom-left pixel, as stored glyphs have it
        if (g.Glyph->Format() == gfx::PixelFormat::Bpp24) {
            v.Picture = g.Glyph;
        } else {
            v.Own = *g.Glyph;
            v.Own.SetFormat(gfx::PixelFormat::Bpp24);
            v.Picture = &v.Own;
        }
        // For a 32 x 16 strip of two glyphs, cell 1 is 16, 0, 31, 15, both ends included.
        v.Cell = {cell * size.Width, 0, (cell + 1) * size.Width - 1, size.Height - 1};
        return v;
    }
    // An image list's image over the key colour, which is then the transparent one.
    v.Own = Bitmap(size.Width, size.Height);
    // Filling comes before drawing, so pixels the image leaves untouched keep the key colour and
    // are skipped later.
    v.Own.Fill(kKeyColor);
    gfx::DeviceContext dc(&v.Own);
    g.Images->Draw(dc, 0, 0, g.ImageIndex, true);
    v.Picture = &v.Own;
    v.Cell = {0, 0, size.Width - 1, size.Height - 1};
    return v;
}

} // namespace

void DrawButtonGlyph(Bitmap& cache, gfx::Point at, const ButtonGlyph& g, bool enabled, bool active)
{
    if (!g.FromGlyph() && !g.FromImages())
        return;
    // An image list supplies one picture per index, so NumGlyphs does not apply to it.
    const int32_t cells = g.FromGlyph() ? g.NumGlyphs : 1;
    auto copy = [&](const GlyphCellView& v) {
        CopyTransparentRect(cache, *v.Picture, at.X, at.Y, v.Transparent, v.Cell);
    };
    auto blend = [&](const GlyphCellView& v, double ratio) {
        BlendBitmapByRatio(cache, at.X, at.Y, v.Transparent, ratio, v.Cell, *v.Picture);
    };
    if (cells == 1) {
        GlyphCellView cell = CellOf(g, 0);
        auto grey = [&] {
            Bitmap& b = cell.Writable();
            if (g.FromGlyph())
                GrayscaleBitmap(b);
            else // the image list's glyph keeps its transparent colour
                GrayscaleExceptKey(b, g.KeyBottomLeft ? b.GetPixel(0, b.Height() - 1) : b.GetPixel(0, 0));
        };
        if (enabled) {
            if (!active && g.Grayed)
                grey();
            // A hot glyph is shown in full strength whatever Blend says; otherwise a Blend of 30
            // is passed on as a ratio of 0.3.
            if (active || g.Blend < 1)
                copy(cell);
            else
                blend(cell, g.Blend / 100.0);
        } else {
            // The two bits act independently: with both set the glyph is greyed and then blended
            // at one half, with neither it is copied as it is.
            if (g.DisabledGlyphKind & dgGrayed)
                grey();
            if (g.DisabledGlyphKind & dgBlended)
                blend(cell, 0.5);
            else
                copy(cell);
        }
    } else if (cells == 2) {
        // The second cell is the ready-made disabled picture, so DisabledGlyphKind is not applied
        // to it.
        if (!enabled) {
            copy(CellOf(g, 1));
            return;
        }
        const GlyphCellView first = CellOf(g, 0);
        if (!active && g.Blend > 0)
            blend(first, g.Blend / 100.0);
        else
            copy(first);
    }
    // Other glyph counts draw nothing.
}

} // namespace vorlin::skin
