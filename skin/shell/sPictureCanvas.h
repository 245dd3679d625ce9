// Small pictures drawn from shapes on a 16-unit grid: drawn four times
// finer and reduced, which smooths their edges without blurring them into
// the background; what is not drawn is the key colour (transparent).
#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Buttons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace vorlin::skin {

struct PointF {
    float X, Y;
};

class TcvPictureCanvas {
public:
    static constexpr int kFine = 4;
    using Color = gfx::Color;

    explicit TcvPictureCanvas(int32_t size) : fBitmap(size * kFine, size * kFine), fScale(float(size * kFine) / 16.f)
    {
        fBitmap.Fill(gfx::kKeyColor);
    }

    void Polygon(const std::vector<PointF>& points, Color top, Color bottom, float y0 = 0, float y1 = 16)
    {
        const int32_t n = fBitmap.Width();
        for (int32_t py = 0; py < n; ++py) {
            const float y = (float(py) + .5f) / fScale;
            const float t = std::clamp((y - y0) / std::max(.01f, y1 - y0), 0.f, 1.f);
            const Color c = Mix(top, bottom, t);
            for (int32_t px = 0; px < n; ++px)
                if (Inside(points, (float(px) + .5f) / fScale, y))
                    fBitmap.SetPixel(px, py, c);
        }
    }
    void Rect(float x0, float y0, float x1, float y1, Color top, Color bottom)
    {
        Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, top, bottom, y0, y1);
    }
    void Rect(float x0, float y0, float x1, float y1, Color c) { Rect(x0, y0, x1, y1, c, c); }
    // A rectangle's outline, one design unit thin times width.
    void Frame(float x0, float y0, float x1, float y1, Color c, float width = .75f)
    {
        Rect(x0, y0, x1, y0 + width, c);
        Rect(x0, y1 - width, x1, y1, c);
        Rect(x0, y0, x0 + width, y1, c);
        Rect(x1 - width, y0, x1, y1, c);
    }
    void Ellipse(float cx, float cy, float rx, float ry, Color c)
    {
        std::vector<PointF> points;
        for (int i = 0; i < 48; ++i) {
            const float a = float(i) * 6.2831853f / 48.f;
            points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
        }
        Polygon(points, c, c);
    }

    // Each pixel of the result takes the mean of its fine pixels when most
    // of them are drawn, else the key colour.
    gfx::Bitmap Reduced() const
    {
        const int32_t size = fBitmap.Width() / kFine;
        gfx::Bitmap out(size, size);
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x) {
                int r = 0, g = 0, b = 0, drawn = 0;
                for (int32_t fy = 0; fy < kFine; ++fy)
                    for (int32_t fx = 0; fx < kFine; ++fx) {
                        const Color c = fBitmap.GetPixel(x * kFine + fx, y * kFine + fy);
                        if (c == gfx::kKeyColor)
                            continue;
                        r += gfx::RedOf(c), g += gfx::GreenOf(c), b += gfx::BlueOf(c);
                        ++drawn;
                    }
                out.SetPixel(x, y, drawn * 2 >= kFine * kFine
                                       ? gfx::MakeColor(uint8_t(r / drawn), uint8_t(g / drawn), uint8_t(b / drawn))
                                       : gfx::kKeyColor);
            }
        return out;
    }

private:
    static Color Mix(Color a, Color b, float t)
    {
        auto part = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(float(x) + (float(y) - float(x)) * t)); };
        return gfx::MakeColor(part(gfx::RedOf(a), gfx::RedOf(b)), part(gfx::GreenOf(a), gfx::GreenOf(b)),
                         part(gfx::BlueOf(a), gfx::BlueOf(b)));
    }
    static bool Inside(const std::vector<PointF>& p, float x, float y)
    {
        bool in = false;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].Y > y) != (p[j].Y > y) && x < (p[j].X - p[i].X) * (y - p[i].Y) / (p[j].Y - p[i].Y) + p[i].X)
                in = !in;
        return in;
    }

    gfx::Bitmap fBitmap;
    float fScale;
};

// An image list of count pictures of size x size, each painted by paint
// (its index given), their undrawn pixels transparent. Owned by no form:
// such lists live as long as the program.
inline ui::TImageList* MakePictureList(int32_t size, int count,
                                       const std::function<void(TcvPictureCanvas&, int)>& paint)
{
    auto* list = new ui::TImageList(nullptr);
    list->SetWidth(size);
    list->SetHeight(size);
    gfx::Bitmap strip(size * count, size);
    gfx::DeviceContext to(&strip);
    for (int k = 0; k < count; ++k) {
        TcvPictureCanvas canvas(size);
        paint(canvas, k);
        const gfx::Bitmap picture = canvas.Reduced();
        gfx::DeviceContext from(const_cast<gfx::Bitmap*>(&picture));
        to.BitBlt({k * size, 0, (k + 1) * size, size}, from, {0, 0});
    }
    // The strip's bottom-left pixel is its transparent colour.
    strip.SetPixel(0, size - 1, gfx::kKeyColor);
    list->AddStrip(strip);
    return list;
}

} // namespace vorlin::skin
