// A preview of a skin: every named section in normal, hot and pressed
// state at two sizes, each row labelled with the section's name, over a
// checkered parent so that transparency shows.
#pragma once

#include "skin/core/sSkinManager.h"

namespace vorlin::skin {

Bitmap RenderSkinGallery(const TsSkinManager& manager);

} // namespace vorlin::skin
