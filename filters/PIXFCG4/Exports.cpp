// PIXFCG4: the CALS type 1 plug-in's entry points.

#include "filters/PIXFCG4/CalsReader.h"
#include "filters/PIXFCG4/CalsWriter.h"
#include "filters/frame/FilterExports.h"

namespace {

std::unique_ptr<CFilterContext> MakeCalsContext(bool bWriting) {
    if (bWriting) {
        return std::make_unique<CCalsWriter>();
    }
    return std::make_unique<CCalsReader>();
}

} // namespace

VOLTARI_FILTER_PLUGIN(MakeCalsContext)
