/*
 * Turns gradient texts into bands and paints them, either by writing rows of 24-bit pixels or, for
 * triangles, through the device context. ParseGradientData builds the bands; PaintGradient cuts
 * the rectangle to the bitmap and hands it to one of three painters, which rely on that cut. The
 * two linear painters let Running carry the colour from one row or column to the next, and a band
 * starts where the one before it ended.
 */
#include "skin/core/sGradient.h"

#include "skin/core/sStrUtils.h"

#include <algorithm>
#include <cmath>

namespace vorlin::skin {

namespace {

// Three single-precision accumulators stepped by double-precision amounts.
struct Running {
    float R, G, B;
    double StepR, StepG, StepB;

    // Color keeps red in the low byte and blue in the third. steps must not be 0, which both
    // callers ensure by skipping bands of no length.
    Running(const TsGradPie& band, int32_t steps)
        : R(float(band.Color1 & 0xFF)), G(float((band.Color1 >> 8) & 0xFF)), B(float((band.Color1 >> 16) & 0xFF)),
          StepR((double(band.Color2 & 0xFF) - double(band.Color1 & 0xFF)) / steps),
          StepG((double((band.Color2 >> 8) & 0xFF) - double((band.Color1 >> 8) & 0xFF)) / steps),
          StepB((double((band.Color2 >> 16) & 0xFF) - double((band.Color1 >> 16) & 0xFF)) / steps)
    {
    }
    // Clamps as well, since the summed steps can drift slightly past 0 or 255.
    static uint8_t Level(float v)
    {
        const float r = std::nearbyint(v);
        return uint8_t(r < 0 ? 0 : r > 255 ? 255 : r);
    }
    void Put(uint8_t* p) const
    {
        p[0] = Level(B);
        p[1] = Level(G);
        p[2] = Level(R);
    }
    void Step()
    {
        R = float(R + StepR);
        G = float(G + StepG);
        B = float(B + StepB);
    }
};

void Vertical(Bitmap& bitmap, const Rect& r, const TsGradArray& bands, int32_t offset)
{
    const int32_t lastRow = std::min(r.Bottom, bitmap.Height()) - 1;
    const int32_t right = std::min(r.Right, bitmap.Width());
    int32_t end = offset + r.Top;
    for (size_t i = 0; i < bands.size(); ++i) {
        const int32_t start = end;
        // With two bands of 50 percent over 100 rows from 0 and no offset, the first runs from 0
        // to 50 and the second from 50 to 99; row 50 is painted twice and keeps the second band's
        // Color1.
        end = bands[i].Percent * (offset + r.Height()) / 100 + start;
        end = std::min(end, lastRow);
        // The last band runs to the last row, whatever the percentages add up to.
        if (i + 1 == bands.size())
            end = lastRow;
        if (end - start <= 0)
            continue;
        Running c(bands[i], end - start);
        for (int32_t y = start; y <= end; ++y) {
            if (y >= 0) {
                // One colour per row: rounded once, then repeated.
                uint8_t pixel[3];
                c.Put(pixel);
                uint8_t* p = bitmap.Row(y) + r.Left * 3;
                for (int32_t x = r.Left; x < right; ++x, p += 3) {
                    p[0] = pixel[0];
                    p[1] = pixel[1];
                    p[2] = pixel[2];
                }
            }
            c.Step();
        }
    }
}

void Horizontal(Bitmap& bitmap, const Rect& r, const TsGradArray& bands)
{
    const int32_t lastColumn = std::min(r.Right, bitmap.Width()) - 1;
    const int32_t bottom = std::min(r.Bottom, bitmap.Height());
    if (r.Top >= bottom)
        return;
    // Every row is the same: the first is computed, the others copied.
    uint8_t* first = bitmap.Row(r.Top);
    int32_t end = r.Left;
    for (size_t i = 0; i < bands.size(); ++i) {
        const int32_t start = end;
        // Rounded here, ties to even, where the vertical painter cuts off: 35 percent of 50 is
        // 17.5, so from 0 this band ends at 18 and a vertical one at 17.
        end = int32_t(std::nearbyint(bands[i].Percent * r.Width() / 100.0 + start));
        end = std::min(end, lastColumn);
        if (i + 1 == bands.size())
            end = lastColumn;
        if (end - start <= 0)
            continue;
        Running c(bands[i], end - start);
        for (int32_t x = start; x <= end; ++x) {
            if (x >= 0)
                c.Put(first + x * 3);
            c.Step();
        }
    }
    const size_t bytes = size_t(lastColumn + 1 - r.Left) * 3;
    for (int32_t y = r.Top + 1; y < bottom; ++y)
        std::copy_n(first + r.Left * 3, bytes, bitmap.Row(y) + r.Left * 3);
}

void Triangles(Bitmap& bitmap, const Rect& r, const TsGradArray& bands)
{
    const gfx::Point corners[5] = {{r.Left, r.Top},
                                   {r.Width() / 2 + r.Left, r.Height() / 2 + r.Top},
                                   {r.Right, r.Top},
                                   {r.Right, r.Bottom},
                                   {r.Left, r.Bottom}};
    std::vector<gfx::TriVertex> vertices;
    Color colour = bands.front().Color1;
    // Each corner takes Color1 of the band with its index; with fewer than five bands the last
    // one's colour serves the remaining corners. Color2 and Percent play no part.
    for (size_t k = 0; k < 5; ++k) {
        if (k < bands.size())
            colour = bands[k].Color1;
        gfx::TriVertex v;
        v.X = corners[k].X;
        v.Y = corners[k].Y;
        v.Red = uint16_t((colour & 0xFF) << 8);
        v.Green = uint16_t(((colour >> 8) & 0xFF) << 8);
        v.Blue = uint16_t(((colour >> 16) & 0xFF) << 8);
        vertices.push_back(v);
    }
    gfx::DeviceContext dc(&bitmap);
    // Top, right, left and bottom triangle, all meeting in vertex 1, the centre.
    dc.GradientFill(vertices, {{0, 1, 2}, {1, 2, 3}, {0, 1, 4}, {4, 1, 3}});
}

} // namespace

TsGradArray ParseGradientData(std::string_view text)
{
    TsGradArray bands;
    if (text.empty())
        return bands;
    const int32_t count = WordCount(text, ";") / 5;
    for (int32_t k = 0; k < count; ++k) {
        TsGradPie band;
        // NthWord counts from 1 here. The fifth word of a band is not read, so Reserved keeps its
        // 0.
        band.Color1 = Color(StrToInt(NthWord(5 * k + 1, text, ";")));
        band.Color2 = Color(StrToInt(NthWord(5 * k + 2, text, ";")));
        band.Percent = std::min(100, StrToInt(NthWord(5 * k + 3, text, ";")));
        band.Mode = StrToInt(NthWord(5 * k + 4, text, ";"));
        bands.push_back(band);
    }
    return bands;
}

void PaintGradient(Bitmap& bitmap, Rect rect, const TsGradArray& bands, int32_t offset)
{
    if (bands.empty() || bitmap.Format() != gfx::PixelFormat::Bpp24)
        return;
    // The percentages later apply to what is left after this cut: a rectangle 200 high from the
    // top of a bitmap of 100 rows is shaded over 100.
    rect.Right = std::min(rect.Right, bitmap.Width());
    rect.Bottom = std::min(rect.Bottom, bitmap.Height());
    rect.Left = std::max(rect.Left, 0);
    rect.Top = std::max(rect.Top, 0);
    if (rect.IsEmpty())
        return;
    switch (bands.front().Mode) {
    case 0: Vertical(bitmap, rect, bands, offset); break;
    case 1: Horizontal(bitmap, rect, bands); break;
    case 2: Triangles(bitmap, rect, bands); break;
    default: break;
    }
}

} // namespace vorlin::skin
