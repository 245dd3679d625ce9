// Fonts: a description as stored in form definitions, matched through
// fontconfig to an installed font and rendered by FreeType.
//
// Stored family names ("MS Sans Serif", "Segoe UI", "Tahoma") rarely exist
// on Linux; fontconfig picks the closest installed font that also covers
// Cyrillic. Sizes are pixels at 96 dots per inch.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;

namespace vorlin::gfx {

constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t RUSSIAN_CHARSET = 204;

struct FontDescription {
    std::string Family = "MS Sans Serif";
    // Negative: character (em) height in pixels; positive: cell height
    // (ascent plus descent); 0: the default size.
    int32_t Height = -11;
    int32_t Weight = FW_NORMAL;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    uint8_t Charset = DEFAULT_CHARSET;
    // Direction of the text line in tenths of a degree, counter-clockwise:
    // 900 runs upwards, 2700 downwards.
    int32_t Escapement = 0;

    bool operator==(const FontDescription&) const = default;
};

struct TextMetrics {
    int32_t Height = 0; // ascent + descent
    int32_t Ascent = 0;
    int32_t Descent = 0;
    int32_t InternalLeading = 0;
    int32_t ExternalLeading = 0;
    int32_t AveCharWidth = 0;
    int32_t MaxCharWidth = 0;
    int32_t Weight = FW_NORMAL;
};

// One rendered glyph: 8-bit coverage, placed relative to the pen position
// on the baseline (Left to the right, Top upwards).
struct Glyph {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Advance = 0;
    std::vector<uint8_t> Coverage;
};

// A matched font at one size and style, with its glyph cache. Shared by
// every context that selects an equal description.
class FontInstance {
public:
    FontInstance(const FontDescription& desc);
    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    const TextMetrics& Metrics() const { return fMetrics; }
    const std::string& FilePath() const { return fFilePath; }
    const std::string& FamilyName() const { return fFamilyName; }
    const Glyph& GlyphFor(char32_t c);
    int32_t Advance(char32_t c) { return GlyphFor(c).Advance; }
    // Underline and strike-out position below/above the baseline and thickness.
    int32_t UnderlinePosition() const { return fUnderlinePosition; }
    int32_t LineThickness() const { return fLineThickness; }
    bool HasGlyph(char32_t c) const;

private:
    void _Render(char32_t c, Glyph& glyph);

    FT_Face fFace = nullptr;
    std::string fFilePath;
    std::string fFamilyName;
    TextMetrics fMetrics;
    int32_t fUnderlinePosition = 1;
    int32_t fLineThickness = 1;
    bool fSynthBold = false;
    bool fSynthItalic = false;
    // ASCII and Cyrillic glyphs are the common case: a flat table for them.
    std::vector<std::unique_ptr<Glyph>> fLowGlyphs;
    std::unordered_map<char32_t, Glyph> fOtherGlyphs;
};

// The shared instance for a description (escapement, underline and
// strike-out do not change the instance). Raises GfxError when no font at
// all is installed.
std::shared_ptr<FontInstance> GetFontInstance(const FontDescription& desc);

// Drops cached instances that no context uses.
void TrimFontCache();

} // namespace vorlin::gfx
