// PIXFTIF: the TIFF plug-in's entry points.

#include "filters/PIXFTIF/TiffReader.h"
#include "filters/PIXFTIF/TiffWriter.h"
#include "filters/frame/FilterExports.h"

namespace {

// Gives the plug-in's exports a writer or a reader for each file, owned by the caller through the
// returned pointer.
std::unique_ptr<CFilterContext> MakeTiffContext(bool bWriting) {
    if (bWriting) {
        return std::make_unique<CTiffWriter>();
    }
    return std::make_unique<CTiffReader>();
}

} // namespace

VOLTARI_FILTER_PLUGIN(MakeTiffContext)
