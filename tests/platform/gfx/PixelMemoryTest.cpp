#include "platform/gfx/PixelMemory.h"
#include "platform/gfx/Bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

using namespace vorlin::gfx;

namespace {
constexpr size_t kMB = size_t(1) << 20;
}

TEST(PixelRegionTest, BuffersArePackedFirstFitOnAHugePageAlignedBase)
{
    PixelRegion region(4 * kMB);
    uint8_t* a = region.Allocate(100'000); // rounded up to whole pages
    uint8_t* b = region.Allocate(kMB);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(region.Base()) % PixelRegion::kHugePage, 0u);
    EXPECT_EQ(a, region.Base());
    // 100,000 bytes take 25 pages of 4096, which is 102,400, so the second buffer starts there.
    EXPECT_EQ(b, a + 102'400);
    EXPECT_EQ(region.BytesInUse(), 102'400 + kMB);
    std::memset(a, 1, 100'000); // the memory is really there
    std::memset(b, 2, kMB);

    // A freed stretch is taken again by the next buffer that fits in it.
    region.Free(a, 100'000);
    EXPECT_EQ(region.Allocate(4096), a);
    // The freed stretch has 98,304 bytes left after the first page is taken. 90,000 bytes round up
    // to 22 pages, or 90,112, and still fit.
    EXPECT_EQ(region.Allocate(90'000), a + 4096);
}

// Only memory never handed out before is said to be fresh (still zero).
TEST(PixelRegionTest, OnlyMemoryNeverHandedOutIsFresh)
{
    PixelRegion region(4 * kMB);
    bool fresh = false;
    uint8_t* a = region.Allocate(kMB, &fresh);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(fresh);
    region.Free(a, kMB);
    EXPECT_EQ(region.Allocate(kMB / 2, &fresh), a);
    EXPECT_FALSE(fresh) << "taken again";
    EXPECT_EQ(region.Allocate(kMB, &fresh), a + kMB / 2);
    EXPECT_FALSE(fresh) << "partly taken before";
    EXPECT_NE(region.Allocate(kMB, &fresh), nullptr);
    EXPECT_TRUE(fresh) << "past everything handed out";
}

TEST(PixelRegionTest, FreedNeighboursMergeAndAFullRegionSaysNo)
{
    PixelRegion region(4 * kMB);
    uint8_t* parts[4];
    for (auto& part : parts)
        ASSERT_NE(part = region.Allocate(kMB), nullptr);
    EXPECT_EQ(region.Allocate(1), nullptr) << "the region is full";
    // The end is exclusive: the last byte belongs to the region and the address after it does not.
    EXPECT_TRUE(region.Owns(parts[3] + kMB - 1));
    EXPECT_FALSE(region.Owns(parts[3] + kMB));
    int outside = 0;
    EXPECT_FALSE(region.Owns(reinterpret_cast<uint8_t*>(&outside)));

    // Freed in an order that merges with the stretch before, the one after,
    // and both: then the whole region is one stretch again.
    region.Free(parts[1], kMB);
    region.Free(parts[0], kMB);
    region.Free(parts[3], kMB);
    // 3 MB are free in total, but part 2 still lies between the stretches, so one byte over 2 MB
    // cannot be placed.
    EXPECT_EQ(region.Allocate(2 * kMB + 1), nullptr) << "two stretches of 2 and 1 MB, apart";
    region.Free(parts[2], kMB);
    EXPECT_EQ(region.BytesInUse(), 0u);
    EXPECT_EQ(region.Allocate(4 * kMB), region.Base());
}

TEST(PixelRegionTest, ThreadsAllocatingAndFreeingTogetherLeaveItWhole)
{
    PixelRegion region(8 * kMB);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&region, t] {
            for (int i = 0; i < 500; ++i) {
                // Sizes run from 64 to 363 KB, so four threads ask for at most 1452 KB at a time,
                // well below the region's 8 MB. The thread number shifts the sequence so that the
                // threads differ in size.
                const size_t bytes = size_t(64 + (i * 7 + t) % 300) * 1024;
                uint8_t* p = region.Allocate(bytes);
                if (!p)
                    continue;
                p[0] = p[bytes - 1] = uint8_t(t);
                region.Free(p, bytes);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(region.BytesInUse(), 0u);
    EXPECT_EQ(region.Allocate(8 * kMB), region.Base());
}

TEST(PixelMemoryTest, LargeAndSmallBuffersComeAndGo)
{
    for (size_t bytes : {size_t(16), size_t(64) << 10, 3 * kMB}) {
        uint8_t* p = AllocatePixels(bytes);
        ASSERT_NE(p, nullptr);
        std::memset(p, 0xAB, bytes);
        FreePixels(p, bytes);
    }
    FreePixels(nullptr, 100); // as free() does
}

// New bitmaps are black, over fresh memory and over memory a bitmap that
// was drawn on left behind, large (the region) and small (the heap).
TEST(PixelMemoryTest, NewBitmapsAreBlackWhateverTheirMemoryHeldBefore)
{
    for (int32_t side : {8, 300, 1200}) {
        for (int round = 0; round < 3; ++round) {
            Bitmap b(side, side);
            for (int32_t y = 0; y < side; ++y)
                for (int32_t x = 0; x < side; x += 7)
                    ASSERT_EQ(b.GetPixel(x, y), 0u) << side << " pixels, round " << round;
            b.Fill(MakeColor(255, 255, 255));
        }
    }
}
