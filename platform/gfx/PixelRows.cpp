#include "platform/gfx/PixelRows.h"

#include "platform/gfx/PixelOps.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VORLIN_WIDE_ROWS 1
#endif

namespace vorlin::gfx {

namespace {

// The narrow versions get a second build for AVX2, chosen when the program
// starts (ThreadSanitizer cannot run that choice before it has started
// itself, so its builds keep the one version).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define VORLIN_NARROW_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VORLIN_NARROW_CLONES
#endif

// Four pixels at a time: sixteen bytes are read for four pixels' twelve, so
// while six pixels are left the read stays inside the row.
VORLIN_NARROW_CLONES void CopyNarrow(uint8_t* __restrict dst, const uint8_t* __restrict src, int32_t count)
{
    int32_t x = 0;
#if defined(__GNUC__)
    using Bytes16 = uint8_t __attribute__((vector_size(16)));
    const Bytes16 fourth = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    for (; x + 6 <= count; x += 4, src += 12, dst += 16) {
        Bytes16 in, out;
        std::memcpy(&in, src, 16);
        std::memcpy(&out, dst, 16);
        // Pixel p's bytes 3p..3p+2 to 4p..4p+2 (the fourth is masked off).
#if defined(__clang__)
        const Bytes16 spread = __builtin_shufflevector(in, in, 0, 1, 2, 0, 3, 4, 5, 0, 6, 7, 8, 0, 9, 10, 11, 0);
#else
        const Bytes16 spread = __builtin_shuffle(in, Bytes16{0, 1, 2, 0, 3, 4, 5, 0, 6, 7, 8, 0, 9, 10, 11, 0});
#endif
        out = (out & fourth) | (spread & ~fourth);
        std::memcpy(dst, &out, 16);
    }
#endif
    for (; x < count; ++x, src += 3, dst += 4)
        std::memcpy(dst, src, 3);
}

VORLIN_NARROW_CLONES void FillNarrow(uint8_t* dst, Color rgb, int32_t count)
{
    int32_t x = 0;
#if defined(__GNUC__)
    using Words4 = uint32_t __attribute__((vector_size(16)));
    const uint32_t pixel = uint32_t(BlueOf(rgb)) | uint32_t(GreenOf(rgb)) << 8 | uint32_t(RedOf(rgb)) << 16;
    const Words4 colour = {pixel, pixel, pixel, pixel};
    const Words4 fourth = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    for (; x + 4 <= count; x += 4, dst += 16) {
        Words4 out;
        std::memcpy(&out, dst, 16);
        out = (out & fourth) | colour;
        std::memcpy(dst, &out, 16);
    }
#endif
    for (; x < count; ++x, dst += 4)
        pixel::Store(dst, rgb);
}

#if VORLIN_WIDE_ROWS
// Bytes 0-2 of every pixel: the stores that leave the fourth bytes alone.
constexpr uint64_t kColourBytes = 0x7777777777777777ull;

uint64_t LowBits(int32_t n) { return n >= 64 ? ~0ull : (1ull << n) - 1; }

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void CopyWide(uint8_t* __restrict dst,
                                                                       const uint8_t* __restrict src, int32_t count)
{
    // Output byte 4p + k takes input byte 3p + k; the fourth is not stored.
    alignas(64) static const uint8_t spread[64] = {
        0,  1,  2,  0, 3,  4,  5,  0, 6,  7,  8,  0, 9,  10, 11, 0, 12, 13, 14, 0, 15, 16,
        17, 0,  18, 19, 20, 0, 21, 22, 23, 0, 24, 25, 26, 0, 27, 28, 29, 0, 30, 31, 32, 0,
        33, 34, 35, 0,  36, 37, 38, 0, 39, 40, 41, 0, 42, 43, 44, 0, 45, 46, 47, 0};
    const __m512i order = _mm512_load_si512(spread);
    int32_t x = 0;
    for (; x + 16 <= count; x += 16, src += 48, dst += 64) {
        const __m512i in = _mm512_maskz_loadu_epi8(LowBits(48), src);
        _mm512_mask_storeu_epi8(dst, kColourBytes, _mm512_maskz_permutexvar_epi8(kColourBytes, order, in));
    }
    if (const int32_t left = count - x; left > 0) {
        // Masked loads and stores touch only the bytes they name.
        const __m512i in = _mm512_maskz_loadu_epi8(LowBits(3 * left), src);
        _mm512_mask_storeu_epi8(dst, kColourBytes & LowBits(4 * left), _mm512_maskz_permutexvar_epi8(kColourBytes, order, in));
    }
}

__attribute__((target("avx512f,avx512bw"))) void FillWide(uint8_t* dst, Color rgb, int32_t count)
{
    const uint32_t pixel = uint32_t(BlueOf(rgb)) | uint32_t(GreenOf(rgb)) << 8 | uint32_t(RedOf(rgb)) << 16;
    const __m512i colour = _mm512_set1_epi32(int(pixel));
    int32_t x = 0;
    for (; x + 16 <= count; x += 16, dst += 64)
        _mm512_mask_storeu_epi8(dst, kColourBytes, colour);
    if (const int32_t left = count - x; left > 0)
        _mm512_mask_storeu_epi8(dst, kColourBytes & LowBits(4 * left), colour);
}
#endif

struct Rows {
    void (*Copy)(uint8_t* __restrict, const uint8_t* __restrict, int32_t) = CopyNarrow;
    void (*Fill)(uint8_t*, Color, int32_t) = FillNarrow;
    bool Wide = false;
};

bool ProcessorHasWideRows()
{
#if VORLIN_WIDE_ROWS
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
           && __builtin_cpu_supports("avx512vbmi");
#else
    return false;
#endif
}

Rows Pick(bool wide)
{
    Rows r;
#if VORLIN_WIDE_ROWS
    if (wide && ProcessorHasWideRows()) {
        r.Copy = CopyWide;
        r.Fill = FillWide;
        r.Wide = true;
    }
#else
    (void)wide;
#endif
    return r;
}

Rows& Chosen()
{
    static Rows rows = Pick(true);
    return rows;
}

} // namespace

void CopyRow24To32(uint8_t* __restrict dst, const uint8_t* __restrict src, int32_t count)
{
    Chosen().Copy(dst, src, count);
}

void FillRow32(uint8_t* dst, Color rgb, int32_t count) { Chosen().Fill(dst, rgb, count); }

bool WidePixelRows() { return Chosen().Wide; }

bool UseWidePixelRows(bool wanted)
{
    Chosen() = Pick(wanted);
    return Chosen().Wide;
}

} // namespace vorlin::gfx
