// A preview of a skin: every named section in normal, hot and pressed
// state at two sizes with a caption in its text colours, each row labelled
// with the section's name, over a checkered parent so that transparency
// shows; then every picture (marks, caption buttons, arrows) in its states.
#pragma once

#include "skin/core/sSkinManager.h"

namespace vorlin::skin {

// With names given, only the sections of those names and the pictures
// whose property (or "SECTION.PROPERTY") is named.
Bitmap RenderSkinGallery(const TsSkinManager& manager, const std::vector<std::string>& only = {});

} // namespace vorlin::skin
