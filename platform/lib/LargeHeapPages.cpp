#include "platform/lib/LargeHeapPages.h"

#include <cstddef>
#include <cstdint>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define VORLIN_LARGE_HEAP_PAGES 1
#endif

namespace vorlin::lib {

#ifdef VORLIN_LARGE_HEAP_PAGES
// The block before the first large page (kept where the compiler sees it used).
void* gHeapHead = nullptr;
#endif

void UseLargeHeapPages()
{
#ifdef VORLIN_LARGE_HEAP_PAGES
    static bool done = false; // a second time would take the whole free top for its block
    if (done)
        return;
    done = true;
    constexpr uintptr_t kLarge = uintptr_t(2) << 20;
    constexpr int kStep = 8 << 20;
    constexpr uintptr_t kStartPages = 2; // what a start of the program fills
    auto alignUp = [](uintptr_t a) { return (a + kLarge - 1) & ~(kLarge - 1); };
    // The heap grows 8 MB at a time (in address space; pages are used as
    // they are touched) and is not given back below 32 MB of free top.
    mallopt(M_TOP_PAD, kStep);
    mallopt(M_TRIM_THRESHOLD, 4 * kStep);
    // Blocks up to 4 MB come from the heap too: the one below must, and
    // such blocks then share its large pages.
    mallopt(M_MMAP_THRESHOLD, int(2 * kLarge));
    // Nothing at or past the program break has been touched: the first 2 MB
    // boundary above it starts the large pages. One block takes everything
    // from the heap's free top up to that boundary, so that the heap grows
    // (by the block and the 8 MB step), its record of the new top falls just
    // before the boundary, and the allocations that follow start on it. The
    // block is kept for the program's life, untouched but for its header.
    const uintptr_t oldBreak = reinterpret_cast<uintptr_t>(sbrk(0));
    const uintptr_t topStart = oldBreak - mallinfo2().keepcost;
    const uintptr_t firstLarge = alignUp(oldBreak + 64);
    constexpr uintptr_t kHeader = sizeof(size_t);
    gHeapHead = malloc(firstLarge - topStart - 3 * kHeader);
    const uintptr_t newBreak = reinterpret_cast<uintptr_t>(sbrk(0));
    if (!gHeapHead || newBreak < firstLarge + kLarge
        || madvise(reinterpret_cast<void*>(firstLarge), newBreak - firstLarge, MADV_HUGEPAGE) != 0)
        return;
    // A large page first read is the shared page of zeros, and the first
    // write to it falls back to 4 KB pages: the first one the start uses is
    // written now, with the zero that fresh heap memory holds anyway.
    for (uintptr_t page = firstLarge; page + kLarge <= newBreak && page < firstLarge + kStartPages * kLarge;
         page += kLarge)
        *reinterpret_cast<volatile char*>(page) = 0;
#endif
}

} // namespace vorlin::lib
