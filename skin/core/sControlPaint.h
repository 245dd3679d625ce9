// Painting a skinned control: its section into its cache with the corner
// images, the repair of transparent corners, and getting the cache and the
// windowless children onto the screen.
#pragma once

#include "skin/core/sCommonData.h"
#include "skin/core/sSkinDraw.h"
#include "skin/core/sSkinPaint.h"

namespace vorlin::skin {

// The parent's cache with the parent colours for the control's painting:
// without a painted parent both are the parent's colour; over a painted
// parent an opaque control asks the parent for its effective colour.
TsParentCacheInfo WithParentColours(const TsCommonData& data, TsParentCacheInfo parent);

// The section of the control for state over rect: background (hot when
// state is not 0), border mask and the corner images.
void PaintControlItem(const TsCommonData& data, const TsParentCacheInfo& parent, bool fillCentre, bool keyFromParent,
                      Bitmap& bitmap, Point offset, const Rect& rect, int32_t state);

enum CornerSet : uint32_t { cornerTopLeft = 1, cornerBottomLeft = 2, cornerTopRight = 4, cornerBottomRight = 8 };
inline constexpr uint32_t kAllCorners = cornerTopLeft | cornerBottomLeft | cornerTopRight | cornerBottomRight;
// Gives the key-colour corner pixels of the cache the parent's background back.
void RepairCorners(const TsCommonData& data, int32_t state, uint32_t corners);

// Fills target of the context from the cache at source, leaving out the
// children (moved by dx, dy) that paint themselves over it.
void CopyCacheToDC(ui::TControl& control, TsCommonData& data, Point source, int32_t dx, int32_t dy, bool refreshFirst,
                   gfx::DeviceContext& dc, const Rect& target);

// What WriteTextEx needs to draw a skinned control's caption: its font and
// colour, and its section's text colours when the section is valid.
TsControlText ControlTextOf(const TsCommonData& data);

// Paints the container's windowless children over its cache into the
// context, each at its place plus offset.
void PaintGraphicChildren(gfx::DeviceContext& dc, ui::TWinControl& container, Point offset);

} // namespace vorlin::skin
