// Writing a drawn skin: as the stored skin of the main window's definition,
// or as a skin folder (Options.dat and its pictures).
#pragma once

#include "SkinDesign.h"

namespace vorlin::tools {

// The skin is written with its pictures drawn at twice the density
// (`denser`), which the engine takes on screens at 150 % and more.

// The definition text of sSkinManager1 holding the skin as "Umbra (internal)".
std::string StoredSkinBlock(const Palette& p, const SkinModel& skin, const SkinModel& denser);
// Options.dat, master.bmp and the own pictures in the folder, each with its
// "@2x" sibling. Between them the masks use every value form the folder
// reader knows.
void WriteFolderSkin(const std::string& folder, const Palette& p, const SkinModel& skin, const SkinModel& denser);

} // namespace vorlin::tools
