// The plain controls' glyphs drawn from their shapes: the same shape at any
// size, inside its box, with soft edges where the shape cuts a pixel.
#include "platform/gfx/Glyphs.h"

#include <gtest/gtest.h>

namespace vorlin::gfx {
namespace {

struct Ink {
    double Area = 0;        // in pixels, partial ones counted by their share
    int32_t Partial = 0;    // pixels neither empty nor full
    int32_t Outside = 0;    // inked pixels outside the box
    double CentreX = 0, CentreY = 0;
};

Ink Draw(GlyphShape shape, const Rect& box)
{
    Bitmap b(40, 40);
    b.Fill(0xFFFFFF);
    DeviceContext dc(&b);
    DrawGlyph(dc, shape, box, Color(0x000000));
    Ink ink;
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x) {
            const double a = (255 - RedOf(b.GetPixel(x, y))) / 255.0;
            if (a == 0)
                continue;
            ink.Area += a;
            ink.CentreX += a * (x + .5), ink.CentreY += a * (y + .5);
            ink.Partial += a < 1;
            ink.Outside += !box.Contains(Point{x, y});
        }
    ink.CentreX /= ink.Area, ink.CentreY /= ink.Area;
    return ink;
}

TEST(GlyphsTest, EachShapeScalesAsAShapeInsideItsBox)
{
    const struct {
        GlyphShape Shape;
        const char* Name;
        int32_t W, H;        // the box at 100 %
        double Area;         // its share of the box
        double LeanX, LeanY; // where the ink's centre lies in the box (0.5: the middle)
    } cases[] = {
        {GlyphShape::ArrowDown, "down", 7, 4, .5, .5, 1 / 3.},
        {GlyphShape::ArrowUp, "up", 7, 4, .5, .5, 2 / 3.},
        {GlyphShape::ArrowRight, "right", 4, 7, .5, 1 / 3., .5},
        {GlyphShape::ArrowLeft, "left", 4, 7, .5, 2 / 3., .5},
        {GlyphShape::Dot, "dot", 7, 7, 3.14159 / 4, .5, .5},
    };
    for (const auto& c : cases)
        for (double scale : {1.0, 1.5, 2.0, 3.0}) {
            const int32_t w = int32_t(c.W * scale + .5), h = int32_t(c.H * scale + .5);
            const Rect box = Rect::FromSize(5, 6, w, h);
            const Ink ink = Draw(c.Shape, box);
            const std::string what = std::string(c.Name) + " at " + std::to_string(scale);
            EXPECT_EQ(ink.Outside, 0) << what;
            EXPECT_NEAR(ink.Area / (w * h), c.Area, 0.08) << what;
            EXPECT_NEAR((ink.CentreX - box.Left) / w, c.LeanX, 0.06) << what;
            EXPECT_NEAR((ink.CentreY - box.Top) / h, c.LeanY, 0.06) << what;
            EXPECT_GT(ink.Partial, 0) << what << ": slanted edges are soft";
        }
    // The tick: inside its box, and at twice the size four times the ink.
    const Ink small = Draw(GlyphShape::Tick, Rect::FromSize(4, 4, 8, 6));
    const Ink large = Draw(GlyphShape::Tick, Rect::FromSize(4, 4, 16, 12));
    EXPECT_EQ(small.Outside + large.Outside, 0);
    EXPECT_NEAR(large.Area / small.Area, 4.0, 0.4);
}

TEST(GlyphsTest, PolygonsRespectTheClipAndTheViewport)
{
    Bitmap b(20, 20);
    b.Fill(0xFFFFFF);
    DeviceContext dc(&b);
    dc.SetViewportOrigin({5, 5});
    dc.IntersectClipRect({0, 0, 4, 20}); // logical
    dc.FillPolygons({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, Color(0x000000));
    EXPECT_EQ(b.GetPixel(5, 5), Color(0x000000));
    EXPECT_EQ(b.GetPixel(8, 14), Color(0x000000));
    EXPECT_EQ(b.GetPixel(9, 5), Color(0xFFFFFF)) << "clipped";
    EXPECT_EQ(b.GetPixel(4, 4), Color(0xFFFFFF)) << "before the origin";
    dc.FillPolygons({}, Color(0x000000)); // nothing to fill
    dc.FillPolygons({{{1, 1}, {2, 2}}}, Color(0x000000)); // no area
}

} // namespace
} // namespace vorlin::gfx
