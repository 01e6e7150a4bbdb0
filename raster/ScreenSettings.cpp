/*
 * Holds one shared settings object, built on the first Get call.
 */
#include "raster/ScreenSettings.h"

CScreenSettings& CScreenSettings::Get() {
    static CScreenSettings settings;
    return settings;
}
