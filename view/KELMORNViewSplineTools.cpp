// The Spline and Closed Spline tools: fit points press by press, the curve through them made again
// while the last one follows the pointer, until a double click or Enter ends it. A closed spline
// keeps a copy of its start as its last fit point.
#include "document/KELMORNDoc.h"
#include "model/SplineObject.h"
#include "view/ConstrainPoint.h"
#include "view/KELMORNView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kMinDiagonal = 0.5; // mm
constexpr double kMinSide = 0.005;   // mm

CSplineObject& AsSpline(CDrawObject* pObject) {
    return static_cast<CSplineObject&>(*pObject);
}

// From its third fit point on, a closed spline ends on the copy of its start.
bool HasClosingCopy(const CSplineObject& spline, bool bClosed) {
    return bClosed && spline.m_fitPoints.size() >= 3;
}

// The fit point that follows the pointer: the last one, or the one before the closing copy.
size_t RubberIndex(const CSplineObject& spline, bool bClosed) {
    return spline.m_fitPoints.size() - (HasClosingCopy(spline, bClosed) ? 2 : 1);
}

bool SamePlace(const CSplineNode& node, const CPointD& pt) {
    return node.x == pt.x && node.y == pt.y;
}

// The pointer's point for the rubber point: Shift holds it to the axes and diagonals of the last
// fixed point.
CPointD RubberPoint(const CSplineObject& spline, bool bClosed, uint32_t nFlags, const CPointD& pt) {
    return ConstrainPoint(nFlags, spline.m_fitPoints[RubberIndex(spline, bClosed) - 1].Point(), pt, 0);
}

// The curve through the fit points, round over the closing copy once there is one.
void Reshape(CSplineObject& spline, bool bClosed) {
    const bool bRound = HasClosingCopy(spline, bClosed);
    spline.Interpolate(bRound);
    if (bClosed)
        spline.m_nFlags = bRound ? spline.m_nFlags | 1 : spline.m_nFlags & ~1;
    spline.RecalcFrame();
}

} // namespace

int CKELMORNView::BeginSpline(bool bClosed, CDevicePoint ptDoc) {
    if (!CanBeginObject(bClosed))
        return 0;
    auto pSpline = std::make_unique<CSplineObject>();
    CSplineNode node;
    node = ToolPoint(ptDoc);
    // The start and the rubber point, with the lists of a cubic in step.
    pSpline->m_nDegree = 3;
    pSpline->m_fitPoints.assign(2, node);
    pSpline->m_fitParams.assign(2, 0.0);
    pSpline->m_controlPoints.assign(4, node);
    pSpline->m_knots.assign(8, 0.0);
    pSpline->RecalcFrame();
    BeginObject(std::move(pSpline));
    return 1;
}

int CKELMORNView::MoveSpline(bool bClosed, uint32_t nFlags, CDevicePoint ptDoc) {
    CSplineObject& spline = AsSpline(PendingObject());
    XorDrawSelection(false);
    spline.m_fitPoints[RubberIndex(spline, bClosed)] = RubberPoint(spline, bClosed, nFlags, ToolPoint(ptDoc));
    Reshape(spline, bClosed);
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::AddSplinePoint(bool bClosed, uint32_t nFlags, CDevicePoint ptDoc) {
    CSplineObject& spline = AsSpline(PendingObject());
    const bool bHadCopy = HasClosingCopy(spline, bClosed);
    const size_t nRubber = RubberIndex(spline, bClosed);
    const CPointD pt = RubberPoint(spline, bClosed, nFlags, ToolPoint(ptDoc));
    // A press on the last fixed point, or on the start that a closed spline returns to, fixes
    // nothing: two equal neighbours leave no curve.
    if (SamePlace(spline.m_fitPoints[nRubber - 1], pt) ||
        (bHadCopy && SamePlace(spline.m_fitPoints.back(), pt)))
        return 0;
    XorDrawSelection(false);
    spline.m_fitPoints[nRubber] = pt;
    spline.InsertAnchor(pt, static_cast<int>(nRubber));
    // The second point of a closed spline brings the copy of the start.
    if (bClosed && !bHadCopy)
        spline.InsertAnchor(spline.m_fitPoints.front().Point(), static_cast<int>(nRubber) + 1);
    Reshape(spline, bClosed);
    ++m_doc.m_selection.m_nEditCounter;
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::StepBackSpline(bool bClosed, bool bAbandon) {
    CSplineObject& spline = AsSpline(PendingObject());
    std::vector<CSplineNode>& fits = spline.m_fitPoints;
    const size_t n = fits.size();
    if (bAbandon || n < 3)
        return DiscardPendingObject();
    XorDrawSelection(false);
    // The last fixed point goes; the rubber point keeps its place.
    if (!HasClosingCopy(spline, bClosed)) {
        fits[n - 2] = fits[n - 1].Point();
        spline.DeleteAnchor(static_cast<int>(n) - 1);
    } else if (n == 4) {
        // Start, one fixed point, rubber point, copy: the start and the rubber point remain.
        spline.DeleteAnchor(3);
        spline.DeleteAnchor(1);
    } else {
        fits[n - 3] = fits[n - 2].Point();
        spline.DeleteAnchor(static_cast<int>(n) - 2);
    }
    Reshape(spline, bClosed);
    m_doc.m_selection.m_nEditCounter = std::max(0, m_doc.m_selection.m_nEditCounter - 1);
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::EndSpline(bool bClosed) {
    CSplineObject& spline = AsSpline(PendingObject());
    const std::vector<CSplineNode>& fits = spline.m_fitPoints;
    if (fits.size() < (bClosed ? 5u : 4u))
        return 0;
    XorDrawSelection(false);
    // An open spline ends at its last fixed point; a rubber point that moved after the last press
    // would only repeat it. A closed one keeps a rubber point that is a place of its own.
    const size_t nRubber = RubberIndex(spline, bClosed);
    const CPointD ptRubber = fits[nRubber].Point();
    if (!bClosed || SamePlace(fits[nRubber - 1], ptRubber) || SamePlace(fits.back(), ptRubber))
        spline.DeleteAnchor(static_cast<int>(nRubber));
    Reshape(spline, bClosed);
    XorDrawSelection(false);
    const std::array<CPointD, 4>& frame = spline.m_ptFrame;
    const double dWidth = frame[2].x - frame[0].x;
    const double dHeight = frame[2].y - frame[0].y;
    if (std::hypot(dWidth, dHeight) < kMinDiagonal || dWidth < kMinSide || dHeight < kMinSide)
        return 0;
    return FinishObject(spline, bClosed);
}

int CKELMORNView::EnterSpline(bool bClosed, CDevicePoint ptDoc) {
    if (m_doc.m_selection.m_nEditCounter < 1)
        return 0;
    AddSplinePoint(bClosed, 0, ptDoc);
    return EndSpline(bClosed);
}
