// The tracing program's loops in the design: read from its result file and inserted over the
// image they were traced from, grouped with it, or placed with the pointer (mode 18).
#include "document/DocumentHost.h"
#include "document/DrawObjectCopy.h"
#include "document/KELMORNDoc.h"
#include "exchange/OutlineResult.h"
#include "model/ImageObject.h"
#include "model/TraceObject.h"
#include "platform/Prompter.h"
#include "platform/WholeFile.h"
#include "view/KELMORNView.h"
#include "view/OutlineExchange.h"
#include "view/PointerPosition.h"
#include "view/ViewHost.h"

namespace {

// Turns the tracing program's result file into drawing objects. With an image, ReadOutlineResult
// copies the loops into the selection, groups them and commits them at once. Otherwise the whole
// trace becomes the pending object of mode tmTracedOutlines: pointer moves shift its frame, a
// press replaces it with copies of its loops, and Escape discards it. m_ptTraceAnchor links the
// two ends, holding the frame's first corner as read so that the drop can work out its offset.
constexpr uint32_t kIdsFileUnreadable = 1661;
// The factory value of the first metafile colour, for a view without the program's settings.
constexpr int32_t kFactoryTraceColor = 192;

} // namespace

// Returns false before touching the selection if the file cannot be read, cannot be parsed or
// yields no loops; only the unreadable file brings up a message. A null pImage leads to placement
// by pointer even when bWithImage is set.
bool CKELMORNView::ReadOutlineResult(CImageObject* pImage, bool bWithImage) {
    std::string strText;
    if (ReadWholeFile(m_pOutline->m_strResultPath, strText) != WholeFileRead::ok) {
        m_doc.GetHost().GetPrompter().MessageBoxId(kIdsFileUnreadable, PromptButtons::ok,
                                                   PromptIcon::exclamation);
        return false;
    }
    const std::optional<COutlineResultFile> file = ParseOutlineResult(strText);
    if (!file)
        return false;
    const CDrawPage& page = m_doc.m_page;
    const COutlineTransform transform =
        bWithImage && pImage ? TransformOverImage(*file, *pImage, page.m_ptExtMin.x, page.m_ptExtMin.y)
                             : TransformAtPoint(*file, DocUnitsToModel(LastPointerDoc(), page.m_ptExtMin.x,
                                                                       page.m_ptExtMax.y));
    const int32_t nPageObjects = static_cast<int32_t>(page.m_objects.size());
    const uint32_t crColor =
        static_cast<uint32_t>(m_pHost ? m_pHost->GetMetaFileColor(0) : kFactoryTraceColor);
    std::unique_ptr<CTraceObject> pTrace = BuildTracedOutlines(*file, transform, {crColor, nPageObjects});
    if (!pTrace || pTrace->m_loops.empty())
        return false;
    m_ptTraceAnchor = pTrace->m_ptFrame[0];
    CDrawSelection& selection = m_doc.m_selection;
    if (bWithImage && pImage) {
        for (size_t j = 0; j < pTrace->m_loops.size(); ++j) {
            std::unique_ptr<CDrawObject> pCopy = CloneDrawObject(*pTrace->m_loops[j]);
            // Indices run on from the page's objects: with 12 on the page, three loops get 12, 13
            // and 14.
            pCopy->m_nSourceIndex = nPageObjects + static_cast<int32_t>(j);
            m_doc.AssignLayer(*pCopy);
            m_doc.RegisterObjectColor(*pCopy, 0);
            selection.m_objects.push_back(std::move(pCopy));
        }
        selection.m_bEditsPending = true;
        m_doc.GroupTracedOutlines(pTrace->m_loops.size());
        m_bSelectionActive = m_doc.CommitSelectionEdits(true);
    } else {
        pTrace->m_bSelected = true;
        selection.m_objects.push_back(std::move(pTrace));
        m_doc.m_nToolMode = tmTracedOutlines;
        // A single object with pending edits and no active selection is what GetToolState reports
        // as creating; otherwise the dispatcher would not pass on moves and presses.
        selection.m_bEditsPending = true;
        selection.m_nEditCounter = 0;
        m_bSelectionActive = false;
        XorDrawSelection(false);
    }
    m_doc.SetModifiedFlag(true);
    InvalidatePage();
    return true;
}

CPointD CKELMORNView::TracePlacementPoint(int32_t x, int32_t y) const {
    CPointD pt = DocUnitsToModel({x, y}, m_doc.m_page.m_ptExtMin.x, m_doc.m_page.m_ptExtMax.y);
    SnapToGrid(&pt);
    return pt;
}

// Shifts only the frame; the loops keep their coordinates until the drop. With the first corner at
// (10, 20) and the pointer at (15, 18), every corner moves by (5, -2).
int CKELMORNView::MoveLastSelectedTo(int32_t x, int32_t y) {
    auto& objects = m_doc.m_selection.m_objects;
    if (objects.empty())
        return 0;
    CDrawObject& trace = *objects.back();
    XorDrawSelection(false);
    const CPointD pt = TracePlacementPoint(x, y);
    const double dx = pt.x - trace.m_ptFrame[0].x;
    const double dy = pt.y - trace.m_ptFrame[0].y;
    for (CPointD& corner : trace.m_ptFrame)
        corner = {corner.x + dx, corner.y + dy};
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::DropTracedOutlines(int32_t x, int32_t y) {
    auto& objects = m_doc.m_selection.m_objects;
    auto* pTrace = objects.empty() ? nullptr : dynamic_cast<CTraceObject*>(objects.back().get());
    if (!pTrace)
        return 0;
    XorDrawSelection(false);
    const CPointD pt = TracePlacementPoint(x, y);
    // The offset is measured from the anchor, not from the frame, which has already moved while
    // the loops have not. An anchor at (10, 20) and a drop at (40, 25) shift each loop by (30, 5).
    const CPointD offset{pt.x - m_ptTraceAnchor.x, pt.y - m_ptTraceAnchor.y};
    const int32_t nPageObjects = static_cast<int32_t>(m_doc.m_page.m_objects.size());
    // The copies are gathered outside the selection because it owns the trace: pop_back destroys
    // the loops, so cloning must be done by then.
    std::vector<std::unique_ptr<CDrawObject>> placed;
    for (size_t j = 0; j < pTrace->m_loops.size(); ++j) {
        std::unique_ptr<CDrawObject> pCopy = CloneDrawObject(*pTrace->m_loops[j], offset);
        pCopy->m_nSourceIndex = nPageObjects + static_cast<int32_t>(j);
        m_doc.AssignLayer(*pCopy);
        m_doc.RegisterObjectColor(*pCopy, 0);
        placed.push_back(std::move(pCopy));
    }
    // The trace result leaves the selection with its loops; the copies take its place.
    objects.pop_back();
    for (auto& pCopy : placed)
        objects.push_back(std::move(pCopy));
    m_doc.m_selection.m_bEditsPending = true;
    if (objects.size() > 1)
        m_doc.GroupTracedOutlines(placed.size());
    m_doc.m_nToolMode = tmSelect;
    ClearFeedback();
    m_bSelectionActive = m_doc.CommitSelectionEdits(true);
    if (!m_bSelectionActive) {
        m_doc.ClearSelection();
        InvalidatePage();
        return 0;
    }
    m_doc.SetModifiedFlag(true);
    InvalidatePage();
    return 1;
}

// The mode returns to tmSelect because this tool's begin handler cannot supply another trace.
int CKELMORNView::DiscardTracedOutlines() {
    DiscardPendingObject();
    m_doc.m_nToolMode = tmSelect;
    return 0;
}
