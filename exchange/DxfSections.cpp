// The HEADER and TABLES sections of CDxfFile: the page's variables and the layer table.

#include "common/AciColors.h"
#include "exchange/DxfFile.h"
#include "model/DrawPage.h"
#include "model/LayerList.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The page point that a variable's 10 and 20 set, or none.
CPointD* VariablePoint(CDrawPage& page, const std::string& strName) {
    if (strName == "$EXTMIN")
        return &page.m_ptExtMin;
    if (strName == "$EXTMAX")
        return &page.m_ptExtMax;
    if (strName == "$LIMMIN")
        return &page.m_ptLimMin;
    if (strName == "$LIMMAX")
        return &page.m_ptLimMax;
    return nullptr;
}

// A layer's colour number: negative when the layer is off; a magnitude beyond the table gives none.
void SetLayerColor(CLayer& layer, int32_t nColor) {
    layer.m_nFlag = nColor >= 0 ? 1 : 0;
    // Widened to 64 bits because -2147483648 has no positive int32 counterpart.
    const int64_t nMagnitude = std::llabs(int64_t{nColor});
    if (nMagnitude <= 255) {
        layer.m_nColorIndex = static_cast<int32_t>(nMagnitude);
        layer.m_crColor = AciToRgb(layer.m_nColorIndex);
    } else {
        // A colour of 300 ends here with index 0, yet the layer stays on, as the flag follows the
        // sign alone.
        layer.m_nColorIndex = 0;
        layer.m_crColor = 0;
    }
}

} // namespace

// Works one group ahead: the inner loop stops on the code 9 or 0 group that follows a variable and
// leaves it current, so the outer loop tests it again instead of reading past it.
bool CDxfFile::ReadHeaderSection(CDrawPage& page) {
    if (!ReadGroup())
        return false;
    while (!IsSectionEnd()) {
        if (m_nGroupCode != 9) {
            ShowPosition();
            if (!ReadGroup())
                return false;
            continue;
        }
        // Copied, because each ReadGroup overwrites m_szValue.
        const std::string strName = m_szValue;
        CPointD* pPoint = VariablePoint(page, strName);
        for (;;) {
            if (!ReadGroup())
                return false;
            if (m_nGroupCode == 0 || m_nGroupCode == 9)
                break;
            if (strName == "$ANGDIR" && m_nGroupCode == 70)
                page.m_nAngleDir = ValueAsInt();
            else if (pPoint && m_nGroupCode == 10)
                pPoint->x = ValueAsDouble();
            else if (pPoint && m_nGroupCode == 20)
                pPoint->y = ValueAsDouble();
        }
        ShowPosition();
    }
    return true;
}

bool CDxfFile::ReadTablesSection(CLayerList& layers) {
    if (!ReadGroup())
        return false;
    while (!IsSectionEnd()) {
        // Only a record's (0, "LAYER") matches; the table's own name comes as (2, "LAYER") and is
        // passed over, as are the records of other tables.
        if (!IsGroup(0, "LAYER")) {
            ShowPosition();
            if (!ReadGroup())
                return false;
            continue;
        }
        CLayer layer;
        for (;;) {
            if (!ReadGroup())
                return false;
            ShowPosition();
            // This group may already start the next layer, so it stays current for the outer test.
            if (m_nGroupCode == 0)
                break;
            if (m_nGroupCode == 2)
                layer.m_strName = ValueAsLayerName();
            else if (m_nGroupCode == 62)
                SetLayerColor(layer, ValueAsInt());
        }
        // A record without a name is dropped, and so is one that the file's end cuts short, since
        // that returns before this point.
        if (!layer.m_strName.empty())
            layers.AddTail(layer);
    }
    return true;
}
