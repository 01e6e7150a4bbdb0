#pragma once
// The figures of the shipped templates and shapes, as the table gives them: each becomes one drawing
// object of the kind the drawing tools make.

#include "common/PointD.h"
#include "common/RectD.h"
#include "model/PolyVertex.h"

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

class CDrawObject;

struct CRectFigure {
    CRectD m_rcBox;
};
// The corner radius is the shorter side over the divisor.
struct CRoundRectFigure {
    CRectD m_rcBox;
    double m_dRoundDivisor;
};
struct CCircleFigure {
    CPointD m_ptCentre;
    double m_dRadius;
};
// A closed ellipse filling the box.
struct CEllipseFigure {
    CRectD m_rcBox;
};
// A regular polygon (m_dInner 0) or star: the first outer corner at the start angle (degrees), the
// corners counter-clockwise, a star's inner corners half-way between them.
struct CStarFigure {
    CPointD m_ptCentre;
    int m_nPoints;
    double m_dOuter;
    double m_dInner;
    double m_dStartAngle;
};
// A closed polyline; a vertex's bulge bends the segment that starts at it.
struct COutlineFigure {
    std::vector<CPolyVertex> m_vertices;
};
// A closed cubic spline through the anchors, then stretched to fill the box.
struct CSplineFigure {
    std::vector<CPointD> m_anchors;
    CRectD m_rcBox;
};

using CFigureShape = std::variant<CRectFigure, CRoundRectFigure, CCircleFigure, CEllipseFigure, CStarFigure,
                                  COutlineFigure, CSplineFigure>;

struct CTemplateFigure {
    CFigureShape m_shape;
    uint32_t m_crPen = 0; // 0x00BBGGRR
};

// The object of the figure, its frame and bounds set, with the pen colour and default attributes.
std::unique_ptr<CDrawObject> MakeFigureObject(const CTemplateFigure& figure);
