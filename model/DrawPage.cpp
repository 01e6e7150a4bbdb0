/*
 * Loads and saves a page's object list, and runs its drawing passes by handing the page to each
 * object's Draw as the context to draw through. A pass first stores scale, origin and rotation in
 * the page; DocToDevice and the plot transform then read them, so mapping a point outside a pass
 * uses whatever the last one left. The clip is separate state: SetClipRect computes it from the
 * current scale, and the primitives test against it in device coordinates before taking the clip
 * origin off. Plot numbers take the same page values through their own transform, with y kept
 * upwards.
 */
#include "model/DrawPage.h"

#include "common/UnitHelpers.h"
#include "model/DocFile.h"
#include "model/DrawObject.h"
#include "model/DrawObjectFactory.h"
#include "model/ImageObject.h"
#include "model/PlotNumberText.h"
#include "model/PointField.h"
#include "model/RecordCount.h"
#include "model/RectObject.h"
#include "model/RotatePointAbout.h"
#include "model/StoredFields.h"
#include "platform/Brush.h"
#include "platform/DeviceContext.h"
#include "platform/Pen.h"
#include "platform/ProgressSink.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <iterator>
#include <numbers>
#include <vector>

namespace {

// These tags are shared by ReadObjects and WriteObjects. The reader raises a format error on a tag
// it does not list, so a new field needs a case there as well as a write.
constexpr uint16_t kTagObjectCount = 0x301;
constexpr uint16_t kTagExtMin = 0x302;
constexpr uint16_t kTagExtMax = 0x303;
constexpr uint16_t kTagLimMin = 0x304;
constexpr uint16_t kTagLimMax = 0x305;
// The group header, the type code field and the type's field-count field.
constexpr uint64_t kMinObjectRecordBytes = 4 + 8 + 8;

// The sink takes an int, so a position past 2 GB is reported as INT_MAX instead of wrapping to a
// negative number: 3,000,000,000 becomes 2,147,483,647.
int ProgressPosition(CDocFile& file) {
    return static_cast<int>(std::min<uint64_t>(file.GetPosition(), INT_MAX));
}

// Sine and cosine of a whole angle in degrees, exact on the quarter turns, so that a page turned by
// 90, 180 or 270 degrees maps whole units onto whole units.
void SinCosDegrees(int32_t nDegrees, double& s, double& c) {
    // The remainder is lifted into 0 to 359 first, because % keeps the sign in C++: -90 gives -90,
    // then 270, and so meets the exact case instead of falling to std::sin.
    switch (((nDegrees % 360) + 360) % 360) {
    case 0:
        s = 0.0;
        c = 1.0;
        return;
    case 90:
        s = 1.0;
        c = 0.0;
        return;
    case 180:
        s = 0.0;
        c = -1.0;
        return;
    case 270:
        s = -1.0;
        c = 0.0;
        return;
    default:
        s = std::sin(nDegrees * std::numbers::pi / 180.0);
        c = std::cos(nDegrees * std::numbers::pi / 180.0);
    }
}

// A double as a device coordinate, held within the 32-bit range.
int32_t ToDevice(double v) {
    return MulToInt(v, 1);
}

// The subtraction runs in double, since two 32-bit coordinates can differ by more than 32 bits
// hold: 2,000,000,000 minus -2,000,000,000 is 4,000,000,000, which ToDevice then limits.
CDevicePoint Offset(CDevicePoint pt, CDevicePoint by) {
    return {ToDevice(static_cast<double>(pt.x) - by.x), ToDevice(static_cast<double>(pt.y) - by.y)};
}

// Rounded a * b / c, as the clipper moves an end onto an edge; the product may pass 64 bits.
int64_t MulDivRound(int64_t a, int64_t b, int64_t c) {
    if (c == 0)
        return 0;
    return std::llround(static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(c));
}

// Edges in 64 bits, so that a 32-bit clip can be widened by a pen without overflow. A point
// exactly on an edge counts as inside.
struct CClipBox {
    int64_t left, top, right, bottom;

    // One bit per edge passed: 1 left, 2 right, 4 top, 8 bottom. A point beyond the left and top
    // edges gives 5, and 0 means inside. ClipSegment relies on the bits being separate when it
    // combines two codes.
    int Code(int64_t x, int64_t y) const {
        int code = 0;
        if (x < left)
            code |= 1;
        else if (x > right)
            code |= 2;
        if (y < top)
            code |= 4;
        else if (y > bottom)
            code |= 8;
        return code;
    }
};

// Cohen-Sutherland: cuts the segment down to its part inside the box; false when none is.
bool ClipSegment(int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1, const CClipBox& box) {
    int c0 = box.Code(x0, y0);
    int c1 = box.Code(x1, y1);
    // Each pass settles one edge of one end; eight passes settle them all.
    for (int nPass = 0; nPass < 8; ++nPass) {
        if ((c0 | c1) == 0)
            return true;
        // A shared bit means both ends lie beyond the same edge, so no part can cross the box.
        // Passing this test also guarantees that the ends differ along the axis cut below, which
        // keeps the divisor there from being zero.
        if ((c0 & c1) != 0)
            return false;
        const int c = c0 != 0 ? c0 : c1;
        int64_t x;
        int64_t y;
        // The cut point is found from (x0, y0) whichever end moves, as both lie on the same line.
        // For (0, 0) to (100, 50) and a left edge at 20, y is 0 + 50 * 20 / 100 = 10, so the end
        // moves to (20, 10).
        if (c & 1) {
            x = box.left;
            y = y0 + MulDivRound(y1 - y0, box.left - x0, x1 - x0);
        } else if (c & 2) {
            x = box.right;
            y = y0 + MulDivRound(y1 - y0, box.right - x0, x1 - x0);
        } else if (c & 4) {
            y = box.top;
            x = x0 + MulDivRound(x1 - x0, box.top - y0, y1 - y0);
        } else {
            y = box.bottom;
            x = x0 + MulDivRound(x1 - x0, box.bottom - y0, y1 - y0);
        }
        // The comparison tells which end was cut: had c come from the second end, c0 would be 0
        // and c would not. The moved end is coded again because it may still lie beyond another
        // edge.
        if (c == c0) {
            x0 = x;
            y0 = y;
            c0 = box.Code(x0, y0);
        } else {
            x1 = x;
            y1 = y;
            c1 = box.Code(x1, y1);
        }
    }
    // The last pass may have moved an end after the test at the top of the loop, so its result is
    // judged here.
    return (c0 | c1) == 0;
}

// Hands f the points moved by the clip origin when there is one, and with the first point once
// more at the end when bClose.
template <class F>
void WithDevicePoints(std::span<const CDevicePoint> points, bool bClip, CDevicePoint origin, bool bClose,
                      F f) {
    // With nothing to change, f gets the caller's own points without a copy.
    if (!bClip && !bClose) {
        f(points);
        return;
    }
    const size_t n = points.size() + (bClose ? 1 : 0);
    // Short outlines stay off the heap: a square handle needs four corners plus the closing point,
    // five of the sixteen places.
    constexpr size_t kInline = 16;
    std::array<CDevicePoint, kInline> inlineBuf;
    std::vector<CDevicePoint> heapBuf;
    CDevicePoint* pOut = inlineBuf.data();
    if (n > kInline) {
        heapBuf.resize(n);
        pOut = heapBuf.data();
    }
    for (size_t i = 0; i < points.size(); ++i)
        pOut[i] = bClip ? Offset(points[i], origin) : points[i];
    // This needs at least one point; DrawClosedOutline returns on an empty span before it asks for
    // closing.
    if (bClose)
        pOut[n - 1] = pOut[0];
    // The span refers to the local buffers, so f must use the points before it returns and not
    // keep them.
    f(std::span<const CDevicePoint>(pOut, n));
}

} // namespace

// The frame exists from the start because DrawAll and HandledRotation use it without testing the
// pointer.
CDrawPage::CDrawPage() : m_pFrame(std::make_unique<CRectObject>()) {}

// Defined here, where CDrawObject and CRectObject are complete types; the header only declares
// them, and unique_ptr needs the full type to delete one.
CDrawPage::~CDrawPage() = default;

void CDrawPage::ReadObjects(CDocFile& file, CProgressSink& progress) {
    progress.SetPos(ProgressPosition(file));
    int32_t nObjects = 0;
    // Fields are told apart by tag, so their order does not matter, and one that is absent leaves
    // its member as it was. Without a count field nObjects stays 0 and no objects are read.
    ReadGroupFields(file, [&](uint16_t nTag, uint8_t) {
        switch (nTag) {
        case kTagObjectCount:
            file.ReadDword(nObjects);
            break;
        case kTagExtMin:
            ReadPoint(file, m_ptExtMin);
            break;
        case kTagExtMax:
            ReadPoint(file, m_ptExtMax);
            break;
        case kTagLimMin:
            ReadPoint(file, m_ptLimMin);
            break;
        case kTagLimMax:
            ReadPoint(file, m_ptLimMax);
            break;
        default:
            ThrowFormatError();
        }
    });
    if (nObjects < 0)
        ThrowFormatError();
    // The count comes from the file, so it is put to RequireRoomFor at 20 bytes per record before
    // any object is created: a count of 1000 asks for 20,000 bytes.
    RequireRoomFor(file, static_cast<uint64_t>(nObjects), kMinObjectRecordBytes);

    for (int32_t i = 0; i < nObjects; ++i) {
        progress.SetPos(ProgressPosition(file));
        const int nCount = ReadGroupCount(file);
        uint16_t nTag = 0;
        uint8_t nType = 0;
        uint8_t nLength = 0;
        // The type has to be the first field of an object's group, as it decides which class is
        // created to read the rest.
        file.ReadTag(nTag, nType, nLength);
        if (nTag != CDrawObject::kTagType)
            ThrowFormatError();
        int32_t nObjectType = 0;
        file.ReadDword(nObjectType);
        std::unique_ptr<CDrawObject> pObject = CreateDrawObject(nObjectType);
        if (!pObject)
            ThrowFormatError();
        // The type field has already been consumed, so the object is told of one field fewer than
        // the group counts.
        pObject->Read(file, nCount - 1);
        // Appended only after Read has returned, so an exception destroys the half-read object
        // through pObject and the list holds complete ones.
        m_objects.push_back(std::move(pObject));
    }
    progress.SetPos(ProgressPosition(file));
}

void CDrawPage::WriteObjects(CDocFile& file, CProgressSink& progress) const {
    // The 5 is the number of fields written directly below, the count and four points. The objects
    // follow as groups of their own and are not included, so adding a page field means raising
    // this number.
    WriteGroupHeader(file, kTagObjectList, 5);
    WriteDwordField(file, kTagObjectCount, static_cast<int32_t>(m_objects.size()));
    WritePointField(file, kTagExtMin, m_ptExtMin);
    WritePointField(file, kTagExtMax, m_ptExtMax);
    WritePointField(file, kTagLimMin, m_ptLimMin);
    WritePointField(file, kTagLimMax, m_ptLimMax);
    for (const auto& pObject : m_objects) {
        pObject->Write(file);
        // Progress advances by one per object here, whereas ReadObjects reports file positions, so
        // the two need differently scaled sinks.
        progress.OffsetPos(1);
    }
}

// Besides the transform this resets the mirror and sets the output mode to omScreen, and both stay
// that way afterwards. A later DrawAllForOutput in another mode needs m_nOutputMode set again.
void CDrawPage::DrawAll(CDeviceContext& dc, double dScale, CDevicePoint ptOrigin, int32_t nRotation) {
    m_dScale = dScale;
    m_ptOrigin = ptOrigin;
    m_nRotation = nRotation;
    m_bMirror = false;
    m_nOutputMode = omScreen;
    const bool bSingle = m_objects.size() < 2;
    if (!m_bHideObjects) {
        for (const auto& pObject : m_objects) {
            auto* pImage = dynamic_cast<CImageObject*>(pObject.get());
            // While trace results are shown, the nodes belong to the trace result and not to the
            // image beneath it. The flag is raised for the one Draw call only, so later passes do
            // not show nodes.
            if (m_bShowTraceResults && pImage) {
                pImage->Draw(dc, *this);
                if (pImage->m_pTraceResult) {
                    pImage->m_pTraceResult->m_bShowNodes = bSingle;
                    pImage->m_pTraceResult->Draw(dc, *this);
                    pImage->m_pTraceResult->m_bShowNodes = false;
                }
                continue;
            }
            pObject->m_bShowNodes = bSingle;
            pObject->Draw(dc, *this);
            pObject->m_bShowNodes = false;
        }
    }
    // The frame handles stand outside the m_bHideObjects test, so hiding the objects still leaves
    // a multiple selection its handles.
    if (m_objects.size() >= 2)
        m_pFrame->DrawFrameHandles(dc, *this, m_pFrame->m_ptFrame);
}

// Reads m_nOutputMode but does not set it, so the caller chooses the mode first. The mode works by
// changing each object's line, fill and selection fields for one Draw call and putting them back,
// which is why the objects are modified during the pass even though they end up unchanged by it.
void CDrawPage::DrawAllForOutput(CDeviceContext& dc, double dScale, CDevicePoint ptOrigin, int32_t nRotation,
                                 bool bMirror) {
    m_dScale = dScale;
    m_ptOrigin = ptOrigin;
    m_nRotation = nRotation;
    m_bMirror = bMirror;
    for (const auto& pObject : m_objects) {
        CDrawObject& object = *pObject;
        // Objects not marked for output are skipped in the cut pass only; the print pass draws
        // them with their own line.
        if (m_nOutputMode == omCutLines && !object.m_bOutput)
            continue;
        const int32_t nLineStyle = object.m_nLineStyle;
        const int32_t nLineWidth = object.m_nLineWidth;
        const int32_t nFillMode = object.m_nFillMode;
        const bool bSelected = object.m_bSelected;
        if (m_nOutputMode == omPrintPass && object.m_bOutput) {
            object.m_nLineStyle = CDrawObject::lsNull; // the fill prints, the cut line does not
        } else if (m_nOutputMode == omCutLines) {
            object.m_nLineStyle = CDrawObject::lsSolid;
            object.m_nLineWidth = 0;
            object.m_nFillMode = CDrawObject::fmTransparent;
        } else if (m_nOutputMode == omScreen && bSelected) {
            object.m_nLineStyle = CDrawObject::lsNull; // its working copy is drawn over it
        }
        // Cleared after the test above has used the saved value, so that Draw runs as for an
        // unselected object.
        object.m_bSelected = false;
        object.Draw(dc, *this);
        object.m_nLineStyle = nLineStyle;
        object.m_nLineWidth = nLineWidth;
        object.m_nFillMode = nFillMode;
        object.m_bSelected = bSelected;
    }
}

// Uses the current m_dScale for the snapping, so the page's scale must be in place before the
// call. Clearing the clip leaves the old origin behind, which does no harm because ToClip ignores
// it while m_rcClip is empty.
void CDrawPage::SetClipRect(const std::optional<CDeviceRect>& rect) {
    if (!rect) {
        m_rcClip = {};
        return;
    }
    // Snapped outward to whole thousandths of a millimetre and one device unit wider.
    const double s = m_dScale;
    // The origin is the corner of the rectangle as given, not of the widened clip, so points in
    // the extra margin come out slightly negative on the surface.
    m_ptClipOrigin = {rect->left, rect->top};
    // With a scale of 2.5, a left edge of 11 is 4.4 thousandths, floored to 4, which is 10 units,
    // less one gives 9. A right edge of 21 is 8.4, raised to 9, which is 22.5 units, floored to
    // 22, plus one gives 23.
    m_rcClip = {ToDevice(std::ceil(std::floor(rect->left / s) * s) - 1.0),
                ToDevice(std::ceil(std::floor(rect->top / s) * s) - 1.0),
                ToDevice(std::floor(std::ceil(rect->right / s) * s) + 1.0),
                ToDevice(std::floor(std::ceil(rect->bottom / s) * s) + 1.0)};
}

// Only objects on the given layer change; the others keep their flags, so successive calls for
// different layers add up. Passing false clears the flag without regard to CanBeCut.
void CDrawPage::SetOutputFlagByLayer(int32_t nLayerIndex, bool bValue) {
    for (const auto& pObject : m_objects) {
        if (pObject->m_nLayerIndex == nLayerIndex)
            pObject->m_bOutput = bValue && pObject->CanBeCut();
    }
}

void CDrawPage::SetOutputFlagByColor(uint32_t crColor, bool bValue) {
    for (const auto& pObject : m_objects) {
        if (pObject->m_crPen == crColor)
            pObject->m_bOutput = bValue && pObject->CanBeCut();
    }
}

// A minimum of -10 and a maximum of 100 give 110, while a minimum of 20 and the same maximum give
// 100, since a positive minimum is not taken off. DocToDevice shifts x by the same rule, so the
// two must change together.
double CDrawPage::ExtentWidth() const {
    return m_ptExtMin.x < 0.0 ? m_ptExtMax.x - m_ptExtMin.x : m_ptExtMax.x;
}

double CDrawPage::ExtentHeight() const {
    return m_ptExtMin.y < 0.0 ? m_ptExtMax.y - m_ptExtMin.y : m_ptExtMax.y;
}

// Flips y against the top of the extents, turns the point about the origin, then shifts the result
// back to non-negative coordinates. The turn is 360 - r because y already runs downwards. For a
// 297 by 210 page at 90 degrees, (0, 0) becomes (0, 210), turns to (210, -0) and shifts by 297 to
// (210, 297), the lower right corner of the upright page.
CDevicePoint CDrawPage::DocToDevice(const CPointD& pt) const {
    double x = m_ptExtMin.x < 0.0 ? pt.x - m_ptExtMin.x : pt.x;
    double y = m_ptExtMax.y - pt.y;
    const int32_t r = m_nRotation;
    if (r != 0 && r <= 270) {
        double s;
        double c;
        SinCosDegrees(360 - r, s, c);
        const double w = ExtentWidth();
        const double h = ExtentHeight();
        const double rx = c * x - s * y;
        const double ry = s * x + c * y;
        // Which axis needs shifting back depends on the quarter turn: 90 degrees makes only y
        // negative, 180 both, 270 only x.
        x = r <= 90 ? rx : rx - (w * c - h * s);
        y = r <= 180 ? ry - (w * s + h * c) : ry;
    }
    if (m_bMirror)
        x = m_ptExtMax.x - x;
    return {ToDevice(std::floor(x * m_dScale * 1000.0) + m_ptOrigin.x),
            ToDevice(std::floor(y * m_dScale * 1000.0) + m_ptOrigin.y)};
}

void CDrawPage::DocToPlot(CPointD& pt) const {
    CPlotTransform(*this).Apply(pt);
}

// Takes the page's values once, so a transform built before the scale, origin, rotation or extents
// change keeps the old ones. The mirror is not taken over. With y upwards the turn uses the
// rotation itself, and the axes to shift back differ from DocToDevice: at 90 degrees on a 297 by
// 210 page, (0, 0) has only x shifted, by 210, giving (210, 0).
CDrawPage::CPlotTransform::CPlotTransform(const CDrawPage& page)
    : m_dShiftX(page.m_ptExtMin.x < 0.0 ? page.m_ptExtMin.x : 0.0),
      m_dShiftY(page.m_ptExtMin.y < 0.0 ? page.m_ptExtMin.y : 0.0), m_dScale(page.m_dScale),
      m_dOriginX(page.m_ptOrigin.x), m_dOriginY(page.m_ptOrigin.y),
      m_bTurn(page.m_nRotation != 0 && page.m_nRotation <= 270), m_bTurnBackX(page.m_nRotation <= 180),
      m_bTurnBackY(page.m_nRotation > 90) {
    if (!m_bTurn)
        return;
    SinCosDegrees(page.m_nRotation, m_dSin, m_dCos);
    const double w = page.ExtentWidth();
    const double h = page.ExtentHeight();
    m_dTurnBackX = w * m_dCos - h * m_dSin;
    m_dTurnBackY = w * m_dSin + h * m_dCos;
}

void CDrawPage::FormatPlotPoint(const CPointD& pt, std::string& strX, std::string& strY) const {
    CPointD plot = pt;
    DocToPlot(plot);
    FormatThousandths(plot.x * 1000.0, strX);
    FormatThousandths(plot.y * 1000.0, strY);
}

void CDrawPage::FormatPlotLength(double dLength, std::string& text) const {
    char buf[kThousandthsRoom];
    // The text is built from the range between buf and the returned end, so no terminating zero is
    // needed.
    text.assign(buf, WritePlotLength(buf, dLength));
}

void CDrawPage::FormatPlotAngle(double dAngle, std::string& text, bool bAddRotation) const {
    char buf[kThousandthsRoom];
    text.assign(buf, WritePlotAngle(buf, dAngle, bAddRotation));
}

char* CDrawPage::WritePlotLength(char* p, double dLength) const {
    return WriteThousandths(p, dLength * m_dScale * 1000.0);
}

char* CDrawPage::WritePlotAngle(char* p, double dAngle, bool bAddRotation) const {
    const double dTotal = bAddRotation ? dAngle + m_nRotation : dAngle;
    // Degrees times 10 are tenths, and times 1000 again are the thousandths the writer takes: 45
    // degrees are passed as 450,000.
    return WriteThousandths(p, dTotal * 10000.0);
}

CDevicePoint CDrawPage::ToClip(CDevicePoint pt) const {
    return m_rcClip.IsEmpty() ? pt : Offset(pt, m_ptClipOrigin);
}

void CDrawPage::MoveTo(CDeviceContext& dc, CDevicePoint pt) {
    const CDevicePoint p = ToClip(pt);
    dc.MoveTo(p.x, p.y);
}

void CDrawPage::LineTo(CDeviceContext& dc, CDevicePoint pt) {
    const CDevicePoint p = ToClip(pt);
    dc.LineTo(p.x, p.y);
}

// Must come before the first ClippedLineTo of a run. MoveTo does not set this start, and LineTo
// does not advance it.
void CDrawPage::SetSegmentStart(CDevicePoint pt) {
    m_ptSegStart = pt;
}

bool CDrawPage::ClippedLineTo(CDeviceContext& dc, CDevicePoint pt, int32_t nPenHalfWidth) {
    const CDevicePoint start = m_ptSegStart;
    // Advanced before any clipping, and to the unclipped point, so a segment that is not visible
    // still leaves the right start for the next one.
    m_ptSegStart = pt;
    if (m_rcClip.IsEmpty()) {
        dc.MoveTo(start.x, start.y);
        dc.LineTo(pt.x, pt.y);
        return true;
    }
    // Widened by half the pen because a line whose centre runs just outside the clip still paints
    // inside it. Clipping works on device points; the clip origin comes off only afterwards.
    const CClipBox box{int64_t{m_rcClip.left} - nPenHalfWidth, int64_t{m_rcClip.top} - nPenHalfWidth,
                       int64_t{m_rcClip.right} + nPenHalfWidth, int64_t{m_rcClip.bottom} + nPenHalfWidth};
    int64_t x0 = start.x;
    int64_t y0 = start.y;
    int64_t x1 = pt.x;
    int64_t y1 = pt.y;
    if (!ClipSegment(x0, y0, x1, y1, box))
        return false;
    // Each visible piece sets its own start, as the previous piece may have ended at a clip edge
    // or not been drawn.
    dc.MoveTo(ToDevice(static_cast<double>(x0 - m_ptClipOrigin.x)),
              ToDevice(static_cast<double>(y0 - m_ptClipOrigin.y)));
    dc.LineTo(ToDevice(static_cast<double>(x1 - m_ptClipOrigin.x)),
              ToDevice(static_cast<double>(y1 - m_ptClipOrigin.y)));
    return true;
}

double CDrawPage::HandledRotation() const {
    return m_objects.size() == 1 ? m_objects.front()->m_dRotation : m_pFrame->m_dRotation;
}

void CDrawPage::DrawSquareHandle(CDeviceContext& dc, CDevicePoint pt, int32_t nHalfSize, bool bHollow,
                                 int nColor) {
    if (!m_rcClip.IsEmpty() &&
        (pt.x < m_rcClip.left || pt.x > m_rcClip.right || pt.y < m_rcClip.top || pt.y > m_rcClip.bottom))
        return;
    const double dRotation = HandledRotation();
    const CPointD ptCentre{static_cast<double>(pt.x), static_cast<double>(pt.y)};
    const double h = nHalfSize;
    const std::array<CPointD, 4> square = {
        CPointD{ptCentre.x - h, ptCentre.y - h}, CPointD{ptCentre.x + h, ptCentre.y - h},
        CPointD{ptCentre.x + h, ptCentre.y + h}, CPointD{ptCentre.x - h, ptCentre.y + h}};
    std::array<CDevicePoint, 4> corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        // The angle is negated because device y runs downwards, which reverses the sense of a
        // turn. The corners remain device points here; FillPolygon and DrawClosedOutline take the
        // clip origin off themselves.
        const CPointD p = RotatePointAbout(-dRotation, ptCentre, square[i]);
        corners[i] = {ToDevice(std::round(p.x)), ToDevice(std::round(p.y))};
    }
    const uint32_t crColor = HandleColorValue(nColor);
    const CPen penPrev = dc.GetPen();
    const CBrush brushPrev = dc.GetBrush();
    dc.SetPen(CPen::Solid(0, crColor));
    if (!bHollow) {
        dc.SetBrush(CBrush::Solid(crColor));
        FillPolygon(dc, corners);
    }
    const CDeviceContext::RasterOp ropPrev = dc.GetRasterOp();
    // This raster operation inverts the exclusive or of pen and pixel: on white it shows the pen's
    // colour, and on a pixel already of that colour it gives white, so the outline stays visible
    // on a filled handle too.
    dc.SetRasterOp(CDeviceContext::RasterOp::notXorPen);
    DrawClosedOutline(dc, corners);
    dc.SetRasterOp(ropPrev);
    dc.SetBrush(brushPrev);
    dc.SetPen(penPrev);
}

void CDrawPage::DrawRoundHandle(CDeviceContext& dc, CDevicePoint pt, int32_t nRadius, bool bHollow,
                                int nColor) {
    if (!m_rcClip.IsEmpty() &&
        (pt.x < m_rcClip.left || pt.x > m_rcClip.right || pt.y < m_rcClip.top || pt.y > m_rcClip.bottom))
        return;
    const uint32_t crColor = HandleColorValue(nColor);
    const CPen penPrev = dc.GetPen();
    const CBrush brushPrev = dc.GetBrush();
    dc.SetPen(CPen::Solid(0, crColor));
    dc.SetBrush(bHollow ? CBrush::Null() : CBrush::Solid(crColor));
    // Ellipse is called on the context directly, so the clip origin has to be taken off here.
    const CDevicePoint c = ToClip(pt);
    // The extra unit makes up for right and bottom edges that GDI leaves out: radius 3 at 10 spans
    // 7 to 14, painting 7 to 13, centred on 10.
    dc.Ellipse({c.x - nRadius, c.y - nRadius, c.x + nRadius + 1, c.y + nRadius + 1});
    dc.SetBrush(brushPrev);
    dc.SetPen(penPrev);
}

void CDrawPage::DrawClosedOutline(CDeviceContext& dc, std::span<const CDevicePoint> points) const {
    if (points.empty())
        return;
    // A polyline, which leaves the current position of the object being drawn where it is.
    WithDevicePoints(points, !m_rcClip.IsEmpty(), m_ptClipOrigin, true,
                     [&](std::span<const CDevicePoint> pts) { dc.Polyline(pts); });
}

void CDrawPage::DrawClippedOutlines(CDeviceContext& dc, std::span<const CPointD> points,
                                    std::span<const int32_t> counts, int32_t nPenHalfWidth) {
    std::vector<CDevicePoint> within;
    std::vector<uint32_t> withinCounts;
    std::vector<CDevicePoint> device;
    const bool bClip = !m_rcClip.IsEmpty();
    const int64_t left = int64_t{m_rcClip.left} - nPenHalfWidth;
    const int64_t top = int64_t{m_rcClip.top} - nPenHalfWidth;
    const int64_t right = int64_t{m_rcClip.right} + nPenHalfWidth;
    const int64_t bottom = int64_t{m_rcClip.bottom} + nPenHalfWidth;
    for (const int32_t nCount : counts) {
        // A negative count is taken as 0 and one too large as the points that remain, so the span
        // is not overrun.
        const std::span<const CPointD> outline =
            points.first(std::min<size_t>(std::max(nCount, 0), points.size()));
        points = points.subspan(outline.size());
        if (outline.empty())
            continue;
        // The page turns by quarter turns: the device box is that of the mapped corners, and an
        // outline beyond the clip needs none of its points mapped.
        const auto [xMin, xMax] = std::minmax_element(
            outline.begin(), outline.end(), [](const CPointD& a, const CPointD& b) { return a.x < b.x; });
        const auto [yMin, yMax] = std::minmax_element(
            outline.begin(), outline.end(), [](const CPointD& a, const CPointD& b) { return a.y < b.y; });
        const CDevicePoint c0 = DocToDevice({xMin->x, yMin->y});
        const CDevicePoint c1 = DocToDevice({xMax->x, yMax->y});
        // The smallest document corner need not be the smallest device corner, since y is flipped
        // and the page may be turned or mirrored, so the mapped pair is ordered again.
        const auto [boxLeft, boxRight] = std::minmax(c0.x, c1.x);
        const auto [boxTop, boxBottom] = std::minmax(c0.y, c1.y);
        if (bClip && (boxRight < left || boxLeft > right || boxBottom < top || boxTop > bottom))
            continue;
        device.clear();
        std::transform(outline.begin(), outline.end(), std::back_inserter(device),
                       [this](const CPointD& pt) { return DocToDevice(pt); });
        if (!bClip || (boxLeft >= left && boxRight <= right && boxTop >= top && boxBottom <= bottom)) {
            // Collected in surface coordinates, as PolyPolygon below goes straight to the context;
            // the segment route passes device points because ClippedLineTo takes the origin off
            // itself.
            std::transform(device.begin(), device.end(), std::back_inserter(within),
                           [this](const CDevicePoint& pt) { return ToClip(pt); });
            withinCounts.push_back(static_cast<uint32_t>(device.size()));
            continue;
        }
        SetSegmentStart(device.front());
        // No closing segment is added, because the outline's last point repeats its first.
        for (const CDevicePoint& pt : std::span<const CDevicePoint>(device).subspan(1))
            ClippedLineTo(dc, pt, nPenHalfWidth);
    }
    if (withinCounts.empty())
        return;
    const CBrush brush = dc.GetBrush();
    dc.SetBrush(CBrush::Null());
    dc.PolyPolygon(within, withinCounts);
    dc.SetBrush(brush);
}

void CDrawPage::FillPolygon(CDeviceContext& dc, std::span<const CDevicePoint> points) const {
    WithDevicePoints(points, !m_rcClip.IsEmpty(), m_ptClipOrigin, false,
                     [&](std::span<const CDevicePoint> pts) { dc.Polygon(pts); });
}

CDeviceRect CDrawPage::ToClipCoords(const CDeviceRect& rect) const {
    const CDevicePoint topLeft = ToClip({rect.left, rect.top});
    const CDevicePoint bottomRight = ToClip({rect.right, rect.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// The clip is held in device coordinates, so the origin is added back first, in 64 bits to avoid
// overflow. The comparisons are strict: a rectangle that only touches the clip's edge does not
// meet it.
bool CDrawPage::RectMeetsClip(const CDeviceRect& rect) const {
    if (m_rcClip.IsEmpty())
        return true;
    const CDeviceRect r = rect.Normalized();
    const int64_t left = int64_t{r.left} + m_ptClipOrigin.x;
    const int64_t top = int64_t{r.top} + m_ptClipOrigin.y;
    const int64_t right = int64_t{r.right} + m_ptClipOrigin.x;
    const int64_t bottom = int64_t{r.bottom} + m_ptClipOrigin.y;
    return left < m_rcClip.right && right > m_rcClip.left && top < m_rcClip.bottom && bottom > m_rcClip.top;
}

bool CDrawPage::RectMeetsClipWithPen(const CDeviceRect& rect, int32_t nPenHalfWidth) const {
    // The extra unit gives even a pen of half width 0 some extent, so a flat line lying on the
    // clip's edge passes the strict test in RectMeetsClip.
    const int32_t d = nPenHalfWidth + 1;
    const CDeviceRect r = rect.Normalized();
    return RectMeetsClip({ToDevice(static_cast<double>(r.left) - d), ToDevice(static_cast<double>(r.top) - d),
                          ToDevice(static_cast<double>(r.right) + d),
                          ToDevice(static_cast<double>(r.bottom) + d)});
}

// Values carry blue in the high byte and red in the low one, so 0xFF0000 is blue. hcBlack and
// unlisted codes take the default, black.
uint32_t CDrawPage::HandleColorValue(int nColor) {
    switch (nColor) {
    case hcBlue:
        return 0xFF0000;
    case hcRed:
        return 0x0000FF;
    case hcGreen:
        return 0x00FF00;
    default:
        return 0x000000;
    }
}
