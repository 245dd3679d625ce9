// Small utilities of the skin engine: questions and messages to the user,
// the program's folder, published properties by name, the caption font's
// height and a rectangle test.
#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/Component.h"

#include <string>

namespace vorlin::skin {

// Message boxes captioned with the application's title (the plain box
// until the skinned one exists). AskYesNo answers true for Yes.
bool AskYesNo(const std::string& text);
void ShowWarning(const std::string& text);
void ShowError(const std::string& text);

// The folder of the program file, with its trailing separator.
std::string AppFolder();
// The folder part of a path (parts separated by "\" or "/"), separator kept.
std::string FolderOf(const std::string& path);

using ui::GetObjectProperty;
using ui::GetOrdProperty;
using ui::HasProperty;
using ui::SetOrdProperty;

// The caption font's height in pixels, 0 when it cannot be told.
int32_t CaptionFontHeight();
// True when both corners of inner lie in outer grown by one to the right and bottom.
bool RectInside(const gfx::Rect& outer, const gfx::Rect& inner);

} // namespace vorlin::skin
