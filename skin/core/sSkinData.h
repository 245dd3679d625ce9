// The runtime form of a loaded skin: one record per section, per mask and
// per pattern, the skin's global values and its master bitmap. Both stored
// forms (a stored skin, a skin folder) are read into these.
#pragma once

#include "skin/core/sGradient.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vorlin::skin {

class TsSkinManager;

enum class TsControlBevel : uint8_t { cbNone, cbRaisedSoft, cbLoweredSoft, cbRaisedHard, cbLoweredHard };
enum class TcvImgType : uint8_t { itisaBorder, itisaTexture, itisaGlyph };

// Text colour and the outline colours to the left, top, right and bottom.
using TsFontColorArray = std::array<int32_t, 5>;
inline constexpr TsFontColorArray kDefaultFontColors{0, -1, -1, -1, -1};
// "c l t r b": exactly five numbers, else text colour 0 and no outlines.
TsFontColorArray ParseFontColors(std::string_view text);

struct TsGeneralData {
    std::string ParentClass;
    std::string SectionName;
    gfx::Color Color = 0;
    TsControlBevel Bevel = TsControlBevel::cbNone;
    TsFontColorArray FontColor = kDefaultFontColors;
    TsFontColorArray HotFontColor = kDefaultFontColors;
    bool ReservedBoolean = false;
    int32_t ShadowBlur = 0;
    gfx::Color ShadowColor = 0;
    bool ShadowEnabled = false;
    int32_t ShadowOffset = 0;
    int32_t ShadowTransparency = 0;
    int32_t Transparency = 0;
    int32_t GradientPercent = 0;
    std::string GradientData;
    TsGradArray GradientArray;
    int32_t ImagePercent = 0;
    bool ShowFocus = false;
    bool FadingEnabled = false;
    int32_t FadingIntervalIn = 0;
    int32_t FadingIntervalOut = 0;
    int32_t FadingIterations = 0;
    gfx::Color HotColor = 0;
    int32_t HotTransparency = 0;
    TsControlBevel HotBevel = TsControlBevel::cbNone;
    int32_t HotGradientPercent = 0;
    std::string HotGradientData;
    TsGradArray HotGradientArray;
    int32_t HotImagePercent = 0;
    gfx::Color BorderColor1 = 0;
    gfx::Color BorderColor2 = 0;
};

struct TsMaskData {
    std::shared_ptr<Bitmap> OwnImage; // none: the mask lies in the master bitmap
    std::shared_ptr<Bitmap> OwnImage2x; // the own image drawn at twice the density, when the skin has one
    std::string SectionName;
    std::string PropertyName;
    Rect R;
    int16_t ImageCount = 0;
    int16_t MaskType = 0;
    int16_t BorderWidth = 0;
    int16_t StretchMode = 0;
    TcvImgType ImgType = TcvImgType::itisaBorder;
    const TsSkinManager* Manager = nullptr;
    int16_t WL = 0, WT = 0, WR = 0, WB = 0;
};

struct TsPatternData {
    std::shared_ptr<Bitmap> Image; // the decoded JPEG
    std::string SectionName;
    std::string PropertyName;
};

struct TsSkinData {
    bool Loaded = false;
    std::string SkinFolder; // with a trailing separator; empty for a stored skin
    double Version = 0;
    std::string Author;
    std::string Description;
    gfx::Color Shadow1Color = 0;
    int32_t Shadow1Offset = 0;
    int32_t Shadow1Blur = -1;
    int32_t Shadow1Transparency = 0;
};

// Everything one load fills.
struct TsSkinRecords {
    std::vector<TsGeneralData> Sections;
    std::vector<TsMaskData> Masks;
    std::vector<TsPatternData> Patterns;
    TsSkinData Data;
    Bitmap MasterBitmap; // 24 bits, transparent colour 0xFF00FF; empty when none
    // The master drawn at twice the density (each mask's rectangle doubled),
    // read only for screens that take it; empty when none.
    Bitmap MasterBitmap2x;
};

// Where the picture of a state lies: ImageCount cells side by side in R
// (the state clamped to them), each as high as R without its mask rows.
Rect StateCellOf(const TsMaskData& m, int32_t state);
// A mask type as read: negative values (and values past 16 bits) make no
// sense as a number of mask rows; they become 0 (no mask) as in the "#" form.
inline int16_t MaskTypeFrom(int64_t value) { return int16_t(value < 0 || value > 32767 ? 0 : value); }
// WL = width div (count * 3), WT = height div ((masktype + 1) * 3), WR = WL, WB = WT.
void ComputeMargins(TsMaskData& m);
// The margins of a mask read without any (all four 0): the border width
// when it has one, else computed. Painting takes the four as they then are.
void SettleMargins(TsMaskData& m);

// A stored colour number: plain 0x00BBGGRR, or a system colour turned into
// RGB, in either form skins write it (0x800000nn, or 0xFF0000nn as skins
// made on other platforms have it).
Color ColorFromStored(int64_t value);
// A text colour of the five-number form: -1 (none) stays, others as above.
int32_t FontColorFromStored(int32_t value);

// A bitmap made ready to be a master bitmap or an own image: 24 bits,
// transparent with the key colour.
Bitmap PrepareMaster(const Bitmap& source);

} // namespace vorlin::skin
