#include "platform/gfx/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorlin::gfx {

namespace {

// For each destination index: the source indices it reads and their weights.
struct Taps {
    std::vector<int32_t> First;
    std::vector<std::vector<double>> Weights;
};

// Each destination pixel takes the source pixels its footprint covers, by
// the share it covers of each: whole multiples copy pixels exactly, other
// factors blend one pixel at a source edge, shrinking averages the area.
// No lobes, so no halo beside an edge and no value beyond the source's.
Taps TapsFor(int32_t from, int32_t to)
{
    Taps taps;
    const double ratio = double(from) / to;
    for (int32_t i = 0; i < to; ++i) {
        const double start = i * ratio, end = std::min<double>((i + 1) * ratio, from);
        const int32_t first = int32_t(std::floor(start));
        std::vector<double> weights;
        for (int32_t s = first; s < end; ++s)
            weights.push_back((std::min<double>(end, s + 1) - std::max<double>(start, s)) / (end - start));
        taps.First.push_back(first);
        taps.Weights.push_back(std::move(weights));
    }
    return taps;
}

struct Premultiplied {
    double R = 0, G = 0, B = 0, A = 0;
};

// A whole factor: each pixel copied k by k, which is what the coverage
// gives there, without the arithmetic.
Bitmap Replicate(const Bitmap& source, Rect part, int32_t kx, int32_t ky)
{
    Bitmap out(part.Width() * kx, part.Height() * ky);
    const int bytes = out.BytesPerPixel(), from = source.BytesPerPixel();
    for (int32_t y = 0; y < part.Height(); ++y) {
        const uint8_t* in = source.Row(part.Top + y) + size_t(part.Left) * size_t(from);
        uint8_t* row = out.Row(y * ky);
        for (int32_t x = 0; x < part.Width(); ++x, in += from)
            for (int32_t k = 0; k < kx; ++k, row += bytes)
                row[0] = in[0], row[1] = in[1], row[2] = in[2];
        for (int32_t k = 1; k < ky; ++k)
            std::copy_n(out.Row(y * ky), size_t(out.Width()) * size_t(bytes), out.Row(y * ky + k));
    }
    return out;
}

} // namespace

Bitmap Resample(const Bitmap& source, Rect part, Size size, std::optional<Color> key)
{
    part = part.Intersected(source.Bounds());
    if (!part.IsEmpty() && size.Width % part.Width() == 0 && size.Height % part.Height() == 0 && size.Width > 0
        && size.Height > 0)
        return Replicate(source, part, size.Width / part.Width(), size.Height / part.Height());
    Bitmap out(std::max(size.Width, 0), std::max(size.Height, 0));
    if (part.IsEmpty() || size.Width <= 0 || size.Height <= 0)
        return out;
    const int32_t w = part.Width(), h = part.Height();
    std::vector<Premultiplied> pixels(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const Color c = source.GetPixel(part.Left + x, part.Top + y);
            if (key && c == *key)
                continue; // a hole
            pixels[size_t(y) * size_t(w) + size_t(x)] = {double(RedOf(c)), double(GreenOf(c)), double(BlueOf(c)), 1.0};
        }
    // Rows first, then columns; edges repeat the outermost pixel.
    const Taps across = TapsFor(w, size.Width), down = TapsFor(h, size.Height);
    std::vector<Premultiplied> rows(size_t(size.Width) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < size.Width; ++x) {
            Premultiplied sum;
            for (size_t k = 0; k < across.Weights[size_t(x)].size(); ++k) {
                const int32_t sx = std::clamp(across.First[size_t(x)] + int32_t(k), 0, w - 1);
                const Premultiplied& p = pixels[size_t(y) * size_t(w) + size_t(sx)];
                const double weight = across.Weights[size_t(x)][k];
                sum.R += p.R * weight, sum.G += p.G * weight, sum.B += p.B * weight, sum.A += p.A * weight;
            }
            rows[size_t(y) * size_t(size.Width) + size_t(x)] = sum;
        }
    auto channel = [](double v, double alpha) { return uint8_t(std::clamp(std::lround(v / alpha), 0L, 255L)); };
    for (int32_t y = 0; y < size.Height; ++y)
        for (int32_t x = 0; x < size.Width; ++x) {
            Premultiplied sum;
            for (size_t k = 0; k < down.Weights[size_t(y)].size(); ++k) {
                const int32_t sy = std::clamp(down.First[size_t(y)] + int32_t(k), 0, h - 1);
                const Premultiplied& p = rows[size_t(sy) * size_t(size.Width) + size_t(x)];
                const double weight = down.Weights[size_t(y)][k];
                sum.R += p.R * weight, sum.G += p.G * weight, sum.B += p.B * weight, sum.A += p.A * weight;
            }
            if (key && sum.A < 0.5)
                out.SetPixel(x, y, *key);
            else {
                const double alpha = key ? sum.A : 1.0;
                Color c = MakeColor(channel(sum.R, alpha), channel(sum.G, alpha), channel(sum.B, alpha));
                if (key && c == *key) // a colour that is not a hole stays one
                    c = MakeColor(RedOf(c), GreenOf(c), uint8_t(BlueOf(c) - 1));
                out.SetPixel(x, y, c);
            }
        }
    return out;
}

} // namespace vorlin::gfx
