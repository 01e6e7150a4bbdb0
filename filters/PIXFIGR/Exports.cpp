// PIXFIGR: the Intergraph raster plug-in's entry points.

#include "filters/PIXFIGR/IgrReader.h"
#include "filters/PIXFIGR/IgrWriter.h"
#include "filters/frame/FilterExports.h"

namespace {

std::unique_ptr<CFilterContext> MakeIgrContext(bool bWriting) {
    if (bWriting) {
        return std::make_unique<CIgrWriter>();
    }
    return std::make_unique<CIgrReader>();
}

} // namespace

VOLTARI_FILTER_PLUGIN(MakeIgrContext)
