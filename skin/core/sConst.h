// The skin engine's broadcast message and its commands.
#pragma once

#include <cstdint>

namespace vorlin::skin {

inline constexpr uint32_t SM_CORVCMD = 0xA100;

// Command codes: the high 16 bits of WParam; the low 16 bits carry 0 or 1.
enum SkinCommand : uint32_t {
    AC_SETNEWSKIN = 1,
    AC_REMOVESKIN = 2,
    AC_REFRESH = 3,
    AC_GETPROVIDER = 4,
    AC_GETCACHE = 5,
    AC_CHILDCHANGED = 6,
    AC_CTRLHANDLED = 7,
    AC_STOPFADING = 16,
    AC_GETCONTROLCOLOR = 21,
};

inline constexpr uint64_t CommandWParam(uint32_t command, uint32_t argument = 0)
{
    return (uint64_t(command) << 16) | (argument & 0xFFFF);
}
inline constexpr uint32_t CommandOf(uint64_t wParam) { return uint32_t(wParam >> 16) & 0xFFFF; }

} // namespace vorlin::skin
