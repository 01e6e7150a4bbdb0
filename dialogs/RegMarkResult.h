#pragma once
// What the registration mark dialog's OK does to the document's settings: marks in use replace the
// record and switch output rotation and tiling off; marks not in use only clear the use flag.

#include "output/JobSettings.h"

void ApplyRegMarkSettings(CJobSettings& job, const CRegMarkSettings& edited);
