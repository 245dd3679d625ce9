/*
 * Checks region arithmetic against a brute-force pixel model and a few hand-worked cases. Random
 * rectangles become both regions and painted grids, and each combined region must agree with the
 * grids pixel by pixel. The same results go through a check of the banded rectangle list, which
 * the disc case uses again. Edges are half-open throughout: left and top belong to a rectangle,
 * right and bottom do not.
 */
#include "platform/gfx/Region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace vorlin::gfx;

namespace {

constexpr int kGrid = 40;

// A brute-force pixel set to check regions against.
using Grid = std::array<std::array<bool, kGrid>, kGrid>;

// Overlapping rectangles set a pixel again, so the grid holds their union. Parts outside 0 to 39
// are clipped, and a rectangle without width or height paints nothing.
Grid Paint(const std::vector<Rect>& rects)
{
    Grid g{};
    for (const Rect& r : rects)
        for (int y = std::max(0, r.Top); y < std::min(kGrid, r.Bottom); ++y)
            for (int x = std::max(0, r.Left); x < std::min(kGrid, r.Right); ++x)
                g[y][x] = true;
    return g;
}

// Banded form: sorted, non-overlapping, one top/bottom per band, no empty rects.
void ExpectWellFormed(const Region& r)
{
    const auto& rects = r.Rects();
    for (size_t i = 0; i < rects.size(); ++i) {
        // A failed assertion leaves only this helper; the calling test goes on with its own
        // checks.
        ASSERT_FALSE(rects[i].IsEmpty());
        if (i == 0)
            continue;
        const Rect& a = rects[i - 1];
        const Rect& b = rects[i];
        if (a.Top == b.Top) {
            EXPECT_EQ(a.Bottom, b.Bottom);
            EXPECT_LT(a.Right, b.Left) << "touching spans of one band are merged";
        } else {
            // Bands may touch, as one with other spans can start on the very row where the last
            // one ended.
            EXPECT_GE(b.Top, a.Bottom);
        }
    }
}

Rect RandomRect(std::mt19937& rng)
{
    // Positions reach past the grid on both sides and a length of 0 gives an empty rectangle, so
    // the regions are built from such input too.
    std::uniform_int_distribution<int> pos(-3, kGrid + 3), len(0, 15);
    int x = pos(rng), y = pos(rng);
    return Rect::FromSize(x, y, len(rng), len(rng));
}

} // namespace

TEST(RegionTest, OperationsMatchAPixelGrid)
{
    std::mt19937 rng(1234);
    for (int round = 0; round < 300; ++round) {
        std::vector<Rect> ra, rb;
        for (int i = 0; i < 4; ++i)
            ra.push_back(RandomRect(rng)), rb.push_back(RandomRect(rng));
        // Every fourth and fourth but one a single large rectangle against
        // the other side (which it then often holds whole), and the reverse.
        const Rect large{int(rng() % 8) - 4, int(rng() % 8) - 4, kGrid - int(rng() % 8), kGrid - int(rng() % 8)};
        if (round % 4 == 1)
            ra = {large};
        else if (round % 4 == 2)
            rb = {large};
        Region a = Region::FromRects(ra), b = Region::FromRects(rb);
        Grid ga = Paint(ra), gb = Paint(rb);
        struct Case {
            const char* Name;
            Region Result;
            bool (*Keep)(bool, bool);
        } cases[] = {
            {"union", a.United(b), [](bool x, bool y) { return x || y; }},
            {"intersection", a.Intersected(b), [](bool x, bool y) { return x && y; }},
            {"subtraction", a.Subtracted(b), [](bool x, bool y) { return x && !y; }},
            {"xor", a.Xored(b), [](bool x, bool y) { return x != y; }},
        };
        for (const Case& c : cases) {
            ExpectWellFormed(c.Result);
            for (int y = 0; y < kGrid; ++y)
                for (int x = 0; x < kGrid; ++x)
                    ASSERT_EQ(c.Result.Contains({x, y}), c.Keep(ga[y][x], gb[y][x]))
                        << c.Name << " round " << round << " at " << x << "," << y;
        }
    }
}

TEST(RegionTest, BoundsOffsetAndEmptiness)
{
    Region r(Rect{0, 0, 10, 10});
    r.Subtract(Rect{2, 2, 8, 8});
    EXPECT_EQ(r.Bounds(), (Rect{0, 0, 10, 10}));
    EXPECT_FALSE(r.Contains({5, 5}));
    EXPECT_TRUE(r.Intersects(Rect{1, 1, 3, 3}));
    // Within the bounds but wholly in the hole from 2 to 8, so the bounds alone can't decide this.
    EXPECT_FALSE(r.Intersects(Rect{3, 3, 7, 7}));
    r.Offset(5, -5);
    EXPECT_EQ(r.Bounds(), (Rect{5, -5, 15, 5}));
    EXPECT_TRUE(r.Contains({5, -5}));
    r.Intersect(Rect{100, 100, 101, 101});
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_TRUE(Region(Rect{3, 3, 3, 9}).IsEmpty());
    EXPECT_TRUE(Region().United(Region()).IsEmpty());
}

TEST(RegionTest, ManyOnePixelRowsStayCompactAndExact)
{
    // A disc of radius 200 built from one run per row, as a window shape is.
    const int radius = 200;
    std::vector<Rect> runs;
    Region grown;
    for (int y = -radius; y < radius; ++y) {
        // Half the chord through the row's middle. The top row, y = -200, gives sqrt(40000 - 199.5
        // * 199.5) = 14.1, cut to 14, so even the shortest run isn't empty.
        int half = int(std::sqrt(double(radius * radius - (y + 0.5) * (y + 0.5))));
        Rect run{-half, y, half, y + 1};
        runs.push_back(run);
        grown.Unite(run);
    }
    Region built = Region::FromRects(runs);
    EXPECT_EQ(built, grown);
    ExpectWellFormed(built);
    // Rows -1 and 0 both reach 199 to each side and can share a band, so there may be fewer
    // rectangles than runs.
    EXPECT_LE(built.Rects().size(), runs.size());
    for (const Rect& run : runs) {
        EXPECT_TRUE(built.Contains({run.Left, run.Top}));
        EXPECT_TRUE(built.Contains({run.Right - 1, run.Top}));
        EXPECT_FALSE(built.Contains({run.Right, run.Top}));
    }
    // Equal neighbouring rows merge into one band.
    Region square = Region::FromRects({{0, 0, 5, 1}, {0, 1, 5, 2}, {0, 2, 5, 3}});
    EXPECT_EQ(square.Rects().size(), 1u);
}
