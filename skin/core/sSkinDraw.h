// Drawing on a canvas with the skin's means: textures tiled or stretched
// from a skin image, text with contour colours, the dotted focus frame and
// bevels.
#pragma once

#include "skin/core/sGraphUtils.h"
#include "skin/core/sSkinData.h"

#include <optional>
#include <string>

namespace vorlin::skin {

// A section's text colours: main and the four contour colours, -1 for none.
struct TsFontColors {
    int32_t Main = 0;
    int32_t Left = -1;
    int32_t Top = -1;
    int32_t Right = -1;
    int32_t Bottom = -1;
};

// A section's five stored text colours as the colours text is written with.
inline TsFontColors FontColorsOf(const TsFontColorArray& a) { return TsFontColors{a[0], a[1], a[2], a[3], a[4]}; }

inline constexpr Rect kCoveredAll{-1, -1, -1, -1};

// Copies the picture in a grid from the rectangle's top-left corner, the
// last column and row cut to the rectangle; nothing for an empty picture.
void TileBitmap(gfx::DeviceContext& dc, const Rect& rect, const Bitmap* picture);

// Paints a texture into rect and returns in rect what it left uncovered, or
// kCoveredAll. A non-empty pattern is tiled over everything; otherwise the
// texture is the cell of source (a skin image; none: nothing is painted),
// painted as drawMode says (0 to 7 and 10; others tile like 0).
void FillByTexture(gfx::DeviceContext& dc, Rect& rect, const Bitmap* pattern, int32_t drawMode, const Bitmap* source,
                   const Rect& cell);

// Skinned text with the context's font. Without DT_WORDBREAK the rectangle
// is fitted around the text (aligned as the format says) and returned grown
// by one pixel for the contour. Disabled text is embossed; with colours the
// contour passes come first (each skipped when -1), then the main colour;
// without colours the text is drawn once in the context's text colour.
void WriteTextEx(gfx::DeviceContext& dc, const std::string& text, bool enabled, Rect& rect, uint32_t format,
                 const std::optional<TsFontColors>& colours);

// What the control form of WriteTextEx needs of a skinned control: its
// font, its section's name and text colours, and whether its own font
// overrides the skin's colours.
struct TsControlText {
    gfx::FontDescription Font;
    Color FontColor = 0;
    bool CustomFont = false;
    std::string SectionName;
    std::optional<TsFontColors> Normal; // none: no valid section
    std::optional<TsFontColors> Hot;
};
// The control form: the control's font (underlined on a hot "WEBBUTTON"),
// all drawing clipped to rect, a custom font keeps its colour and gets no
// contour, and the final pass is drawn without clipping to its own box.
void WriteTextEx(gfx::DeviceContext& dc, const std::string& text, bool enabled, Rect& rect, uint32_t format,
                 const TsControlText& control, bool hot);

// The text cut, with "...", to fit maxWidth; empty when maxWidth <= 0.
std::string CutText(gfx::DeviceContext& dc, const std::string& text, int32_t maxWidth);
// The single-line extent of the text in that font; (0, 0) when it cannot be measured.
gfx::Size GetTextSize(const gfx::FontDescription& font, const std::string& text);

// The skin's dotted focus frame: black dots every third pixel, white ones
// up and to the left of them.
void DrawSkinFocusRect(gfx::DeviceContext& dc, const Rect& rect);
// `width` nested frames: top and left light, bottom and right dark.
void DrawBevelRect(gfx::DeviceContext& dc, Rect rect, Color light, int32_t width, Color dark);

} // namespace vorlin::skin
