// Writing a drawn skin: as the stored skin of the main window's definition,
// or as a skin folder (Options.dat and its pictures).
#pragma once

#include "SkinDesign.h"

namespace vorlin::tools {

// The definition text of sSkinManager1 holding the skin as "Umbra (internal)".
std::string StoredSkinBlock(const Palette& p, const SkinModel& skin);
// Options.dat, master.bmp and the own pictures in the folder. Between them
// the masks use every value form the folder reader knows.
void WriteFolderSkin(const std::string& folder, const Palette& p, const SkinModel& skin);

} // namespace vorlin::tools
