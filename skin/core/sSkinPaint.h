// Painting a skin section onto a control's bitmap: the background from
// colour, gradient and texture over the parent's background, the border
// mask as a nine-slice image, and state and glyph images.
#pragma once

#include "skin/core/sSkinManager.h"

namespace vorlin::skin {

// The first layer: colour, gradient and texture of the section for the
// state, composed with the section's transparency over the parent's
// background (parent's X and Y plus offset), inside rect.
void PaintSectionBackground(int32_t sectionIndex, const std::string& sectionName, const TsParentCacheInfo& parent,
                            Color customColour, int32_t hotTextureIndex, int32_t textureIndex,
                            const TsSkinManager* manager, Bitmap& bitmap, Point offset, const Rect& rect, bool hot);

// The second layer: the cell of image for state as a nine-slice over rect.
void PaintBorderMask(Bitmap& bitmap, const Rect& rect, bool fillCentre, bool keyFromParent, int32_t state,
                     const TsMaskData& image, const TsParentCacheInfo& parent);

// Both layers for painters with a section but no control: the section's
// "BORDERSMASK" with keys from the parent and state = hot; nothing for an
// empty rectangle, one outside the bitmap or a negative corner.
void PaintSectionItem(int32_t sectionIndex, const std::string& sectionName, const TsParentCacheInfo& parent,
                      int32_t hotTextureIndex, int32_t textureIndex, const TsSkinManager* manager, Bitmap& bitmap,
                      Point offset, const Rect& rect, bool hot, bool fillCentre);

// The state cell of a glyph-type image at point; mode 1 is normal, other
// modes draw it half-transparent.
void DrawSkinImage(Bitmap& bitmap, Point point, int32_t state, const TsMaskData& image, int32_t mode);

// The picture an image lies in: its own, or its manager's master bitmap.
const Bitmap* ImageSource(const TsMaskData& image);

} // namespace vorlin::skin
