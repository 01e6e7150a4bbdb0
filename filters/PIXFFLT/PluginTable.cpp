/*
 * Looks a plug-in's file name up in a constant table indexed by type code, so the position of an
 * entry is what ties it to its code.
 */
#include "filters/PIXFFLT/PluginTable.h"

#include "filters/FilterFileInfo.h"

#include <array>

namespace {

constexpr const char* kBmp = "PIXFBMP.so";
constexpr const char* kTif = "PIXFTIF.so";
constexpr const char* kPcx = "PIXFPCX.so";
constexpr const char* kSun = "PIXFSUN.so";
constexpr const char* kIgr = "PIXFIGR.so";

// Codes 26 and 27 share kSun, for example; entries left off the end would be null.
constexpr std::array<const char*, FLT_TYPE_COUNT> kPluginFiles = {
    kBmp, "PIXFRLC.so", "PIXFIMG.so", kTif,         kTif,
    kTif, kTif,         "PIXFCG4.so", "PIXFG4.so",  kPcx, // 0-9
    kTif, kTif,         kTif,         kTif,         kTif,
    kTif, kTif,         kTif,         kTif,         kTif, // 10-19
    kTif, kTif,         kTif,         kTif,         kTif,
    kTif, kSun,         kSun,         kIgr,         kIgr, // 20-29
    kIgr, kIgr,         kPcx,         "PIXFJPG.so", kBmp,
    kTif, kTif,         kTif,         kTif,         "PIXFPDF.so", // 30-39
};

} // namespace

const char* PluginFileName(int16_t nTypeCode) {
    // The negative test must precede the cast, which would turn -1 into a huge index.
    if (nTypeCode < 0 || nTypeCode >= FLT_TYPE_COUNT) {
        return nullptr;
    }
    return kPluginFiles[static_cast<size_t>(nTypeCode)];
}
