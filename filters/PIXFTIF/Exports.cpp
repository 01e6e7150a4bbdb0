// PIXFTIF: the TIFF plug-in's entry points. It reads; writing is refused as a bad parameter.

#include "filters/PIXFTIF/TiffReader.h"
#include "filters/frame/FilterExports.h"

namespace {

std::unique_ptr<CFilterContext> MakeTiffContext(bool bWriting) {
    if (bWriting) {
        return std::make_unique<CFilterContext>();
    }
    return std::make_unique<CTiffReader>();
}

} // namespace

VOLTARI_FILTER_PLUGIN(MakeTiffContext)
