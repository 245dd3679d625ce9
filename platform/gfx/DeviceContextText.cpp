// Text output of the drawing context.
#include "platform/gfx/DeviceContext.h"

#include "platform/gfx/PixelOps.h"
#include "platform/gfx/Utf8.h"

namespace vorlin::gfx {

namespace {

struct PlacedGlyph {
    // Points at a glyph kept by the FontInstance, so a plan must not outlive the font.
    const Glyph* Shape;
    int32_t X; // top-left of the coverage, relative to the line box
    int32_t Y;
};

// What one line of text puts on the screen, relative to its box.
struct LinePlan {
    std::vector<PlacedGlyph> Glyphs;
    std::vector<Rect> Bars; // underlines and strike-outs
    int32_t Width = 0;
    int32_t Height = 0;
};

int32_t QuarterTurns(int32_t escapement)
{
    // Tenths of a degree, first brought into 0 to 3599 and then rounded to the nearest quarter:
    // -900 becomes 2700 and gives 3, while 3500 gives 3950 / 900 = 4, which wraps to 0.
    int32_t e = ((escapement % 3600) + 3600) % 3600;
    return ((e + 450) / 900) % 4;
}

} // namespace

void DeviceContext::SetFont(const FontDescription& desc)
{
    if (desc == fState.FontDesc)
        return;
    fState.FontDesc = desc;
    // Only dropped here; _FontInstance fetches the new one when text is next measured or drawn, so
    // setting several fonts in a row loads none of them.
    fFont.reset();
}

FontInstance& DeviceContext::_FontInstance() const
{
    if (!fFont)
        fFont = GetFontInstance(fState.FontDesc);
    return *fFont;
}

TextMetrics DeviceContext::GetTextMetrics() const
{
    return _FontInstance().Metrics();
}

TextMeasure DeviceContext::_Measure() const
{
    FontInstance& font = _FontInstance();
    TextMeasure m;
    // The callback holds a reference to the font, so the measure must be used up before SetFont
    // lets that font go.
    m.Advance = [&font](char32_t c) { return font.Advance(c); };
    // At least 1, as _DrawLine divides by it.
    m.TabWidth = std::max(1, font.Metrics().AveCharWidth * 8);
    return m;
}

Size DeviceContext::GetTextExtent(std::string_view utf8) const
{
    FontInstance& font = _FontInstance();
    int32_t width = 0;
    // Sums the advances in one run, with no tab stops or line breaks.
    for (char32_t c : DecodeUtf8(utf8))
        width += font.Advance(c);
    return {width, font.Metrics().Height};
}

void DeviceContext::_BlendMask(const uint8_t* mask, int32_t width, int32_t height, ptrdiff_t maskStride,
                               Point at, Color rgb)
{
    if (!fTarget || width <= 0 || height <= 0)
        return;
    int bpp = fTarget->BytesPerPixel();
    uint8_t cb = BlueOf(rgb), cg = GreenOf(rgb), cr = RedOf(rgb);
    _ForEachVisible(Rect::FromSize(at.X, at.Y, width, height), [&](const Rect& r) {
        for (int32_t y = r.Top; y < r.Bottom; ++y) {
            // The visible piece may start inside the mask: two rows down and three pixels in, with
            // a stride of 8, reading starts at byte 19.
            const uint8_t* m = mask + (y - at.Y) * maskStride + (r.Left - at.X);
            uint8_t* p = fTarget->Row(y) + r.Left * bpp;
            for (int32_t x = r.Left; x < r.Right; ++x, ++m, p += bpp) {
                uint32_t a = *m;
                if (a == 0)
                    continue;
                // Full coverage stores the colour directly, and zero is skipped above, so only
                // edge pixels pay for blending.
                if (a == 255) {
                    p[0] = cb, p[1] = cg, p[2] = cr;
                } else {
                    p[0] = pixel::Blend(p[0], cb, a);
                    p[1] = pixel::Blend(p[1], cg, a);
                    p[2] = pixel::Blend(p[2], cr, a);
                }
            }
        }
    });
}

// First lays the line out relative to its own box, then draws it. Upright text is blended glyph by
// glyph; turned text is composed into one mask and rotated in quarter turns.
void DeviceContext::_DrawLine(Point topLeft, const std::u32string& text, const std::vector<int32_t>& underlined,
                              bool rightToLeft, bool expandTabs)
{
    FontInstance& font = _FontInstance();
    const TextMetrics& tm = font.Metrics();
    const FontDescription& desc = fState.FontDesc;
    TextMeasure measure = _Measure();
    LinePlan plan;
    plan.Height = tm.Height;
    int32_t baseline = tm.Ascent;
    int32_t thickness = font.LineThickness();
    int32_t underlineY = baseline + font.UnderlinePosition();
    int32_t pen = 0;
    // Characters are visited in screen order, yet index still refers to the text as given, which
    // is what the underlined list is matched against.
    for (int32_t index : VisualOrder(text, rightToLeft)) {
        char32_t c = text[index];
        int32_t start = pen;
        if (c == U'\t' && expandTabs) {
            // Moves to the next stop even from a stop: with a tab width of 40, a pen at 50 goes to
            // 80, and so does one at 40.
            pen = (pen / measure.TabWidth + 1) * measure.TabWidth;
        } else {
            const Glyph& g = font.GlyphFor(c);
            // Glyphs without pixels, such as a space, still move the pen.
            if (!g.Coverage.empty())
                plan.Glyphs.push_back({&g, pen + g.Left, baseline - g.Top});
            pen += g.Advance;
        }
        if (std::find(underlined.begin(), underlined.end(), index) != underlined.end())
            plan.Bars.push_back({start, underlineY, pen, underlineY + thickness});
    }
    plan.Width = pen;
    if (desc.Underline)
        plan.Bars.push_back({0, underlineY, pen, underlineY + thickness});
    if (desc.StrikeOut) {
        // Three tenths of the ascent above the baseline: 3 pixels for an ascent of 10.
        int32_t y = baseline - tm.Ascent * 3 / 10;
        plan.Bars.push_back({0, y, pen, y + thickness});
    }

    Color rgb = ColorToRGB(fState.TextColour);
    Point at = _ToBitmap(topLeft);
    int32_t turns = QuarterTurns(desc.Escapement);
    if (turns == 0) {
        // The background goes first, as it would otherwise cover the text.
        if (fState.BackgroundMix == BackgroundMode::Opaque)
            _FillSpanRect(Rect::FromSize(at.X, at.Y, plan.Width, plan.Height), ColorToRGB(fState.BackgroundColour),
                          R2_COPYPEN);
        for (const PlacedGlyph& g : plan.Glyphs)
            _BlendMask(g.Shape->Coverage.data(), g.Shape->Width, g.Shape->Height, g.Shape->Width,
                       {at.X + g.X, at.Y + g.Y}, rgb);
        for (const Rect& bar : plan.Bars)
            _FillSpanRect(bar.Offset(at.X, at.Y), rgb, R2_COPYPEN);
        return;
    }

    // Turned text: compose the line's coverage, turn it, blend it once.
    int32_t w = plan.Width, h = plan.Height;
    if (w <= 0 || h <= 0)
        return;
    std::vector<uint8_t> flat(size_t(w) * h, 0);
    auto mark = [&](int32_t x, int32_t y, uint8_t v) {
        // Anything outside the line box is cut off. The larger value wins, so a glyph's faint edge
        // cannot thin out a neighbour or a bar it overlaps.
        if (x >= 0 && y >= 0 && x < w && y < h)
            flat[size_t(y) * w + x] = std::max(flat[size_t(y) * w + x], v);
    };
    for (const PlacedGlyph& g : plan.Glyphs)
        for (int32_t y = 0; y < g.Shape->Height; ++y)
            for (int32_t x = 0; x < g.Shape->Width; ++x)
                mark(g.X + x, g.Y + y, g.Shape->Coverage[size_t(y) * g.Shape->Width + x]);
    for (const Rect& bar : plan.Bars)
        for (int32_t y = bar.Top; y < bar.Bottom; ++y)
            for (int32_t x = bar.Left; x < bar.Right; ++x)
                mark(x, y, 255);
    // Turned box size and where unturned pixel (u, v) lands in it.
    bool sideways = turns != 2;
    // A quarter turn either way swaps width and height; a half turn keeps them.
    int32_t tw = sideways ? h : w, th = sideways ? w : h;
    std::vector<uint8_t> turned(size_t(tw) * th, 0);
    Point origin;
    for (int32_t v = 0; v < h; ++v)
        for (int32_t u = 0; u < w; ++u) {
            int32_t i, j;
            if (turns == 1) // upwards: (u, v) -> (v, w - 1 - u)
                i = v, j = w - 1 - u;
            else if (turns == 3) // downwards
                i = h - 1 - v, j = u;
            else
                i = w - 1 - u, j = h - 1 - v;
            turned[size_t(j) * tw + i] = flat[size_t(v) * w + u];
        }
    // The origin is chosen so that the line's unturned top-left corner stays at the given point:
    // text turned upwards rises from it, text turned downwards hangs to its left.
    if (turns == 1)
        origin = {at.X, at.Y - w};
    else if (turns == 3)
        origin = {at.X - h, at.Y};
    else
        origin = {at.X - w, at.Y - h};
    if (fState.BackgroundMix == BackgroundMode::Opaque)
        _FillSpanRect(Rect::FromSize(origin.X, origin.Y, tw, th), ColorToRGB(fState.BackgroundColour), R2_COPYPEN);
    _BlendMask(turned.data(), tw, th, tw, origin, rgb);
}

void DeviceContext::TextOut(Point p, std::string_view utf8)
{
    std::u32string text = DecodeUtf8(utf8);
    const TextMetrics& tm = _FontInstance().Metrics();
    uint32_t align = fState.TextAlignFlags;
    Point topLeft = p;
    int32_t width = MeasureRun(text, _Measure(), false);
    // TA_CENTER contains the bit of TA_RIGHT, so it needs the full comparison and has to be tested
    // first. TA_BASELINE and TA_BOTTOM below are related in the same way.
    if ((align & TA_CENTER) == TA_CENTER)
        topLeft.X -= width / 2;
    else if (align & TA_RIGHT)
        topLeft.X -= width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        topLeft.Y -= tm.Ascent;
    else if (align & TA_BOTTOM)
        topLeft.Y -= tm.Height;
    _DrawLine(topLeft, text, {}, false, false);
}

int32_t DeviceContext::DrawText(std::string_view utf8, Rect& r, uint32_t format)
{
    std::u32string text = DecodeUtf8(utf8);
    const TextMetrics& tm = _FontInstance().Metrics();
    TextLayoutResult layout = LayoutText(text, r.Width(), format, _Measure());
    int32_t lineHeight = tm.Height + ((format & DT_EXTERNALLEADING) ? tm.ExternalLeading : 0);
    int32_t total = lineHeight * int32_t(layout.Lines.size());
    // Measuring only: r is resized from its top-left corner and nothing is drawn.
    if (format & DT_CALCRECT) {
        r.Right = r.Left + layout.Width;
        r.Bottom = r.Top + total;
        return total;
    }
    int32_t y = r.Top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = (r.Top + r.Bottom - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = r.Bottom - lineHeight;
    }
    // Paired with RestoreState below, so that the clip to r does not stay in force after the call.
    SaveState();
    if (!(format & DT_NOCLIP))
        IntersectClipRect(r);
    for (const TextLine& line : layout.Lines) {
        int32_t x = r.Left;
        if (format & DT_CENTER)
            x = r.Left + (r.Width() - line.Width) / 2;
        else if (format & DT_RIGHT)
            x = r.Right - line.Width;
        _DrawLine({x, y}, line.Text, line.Underlined, format & DT_RTLREADING, format & DT_EXPANDTABS);
        y += lineHeight;
    }
    RestoreState();
    // The full height of the lines, whether or not the clip let all of them show.
    return total;
}

} // namespace vorlin::gfx
