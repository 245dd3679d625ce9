#include "platform/lib/LargeHeapPages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace vorlin::lib;

TEST(LargeHeapPagesTest, TheHeapKeepsWorkingAndZeroedBlocksStayZeroed)
{
    UseLargeHeapPages();
    UseLargeHeapPages(); // once is what counts
    // Small blocks, then cleared ones over the same stretch of heap: the
    // page written to bring in the first large page must not show through.
    std::vector<char*> blocks;
    for (int i = 0; i < 6000; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(700)));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), 0x5A, 700);
    }
    for (char* b : blocks)
        std::free(b);
    for (int i = 0; i < 3000; ++i) {
        auto* cleared = static_cast<unsigned char*>(std::calloc(1, 1400));
        ASSERT_NE(cleared, nullptr);
        for (int k = 0; k < 1400; ++k)
            ASSERT_EQ(cleared[k], 0) << "block " << i << ", byte " << k;
        blocks[size_t(i)] = reinterpret_cast<char*>(cleared);
    }
    for (int i = 0; i < 3000; ++i)
        std::free(blocks[size_t(i)]);
    // A large block from the heap, up to what the heap now gives itself.
    std::vector<char> big(3 << 20, 'x');
    EXPECT_EQ(big[(3 << 20) - 1], 'x');
}
