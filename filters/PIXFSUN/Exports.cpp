// PIXFSUN: the Sun raster plug-in's entry points.

#include "filters/PIXFSUN/SunReader.h"
#include "filters/PIXFSUN/SunWriter.h"
#include "filters/frame/FilterExports.h"

namespace {

std::unique_ptr<CFilterContext> MakeSunContext(bool bWriting) {
    if (bWriting) {
        return std::make_unique<CSunWriter>();
    }
    return std::make_unique<CSunReader>();
}

} // namespace

VOLTARI_FILTER_PLUGIN(MakeSunContext)
