/*
 * Keeps the colour rows of the cut-line settings and the colour indexes of the objects in step.
 * Registration finds or appends a row for one object; a rebuild registers the whole page, drops
 * unused rows and registers again. A row's position, its m_nIndex and the m_nColorIndex of its
 * objects have to agree, so whatever moves rows must be followed by a new registration.
 */
#include "document/ColorConditions.h"

#include "model/DrawObject.h"
#include "model/DrawPage.h"
#include "output/ConditionFile.h"
#include "output/CutLineSettings.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

std::string ColorRowName(uint32_t crColor) {
    char text[32];
    // Red is the lowest byte: 0x0000FF gives "RGB(255,   0,   0)", padded with blanks to three
    // places.
    std::snprintf(text, sizeof text, "RGB(%3d, %3d, %3d)", static_cast<int>(crColor & 0xFF),
                  static_cast<int>((crColor >> 8) & 0xFF), static_cast<int>((crColor >> 16) & 0xFF));
    return text;
}

// Keeps, in order, the rows whose colour is the pen colour of an object that can be cut, each
// renumbered to its new position.
void DropUnusedColorRows(CCutLineSettings& cutLines, const CDrawPage& page) {
    std::unordered_set<uint32_t> used;
    for (const auto& pObject : page.m_objects) {
        if (pObject->CanBeCut())
            used.insert(pObject->m_crPen);
    }
    std::vector<CCutLine> kept;
    for (CCutLine& row : cutLines.m_colorRows) {
        if (!used.contains(row.m_crColor))
            continue;
        // The count of rows kept so far is the new position: when row 1 of 0, 1 and 2 is dropped,
        // row 2 becomes 1.
        row.m_nIndex = static_cast<int32_t>(kept.size());
        kept.push_back(std::move(row));
    }
    cutLines.m_colorRows = std::move(kept);
}

} // namespace

void RegisterObjectColor(CCutLineSettings& cutLines, CDrawObject& object, int nModel) {
    if (!object.CanBeCut())
        return;
    std::vector<CCutLine>& rows = cutLines.m_colorRows;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].m_crColor == object.m_crPen) {
            object.m_nColorIndex = static_cast<int32_t>(i);
            return;
        }
    }
    CCutLine row;
    row.m_nIndex = static_cast<int32_t>(rows.size());
    row.m_strName = ColorRowName(object.m_crPen);
    row.m_crColor = object.m_crPen;
    row.m_bEnabled = 1;
    row.m_conditions = {CConditionFile::GetDefaultConditionFileName()};
    row.m_nLineKind = nModel;
    object.m_nColorIndex = row.m_nIndex;
    rows.push_back(std::move(row));
}

void RebuildColorConditions(CCutLineSettings& cutLines, CDrawPage& page, int nModel) {
    for (const auto& pObject : page.m_objects)
        RegisterObjectColor(cutLines, *pObject, nModel);
    // Every colour in use has a row by now, so the registration after this finds a match each time
    // and appends nothing.
    DropUnusedColorRows(cutLines, page);
    // Rows behind a dropped one moved up; the objects follow them.
    for (const auto& pObject : page.m_objects)
        RegisterObjectColor(cutLines, *pObject, nModel);
}
