// Colours as 32-bit values 0x00BBGGRR (red in the low byte).
//
// A value whose top byte is 0xFF names a system colour: its low byte is an
// index into the table of classic system colours, and ColorToRGB turns it
// into a plain colour before any pixel work. -1 (0xFFFFFFFF) means "no
// colour" wherever a colour is optional.
#pragma once

#include <cstdint>

namespace vorlin::gfx {

using Color = uint32_t;

constexpr Color kNoColor = 0xFFFFFFFF;
constexpr Color kKeyColor = 0x00FF00FF; // transparent pixel of skin images

constexpr Color MakeColor(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (uint32_t(b) << 16); }
constexpr uint8_t RedOf(Color c) { return c & 0xFF; }
constexpr uint8_t GreenOf(Color c) { return (c >> 8) & 0xFF; }
constexpr uint8_t BlueOf(Color c) { return (c >> 16) & 0xFF; }
// Compares the three colour bytes only.
constexpr bool SameRGB(Color a, Color b) { return ((a ^ b) & 0x00FFFFFF) == 0; }

// Indices of the classic system colours.
enum SysColorIndex : uint8_t {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26,
    COLOR_GRADIENTACTIVECAPTION = 27,
    COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29,
    COLOR_MENUBAR = 30,
    kSysColorCount = 31,
};

constexpr Color SysColor(SysColorIndex index) { return 0xFF000000u | index; }
constexpr bool IsSysColor(Color c) { return (c & 0xFF000000u) == 0xFF000000u && c != kNoColor; }

// The named system colours, as stored in form definitions.
constexpr Color clScrollBar = SysColor(COLOR_SCROLLBAR);
constexpr Color clBtnFace = SysColor(COLOR_BTNFACE);
constexpr Color clBtnShadow = SysColor(COLOR_BTNSHADOW);
constexpr Color clBtnHighlight = SysColor(COLOR_BTNHIGHLIGHT);
constexpr Color clBtnText = SysColor(COLOR_BTNTEXT);
constexpr Color cl3DDkShadow = SysColor(COLOR_3DDKSHADOW);
constexpr Color cl3DLight = SysColor(COLOR_3DLIGHT);
constexpr Color clWindow = SysColor(COLOR_WINDOW);
constexpr Color clWindowText = SysColor(COLOR_WINDOWTEXT);
constexpr Color clWindowFrame = SysColor(COLOR_WINDOWFRAME);
constexpr Color clHighlight = SysColor(COLOR_HIGHLIGHT);
constexpr Color clHighlightText = SysColor(COLOR_HIGHLIGHTTEXT);
constexpr Color clGrayText = SysColor(COLOR_GRAYTEXT);
constexpr Color clMenu = SysColor(COLOR_MENU);
constexpr Color clMenuText = SysColor(COLOR_MENUTEXT);
constexpr Color clCaptionText = SysColor(COLOR_CAPTIONTEXT);
constexpr Color clActiveCaption = SysColor(COLOR_ACTIVECAPTION);
constexpr Color clInactiveCaption = SysColor(COLOR_INACTIVECAPTION);
constexpr Color clInfoBk = SysColor(COLOR_INFOBK);
constexpr Color clInfoText = SysColor(COLOR_INFOTEXT);

// The current value of a system colour index; out-of-range indices give black.
Color GetSysColor(int index);
// Changes a system colour (the platform layer may adopt the desktop's scheme).
void SetSysColor(int index, Color value);
// A plain colour for any value: system colours are looked up, the top byte
// of plain colours is cleared. kNoColor stays kNoColor.
Color ColorToRGB(Color c);

} // namespace vorlin::gfx
