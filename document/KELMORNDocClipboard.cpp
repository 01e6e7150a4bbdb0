// Cut, copy and paste through the main frame's clipboard set, which holds the copied selection
// with its box starting at (0, 0).
#include "common/SettingsContext.h"
#include "document/DocumentHost.h"
#include "document/DrawObjectCopy.h"
#include "document/KELMORNDoc.h"
#include "document/WaitCursor.h"
#include "model/DrawObject.h"
#include "model/RectObject.h"
#include "output/CutPathFeeder.h"

#include <algorithm>
#include <new>

namespace {

// Moves the selection's working copies to and from a clipboard set. Copying shifts them so that
// their box starts at the origin and keeps the removed shift in m_ptPasteOffset, which a later
// paste adds again; cutting is a copy followed by a committed delete. Pasting appends clones to
// the selection as objects new to the page, and a selection commit then writes them there.
bool IsZero(const CRectD& box) {
    return box.minX == 0.0 && box.minY == 0.0 && box.maxX == 0.0 && box.maxY == 0.0;
}

} // namespace

bool CKELMORNDoc::ClearClipboard(CDrawSelection& clipboard) {
    clipboard.m_objects.clear();
    return true;
}

// Clones into locals first, so a failed clone leaves the clipboard and the paste offset as they
// were. With a box starting at (30, 40) the clones move by (-30, -40) and the paste offset becomes
// (30, 40), which puts a paste back in the same place.
bool CKELMORNDoc::CopyToClipboard(CDrawSelection& clipboard) {
    try {
        const CRectD box = GetSelectionBox();
        const CPointD ptPasteOffset{box.minX, box.minY};
        const CPointD offset{-ptPasteOffset.x, -ptPasteOffset.y};
        std::unique_ptr<CRectObject> pFrame = CloneFrame(*m_selection.m_pFrame, offset);
        std::vector<std::unique_ptr<CDrawObject>> copies;
        copies.reserve(m_selection.m_objects.size());
        for (const auto& pObject : m_selection.m_objects) {
            std::unique_ptr<CDrawObject> pCopy = CloneDrawObject(*pObject, offset);
            if (!pCopy)
                return false;
            pCopy->m_bSelected = false;
            pCopy->m_nSourceIndex = -1;
            copies.push_back(std::move(pCopy));
        }
        m_ptPasteOffset = ptPasteOffset;
        clipboard.m_objects.swap(copies);
        clipboard.m_pFrame = std::move(pFrame);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CKELMORNDoc::CutToClipboard(CDrawSelection& clipboard) {
    const CWaitCursor wait(m_host);
    ClearClipboard(clipboard);
    // The copy comes first, because a failed copy must not delete the selection.
    return CopyToClipboard(clipboard) && CommitDelete(false);
}

bool CKELMORNDoc::PasteToSelection(const CDrawSelection& clipboard) {
    try {
        const int nModel = GetSettingsContext().m_nPlotterModel;
        const size_t nObjects = m_page.m_objects.size();
        const auto nGroups = static_cast<int32_t>(m_groups.GetCount());
        std::unique_ptr<CRectObject> pFrame = CloneFrame(*clipboard.m_pFrame, m_ptPasteOffset);
        std::vector<std::unique_ptr<CDrawObject>> copies;
        copies.reserve(clipboard.m_objects.size());
        for (size_t k = 0; k < clipboard.m_objects.size(); ++k) {
            std::unique_ptr<CDrawObject> pCopy = CloneDrawObject(*clipboard.m_objects[k], m_ptPasteOffset);
            if (!pCopy)
                return false;
            pCopy->m_bSelected = true;
            // An index past the page's end makes the write-back insert the object: with 10 objects
            // on the page, three clones get 10, 11 and 12.
            pCopy->m_nSourceIndex = static_cast<int32_t>(nObjects + k);
            // With three groups an id of 4 becomes 7; -1, no group, must stay as it is.
            if (pCopy->m_nGroupId != -1)
                pCopy->m_nGroupId += nGroups;
            copies.push_back(std::move(pCopy));
        }
        m_selection.m_objects.reserve(m_selection.m_objects.size() + copies.size());
        for (std::unique_ptr<CDrawObject>& pCopy : copies) {
            AssignLayer(*pCopy);
            RegisterObjectColor(*pCopy, nModel);
            m_selection.m_objects.push_back(std::move(pCopy));
        }
        m_selection.m_pFrame = std::move(pFrame);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Needs m_bEditsPending set, or the commit returns false and the selection is dropped.
bool CKELMORNDoc::PasteAndCommit(const CDrawSelection& clipboard) {
    const CWaitCursor wait(m_host);
    if (PasteToSelection(clipboard) && CommitSelectionEdits(false))
        return true;
    ClearSelection();
    return false;
}

CRectD CKELMORNDoc::GetSelectionBox() const {
    CRectD box;
    for (const auto& pObject : m_selection.m_objects) {
        const CRectD& bounds = pObject->m_rcBounds;
        // The first non-zero bounds replace the zero box, since a merge would stretch it to the
        // origin: (5, 5)-(10, 10) and (2, 8)-(12, 9) give (2, 5)-(12, 10).
        if (IsZero(box)) {
            box = bounds;
        } else if (!IsZero(bounds)) {
            box.minX = std::min(box.minX, bounds.minX);
            box.minY = std::min(box.minY, bounds.minY);
            box.maxX = std::max(box.maxX, bounds.maxX);
            box.maxY = std::max(box.maxY, bounds.maxY);
        }
    }
    const CPointD ptMin = OffsetToPagePositive(m_selection, {box.minX, box.minY}, 1.0);
    const CPointD ptMax = OffsetToPagePositive(m_selection, {box.maxX, box.maxY}, 1.0);
    return {ptMin.x, ptMin.y, ptMax.x, ptMax.y};
}
