#include "view/ToolHints.h"

#include "view/ToolEvents.h"

namespace {

struct CToolHintRow {
    int32_t m_nMode;
    uint32_t m_nStartId;  // before the first press
    uint32_t m_nSecondId; // the figure is under construction
    uint32_t m_nThirdId;  // a point after the second is fixed; 0: the second step repeats
};

constexpr CToolHintRow kRows[] = {
    {tmLine, 44800, 44801, 0},     {tmRectangle, 44802, 44803, 0}, {tmRoundRect, 44804, 44805, 0},
    {tmCircle, 44806, 44807, 0},   {tmArc, 44808, 44809, 44810},   {tmEllipse, 44811, 44812, 0},
    {tmPolyline, 44813, 44814, 0}, {tmPolygon, 44815, 44816, 0},
};

} // namespace

uint32_t ToolHintId(int32_t nMode, bool bCreating, int32_t nClicks) {
    for (const CToolHintRow& row : kRows) {
        if (row.m_nMode != nMode)
            continue;
        if (!bCreating)
            return row.m_nStartId;
        return nClicks > 0 && row.m_nThirdId != 0 ? row.m_nThirdId : row.m_nSecondId;
    }
    return 0;
}
