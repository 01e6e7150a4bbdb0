/*
 * Builds drawing objects field by field and hands them to a page, giving tests a fixed scene to
 * draw. FillGallery sets the page extent and runs the other helpers; each creates objects, sets
 * their geometry and style, lets them work out their derived boxes and then moves them into the
 * page's list. The list therefore holds the objects in the order of the calls. Derived values are
 * computed once, so a field that shapes an object has to be set before its recalculation.
 */
#pragma once
// A page of every kind of object in the ways the tests of the drawing show them (filled, wide,
// styled, curved, turned, texts, a picture and a metafile), for the scenes whose pixels the pixel
// test keeps.

#include "model/ArcObject.h"
#include "model/CircleObject.h"
#include "model/DrawPage.h"
#include "model/EllipseObject.h"
#include "model/ImageObject.h"
#include "model/LineObject.h"
#include "model/MetafileObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/RoundRectObject.h"
#include "model/SplineObject.h"
#include "model/TextObject.h"
#include "model/tests/ImageFixtures.h"
#include "platform/tests/FileBytes.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace drawing_scenes {

// Red sits in the lowest byte and blue in the highest: 0x0080FF is red 255, green 128, blue 0. The
// image bytes further down run the other way, blue first.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kOrange = 0x0080FF;

// The corners run along x first, so the first edge is parallel to the x axis and the fourth corner
// is the first one's other neighbour: Box(5, 45, 30, 60) gives (5, 45), (30, 45), (30, 60), (5,
// 60).
inline std::array<CPointD, 4> Box(double x0, double y0, double x1, double y1) {
    return {CPointD{x0, y0}, CPointD{x1, y0}, CPointD{x1, y1}, CPointD{x0, y1}};
}

// The reference is taken before the move, because pObject is null afterwards. The object keeps its
// address, so the reference holds as long as the page keeps the object.
template <class T> T& Add(CDrawPage& page, std::unique_ptr<T> pObject) {
    T& object = *pObject;
    object.m_bOutput = true;
    page.m_objects.push_back(std::move(pObject));
    return object;
}

// The fill colour and both gradient colours are set whatever nFill is, so a caller chooses only
// the mode.
inline void AddRect(CDrawPage& page, const std::array<CPointD, 4>& corners, int32_t nStyle, int32_t nWidth,
                    int32_t nFill, uint32_t crPen) {
    auto pRect = std::make_unique<CRectObject>();
    pRect->m_ptCorner = corners;
    pRect->m_ptFrame = corners;
    pRect->m_nLineStyle = nStyle;
    pRect->m_nLineWidth = nWidth;
    pRect->m_nFillMode = nFill;
    pRect->m_crFill = kOrange;
    pRect->m_crPen = crPen;
    pRect->m_crGradientFirst = kBlue;
    pRect->m_crGradientSecond = kGreen;
    pRect->RecalcBounds();
    Add(page, std::move(pRect));
}

inline void AddLine(CDrawPage& page, CPointD a, CPointD b, int32_t nStyle, uint32_t crPen) {
    auto pLine = std::make_unique<CLineObject>();
    pLine->m_ptStart = a;
    pLine->m_ptEnd = b;
    pLine->m_nLineStyle = nStyle;
    pLine->m_crPen = crPen;
    pLine->RecalcBounds();
    Add(page, std::move(pLine));
}

// The vertices are taken by value and moved into the object. The pen colour is not set and keeps
// the object's own default.
inline void AddPolyline(CDrawPage& page, std::vector<CPolyVertex> vertices, bool bClosed, int32_t nWidth,
                        int32_t nFill) {
    auto pPolyline = std::make_unique<CPolylineObject>();
    pPolyline->m_vertices = std::move(vertices);
    pPolyline->m_nFlags = bClosed ? 1 : 0;
    pPolyline->m_nLineWidth = nWidth;
    pPolyline->m_nFillMode = nFill;
    pPolyline->m_crFill = kGreen;
    pPolyline->RecalcBounds();
    pPolyline->RecalcFrame();
    Add(page, std::move(pPolyline));
}

inline void AddCurves(CDrawPage& page) {
    auto pCircle = std::make_unique<CCircleObject>();
    pCircle->m_ptCenter = {20, 80};
    pCircle->m_dRadius = 8;
    pCircle->m_nFillMode = CDrawObject::fmSolid;
    pCircle->m_crFill = kBlue;
    pCircle->RecalcBounds();
    Add(page, std::move(pCircle));

    auto pArc = std::make_unique<CArcObject>();
    pArc->m_ptCenter = {45, 80};
    pArc->m_dRadius = 9;
    // These are degrees, whereas the ellipse parameters below are radians.
    pArc->m_dStartAngle = 30;
    pArc->m_dEndAngle = 250;
    pArc->m_nLineWidth = 4;
    pArc->RecalcBounds();
    Add(page, std::move(pArc));

    // The first pass has 2 pi, about 6.28, which is above 4.0: a whole solid ellipse at (70, 85).
    // The second has exactly 4.0 and fails each test: an unfilled arc from 1 to 4 radians at (70,
    // 72).
    for (const double dEnd : {2 * std::numbers::pi, 4.0}) {
        auto pEllipse = std::make_unique<CEllipseObject>();
        pEllipse->m_ptCenter = {70, dEnd > 4.0 ? 85.0 : 72.0};
        pEllipse->m_ptAxis = {10, 4};
        pEllipse->m_dRatio = 0.5;
        pEllipse->m_dStartParam = dEnd > 4.0 ? 0.0 : 1.0;
        pEllipse->m_dEndParam = dEnd;
        pEllipse->m_nFillMode = dEnd > 4.0 ? CDrawObject::fmSolid : CDrawObject::fmTransparent;
        pEllipse->m_crFill = kRed;
        // On a new ellipse this also builds the frame from the stored parameters, so it comes
        // after they are set and before the arc is worked out.
        pEllipse->RecalcBounds();
        pEllipse->CalcArcFrom3Points();
        Add(page, std::move(pEllipse));
    }

    auto pSpline = std::make_unique<CSplineObject>();
    const std::vector<CPointD> anchors{{60, 40}, {70, 55}, {80, 35}, {92, 50}};
    pSpline->m_nDegree = 3;
    for (const CPointD& pt : anchors)
        pSpline->m_fitPoints.push_back({pt.x, pt.y, 0, 0});
    // A cubic through n points has n + 2 control points, and its knots number control points +
    // degree + 1. Here 4 points give 6 control points and 6 + 3 + 1 = 10 knots, which is n + 6.
    pSpline->m_fitParams.assign(anchors.size(), 0.0);
    pSpline->m_controlPoints.assign(anchors.size() + 2, CSplineNode{});
    pSpline->m_knots.assign(anchors.size() + 6, 0.0);
    pSpline->Interpolate(false);
    pSpline->RecalcFrame();
    pSpline->RecalcBounds();
    pSpline->m_nLineStyle = CDrawObject::lsDash;
    Add(page, std::move(pSpline));

    auto pRound = std::make_unique<CRoundRectObject>();
    pRound->m_ptFrame = Box(5, 45, 30, 60);
    pRound->m_ptCorner = pRound->m_ptFrame;
    pRound->m_dRoundDivX = pRound->m_dRoundDivY = 3.0;
    // If the frame is refused, the object is dropped at the end of the function and the page gets
    // one object fewer.
    if (pRound->RecalcFrame()) {
        pRound->SetUpCornerArcs();
        pRound->RecalcBounds();
        pRound->m_nFillMode = CDrawObject::fmSolid;
        pRound->m_crFill = kGreen;
        pRound->m_nLineWidth = 3;
        Add(page, std::move(pRound));
    }
}

inline void AddPictures(CDrawPage& page) {
    auto pText = std::make_unique<CTextObject>();
    pText->m_dWidth = 6;
    pText->m_dHeight = 9;
    pText->m_dWidthFactor = 1.0;
    pText->SetFaceName("DejaVu Sans");
    pText->SetText("Ag&8");
    pText->m_ptInsert = {35, 47};
    pText->m_dAngle = 15;
    pText->m_bOutline = true;
    pText->m_nFillMode = CDrawObject::fmSolid;
    pText->m_crFill = kBlue;
    pText->RecalcBounds();
    Add(page, std::move(pText));

    // 2 x 2 blocks of 10 pixels: red, green / blue, black (blue, green, red order in memory).
    static constexpr uint8_t kBlocks[2][2][3] = {{{0, 0, 255}, {0, 255, 0}}, {{255, 0, 0}, {0, 0, 0}}};
    auto pImage = std::make_unique<CImageObject>();
    pImage->m_pImage =
        MakeImage(std::make_unique<CColorImage>(), 20, 20, nullptr, [](int32_t row, int32_t k) {
            // k counts bytes in a row: 20 pixels of 3 bytes fill 60, and a byte beyond them
            // becomes 0. Row 3, byte 31 reads kBlocks[0][1][1] = 255, the green of the second
            // block.
            return k < 60 ? kBlocks[row / 10][k / 30][k % 3] : uint8_t(0);
        });
    pImage->m_ptPosition = {5, 5};
    pImage->m_dWidth = 25;
    pImage->m_dHeight = 18;
    // The frame repeats position and size, 5 + 25 = 30 and 5 + 18 = 23, so the three change
    // together. The metafile below follows the same rule.
    pImage->m_ptFrame = Box(5, 5, 30, 23);
    pImage->RecalcBounds();
    // Pushed without Add, so m_bOutput keeps the value the object was constructed with.
    page.m_objects.push_back(std::move(pImage));

    auto pMetafile = std::make_unique<CMetafileObject>();
    pMetafile->m_ptPosition = {35, 5};
    pMetafile->m_size = {30, 20};
    pMetafile->m_ptFrame = Box(35, 5, 65, 25);
    pMetafile->m_pMetaFile = std::make_unique<CMetaFileDC>();
    pMetafile->m_pMetaFile->SetBits(
        ReadFileBytes(std::string(VOLTARI_TEST_DATA_DIR) + "/../../../exchange/metafile/tests/data/cut.emf"));
    pMetafile->RecalcBounds();
    page.m_objects.push_back(std::move(pMetafile));
}

// A 100 x 100 mm page of every kind.
inline void FillGallery(CDrawPage& page) {
    page.m_ptExtMax = {100, 100};
    // The dashed rectangle lies inside this solid one, so it is added second; in the other order,
    // a drawing in list order would paint the solid fill over it.
    AddRect(page, Box(70, 5, 95, 30), CDrawObject::lsSolid, 5, CDrawObject::fmSolid, 0);
    AddRect(page, Box(72, 8, 93, 27), CDrawObject::lsDash, 0, CDrawObject::fmTransparent, kRed);
    AddRect(page, Box(5, 28, 28, 40), CDrawObject::lsSolid, 0, CDrawObject::fmGradient, kBlue);
    AddLine(page, {35, 30}, {65, 38}, CDrawObject::lsSolid, kBlue);
    AddLine(page, {35, 33}, {65, 41}, CDrawObject::lsDot, kRed);
    AddPolyline(page, {{40, 60, 1.0}, {58, 60}}, true, 0, CDrawObject::fmSolid);
    AddPolyline(page, {{5, 95}, {15, 88, 0.6}, {30, 95}, {40, 90, -1.2}, {55, 96}, {95, 92}}, false, 3,
                CDrawObject::fmTransparent);
    AddPolyline(page, {{80, 60}, {95, 62}, {90, 70}, {97, 75}}, false, 0, CDrawObject::fmTransparent);
    AddCurves(page);
    AddPictures(page);
}

} // namespace drawing_scenes
