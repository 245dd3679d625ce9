// The file browser's pictures, one per kind of item, small (16x16) and
// large (32x32): the image lists the shell list and the folder box share.
#pragma once

#include "platform/shell/FileTypes.h"
#include "platform/ui/Buttons.h"

namespace vorlin::skin {

// Made the first time they are asked for; the same lists from then on.
ui::TImageList* ShellImages(bool large);
// The index of an item's picture in both lists.
int ShellImageIndex(const shell::FolderItem& item);

} // namespace vorlin::skin
