// PIXFJPG: the JPEG plug-in's entry points.

#include "filters/PIXFJPG/JpegReader.h"
#include "filters/PIXFJPG/JpegWriter.h"
#include "filters/frame/FilterExports.h"

namespace {

// Each call makes a new context that the caller owns; bWriting alone decides between the writer
// and the reader.
std::unique_ptr<CFilterContext> MakeJpegContext(bool bWriting) {
    if (bWriting) {
        return std::make_unique<CJpegWriter>();
    }
    return std::make_unique<CJpegReader>();
}

} // namespace

VOLTARI_FILTER_PLUGIN(MakeJpegContext)
