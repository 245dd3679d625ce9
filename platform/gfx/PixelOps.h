// Small pixel helpers shared by the drawing context's source files.
#pragma once

#include "platform/gfx/Color.h"

#include <cstdint>

namespace vorlin::gfx::pixel {

inline void Store(uint8_t* p, Color rgb)
{
    p[0] = BlueOf(rgb);
    p[1] = GreenOf(rgb);
    p[2] = RedOf(rgb);
}

inline Color Load(const uint8_t* p) { return MakeColor(p[2], p[1], p[0]); }

// Blends colour channel c over d with coverage a (0..255), rounded.
inline uint8_t Blend(uint8_t d, uint8_t c, uint32_t a) { return uint8_t((d * (255 - a) + c * a + 127) / 255); }

// The boolean function of a ternary raster code applied to the bits of
// pattern, source and destination bytes.
inline uint8_t Rop3(uint8_t code, uint8_t p, uint8_t s, uint8_t d)
{
    uint8_t out = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(code & (1 << i)))
            continue;
        uint8_t term = (i & 4 ? p : uint8_t(~p)) & (i & 2 ? s : uint8_t(~s)) & (i & 1 ? d : uint8_t(~d));
        out |= term;
    }
    return out;
}

} // namespace vorlin::gfx::pixel
