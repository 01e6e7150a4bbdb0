// The drags of the kinds that are their frame: rectangles, texts and rounded rectangles, scaled
// by the corners and sides and turned in rotation mode. A text takes its angle, slant, height and
// width factor from the new frame and is laid out again; a rounded rectangle's radius handle sets
// the rounding of its corners.
#include "document/KELMORNDoc.h"
#include "model/RectObject.h"
#include "model/RoundRectObject.h"
#include "model/TextObject.h"
#include "view/FrameAxes.h"
#include "view/FrameMeasures.h"
#include "view/KELMORNView.h"

#include <cmath>

namespace {

constexpr double kDegPerRad = 57.29577951308232;

void FitTextToFrame(CTextObject& text) {
    const FrameCorners& c = text.m_ptFrame;
    CFrameAxes baseline;
    if (!baseline.Set(c[0], c[1]))
        return;
    text.m_dAngle = std::atan2(c[1].y - c[0].y, c[1].x - c[0].x) * kDegPerRad;
    // The laid-out frame stands upright whatever the text's slant: what it leans now adds to it.
    double dLean = 0.0;
    if (FrameSlantAngle(c, dLean))
        text.m_dSlant += dLean * kDegPerRad;
    text.m_ptInsert = c[0];
    const double n = text.m_nCharCount;
    const double s = std::fabs(text.m_dWidth);
    const double dSpacing = text.m_nSpacing * 0.01;
    // An empty text or one without size keeps its scale.
    const double dNominal = n * s * text.m_dFitRatio + (n - 1.0) * dSpacing * s;
    if (dNominal > 0.0)
        text.m_dWidthFactor = baseline.Length() / dNominal;
    text.m_dHeight = baseline.ToLocal(c[3]).y;
    text.MeasureText();
    text.LayoutGlyphs();
}

} // namespace

int CKELMORNView::DragRectangle(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2) {
    auto& rect = static_cast<CRectObject&>(object);
    if (!StepFrame(rect, nFlags, p1, p2, true))
        return 0;
    rect.m_ptCorner = rect.m_ptFrame;
    return 1;
}

int CKELMORNView::DragText(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2) {
    auto& text = static_cast<CTextObject&>(object);
    if (!StepFrame(text, nFlags, p1, p2, true))
        return 0;
    FitTextToFrame(text);
    return 1;
}

int CKELMORNView::DragRoundRect(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2) {
    auto& roundRect = static_cast<CRoundRectObject&>(object);
    const FrameCorners before = roundRect.m_ptFrame;
    if (IsPointEditStep(roundRect) && roundRect.m_bRadiusMark) {
        // The radius handle sits at the centre of the first corner arc.
        const FrameCorners& arcFrame = roundRect.m_arcs[0].m_ptFrame;
        const CPointD centre = Midpoint(arcFrame[0], arcFrame[2]);
        double dDivX = 0.0;
        double dDivY = 0.0;
        if (!RoundRectRadiusFromHandle(roundRect.m_ptFrame, {centre.x + p2.x - p1.x, centre.y + p2.y - p1.y},
                                       dDivX, dDivY))
            return 0;
        roundRect.m_dRoundDivX = dDivX;
        roundRect.m_dRoundDivY = dDivY;
    } else if (!StepFrame(roundRect, nFlags, p1, p2, true)) {
        return 0;
    }
    roundRect.m_ptCorner = roundRect.m_ptFrame;
    bool bMirrored = false;
    if (DetectMirror(before, roundRect.m_ptFrame, bMirrored) && bMirrored)
        roundRect.m_bMirrored = !roundRect.m_bMirrored;
    roundRect.RecalcFrame();
    roundRect.SetUpCornerArcs();
    return 1;
}
