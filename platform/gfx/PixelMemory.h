// Where the pixels of large bitmaps live. On machines where each page a
// process touches for the first time is dear, a window's caches (a form's
// frame, its group boxes, scroll backgrounds: three megabytes at start)
// cost most of their time in page faults. Large buffers are therefore carved
// from one reserved region that the kernel may back with huge pages, one
// fault for two megabytes; small ones, and everything once the region is
// full, come from the ordinary heap. Sanitized builds use the heap only, so
// that the sanitizer still guards every buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <utility>

namespace vorlin::gfx {

// Memory for `bytes` bytes, released with FreePixels and the same size.
// `zeroed`, when given, says whether every byte is known to be zero: memory
// never handed out before (the kernel's fresh pages), or heap memory cleared
// as it came. Clearing what is zero already costs a start-up a few
// megabytes written twice.
uint8_t* AllocatePixels(size_t bytes, bool* zeroed = nullptr);
void FreePixels(uint8_t* pixels, size_t bytes) noexcept;

// Whether the last buffer this thread's PixelAllocator handed out is known
// to be all zeros.
bool LastPixelsZeroed();

// The allocator of bitmap storage. Its elements are left as the memory has
// them (a bitmap clears them only when they are not known to be zero).
template <class T>
struct PixelAllocator {
    static_assert(sizeof(T) == 1, "pixel storage is bytes");
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t n);
    void deallocate(T* p, size_t n) noexcept { FreePixels(reinterpret_cast<uint8_t*>(p), n); }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const PixelAllocator<U>&) const noexcept
    {
        return true;
    }
};

namespace detail {
inline thread_local bool gLastPixelsZeroed = false;
}

template <class T>
T* PixelAllocator<T>::allocate(size_t n)
{
    return reinterpret_cast<T*>(AllocatePixels(n, &detail::gLastPixelsZeroed));
}

inline bool LastPixelsZeroed() { return detail::gLastPixelsZeroed; }

// A stretch of address space aligned to a huge page, handed out first fit in
// address order over a free list that merges neighbours: the buffers in use
// stay packed at its start, on as few huge pages as can be. Reserved on the
// first allocation; safe to use from several threads.
class PixelRegion {
public:
    static constexpr size_t kHugePage = size_t(2) << 20;
    static constexpr size_t kGranule = 4096;

    explicit PixelRegion(size_t bytes);
    ~PixelRegion();
    PixelRegion(const PixelRegion&) = delete;
    PixelRegion& operator=(const PixelRegion&) = delete;

    // Null when no free stretch is large enough (or nothing could be
    // reserved). `fresh`, when given, says whether none of it was handed
    // out before (so that it is still zero).
    uint8_t* Allocate(size_t bytes, bool* fresh = nullptr);
    bool Owns(const uint8_t* pixels) const;
    void Free(uint8_t* pixels, size_t bytes);
    size_t BytesInUse();
    const uint8_t* Base() const { return fBase; }

private:
    bool _Reserved();

    const size_t fBytes;
    std::mutex fMutex;
    uint8_t* fBase = nullptr; // set once, under the mutex, before any buffer is handed out
    bool fTried = false;
    std::map<size_t, size_t> fFree; // offset -> bytes
    size_t fInUse = 0;
    size_t fTouched = 0; // nothing at or past this offset was ever handed out
};

} // namespace vorlin::gfx
