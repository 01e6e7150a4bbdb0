// The ENTITIES section of CDxfFile: lines, arcs, circles, ellipses, polylines and splines become
// drawing objects in file order; every other entity is passed over whole.

#include "exchange/DxfFile.h"
#include "model/DrawPage.h"
#include "model/EllipseObject.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/SplineObject.h"
#include "platform/ProgressSink.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace {

// Arcs come with angles in degrees, while the drawing objects hold radians.
constexpr double kRadPerDeg = std::numbers::pi / 180.0;

// An ellipse counts as closed when its sweep, rounded up to whole degrees, is a full turn.
bool SweepsFullTurn(double dStart, double dEnd) {
    // fmod keeps the sign of its argument: -90 degrees stays -90 and is raised to 270, while -360
    // becomes 0.
    auto raised = [](double dRadians) {
        const double d = std::fmod(dRadians / kRadPerDeg, 360.0);
        return d < 0.0 ? d + 360.0 : d;
    };
    // Angles that are not negative are not reduced, since a full turn of 360 degrees would
    // otherwise become 0 and the ellipse would look empty.
    const double s = dStart < 0.0 ? raised(dStart) : dStart / kRadPerDeg;
    double e = dEnd < 0.0 ? raised(dEnd) : dEnd / kRadPerDeg;
    if (e < s)
        e += 360.0;
    // From 0 to 6.28 radians is about 359.8 degrees, which rounds up to 360 and counts as closed.
    // From 270 to 90 degrees the end is first raised to 450, which leaves a sweep of 180.
    return std::ceil(e - s) >= 360.0;
}

// A polyline of two vertices without an arc or a closing segment is a line; one without vertices
// is nothing.
std::unique_ptr<CDrawObject> SettlePolyline(std::unique_ptr<CPolylineObject> pPolyline) {
    const std::vector<CPolyVertex>& v = pPolyline->m_vertices;
    if (v.empty())
        return nullptr;
    // A vertex's bulge bends the segment to the next vertex. In an open polyline of two, the
    // second vertex has no such segment, so the first bulge is the one that matters.
    if (v.size() != 2 || pPolyline->IsClosed() || v[0].bulge != 0.0)
        return pPolyline;
    auto pLine = std::make_unique<CLineObject>();
    // Layer and colour were read into the polyline and have to be carried over by hand, or the
    // line would lose them.
    pLine->m_strLayer = std::move(pPolyline->m_strLayer);
    pLine->m_nColorIndex = pPolyline->m_nColorIndex;
    pLine->m_ptStart = v[0].Point();
    pLine->m_ptEnd = v[1].Point();
    return pLine;
}

} // namespace

// Runs with one group in hand. The entity readers stop on the group with code 0 that begins the
// next entity, so the loop can compare its value at once without reading again. It returns true at
// the section's end and false when reading fails or the user cancels; objects added before that
// stay on the page.
bool CDxfFile::ReadEntitiesSection(CDrawPage& page) {
    if (!ReadGroup())
        return false;
    while (!IsSectionEnd()) {
        // A group that does not begin an entity is passed over singly.
        if (m_nGroupCode != 0) {
            if (!ReadGroup())
                return false;
            continue;
        }
        std::unique_ptr<CDrawObject> pObject;
        bool bMore = false;
        if (std::strcmp(m_szValue, "ARC") == 0)
            bMore = ReadCircleOrArc(pObject, true);
        else if (std::strcmp(m_szValue, "CIRCLE") == 0)
            bMore = ReadCircleOrArc(pObject, false);
        else if (std::strcmp(m_szValue, "ELLIPSE") == 0)
            bMore = ReadEllipseEntity(pObject);
        else if (std::strcmp(m_szValue, "LINE") == 0)
            bMore = ReadLineEntity(pObject);
        else if (std::strcmp(m_szValue, "LWPOLYLINE") == 0)
            bMore = ReadLwPolylineEntity(pObject);
        else if (std::strcmp(m_szValue, "POLYLINE") == 0)
            bMore = ReadPolylineEntity(pObject);
        else if (std::strcmp(m_szValue, "SPLINE") == 0)
            bMore = ReadSplineEntity(pObject);
        else
            bMore = SkipToNextEntity();
        // An entity cut off by a failed read may have filled pObject, but it is dropped here and
        // not added to the page.
        if (!bMore || CurrentProgressSink().IsCancelled())
            return false;
        // A polyline without vertices or a spline without spans leaves this null, and reading
        // simply goes on.
        if (pObject)
            page.m_objects.push_back(std::move(pObject));
        ShowPosition();
    }
    return true;
}

// Starts on the entity's name and reads until the next group with code 0, which stays current for
// the caller. With pCommon set, layer and colour are taken here and do not reach onGroup; with
// null, onGroup gets them too. False means that no further group could be read.
template <class F> bool CDxfFile::ReadEntityGroups(CDrawObject* pCommon, F onGroup) {
    for (;;) {
        if (!ReadGroup())
            return false;
        if (m_nGroupCode == 0)
            return true;
        if (!pCommon || !ReadCommonGroup(*pCommon))
            onGroup();
    }
}

bool CDxfFile::SkipToNextEntity() {
    return ReadEntityGroups(nullptr, [] {});
}

bool CDxfFile::ReadCommonGroup(CDrawObject& object) {
    if (m_nGroupCode == 8)
        object.m_strLayer = ValueAsLayerName();
    else if (m_nGroupCode == 62)
        object.m_nColorIndex = ValueAsInt();
    else
        return false;
    return true;
}

// The y of a point has the code of its x plus 10: 10 goes with 20, and 11 with 21. The result
// tells whether the group was used, so calls can be chained with ||.
bool CDxfFile::ReadPointGroup(int32_t nXCode, CPointD& pt) {
    if (m_nGroupCode == nXCode)
        pt.x = ValueAsDouble();
    else if (m_nGroupCode == nXCode + 10)
        pt.y = ValueAsDouble();
    else
        return false;
    return true;
}

bool CDxfFile::ReadLineEntity(std::unique_ptr<CDrawObject>& pObject) {
    auto pLine = std::make_unique<CLineObject>();
    const bool bMore = ReadEntityGroups(
        pLine.get(), [&] { ReadPointGroup(10, pLine->m_ptStart) || ReadPointGroup(11, pLine->m_ptEnd); });
    pObject = std::move(pLine);
    return bMore;
}

// Both kinds become an ellipse with its axis along x and a ratio of 1, so a radius of 5 gives the
// axis (5, 0). The values are collected first and set after the loop, which makes the order of the
// groups unimportant.
bool CDxfFile::ReadCircleOrArc(std::unique_ptr<CDrawObject>& pObject, bool bArc) {
    auto pEllipse = std::make_unique<CEllipseObject>();
    double dRadius = 0.0;
    double dStart = 0.0;
    double dEnd = 360.0;
    const bool bMore = ReadEntityGroups(pEllipse.get(), [&] {
        if (ReadPointGroup(10, pEllipse->m_ptCenter))
            return;
        switch (m_nGroupCode) {
        case 40:
            dRadius = ValueAsDouble();
            break;
        case 50:
            dStart = ValueAsDouble();
            break;
        case 51:
            dEnd = ValueAsDouble();
            break;
        default:
            break;
        }
    });
    pEllipse->m_ptAxis = {dRadius, 0.0};
    pEllipse->m_dRatio = 1.0;
    if (bArc) {
        // Angles of 90 and 180 degrees become about 1.571 and 3.142. A circle takes the full turn
        // below even if its groups held angles.
        pEllipse->m_dStartParam = dStart * kRadPerDeg;
        pEllipse->m_dEndParam = dEnd * kRadPerDeg;
        pEllipse->m_nClosed = 0;
    } else {
        pEllipse->m_dStartParam = 0.0;
        pEllipse->m_dEndParam = 2.0 * std::numbers::pi;
        pEllipse->m_nClosed = 1;
    }
    pObject = std::move(pEllipse);
    return bMore;
}

bool CDxfFile::ReadEllipseEntity(std::unique_ptr<CDrawObject>& pObject) {
    auto pEllipse = std::make_unique<CEllipseObject>();
    const bool bMore = ReadEntityGroups(pEllipse.get(), [&] {
        if (ReadPointGroup(10, pEllipse->m_ptCenter) || ReadPointGroup(11, pEllipse->m_ptAxis))
            return;
        switch (m_nGroupCode) {
        case 40:
            pEllipse->m_dRatio = ValueAsDouble();
            break;
        // These parameters are radians already and are stored unchanged, unlike an arc's angles.
        case 41:
            pEllipse->m_dStartParam = ValueAsDouble();
            break;
        case 42:
            pEllipse->m_dEndParam = ValueAsDouble();
            break;
        default:
            break;
        }
    });
    // The rotation stays unset: the final pass gives it the axis tilt with the frame.
    pEllipse->m_nClosed = SweepsFullTurn(pEllipse->m_dStartParam, pEllipse->m_dEndParam) ? 1 : 0;
    pObject = std::move(pEllipse);
    return bMore;
}

// A vertex has no end mark of its own: code 10 begins one, and its y and bulge follow. The vertex
// is therefore held in pending and stored when the next code 10 arrives, so the groups 10, 20, 42,
// 10, 20 store the first at the second 10.
bool CDxfFile::ReadLwPolylineEntity(std::unique_ptr<CDrawObject>& pObject) {
    auto pPolyline = std::make_unique<CPolylineObject>();
    std::vector<CPolyVertex>& vertices = pPolyline->m_vertices;
    bool bPending = false;
    CPolyVertex pending;
    const bool bMore = ReadEntityGroups(pPolyline.get(), [&] {
        switch (m_nGroupCode) {
        case 70:
            pPolyline->m_nFlags = ValueAsInt();
            break;
        case 10:
            if (bPending)
                vertices.push_back(pending);
            // A vertex without its own y keeps the one before.
            pending.x = ValueAsDouble();
            // Without this reset, an arc segment's bulge would pass on to the next vertex.
            pending.bulge = 0.0;
            bPending = true;
            break;
        case 20:
            pending.y = ValueAsDouble();
            break;
        case 42:
            pending.bulge = ValueAsDouble();
            break;
        default:
            break;
        }
    });
    // No further code 10 follows the last vertex, so it is stored here.
    if (bPending)
        vertices.push_back(pending);
    pObject = SettlePolyline(std::move(pPolyline));
    return bMore;
}

// The vertices are entities of their own after the header, so this reader goes through several of
// them and stops at the first that is neither VERTEX nor SEQEND. That one stays current for the
// section's loop.
bool CDxfFile::ReadPolylineEntity(std::unique_ptr<CDrawObject>& pObject) {
    auto pPolyline = std::make_unique<CPolylineObject>();
    if (!ReadEntityGroups(pPolyline.get(), [&] {
            if (m_nGroupCode == 70)
                pPolyline->m_nFlags = ValueAsInt();
        }))
        return false;
    for (;;) {
        if (std::strcmp(m_szValue, "SEQEND") == 0) {
            if (!SkipToNextEntity())
                return false;
            continue;
        }
        if (std::strcmp(m_szValue, "VERTEX") != 0)
            break;
        CPolyVertex vertex;
        int32_t nFlags = 0;
        // Null is passed so that a vertex's own layer and colour do not replace those of the
        // polyline.
        if (!ReadEntityGroups(nullptr, [&] {
                switch (m_nGroupCode) {
                case 10:
                    vertex.x = ValueAsDouble();
                    break;
                case 20:
                    vertex.y = ValueAsDouble();
                    break;
                case 42:
                    vertex.bulge = ValueAsDouble();
                    break;
                case 70:
                    nFlags = ValueAsInt();
                    break;
                default:
                    break;
                }
            }))
            return false;
        // A spline frame's control point is no vertex of the drawn line.
        if ((nFlags & 16) == 0)
            pPolyline->m_vertices.push_back(vertex);
    }
    pObject = SettlePolyline(std::move(pPolyline));
    return true;
}

bool CDxfFile::ReadSplineEntity(std::unique_ptr<CDrawObject>& pObject) {
    auto pSpline = std::make_unique<CSplineObject>();
    // Holds the x of a control or fit point until its y arrives; the point is stored with the y,
    // so an x alone adds nothing.
    double x = 0.0;
    const bool bMore = ReadEntityGroups(pSpline.get(), [&] {
        switch (m_nGroupCode) {
        case 70:
            pSpline->m_nFlags = ValueAsInt();
            break;
        case 71:
            pSpline->m_nDegree = ValueAsInt();
            break;
        case 40:
            pSpline->m_knots.push_back(ValueAsDouble());
            break;
        case 10:
        case 11:
            x = ValueAsDouble();
            break;
        case 20:
            pSpline->m_controlPoints.push_back(CSplineNode{x, ValueAsDouble()});
            break;
        case 21:
            pSpline->m_fitPoints.push_back(CSplineNode{x, ValueAsDouble()});
            break;
        default:
            break; // the counts 72 to 74: the lists are what the file gives
        }
    });
    const std::vector<double>& knots = pSpline->m_knots;
    // Fit point i takes knot i + 2. With 5 knots and 4 fit points, the first three get knots 2, 3
    // and 4, and the last gets 0. The sum is compared, because subtracting 2 from the size would
    // wrap round for a list of fewer than two knots.
    for (size_t i = 0; i < pSpline->m_fitPoints.size(); ++i)
        pSpline->m_fitParams.push_back(i + 2 < knots.size() ? knots[i + 2] : 0.0);
    // A curve that could not be saved and read back is not made.
    if (pSpline->HasSpans())
        pObject = std::move(pSpline);
    // The result tells whether reading can go on, even when no spline was made.
    return bMore;
}
