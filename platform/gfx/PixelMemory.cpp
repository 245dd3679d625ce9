#include "platform/gfx/PixelMemory.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <new>
#include <sys/mman.h>

namespace vorlin::gfx {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUseRegion = false;
#else
constexpr bool kUseRegion = true;
#endif

// Virtual space only: what is never touched costs nothing. A window's
// caches at the administration width take about 6 MB, twice that while a
// resize makes the new ones beside the old.
constexpr size_t kRegionBytes = size_t(16) << 20;
constexpr size_t kLargeFrom = size_t(64) << 10;

size_t RoundUp(size_t bytes)
{
    return (bytes + PixelRegion::kGranule - 1) & ~(PixelRegion::kGranule - 1);
}

PixelRegion& TheRegion()
{
    static auto* region = new PixelRegion(kRegionBytes); // outlives every bitmap, static ones too
    return *region;
}

} // namespace

PixelRegion::PixelRegion(size_t bytes) : fBytes(RoundUp(bytes)) {}

PixelRegion::~PixelRegion()
{
    if (fBase)
        munmap(fBase, fBytes);
}

bool PixelRegion::_Reserved()
{
    if (fTried)
        return fBase != nullptr;
    fTried = true;
    const size_t reserve = fBytes + kHugePage;
    void* raw = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED)
        return false;
    const auto start = uintptr_t(raw);
    const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    const uintptr_t end = aligned + fBytes;
    if (start + reserve > end)
        munmap(reinterpret_cast<void*>(end), start + reserve - end);
    fBase = reinterpret_cast<uint8_t*>(aligned);
    // Without transparent huge pages this fails, and the region is ordinary
    // memory: still correct.
    madvise(fBase, fBytes, MADV_HUGEPAGE);
    fFree.emplace(0, fBytes);
    return true;
}

uint8_t* PixelRegion::Allocate(size_t bytes, bool* fresh)
{
    std::lock_guard lock(fMutex);
    if (!_Reserved() || bytes == 0)
        return nullptr;
    bytes = RoundUp(bytes);
    for (auto it = fFree.begin(); it != fFree.end(); ++it) {
        if (it->second < bytes)
            continue;
        const size_t at = it->first, left = it->second - bytes;
        fFree.erase(it);
        if (left)
            fFree.emplace(at + bytes, left);
        fInUse += bytes;
        if (fresh)
            *fresh = at >= fTouched;
        fTouched = std::max(fTouched, at + bytes);
        return fBase + at;
    }
    return nullptr;
}

bool PixelRegion::Owns(const uint8_t* pixels) const
{
    // fBase is written before the first buffer is handed out, and a buffer
    // reaches whoever frees it only after that.
    return fBase && pixels >= fBase && pixels < fBase + fBytes;
}

void PixelRegion::Free(uint8_t* pixels, size_t bytes)
{
    std::lock_guard lock(fMutex);
    bytes = RoundUp(bytes);
    fInUse -= bytes;
    const size_t at = size_t(pixels - fBase);
    auto next = fFree.lower_bound(at);
    if (next != fFree.end() && at + bytes == next->first) {
        bytes += next->second;
        next = fFree.erase(next);
    }
    if (next != fFree.begin()) {
        auto before = std::prev(next);
        if (before->first + before->second == at) {
            before->second += bytes;
            return;
        }
    }
    fFree.emplace_hint(next, at, bytes);
}

size_t PixelRegion::BytesInUse()
{
    std::lock_guard lock(fMutex);
    return fInUse;
}

uint8_t* AllocatePixels(size_t bytes, bool* zeroed)
{
    if (kUseRegion && bytes >= kLargeFrom)
        if (uint8_t* pixels = TheRegion().Allocate(bytes, zeroed))
            return pixels;
    // calloc clears only what it does not know to be zero already.
    void* memory = std::calloc(1, std::max<size_t>(bytes, 1));
    if (!memory)
        throw std::bad_alloc();
    if (zeroed)
        *zeroed = true;
    return static_cast<uint8_t*>(memory);
}

void FreePixels(uint8_t* pixels, size_t bytes) noexcept
{
    if (!pixels)
        return;
    if (kUseRegion && bytes >= kLargeFrom && TheRegion().Owns(pixels)) {
        TheRegion().Free(pixels, bytes);
        return;
    }
    std::free(pixels);
}

} // namespace vorlin::gfx
