// A skin is made at 96 pixels per inch; on a screen at another scale it is
// drawn from pictures resampled once, as it is loaded.
#pragma once

#include "skin/core/sSkinData.h"

namespace vorlin::skin {

// Every picture of the records at the scale: a border's nine parts each on
// its own (nothing smears across a border's edge, corners keep their
// shape), each state and the mask band apart, holes of the key colour kept
// without fringes; margins, border widths and shadow offsets follow.
void ScaleSkinRecords(TsSkinRecords& records, double scale);

} // namespace vorlin::skin
