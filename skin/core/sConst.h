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
    AC_SETUPDATING = 8,
    AC_SETDEPENDSONPARENT = 9,
    AC_MUSTREPAINT = 10,
    AC_ISPARTLYHIDDEN = 11,
    AC_TRANSPARENTCHANGED = 12,
    AC_REPAINTSECTION = 13,
    AC_DROPPEDDOWN = 14,
    AC_SETOVERLAY = 15,
    AC_STOPFADING = 16,
    AC_BGCHANGED = 17,
    AC_HASRICHBACKGROUND = 19,
    AC_PARENTMOVED = 20,
    AC_GETCONTROLCOLOR = 21,
    AC_SETPARTLYHIDDEN = 22,
    AC_PREPARECACHE = 23,
    AC_PAINTFADESTEP = 24,
    AC_CONTROLCHANGED = 25,
    AC_SCROLLWND = 26,
    // Around every scroll message a skinned scroll bar sends: the receiver
    // may stop drawing (51) and draw again (52, LParam = MAKELPARAM(code, message)).
    AC_BEFORESCROLLING = 51,
    AC_AFTERSCROLLING = 52,
};

inline constexpr uint64_t CommandWParam(uint32_t command, uint32_t argument = 0)
{
    return (uint64_t(command) << 16) | (argument & 0xFFFF);
}
inline constexpr uint32_t CommandOf(uint64_t wParam) { return uint32_t(wParam >> 16) & 0xFFFF; }

} // namespace vorlin::skin
