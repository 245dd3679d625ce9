// A skin is made at 96 pixels per inch; on a screen at another scale it is
// drawn from pictures resampled once, as it is loaded.
#pragma once

#include "skin/core/sSkinData.h"

namespace vorlin::skin {

// Skins may carry their pictures drawn at twice the density ("name@2x.bmp"
// beside a folder's "name.bmp"; the stored skin's MasterBitmap2x and
// Image2x). They are the nearer source from 150 % on.
bool WantsDenserPictures(double scale);
// "master.bmp" gives "master@2x.bmp".
std::string DenserFileName(const std::string& name);

// Every picture of the records at the scale, from the denser pictures where
// the records hold them (exactly twice their 96-dpi pictures) and the
// scale wants them: a border's nine parts each on
// its own (nothing smears across a border's edge, corners keep their
// shape), each state and the mask band apart, holes of the key colour kept
// without fringes; margins, border widths and shadow offsets follow.
void ScaleSkinRecords(TsSkinRecords& records, double scale);

} // namespace vorlin::skin
