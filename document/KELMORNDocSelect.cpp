// Selection on the document's page: by click, by rubber band and by stepping, and the frame of a
// selection of several objects.
#include "document/KELMORNDoc.h"
#include "document/PointEditing.h"
#include "model/DrawObject.h"
#include "model/ImageObject.h"
#include "model/RectObject.h"

#include <algorithm>

namespace {

constexpr uint32_t kKeyShift = 4;
// Start value for the nearest-hit search and for the inverted box in UpdateSelectionFrame; real
// distances and bounds are expected to lie below it.
constexpr double kNoDistance = 2147483647.0;

bool IsImage(const CDrawObject& object) {
    return object.GetType() == otImage;
}
// Selections with these cannot be rotated.
bool IsPicture(const CDrawObject& object) {
    return object.GetType() == otImage || object.GetType() == otMetafile;
}

// A null pTest accepts every object, so the call then asks whether anything on the page is
// selected.
bool AnySelected(const CDrawPage& page, bool (*pTest)(const CDrawObject&)) {
    return std::ranges::any_of(page.m_objects, [pTest](const std::unique_ptr<CDrawObject>& pObject) {
        return pObject->m_bSelected && (!pTest || pTest(*pObject));
    });
}

// A selected picture other than the page object at nExcept.
bool AnyOtherPictureSelected(const CDrawPage& page, size_t nExcept) {
    for (size_t i = 0; i < page.m_objects.size(); ++i) {
        if (i != nExcept && page.m_objects[i]->m_bSelected && IsPicture(*page.m_objects[i]))
            return true;
    }
    return false;
}

// The trace result an image carries, or none.
CDrawObject* TraceResultOf(const CDrawObject& object) {
    const auto* pImage = dynamic_cast<const CImageObject*>(&object);
    return pImage ? pImage->m_pTraceResult.get() : nullptr;
}

void SetSelectionFlags(CDrawObject& object, bool bSelected, bool bRotateHandles, bool bNodeEdit) {
    object.m_bSelected = bSelected;
    object.m_bRotateHandles = bRotateHandles;
    object.m_bNodeEdit = bNodeEdit;
}

} // namespace

// False does not mean that nothing changed: a click on the frame of a multiple selection may
// switch its handles and still returns false.
bool CKELMORNDoc::ClickSelect(const CPointD& pt, uint32_t nKeyFlags, const CPointD& tolerance) {
    const bool bShift = (nKeyFlags & kKeyShift) != 0;
    // Taken before any flag changes, because it depends on the current selection. The hit tests
    // and ApplyClick must work with the same value.
    const size_t nRemembered = RememberedImage();
    // With several objects selected, the frame round them gets the click before the objects under
    // it do. Shift skips this, so that single objects can be added or taken out.
    if (m_selection.m_objects.size() > 1 && !bShift) {
        CRectObject& frame = *m_selection.m_pFrame;
        double dDistance = kNoDistance;
        if (frame.HitTest(pt.x, pt.y, &dDistance, tolerance.x, tolerance.y) != 0) {
            // The first hit selects the frame with its size handles, and later hits switch between
            // size and turn handles. Another selected picture blocks the switch, but the image at
            // nRemembered does not, since its outline stands in for it.
            if (!frame.m_bSelected) {
                frame.m_bSelected = true;
                frame.m_bRotateHandles = false;
            } else if (!AnyOtherPictureSelected(m_page, nRemembered)) {
                frame.m_bRotateHandles = !frame.m_bRotateHandles;
            }
            return false;
        }
    }
    // The topmost of the nearest: a later-drawn object keeps a tie. A single selected object
    // shows its nodes, which its hit test then reports.
    const auto nSelected = static_cast<int32_t>(m_selection.m_objects.size());
    // The object count means that no candidate has been found yet.
    size_t nCandidate = m_page.m_objects.size();
    double dBest = kNoDistance;
    // Runs from the top object down and replaces the candidate only for a strictly smaller
    // distance. Distances of 3 at index 4 and 3 at index 2 keep index 4, while a distance of 1 at
    // index 2 would win. A distance of 0 cannot be beaten, so the loop ends there.
    for (size_t i = m_page.m_objects.size(); i-- > 0;) {
        double dDistance = kNoDistance;
        CDrawObject& target = HitTarget(i, nRemembered);
        target.m_nSelCountAtHit = nSelected;
        if (target.HitTest(pt.x, pt.y, &dDistance, tolerance.x, tolerance.y) == 0 || dDistance >= dBest)
            continue;
        dBest = dDistance;
        nCandidate = i;
        if (dDistance == 0.0)
            break;
    }
    if (nCandidate == m_page.m_objects.size())
        return false;
    ApplyClick({nCandidate}, bShift, nRemembered);
    CommitSelectionEdits(true);
    // False after a Shift click that took out the last selected object, even though that change
    // was committed.
    return AnySelected(m_page, nullptr);
}

// Objects are collected from the top down. When the rectangle meets none of them, the present
// selection stays as it was, even without Shift.
bool CKELMORNDoc::SelectObjectsInRect(const CPointD& tolerance, uint32_t nKeyFlags, const CRectD& rect) {
    const size_t nRemembered = RememberedImage();
    std::vector<size_t> inside;
    for (size_t i = m_page.m_objects.size(); i-- > 0;) {
        if (HitTarget(i, nRemembered)
                .IntersectsRect(rect.minX, rect.minY, rect.maxX, rect.maxY, tolerance.x, tolerance.y))
            inside.push_back(i);
    }
    if (inside.empty())
        return false;
    if (!ApplyClick(inside, (nKeyFlags & kKeyShift) != 0, nRemembered))
        return false;
    CommitSelectionEdits(true);
    return true;
}

// Changes flags on the page objects only; callers follow it with CommitSelectionEdits. With Shift
// each hit object is toggled and the others are left alone. Without Shift the hits replace the
// selection, and a hit on an object already selected changes its handles instead.
bool CKELMORNDoc::ApplyClick(const std::vector<size_t>& hits, bool bShift, size_t nRemembered) {
    auto& objects = m_page.m_objects;
    if (bShift) {
        for (const size_t i : hits)
            objects[i]->m_bSelected = !objects[i]->m_bSelected;
    } else {
        // Marks the hit positions once, so the pass over all objects need not search the hit list
        // for each of them.
        std::vector<bool> hit(objects.size(), false);
        for (const size_t i : hits)
            hit[i] = true;
        for (size_t i = 0; i < objects.size(); ++i) {
            CDrawObject& object = *objects[i];
            if (!hit[i]) {
                SetSelectionFlags(object, false, false, false);
            } else if (!object.m_bSelected) {
                // A newly selected object starts with size handles, and with node editing only in
                // tool mode 1 and when its points can be edited.
                SetSelectionFlags(object, true, false, m_nToolMode == 1 && CanEditPoints(&object));
            } else {
                // A second click on a selected object switches between the size and the turn
                // handles.
                const bool bTurns = m_nToolMode == 0 && (!IsImage(object) || i == nRemembered);
                object.m_bRotateHandles = bTurns && !object.m_bRotateHandles;
            }
            // The outline mirrors the flags of its image, because HitTarget may hand out the
            // outline in place of the image.
            if (CDrawObject* pTrace = TraceResultOf(object))
                SetSelectionFlags(*pTrace, object.m_bSelected, object.m_bRotateHandles, object.m_bNodeEdit);
        }
    }
    // Groups follow after the single flags are settled, since each hit passes its resulting state
    // on to the rest of its group.
    for (const size_t i : hits)
        m_groups.SelectGroupOf(m_page, static_cast<int32_t>(i), objects[i]->m_bSelected,
                               objects[i]->m_bRotateHandles);
    // A selected picture other than the remembered one takes the turn handles from all objects and
    // their outlines. This comes after the group step, which can itself have selected such a
    // picture.
    if (objects.size() > 1 && AnyOtherPictureSelected(m_page, nRemembered)) {
        for (const auto& pObject : objects) {
            pObject->m_bRotateHandles = false;
            if (CDrawObject* pTrace = TraceResultOf(*pObject))
                pTrace->m_bRotateHandles = false;
        }
    }
    return AnySelected(m_page, nullptr);
}

// Steps by nDirection from the first object of the selection, wrapping at both ends. It needs a
// nonzero step, at least two objects on the page and an existing selection.
bool CKELMORNDoc::SelectNextObject(int nDirection) {
    const auto nCount = static_cast<int32_t>(m_page.m_objects.size());
    if (nDirection == 0 || nCount < 2 || m_selection.m_objects.empty())
        return false;
    const std::vector<int32_t> positions = m_groups.GetGroupPositions(m_page.m_objects.size());
    // Gives -1 both for an ungrouped object and for an index outside the page, so such an index
    // never reads past the table.
    auto GroupOf = [&](int32_t nIndex) { return nIndex >= 0 && nIndex < nCount ? positions[nIndex] : -1; };
    const int32_t nFirstGroup = GroupOf(m_selection.m_objects.front()->m_nSourceIndex);
    // When one group holds the whole page and is what is selected, there is nothing else to step
    // to, so the selection is left untouched.
    if (m_selection.m_objects.size() > 1 && nFirstGroup != -1 &&
        m_groups.GetAt(nFirstGroup).GetCount() == nCount &&
        std::ranges::all_of(m_selection.m_objects, [&](const std::unique_ptr<CDrawObject>& pCopy) {
            return GroupOf(pCopy->m_nSourceIndex) == nFirstGroup;
        }))
        return false;

    // Must be read before DeselectAll, which clears the selection set it comes from.
    int32_t nIndex = m_selection.m_objects.front()->m_nSourceIndex;
    DeselectAll();
    for (int32_t nTries = 0; nTries < nCount; ++nTries) {
        // The second modulo keeps the index from going negative. Stepping -1 from index 0 among
        // five objects gives (-1 + 5) % 5 = 4.
        nIndex = ((nIndex + nDirection) % nCount + nCount) % nCount;
        const int32_t nGroup = positions[nIndex];
        // A group is entered at its first member only.
        if (nGroup == -1 || m_groups.GetAt(nGroup).GetIndices().front() == nIndex)
            break;
    }
    CDrawObject& object = *m_page.m_objects[nIndex];
    object.m_bSelected = true;
    m_groups.SelectGroupOf(m_page, nIndex, true, object.m_bRotateHandles);
    CommitSelectionEdits(true);
    return true;
}

// Empties the selection set and also clears the flags on the page, including those of outlines,
// which the page's object list does not hold directly.
void CKELMORNDoc::DeselectAll() {
    ClearSelection();
    for (const auto& pObject : m_page.m_objects) {
        for (CDrawObject* pEach : {pObject.get(), TraceResultOf(*pObject)}) {
            if (!pEach)
                continue;
            SetSelectionFlags(*pEach, false, false, false);
            pEach->SelectAllNodes(0);
            pEach->SelectAllCorners(0);
        }
    }
}

// Fits the page's frame round the selected objects and leaves node editing where the selection no
// longer permits it. The frame is only rewritten for two or more objects; with fewer it keeps its
// old values.
void CKELMORNDoc::UpdateSelectionFrame() {
    // The box starts inside out, so the first object's bounds replace all four values. Bounds of
    // 10 to 30 and 20 to 50 in x then give 10 to 50.
    CRectD box{kNoDistance, kNoDistance, -2147483648.0, -2147483648.0};
    size_t nSelected = 0;
    const CDrawObject* pSingle = nullptr;
    for (const auto& pObject : m_page.m_objects) {
        if (!pObject->m_bSelected)
            continue;
        ++nSelected;
        pSingle = pObject.get();
        box.minX = std::min(box.minX, pObject->m_rcBounds.minX);
        box.minY = std::min(box.minY, pObject->m_rcBounds.minY);
        box.maxX = std::max(box.maxX, pObject->m_rcBounds.maxX);
        box.maxY = std::max(box.maxY, pObject->m_rcBounds.maxY);
    }
    if (nSelected > 1) {
        CRectObject& frame = *m_page.m_pFrame;
        // Corners go round the box from minX, minY by way of maxX, minY. The rotation is reset
        // with them, because the new box is parallel to the axes whatever turn the frame had
        // before.
        frame.m_ptCorner = {CPointD{box.minX, box.minY}, CPointD{box.maxX, box.minY},
                            CPointD{box.maxX, box.maxY}, CPointD{box.minX, box.maxY}};
        frame.m_ptFrame = frame.m_ptCorner;
        frame.m_rcBounds = box;
        frame.m_dRotation = 0.0;
        frame.m_bSelected = true;
        frame.m_bRotateHandles = false;
        // No node editing of several objects.
        if (m_nToolMode == 1) {
            for (const auto& pObject : m_page.m_objects) {
                if (pObject->m_bSelected)
                    pObject->m_bNodeEdit = false;
            }
            m_nToolMode = 0;
        }
    } else if (nSelected == 1 && m_nToolMode == 1) {
        // While trace results are shown, the outline decides whether points can be edited, as it
        // is what the user works on in place of the image.
        const CDrawObject* pTrace = m_bShowTraceResults ? TraceResultOf(*pSingle) : nullptr;
        if (!CanEditPoints(pTrace ? pTrace : pSingle))
            m_nToolMode = 0;
    }
}
