// What the skinned buttons share about glyphs and captions: the glyph's
// size and place for each layout and alignment, the caption's place beside
// it, and drawing the glyph for the button's state.
#pragma once

#include "platform/ui/Buttons.h"
#include "skin/core/sSkinData.h"

namespace vorlin::skin {

// The disabled looks of a glyph.
enum TsDisabledGlyphKind : uint32_t { dgBlended = 1, dgGrayed = 2 };

// Where a button's glyph comes from and how it is shown.
struct ButtonGlyph {
    const Bitmap* Glyph = nullptr; // the Glyph picture; none or empty: the image list
    int32_t NumGlyphs = 1;
    const ui::TImageList* Images = nullptr;
    int32_t ImageIndex = -1;
    int32_t Blend = 0; // 0..100: transparency in the normal state
    bool Grayed = false;
    uint32_t DisabledGlyphKind = dgBlended;
    // Speed buttons grey an image-list glyph keyed on its bottom-left pixel,
    // push buttons on its top-left one.
    bool KeyBottomLeft = false;

    bool FromGlyph() const { return Glyph && !Glyph->IsEmpty(); }
    bool FromImages() const { return !FromGlyph() && Images && ImageIndex >= 0 && ImageIndex < Images->Count(); }
};

// One cell's size: the glyph's width by NumGlyphs, or the image list's size; 0 x 0 without a glyph.
gfx::Size GlyphSize(const ButtonGlyph& glyph);

// The place of the glyph-and-caption block's parts in a button face.
struct ButtonFace {
    gfx::Size Size;      // the face (the control less a drop-down part)
    ui::TButtonLayout Layout = ui::TButtonLayout::blGlyphLeft;
    ui::TAlignment Alignment = ui::TAlignment::taCenter;
    int32_t Margin = -1;
    int32_t Spacing = 4;
    gfx::Size Glyph;     // GlyphSize
    gfx::Size Text;      // the measured caption (0 x 0 when none is shown)
    bool ShowCaption = true;
};

// The glyph's rectangle (bit buttons and speed buttons); one pixel down and
// right when the button is down.
Rect GlyphRect(const ButtonFace& face, bool down);
// The caption's rectangle of a bit button, one pixel down and right when pressed.
Rect BitBtnCaptionRect(const ButtonFace& face, bool pressed);
// The caption's rectangle of a speed button with a drop-down part of
// dropDown pixels and the caption moved by textOffset.
Rect SpeedButtonCaptionRect(const ButtonFace& face, int32_t dropDown, int32_t textOffset, bool down);

// Draws the glyph's cell for the state at `at` of the cache: active is the
// hot look (no blend, no grey), enabled selects the disabled looks.
void DrawButtonGlyph(Bitmap& cache, gfx::Point at, const ButtonGlyph& glyph, bool enabled, bool active);

} // namespace vorlin::skin
