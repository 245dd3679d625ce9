// Whole rows of pixels at the processor's width: the copies and fills that
// put a window's caches and backgrounds onto its 32-bit surface. Where the
// processor has AVX-512 (with its byte permutes) sixteen pixels go at a
// time and the fourth bytes are left alone by masked stores, without reading
// the target; elsewhere four at a time through a byte shuffle. The choice
// is made once, on first use.
#pragma once

#include "platform/gfx/Color.h"

#include <cstdint>

namespace vorlin::gfx {

// count 24-bit pixels into a 32-bit row; the target's fourth bytes are kept.
void CopyRow24To32(uint8_t* __restrict dst, const uint8_t* __restrict src, int32_t count);

// count 32-bit pixels set to rgb; their fourth bytes are kept.
void FillRow32(uint8_t* dst, Color rgb, int32_t count);

// Whether the wide versions are in use; UseWidePixelRows(false) turns to
// the narrow ones (the tests run both), true back to the wide ones where the
// processor has them. Not to be called while other threads draw.
bool WidePixelRows();
bool UseWidePixelRows(bool wanted);

} // namespace vorlin::gfx
