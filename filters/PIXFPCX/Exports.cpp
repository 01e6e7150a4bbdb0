// PIXFPCX: the PCX and DCX plug-in's entry points.

#include "filters/PIXFPCX/PcxReader.h"
#include "filters/PIXFPCX/PcxWriter.h"
#include "filters/frame/FilterExports.h"

namespace {

std::unique_ptr<CFilterContext> MakePcxContext(bool bWriting) {
    if (bWriting) {
        return std::make_unique<CPcxWriter>();
    }
    return std::make_unique<CPcxReader>();
}

} // namespace

VOLTARI_FILTER_PLUGIN(MakePcxContext)
