#include "document/BorderLines.h"

#include "common/RectD.h"
#include "model/DrawPage.h"
#include "model/PolylineObject.h"

#include <new>

namespace {

// The upper and right edges lie this far inside the rectangle.
constexpr double kInset = 0.1;

} // namespace

bool AddBorderRect(CDrawPage& page, const CRectD& rect, int32_t nColorIndex) {
    try {
        auto pBorder = std::make_unique<CPolylineObject>();
        const double x1 = rect.maxX - kInset;
        const double y1 = rect.maxY - kInset;
        for (const auto& [x, y] :
             {std::pair{rect.minX, rect.minY}, std::pair{rect.minX, y1}, std::pair{x1, y1},
              std::pair{x1, rect.minY}, std::pair{rect.minX, rect.minY}})
            pBorder->m_vertices.push_back({x, y});
        pBorder->m_bOutput = true;
        pBorder->m_nColorIndex = nColorIndex;
        page.m_objects.push_back(std::move(pBorder));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
