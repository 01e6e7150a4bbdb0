/*
 * Carries what the drawing types have in common: attributes, a four-corner frame, bounds and a
 * rotation, with the storing, painting and hit testing built on them. Drawing runs between
 * BeginDraw, which selects pen and brush and may open a path, and EndDraw, which fills and strokes
 * that path and puts the old tools back; the two share the saved state as members. In a record
 * these common fields come first, then the type's own count field and data.
 */
#include "model/DrawObject.h"

#include "common/AciColors.h"
#include "common/NotSupportedException.h"
#include "common/UnitHelpers.h"
#include "model/BulgeArc.h"
#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "model/FieldType.h"
#include "model/GradientFill.h"
#include "model/LayerList.h"
#include "model/PointField.h"
#include "model/PolyVertex.h"
#include "model/RotatePointAbout.h"
#include "model/StoredFields.h"
#include "platform/ProgressSink.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr uint16_t kTagLayerIndex = 0x402;
constexpr uint16_t kTagColorIndex = 0x403;
constexpr uint16_t kTagPenColor = 0x404;
constexpr uint16_t kTagLegacyByte = 0x405; // read and ignored
constexpr uint16_t kTagReverse = 0x406;
constexpr uint16_t kTagDeleted = 0x407;
constexpr uint16_t kTagTypeFieldCount = 0x408;
constexpr uint16_t kTagFrame0 = 0x440; // corners 0..3 at 0x440..0x443
constexpr uint16_t kTagRotation = 0x444;
constexpr uint16_t kTagLineStyle = 0x500;
constexpr uint16_t kTagLineWidth = 0x501;
constexpr uint16_t kTagFillColor = 0x510;
constexpr uint16_t kTagLegacyFill = 0x511; // 0 filled, else transparent
constexpr uint16_t kTagFillMode = 0x512;
constexpr uint16_t kTagGradientKind = 0x513;
constexpr uint16_t kTagGradientFirst = 0x514;
constexpr uint16_t kTagGradientSecond = 0x515;
constexpr uint16_t kTagGradientA = 0x516;
constexpr uint16_t kTagGradientB = 0x517;
constexpr uint16_t kTagGradientAngle = 0x518;
constexpr uint16_t kTagOutput = 0x520;
constexpr uint16_t kTagGroupId = 0x521;

constexpr uint32_t kSelectedPenColor = 0xFF0000; // blue
constexpr uint32_t kBlack = 0x000000;
constexpr double kRadPerDeg = std::numbers::pi / 180.0;

// A style that the interface never makes draws solid.
CPen::Style PenStyleOf(int32_t nLineStyle) {
    switch (nLineStyle) {
    case CDrawObject::lsDot:
        return CPen::Style::dot;
    case CDrawObject::lsDash:
        return CPen::Style::dash;
    case CDrawObject::lsDashDot:
        return CPen::Style::dashDot;
    case CDrawObject::lsDashDotDot:
        return CPen::Style::dashDotDot;
    case CDrawObject::lsNull:
        return CPen::Style::null;
    default:
        return CPen::Style::solid;
    }
}

CDevicePoint RoundToDevice(double x, double y) {
    return {MulToInt(std::round(x), 1), MulToInt(std::round(y), 1)};
}

double DirectionDegrees(double dx, double dy) {
    return std::atan2(dy, dx) / kRadPerDeg;
}

bool IsWithin(double v, double centre, double tol) {
    return v >= centre - tol && v <= centre + tol;
}

// The angle-sum test: the edges of a counter-clockwise outline subtend a full turn at a point
// inside it. A point on an edge's line makes an angle of half a turn and is outside.
bool EnclosesPoint(std::span<const CPointD> outline, const CPointD& pt) {
    long nTotal = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const CPointD& a = outline[i];
        const CPointD& b = outline[(i + 1) % outline.size()];
        // A corner has no direction from itself, so a point on one is settled before the angles
        // are taken.
        if (SamePoint(a, pt))
            return true;
        // Each atan2 jumps at half a turn, so the difference can come out a whole turn too low.
        // Directions of 170 and then -100 degrees give -270, which the next step turns into the
        // real 90.
        double angle = std::atan2(b.y - pt.y, b.x - pt.x) - std::atan2(a.y - pt.y, a.x - pt.x);
        if (angle <= -std::numbers::pi)
            angle += 2.0 * std::numbers::pi;
        if (!std::isfinite(angle) || angle >= std::numbers::pi)
            return false;
        // Angles are summed as whole ten-thousandths of a radian, with a nudge against truncation.
        // At the centre of a square each edge adds 15708, and the total of 62832 passes; a full
        // turn is 62831.85, so the limit leaves room for the digits cut off.
        nTotal += static_cast<long>(std::trunc((angle + 0.00009) * 10000.0));
    }
    return nTotal >= 62830;
}

} // namespace

void CDrawObject::Read(CDocFile& file, int nFields) {
    // Objects are read one by one during a load: a chance to see a pressed Escape.
    CProgressSink& sink = CurrentProgressSink();
    sink.Pump();
    if (sink.IsCancelled())
        throw CNotSupportedException();
    // The type's own field-count field is among the fields and is read by the type.
    if (nFields < 1)
        ThrowFormatError();
    // Fields are matched by tag, so their order is free and an absent field leaves its member as
    // it was. A tag without a case fails the load.
    ReadFields(file, nFields - 1, [&](uint16_t nTag, uint8_t) {
        switch (nTag) {
        case kTagLayerIndex:
            file.ReadDword(m_nLayerIndex);
            break;
        case kTagColorIndex:
            file.ReadDword(m_nColorIndex);
            break;
        case kTagPenColor:
            file.ReadDword(m_crPen);
            break;
        // The byte has to be consumed although nothing uses it, or the next field would be read
        // one byte early.
        case kTagLegacyByte: {
            int v;
            file.ReadByte(v);
            break;
        }
        case kTagOutput:
            m_bOutput = ReadFlagByte(file);
            break;
        case kTagReverse:
            m_bReverse = ReadFlagByte(file);
            break;
        case kTagDeleted:
            m_bDeleted = ReadFlagByte(file);
            break;
        case kTagLineStyle:
            file.ReadDword(m_nLineStyle);
            break;
        case kTagLineWidth:
            file.ReadDword(m_nLineWidth);
            break;
        case kTagFillColor:
            file.ReadDword(m_crFill);
            break;
        case kTagLegacyFill:
            m_nFillMode = ReadFlagByte(file) ? fmTransparent : fmSolid;
            break;
        case kTagFillMode:
            file.ReadDword(m_nFillMode);
            break;
        case kTagGradientKind:
            file.ReadDword(m_nGradientKind);
            break;
        case kTagGradientFirst:
            file.ReadDword(m_crGradientFirst);
            break;
        case kTagGradientSecond:
            file.ReadDword(m_crGradientSecond);
            break;
        case kTagGradientA:
            file.ReadDword(m_nGradientA);
            break;
        case kTagGradientB:
            file.ReadDword(m_nGradientB);
            break;
        case kTagGradientAngle:
            file.ReadDouble(m_dGradientAngle);
            break;
        case kTagFrame0:
        case kTagFrame0 + 1:
        case kTagFrame0 + 2:
        case kTagFrame0 + 3:
            ReadPoint(file, m_ptFrame[nTag - kTagFrame0]);
            break;
        case kTagRotation:
            file.ReadDouble(m_dRotation);
            break;
        case kTagGroupId:
            file.ReadDword(m_nGroupId);
            break;
        default:
            ThrowFormatError();
        }
    });
}

// A derived Write calls this first and adds its own count field after it. A field added here also
// needs a case in Read, which rejects tags it does not know. Read has no case for the type field,
// so that one must be consumed before Read is called.
void CDrawObject::Write(CDocFile& file) const {
    WriteGroupHeader(file, kTagObject, kObjectGroupCount);
    WriteDwordField(file, kTagType, GetType());
    WriteDwordField(file, kTagLayerIndex, m_nLayerIndex);
    WriteDwordField(file, kTagColorIndex, m_nColorIndex);
    WriteDwordField(file, kTagPenColor, m_crPen);
    WriteByteField(file, kTagOutput, m_bOutput);
    WriteByteField(file, kTagReverse, m_bReverse);
    WriteByteField(file, kTagDeleted, m_bDeleted);
    WriteDwordField(file, kTagLineStyle, m_nLineStyle);
    WriteDwordField(file, kTagLineWidth, m_nLineWidth);
    WriteDwordField(file, kTagFillColor, m_crFill);
    WriteDwordField(file, kTagFillMode, m_nFillMode);
    WriteDwordField(file, kTagGradientKind, m_nGradientKind);
    WriteDwordField(file, kTagGradientFirst, m_crGradientFirst);
    WriteDwordField(file, kTagGradientSecond, m_crGradientSecond);
    WriteDwordField(file, kTagGradientA, m_nGradientA);
    WriteDwordField(file, kTagGradientB, m_nGradientB);
    WriteDoubleField(file, kTagGradientAngle, m_dGradientAngle);
    for (int i = 0; i < 4; ++i)
        WritePointField(file, static_cast<uint16_t>(kTagFrame0 + i), m_ptFrame[i]);
    WriteDoubleField(file, kTagRotation, m_dRotation);
    WriteDwordField(file, kTagGroupId, m_nGroupId);
}

// Checks the header as well as the value, so a record whose type-specific part has another layout
// fails here instead of being read out of step.
void CDrawObject::ReadTypeFieldCount(CDocFile& file, int32_t nFields) {
    uint16_t nTag = 0;
    uint8_t nType = 0;
    uint8_t nCount = 0;
    file.ReadTag(nTag, nType, nCount);
    if (nTag != kTagTypeFieldCount || nType != ftDword || nCount != 1)
        ThrowFormatError();
    int32_t nValue = 0;
    file.ReadDword(nValue);
    if (nValue != nFields)
        ThrowFormatError();
}

void CDrawObject::WriteTypeFieldCount(CDocFile& file, int32_t nFields) {
    WriteDwordField(file, kTagTypeFieldCount, nFields);
}

// Moves past the four header bytes without checking them. The caller must then read exactly the
// payload that follows, in the order it was written.
void CDrawObject::SkipFieldHeader(CDocFile& file) {
    uint16_t nTag = 0;
    uint8_t nType = 0;
    uint8_t nCount = 0;
    file.ReadTag(nTag, nType, nCount);
}

// Accepts only an object whose whole bounding box lies inside the rectangle grown by the
// tolerances. With x from 0 to 10 and a tolerance of 1, a box from -1 to 11 passes and one from -2
// to 5 does not.
bool CDrawObject::IntersectsRect(double x1, double y1, double x2, double y2, double tolX, double tolY) const {
    if (m_bDeleted)
        return false;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    return m_rcBounds.minX >= x1 - tolX && m_rcBounds.maxX <= x2 + tolX && m_rcBounds.minY >= y1 - tolY &&
           m_rcBounds.maxY <= y2 + tolY;
}

// The plain frame test, 1 for a hit and 0 for a miss. The distance is left unset, so a type that
// ranks its candidates has to fill it in itself.
int CDrawObject::HitTest(double x, double y, double*, double tolX, double tolY) {
    if (m_bDeleted)
        return 0;
    return HitFrame({x, y}, tolX, tolY, m_ptFrame) ? 1 : 0;
}

void CDrawObject::SelectAllCorners(int32_t nMark) {
    m_nEdgeMark.fill(nMark);
}

size_t CDrawObject::AppendOutlinePoints(std::vector<CPointD>&) const {
    return 0;
}

// Copies the shared state and shifts what has a position; the bounds move along with the frame
// instead of being recalculated. Handle marks and the values that BeginDraw keeps for EndDraw are
// not taken over.
void CDrawObject::CopyFrom(const CDrawObject& source, const CPointD& offset) {
    m_strLayer = source.m_strLayer;
    m_nColorIndex = source.m_nColorIndex;
    m_nLayerIndex = source.m_nLayerIndex;
    m_bOutput = source.m_bOutput;
    m_bReverse = source.m_bReverse;
    m_bSelected = source.m_bSelected;
    m_bDeleted = source.m_bDeleted;
    m_nGroupId = source.m_nGroupId;
    m_bRotateHandles = source.m_bRotateHandles;
    m_bNodeEdit = source.m_bNodeEdit;
    m_rcBounds = {source.m_rcBounds.minX + offset.x, source.m_rcBounds.minY + offset.y,
                  source.m_rcBounds.maxX + offset.x, source.m_rcBounds.maxY + offset.y};
    m_dRotation = source.m_dRotation;
    for (size_t i = 0; i < m_ptFrame.size(); ++i)
        m_ptFrame[i] = Moved(source.m_ptFrame[i], offset);
    m_bShowNodes = source.m_bShowNodes;
    m_bNewObject = source.m_bNewObject;
    m_nSourceIndex = source.m_nSourceIndex;
    m_crPen = source.m_crPen;
    m_nLineStyle = source.m_nLineStyle;
    m_nLineWidth = source.m_nLineWidth;
    m_nFillMode = source.m_nFillMode;
    m_crFill = source.m_crFill;
    m_nGradientKind = source.m_nGradientKind;
    m_crGradientFirst = source.m_crGradientFirst;
    m_crGradientSecond = source.m_crGradientSecond;
    m_nGradientA = source.m_nGradientA;
    m_nGradientB = source.m_nGradientB;
    m_dGradientAngle = source.m_dGradientAngle;
}

// Must be paired with EndDraw under the same bPath and with m_bSelected unchanged, because both
// decide there whether a path is closed and whether the raster operation is put back.
void CDrawObject::BeginDraw(CDeviceContext& dc, CDrawPage& page, bool bPath) {
    m_penPrev = dc.GetPen();
    m_brushPrev = dc.GetBrush();
    if (m_bSelected) {
        // Drawn twice, the highlight takes itself off again.
        dc.SetBrush(CBrush::Solid(kBlack));
        m_nPenHalfWidth = 1;
        m_ropPrev = dc.GetRasterOp();
        dc.SetRasterOp(CDeviceContext::RasterOp::notXorPen);
        dc.SetPen(CPen::Solid(0, kSelectedPenColor));
        // No path is opened for a selected object: its lines go straight to the device, and
        // EndDraw skips the path work on the same test.
        return;
    }
    const CPen pen{PenStyleOf(m_nLineStyle), PenWidth(page), m_crPen};
    m_nPenHalfWidth = PenHalfWidth(page);
    if (bPath) {
        // A gradient also takes the null brush: EndDraw paints it inside the path before the
        // stroke, and a solid brush would cover it.
        dc.SetBrush(m_nFillMode == fmSolid ? CBrush::Solid(m_crFill) : CBrush::Null());
        if (!m_bNoPath)
            dc.BeginPath();
    } else {
        dc.SetBrush(CBrush::Null());
    }
    dc.SetPen(pen);
}

int32_t CDrawObject::PenWidth(const CDrawPage& page) const {
    if (PenStyleOf(m_nLineStyle) != CPen::Style::solid)
        return 1;
    // m_nLineWidth counts tenths of a document unit, and m_dScale * 1000 gives the device units
    // per document unit. A width of 0 still yields a pen of 1.
    return std::max(1, MulToInt(m_nLineWidth * 0.1 * page.m_dScale * 1000.0 + 0.5, 1));
}

int32_t CDrawObject::PenHalfWidth(const CDrawPage& page) const {
    if (m_bSelected)
        return 1;
    const int32_t nWidth = PenWidth(page);
    // Rounds up so that the clip test covers the full reach of the pen: widths of 3 and 4 both
    // give 2.
    return nWidth / 2 + nWidth % 2;
}

void CDrawObject::EndDraw(CDeviceContext& dc, CDrawPage& page, bool bPath) {
    if (m_bSelected) {
        dc.SetRasterOp(m_ropPrev);
    } else if (bPath && !m_bNoPath) {
        dc.EndPath();
        if (GetType() == otImage) {
            // A picture is painted inside its frame, neither stroked nor filled.
            PaintInsidePath(dc, page);
            dc.AbortPath();
        } else {
            // The gradient goes first so that the outline is stroked on top of it.
            if (m_nFillMode == fmGradient)
                FillGradientInPath(dc, page);
            if (PathMeetsClip(dc, page))
                dc.StrokeAndFillPath();
            else
                dc.AbortPath();
        }
    }
    if (!page.KeepsAttributes()) {
        dc.SetBrush(m_brushPrev);
        dc.SetPen(m_penPrev);
    }
    m_nPenHalfWidth = 0;
}

bool CDrawObject::FillGradientInPath(CDeviceContext& dc, CDrawPage& page) const {
    // The gradient runs across the unrotated frame; the object's rotation turns its bands.
    const CPointD ptCentre = Midpoint(m_ptFrame[0], m_ptFrame[2]);
    // Turning the frame back before taking its bounds gives the gradient the object's real size;
    // the bounds of a 10 by 10 frame turned by 45 degrees would be about 14.1 wide.
    std::array<CDevicePoint, 4> corners;
    for (size_t i = 0; i < corners.size(); ++i)
        corners[i] = page.DocToDevice(RotatePointAbout(-m_dRotation, ptCentre, m_ptFrame[i]));

    // Must come before SelectClipPath, which uses up the path and narrows the clip.
    const int nSaved = dc.SaveDC();
    const std::optional<CDeviceRect> box = dc.GetPathBounds();
    const bool bMeets = box && page.RectMeetsClip(*box);
    if (bMeets && dc.SelectClipPath()) {
        CGradientFill fill;
        fill.m_nKind = m_nGradientKind;
        fill.m_crFirst = m_crGradientFirst;
        fill.m_crSecond = m_crGradientSecond;
        fill.m_nParamA = m_nGradientA;
        fill.m_nParamB = m_nGradientB;
        fill.m_dAngle = page.m_nRotation + m_dGradientAngle;
        fill.m_rect = page.ToClipCoords(CGradientFill::BoundsOfPoints(corners));
        fill.m_dObjectRotation = m_dRotation;
        fill.m_bMirror = page.m_bMirror;
        fill.Draw(&dc);
    }
    // Brings the path back for the stroke, and the clip as it was.
    dc.RestoreDC(nSaved);
    return bMeets;
}

bool CDrawObject::PathMeetsClip(const CDeviceContext& dc, const CDrawPage& page) const {
    const std::optional<CDeviceRect> box = dc.GetPathBounds();
    // The box is that of the bare path, so the half width is passed along for the part of the
    // stroke that reaches beyond it. Without a box there is nothing to paint.
    return box && page.RectMeetsClipWithPen(*box, m_nPenHalfWidth);
}

void CDrawObject::DrawFrameHandles(CDeviceContext& dc, CDrawPage& page,
                                   const std::array<CPointD, 4>& corners) {
    std::array<CDevicePoint, 4> device;
    for (size_t i = 0; i < device.size(); ++i)
        device[i] = page.DocToDevice(corners[i]);
    const double ex = device[1].x - device[0].x;
    const double ey = device[1].y - device[0].y;
    const double dLength = std::hypot(ex, ey);
    // Corners 0 and 1 on the same device point give no axis to work along. Leaving before
    // BeginDraw means that nothing has to be undone.
    if (dLength < 0.005)
        return;

    BeginDraw(dc, page, true);
    // Each corner one device unit outside the frame along both of the frame's axes.
    const double ux = ex / dLength;
    const double uy = ey / dLength;
    // Tells on which side of the edge from corner 0 to corner 1 the frame lies, which depends on
    // how the page maps to the device; sy then turns the sideways unit outward.
    const double across = -uy * (device[3].x - device[0].x) + ux * (device[3].y - device[0].y);
    const double sy = across < 0.0 ? -1.0 : 1.0;
    static constexpr double kOutX[4] = {-1.0, 1.0, 1.0, -1.0};
    static constexpr double kOutY[4] = {-1.0, -1.0, 1.0, 1.0};
    std::array<CDevicePoint, 4> handles;
    for (size_t i = 0; i < handles.size(); ++i) {
        const double rx = device[i].x - device[0].x;
        const double ry = device[i].y - device[0].y;
        // For device corners (0,100), (100,100), (100,0) and (0,0) the axis is (1,0) and sy is -1.
        // Corner 0 gets along -1 and side 1, so its handle is at (-1,101); corner 2 gets 101 and
        // -101, so (101,-1).
        const double along = ux * rx + uy * ry + kOutX[i];
        const double side = -uy * rx + ux * ry + kOutY[i] * sy;
        handles[i] = {MulToInt(device[0].x + along * ux - side * uy, 1),
                      MulToInt(device[0].y + along * uy + side * ux, 1)};
    }
    DrawCornerHandles(dc, page, handles, corners);

    page.SetSegmentStart(handles[0]);
    for (size_t i = 1; i <= handles.size(); ++i)
        page.ClippedLineTo(dc, handles[i % handles.size()], 0);
    EndDraw(dc, page, true);
}

void CDrawObject::DrawCornerHandles(CDeviceContext& dc, CDrawPage& page,
                                    const std::array<CDevicePoint, 4>& points,
                                    const std::array<CPointD, 4>& corners) const {
    for (size_t i = 0; i < points.size(); ++i) {
        const int nColor = i == 0 ? CDrawPage::hcRed : CDrawPage::hcBlack;
        // With rotation handles the edges have none: HitFrameHandle skips them on the same flag,
        // so the two must agree.
        if (m_bRotateHandles) {
            page.DrawRoundHandle(dc, points[i], 5, false, nColor);
        } else {
            page.DrawSquareHandle(dc, points[i], 3, false, nColor);
            DrawEdgeArrow(dc, page, corners, static_cast<int>(i));
        }
    }
}

// Draws a filled arrowhead pointing away from the frame at the middle of the edge from corner
// nEdge to the next. Its size is fixed in device units, so it does not grow with the zoom.
void CDrawObject::DrawEdgeArrow(CDeviceContext& dc, CDrawPage& page, const std::array<CPointD, 4>& corners,
                                int nEdge) const {
    const size_t i = static_cast<size_t>(nEdge) % 4;
    const size_t j = (i + 1) % 4;
    // Outward is found in the unrotated frame, away from the opposite edge.
    const CPointD ptCentre = Midpoint(corners[0], corners[2]);
    std::array<CPointD, 4> upright;
    for (size_t k = 0; k < upright.size(); ++k)
        upright[k] = RotatePointAbout(-m_dRotation, ptCentre, corners[k]);
    const CPointD ptMid = Midpoint(upright[i], upright[j]);
    const CPointD ptOpposite = Midpoint(upright[(i + 2) % 4], upright[(i + 3) % 4]);
    const double dx = ptMid.x - ptOpposite.x;
    const double dy = ptMid.y - ptOpposite.y;
    const double dLength = std::hypot(dx, dy);
    // Eight device units expressed in document units, as the tip is placed before the conversion:
    // at a scale of 0.004 this is 2.
    const double dOut = 8.0 / (page.m_dScale * 1000.0);
    CPointD ptTip = ptMid;
    if (dLength > 0.0)
        ptTip = {ptMid.x + dx / dLength * dOut, ptMid.y + dy / dLength * dOut};
    const CDevicePoint tip = page.DocToDevice(RotatePointAbout(m_dRotation, ptCentre, ptTip));
    const CDevicePoint base = page.DocToDevice(Midpoint(corners[i], corners[j]));

    const double phi = std::atan2(static_cast<double>(base.y) - tip.y, static_cast<double>(base.x) - tip.x);
    // The two rear points lie 13 device units from the tip, about 18 degrees to either side of the
    // line to the edge. With the tip at (0,0) and the base at (0,8) they are (-4,12) and (4,12).
    const std::array<CDevicePoint, 3> arrow = {
        tip,
        RoundToDevice(tip.x + 13.0 * std::cos(phi + 0.314), tip.y + 13.0 * std::sin(phi + 0.314)),
        RoundToDevice(tip.x + 13.0 * std::cos(phi - 0.314), tip.y + 13.0 * std::sin(phi - 0.314)),
    };
    // The arrow puts back the tools it found, since callers go on drawing handles after it.
    const CPen penPrev = dc.GetPen();
    const CBrush brushPrev = dc.GetBrush();
    dc.SetBrush(CBrush::Solid(kBlack));
    dc.SetPen(CPen::Solid(0, kBlack));
    page.FillPolygon(dc, arrow);
    page.DrawClosedOutline(dc, arrow);
    dc.SetPen(penPrev);
    dc.SetBrush(brushPrev);
}

void CDrawObject::FindLayerIndex(const CLayerList& layers) {
    const int nIndex = layers.FindLayer(m_strLayer);
    // An unknown layer name leaves the index and the output flag as they were.
    if (nIndex < 0)
        return;
    m_nLayerIndex = nIndex;
    m_bOutput = false;
}

// Relies on m_nLayerIndex, so a layer known only by name has to go through FindLayerIndex first.
// Index 256 takes index and colour from the layer, 1 to 255 use the fixed colour table, and other
// values keep the present pen colour, as does a layer index out of range.
void CDrawObject::ResolveColor(const CLayerList& layers) {
    if (m_nColorIndex == 256) {
        if (m_nLayerIndex < 0 || static_cast<size_t>(m_nLayerIndex) >= layers.GetCount())
            return;
        const CLayer& layer = layers.GetAt(static_cast<size_t>(m_nLayerIndex));
        m_nColorIndex = layer.m_nColorIndex;
        m_crPen = layer.m_crColor;
    } else if (m_nColorIndex >= 1 && m_nColorIndex <= 255) {
        m_crPen = AciToRgb(m_nColorIndex);
    }
}

void CDrawObject::ResetFrameFromBounds() {
    // Counter-clockwise from the corner of both minima, with the first edge along x:
    // UpdateRotationFromFrame reads the object's direction from that edge. m_dRotation itself is
    // not reset here.
    m_ptFrame = {CPointD{m_rcBounds.minX, m_rcBounds.minY}, CPointD{m_rcBounds.maxX, m_rcBounds.minY},
                 CPointD{m_rcBounds.maxX, m_rcBounds.maxY}, CPointD{m_rcBounds.minX, m_rcBounds.maxY}};
}

bool CDrawObject::UpdateRotationFromFrame() {
    const double dx = m_ptFrame[1].x - m_ptFrame[0].x;
    const double dy = m_ptFrame[1].y - m_ptFrame[0].y;
    if (m_dRotation == 0.0 || (dx == 0.0 && dy == 0.0))
        return false;
    const double d = DirectionDegrees(dx, dy);
    const double dBack = DirectionDegrees(-dx, -dy);
    // An edge that points the opposite way counts as the same rotation. A stored 30 stays for an
    // edge at 30.05 or -149.95 and becomes 45 for an edge at 44.98.
    if (IsWithin(m_dRotation, d, 0.1) || IsWithin(m_dRotation, dBack, 0.1))
        return false;
    m_dRotation = std::round(d);
    return true;
}

bool CDrawObject::HitFrame(const CPointD& pt, double tolX, double tolY, std::span<const CPointD> corners) {
    // The outline without repeated corners; one that spans no area is a segment or a point.
    constexpr size_t kMaxCorners = 10;
    std::array<CPointD, kMaxCorners> outline;
    size_t n = 0;
    for (const CPointD& c : corners.first(std::min(corners.size(), kMaxCorners))) {
        if (n == 0 || !SamePoint(c, outline[n - 1]))
            outline[n++] = c;
    }
    // A closing corner equal to the first goes as well, so that no edge of zero length is left to
    // divide by below.
    while (n > 1 && SamePoint(outline[n - 1], outline[0]))
        --n;
    double dArea2 = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const CPointD& a = outline[i];
        const CPointD& b = outline[(i + 1) % n];
        // Adds up to twice the signed area: positive for a counter-clockwise outline, negative for
        // a clockwise one. The normals below and EnclosesPoint need the first kind, hence the
        // later reversal.
        dArea2 += a.x * b.y - b.x * a.y;
    }
    if (n < 3 || dArea2 == 0.0 || !std::isfinite(dArea2)) {
        if (corners.empty())
            return false;
        CRectD box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const CPointD& c : corners) {
            box = {std::min(box.minX, c.x), std::min(box.minY, c.y), std::max(box.maxX, c.x),
                   std::max(box.maxY, c.y)};
        }
        // Here each tolerance applies to its own axis, while a real outline grows by their
        // combined length: 3 and 4 give 5 all round.
        return pt.x >= box.minX - tolX && pt.x <= box.maxX + tolX && pt.y >= box.minY - tolY &&
               pt.y <= box.maxY + tolY;
    }
    if (dArea2 < 0.0)
        std::reverse(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(n));

    // Every edge moves outward by r: each corner along its bisector by r / cos(half the turn).
    const double r = std::hypot(tolX, tolY);
    std::array<CPointD, kMaxCorners> grown;
    for (size_t i = 0; i < n; ++i) {
        const CPointD& prev = outline[(i + n - 1) % n];
        const CPointD& cur = outline[i];
        const CPointD& next = outline[(i + 1) % n];
        const double l1 = std::hypot(cur.x - prev.x, cur.y - prev.y);
        const double l2 = std::hypot(next.x - cur.x, next.y - cur.y);
        const CPointD n1{(cur.y - prev.y) / l1, -(cur.x - prev.x) / l1};
        const CPointD n2{(next.y - cur.y) / l2, -(next.x - cur.x) / l2};
        const double dDenom = 1.0 + n1.x * n2.x + n1.y * n2.y;
        // A corner that turns back on itself moves along its first edge's normal only.
        const double k = dDenom > 1e-9 ? r / dDenom : r;
        const CPointD dir = dDenom > 1e-9 ? CPointD{n1.x + n2.x, n1.y + n2.y} : n1;
        // At a square corner the two normals are at right angles and dDenom is 1, so for r = 5 the
        // corner moves 5 along each normal and both edges shift outward by 5.
        grown[i] = {cur.x + dir.x * k, cur.y + dir.y * k};
    }
    return EnclosesPoint(std::span<const CPointD>(grown.data(), n), pt);
}

// Measures to the endless line through a and b, as cross product over length: from (20,3) to the
// line through (0,0) and (10,0) it is 3, though the point is past the end. Coinciding ends fall
// back to the distance from a.
double CDrawObject::DistanceToLine(const CPointD& a, const CPointD& b, const CPointD& p) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dLength = std::hypot(dx, dy);
    if (dLength == 0.0)
        return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / dLength;
}

// The sides count as endless lines, so a point far outside the frame but in line with a side still
// gets a distance near 0.
double CDrawObject::DistanceToSides(const std::array<CPointD, 4>& corners, const CPointD& p) {
    double dDistance = 2147483647.0;
    for (size_t i = 0; i < corners.size(); ++i)
        dDistance = std::min(dDistance, DistanceToLine(corners[i], corners[(i + 1) % corners.size()], p));
    return dDistance;
}

// Measures to the whole circle and not just to the arc between the ends. The bulge must not be 0,
// as a straight segment has no centre.
double CDrawObject::DistanceToBulgeCircle(const CPolyVertex& a, const CPointD& b, const CPointD& p) {
    const CBulgeArc arc(a.Point(), a.bulge, b);
    const CPointD& c = arc.GetCentre();
    return std::fabs(arc.GetRadius() - std::hypot(p.x - c.x, p.y - c.y));
}

void CDrawObject::ClearHandleMarks() {
    m_nCornerMark.fill(0);
    m_nEdgeMark.fill(0);
}

void CDrawObject::SetCornerMarks(int32_t nMark) {
    m_nCornerMark.fill(nMark);
}

// Marks the first handle near the point and returns 2. It clears nothing, so ClearHandleMarks has
// to run before it. Corner 0 is tried first, then the middle of edge 0, then corner 1 and so on,
// so on a small frame with several handles in reach the earlier one wins.
int CDrawObject::HitFrameHandle(double x, double y, double tolX, double tolY) {
    const CPointD pt{x, y};
    for (size_t i = 0; i < m_ptFrame.size(); ++i) {
        if (IsNear(pt, m_ptFrame[i], tolX, tolY)) {
            m_nCornerMark[i] = 1;
            return 2;
        }
        if (!m_bRotateHandles && IsNear(pt, Midpoint(m_ptFrame[i], m_ptFrame[(i + 1) % 4]), tolX, tolY)) {
            m_nEdgeMark[i] = 1;
            return 2;
        }
    }
    return 0;
}

CLineAttributes CDrawObject::GetLineAttributes() const {
    return {m_crPen, m_nLineStyle, m_nLineWidth};
}

void CDrawObject::SetLineAttributes(const CLineAttributes& line) {
    m_crPen = line.m_crColor;
    m_nLineStyle = line.m_nStyle;
    m_nLineWidth = line.m_nWidth;
}

CFillRecord CDrawObject::GetFillRecord() const {
    // Filled by position, so the order must be that of the members of CFillRecord; SetFillRecord
    // shows by name which value goes where.
    return {m_nFillMode,        m_crFill,     m_nGradientKind, m_crGradientFirst,
            m_crGradientSecond, m_nGradientA, m_nGradientB,    m_dGradientAngle};
}

void CDrawObject::SetFillRecord(const CFillRecord& fill) {
    m_nFillMode = fill.m_nFillType;
    m_crFill = fill.m_crFill;
    m_nGradientKind = fill.m_nFillOption;
    m_crGradientFirst = fill.m_crStart;
    m_crGradientSecond = fill.m_crEnd;
    m_nGradientA = fill.m_nHorizontal;
    m_nGradientB = fill.m_nVertical;
    m_dGradientAngle = fill.m_dRotation;
}
