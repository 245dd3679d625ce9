// Painting a skin section onto a control's bitmap: the background from
// colour, gradient and texture over the parent's background, the border
// mask as a nine-slice image, and state and glyph images.
#pragma once

#include "platform/gfx/Region.h"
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

// The third layer: the section's corner images ("IMGTOPLEFT" and so on)
// for state, each in its corner of rect.
void PaintCornerImages(const TsSkinManager* manager, int32_t sectionIndex, const std::string& sectionName,
                       Bitmap& bitmap, const Rect& rect, int32_t state);

// The border mask at borderIndex (nothing when it is none) for a section
// painted at offset within the parent's bitmap.
void PaintSectionBorder(const TsSkinManager* manager, int32_t borderIndex, Bitmap& bitmap, const Rect& rect,
                        bool fillCentre, bool keyFromParent, int32_t state, const TsParentCacheInfo& parent,
                        Point offset);

// All three layers over the whole bitmap, as a control of the section with
// no colour or textures of its own shows it in state: the gallery's and the
// benchmarks' painting.
void PaintWholeSection(const TsSkinManager* manager, int32_t sectionIndex, const std::string& sectionName,
                       const TsParentCacheInfo& parent, Bitmap& bitmap, Point offset, int32_t state);

// Both layers for painters with a section but no control: the section's
// "BORDERSMASK" with keys from the parent and state = hot; nothing for an
// empty rectangle, one outside the bitmap or a negative corner.
void PaintSectionItem(int32_t sectionIndex, const std::string& sectionName, const TsParentCacheInfo& parent,
                      int32_t hotTextureIndex, int32_t textureIndex, const TsSkinManager* manager, Bitmap& bitmap,
                      Point offset, const Rect& rect, bool hot, bool fillCentre);

// The background of the scroll windows: as PaintSectionBackground without
// the mode-10 texture, gradient over texture at IP * 256 div 100, colour
// also when GP + IP is above 100, the parent copied only from another
// bitmap; then the given border mask for the state, keys from the parent.
void PaintSectionFast(int32_t sectionIndex, const std::string& sectionName, const TsParentCacheInfo& parent,
                      int32_t hotTextureIndex, int32_t textureIndex, int32_t borderIndex, const TsSkinManager* manager,
                      Bitmap& bitmap, Point offset, const Rect& rect, int32_t state);

// PaintSectionItem over a part of a bitmap, what the bitmap shows there
// being the parent (a frame cache painting its own bands).
void PaintSectionOver(Bitmap& bitmap, const Rect& rect, int32_t sectionIndex, const std::string& sectionName,
                      int32_t hotTextureIndex, int32_t textureIndex, const TsSkinManager* manager, bool hot,
                      bool fillCentre);

// PaintSectionItem into a bitmap of the rectangle's size, copied to the context.
void PaintSectionToContext(gfx::DeviceContext& dc, int32_t sectionIndex, const std::string& sectionName,
                           const TsParentCacheInfo& parent, const TsSkinManager* manager, Point offset,
                           const Rect& rect, bool hot, bool fillCentre);

enum DisabledKind : uint32_t { dkBlended = 1, dkGrayed = 2 };
// The disabled look: grey first when asked, then 40 % control over 60 %
// of the parent's background, or half the parent's colour without one.
void PaintDisabled(Bitmap& bitmap, uint32_t kinds, Color parentColour, Point offset, const TsParentCacheInfo& parent);

// The border of a button over the whole bitmap; key-colour runs of its
// corners are cut out of region, which starts as the whole bitmap.
void PaintBorderAndRegion(Bitmap& bitmap, gfx::Region& region, bool fillCentre, int32_t state, const TsMaskData& image);

// One rectangle per run of key-colour pixels in the top (or bottom) corners
// of the image's first cell, for a window of that width, from row y.
void CollectCornerKeyRects(std::vector<Rect>& rects, int32_t width, const TsMaskData& image, bool bottom, int32_t y);

// The state cell of a glyph-type image at point; mode 1 is normal, other
// modes draw it half-transparent.
void DrawSkinImage(Bitmap& bitmap, Point point, int32_t state, const TsMaskData& image, int32_t mode);

// As DrawSkinImage, every drawn pixel in colour: the image's shape only
// (its mask for masked images, its non-key pixels for the others).
void DrawSkinGlyph(Bitmap& bitmap, Point point, int32_t state, const TsMaskData& image, Color colour);

// The picture an image lies in: its own, or its manager's master bitmap.
const Bitmap* ImageSource(const TsMaskData& image);

} // namespace vorlin::skin
