#include "platform/gfx/Color.h"

#include <array>

namespace vorlin::gfx {

namespace {

// A neutral classic desktop scheme.
std::array<Color, kSysColorCount> gSysColors = {
    MakeColor(200, 200, 200), // scroll bar
    MakeColor(58, 110, 165),  // desktop
    MakeColor(10, 36, 106),   // active caption
    MakeColor(128, 128, 128), // inactive caption
    MakeColor(212, 208, 200), // menu
    MakeColor(255, 255, 255), // window
    MakeColor(0, 0, 0),       // window frame
    MakeColor(0, 0, 0),       // menu text
    MakeColor(0, 0, 0),       // window text
    MakeColor(255, 255, 255), // caption text
    MakeColor(212, 208, 200), // active border
    MakeColor(212, 208, 200), // inactive border
    MakeColor(128, 128, 128), // application workspace
    MakeColor(10, 36, 106),   // highlight
    MakeColor(255, 255, 255), // highlight text
    MakeColor(212, 208, 200), // button face
    MakeColor(128, 128, 128), // button shadow
    MakeColor(128, 128, 128), // grey text
    MakeColor(0, 0, 0),       // button text
    MakeColor(212, 208, 200), // inactive caption text
    MakeColor(255, 255, 255), // button highlight
    MakeColor(64, 64, 64),    // 3-D dark shadow
    MakeColor(212, 208, 200), // 3-D light
    MakeColor(0, 0, 0),       // tooltip text
    MakeColor(255, 255, 225), // tooltip background
    MakeColor(181, 181, 181), // (unused slot 25)
    MakeColor(0, 0, 128),     // hot-tracked item
    MakeColor(166, 202, 240), // active caption gradient end
    MakeColor(192, 192, 192), // inactive caption gradient end
    MakeColor(49, 106, 197),  // menu highlight
    MakeColor(212, 208, 200), // menu bar
};

} // namespace

Color GetSysColor(int index)
{
    if (index < 0 || index >= kSysColorCount)
        return 0;
    return gSysColors[index];
}

void SetSysColor(int index, Color value)
{
    if (index >= 0 && index < kSysColorCount)
        gSysColors[index] = value & 0x00FFFFFF;
}

Color ColorToRGB(Color c)
{
    if (c == kNoColor)
        return c;
    if (IsSysColor(c))
        return GetSysColor(c & 0xFF);
    return c & 0x00FFFFFF;
}

} // namespace vorlin::gfx
