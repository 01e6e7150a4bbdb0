#pragma once

#include <cstdint>

// The plug-in file that serves a raster type code ("PIXFBMP.so"); null for a code outside 0-39.
const char* PluginFileName(int16_t nTypeCode);
