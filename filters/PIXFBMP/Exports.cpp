// PIXFBMP: the Windows bitmap plug-in's entry points.

#include "filters/PIXFBMP/BmpReader.h"
#include "filters/PIXFBMP/BmpWriter.h"
#include "filters/frame/FilterExports.h"

namespace {

std::unique_ptr<CFilterContext> MakeBmpContext(bool bWriting) {
    if (bWriting) {
        return std::make_unique<CBmpWriter>();
    }
    return std::make_unique<CBmpReader>();
}

} // namespace

VOLTARI_FILTER_PLUGIN(MakeBmpContext)
