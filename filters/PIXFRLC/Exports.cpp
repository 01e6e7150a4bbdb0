// PIXFRLC: the CAD overlay run-length plug-in's entry points.

#include "filters/PIXFRLC/RlcReader.h"
#include "filters/PIXFRLC/RlcWriter.h"
#include "filters/frame/FilterExports.h"

namespace {

std::unique_ptr<CFilterContext> MakeRlcContext(bool bWriting) {
    if (bWriting) {
        return std::make_unique<CRlcWriter>();
    }
    return std::make_unique<CRlcReader>();
}

} // namespace

VOLTARI_FILTER_PLUGIN(MakeRlcContext)
