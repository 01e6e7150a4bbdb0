#pragma once
// The base of every drawing object: the attributes that all shapes share and their stored form
// (the common part of the object record, group 0x400), the pen and brush set-up around a type's
// drawing, the frame with its handles, and the hit tests that the types build on.

#include "common/PointD.h"
#include "common/RectD.h"
#include "model/FillRecord.h"
#include "model/LineAttributes.h"
#include "platform/Brush.h"
#include "platform/DeviceContext.h"
#include "platform/DevicePoint.h"
#include "platform/Pen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CByteSink;
class CDocFile;
class CDrawPage;
class CLayerList;
struct CPolyVertex;

// Type codes of the object record (tag 0x401) and of CDrawObject::GetType.
enum DrawObjectType : int32_t {
    otLine = 0,
    otPolyline = 1,
    otArc = 2,
    otCircle = 3,
    otEllipse = 4,
    otSpline = 5,
    otText = 6,
    otRect = 7,
    otImage = 8,
    otRoundRect = 9,
    otMetafile = 10,
    otPlacement = 11, // never stored
    otTrace = 12,     // never stored
};

class CDrawObject {
public:
    enum LineStyle : int32_t { lsSolid, lsDot, lsDash, lsDashDot, lsDashDotDot, lsNull };
    enum FillMode : int32_t { fmTransparent, fmSolid, fmGradient };

    static constexpr uint16_t kTagObject = 0x400;
    static constexpr uint16_t kTagType = 0x401;
    // The group counts the type code, the common fields and the type's field-count field.
    static constexpr int kObjectGroupCount = 24;

    virtual ~CDrawObject() = default;
    CDrawObject(const CDrawObject&) = delete;
    CDrawObject& operator=(const CDrawObject&) = delete;

    virtual int32_t GetType() const = 0;
    // Recomputes m_rcBounds from the geometry.
    virtual void RecalcBounds() = 0;
    // Draws the object; false when it drew nothing (deleted).
    virtual bool Draw(CDeviceContext& dc, CDrawPage& page) = 0;
    // Writes the object's whole plot text in one write and returns that write's result; true
    // without writing when the object is not plotted. nContour picks one contour of an object
    // made of several, -1 all of it.
    virtual bool Plot(CByteSink& sink, CDrawPage& page, int nContour) = 0;

    // Reads the rest of an object record whose type code was read already: nFields counts the
    // fields that remain, the type's field-count field among them. A bad record or a pending user
    // abort raises CNotSupportedException.
    virtual void Read(CDocFile& file, int nFields);
    // Writes the whole object record.
    virtual void Write(CDocFile& file) const;

    // True when the bounding box lies inside the rectangle of the two corners, grown by the
    // tolerances.
    virtual bool IntersectsRect(double x1, double y1, double x2, double y2, double tolX, double tolY) const;
    // 0 no hit, 1 hit on the shape, 2 hit on a handle or node (marks set). The base tests the frame.
    virtual int HitTest(double x, double y, double* pDistance, double tolX, double tolY);
    virtual void SelectAllNodes(int32_t nMark) = 0;
    // Stores the mark in the four edge-handle marks.
    void SelectAllCorners(int32_t nMark);
    // Paints what the object shows inside the current path (its picture); true when painted.
    virtual bool PaintInsidePath(CDeviceContext& /*dc*/, CDrawPage& /*page*/) { return false; }
    // Appends the outline for welding and offsetting; returns the number of points appended.
    virtual size_t AppendOutlinePoints(std::vector<CPointD>& points) const;
    // CopyFrom, then the source's geometry moved by the offset. The source has the same type.
    virtual void CopyShape(const CDrawObject& source, const CPointD& offset) = 0;
    // Whether a cut condition may switch the output on: not for an object without a line. Types
    // that are never cut (pictures, texts that are not drawn as outlines) say no as well.
    virtual bool CanBeCut() const { return m_nLineStyle != lsNull; }

    CLineAttributes GetLineAttributes() const;
    void SetLineAttributes(const CLineAttributes& line);
    CFillRecord GetFillRecord() const;
    void SetFillRecord(const CFillRecord& fill);

    // The common attributes, positions moved by the offset; marks and drawing state stay.
    void CopyFrom(const CDrawObject& source, const CPointD& offset);

    // Pen and brush around a type's drawing; with bPath the figure becomes a path that EndDraw
    // fills and strokes.
    void BeginDraw(CDeviceContext& dc, CDrawPage& page, bool bPath);
    void EndDraw(CDeviceContext& dc, CDrawPage& page, bool bPath);
    // Half the width, rounded up, of the pen that BeginDraw sets on the page.
    int32_t PenHalfWidth(const CDrawPage& page) const;
    // Paints the gradient inside the current path; true when the path met the clip.
    bool FillGradientInPath(CDeviceContext& dc, CDrawPage& page) const;
    bool PathMeetsClip(const CDeviceContext& dc, const CDrawPage& page) const;
    // The selection frame of several objects, with its handles.
    void DrawFrameHandles(CDeviceContext& dc, CDrawPage& page, const std::array<CPointD, 4>& corners);
    // The outward arrow at the middle of frame edge nEdge (corner nEdge to the next).
    void DrawEdgeArrow(CDeviceContext& dc, CDrawPage& page, const std::array<CPointD, 4>& corners,
                       int nEdge) const;

    // On a layer of that name: its position becomes the layer index and the output flag is cleared.
    void FindLayerIndex(const CLayerList& layers);
    // Colour index 256 takes the index and colour of the object's layer (nothing when the layer
    // index is outside the list); 1..255 take the colour of the index table; others change nothing.
    void ResolveColor(const CLayerList& layers);
    void ResetFrameFromBounds();
    // Snaps the rotation to the first frame edge's direction in whole degrees when it strays from
    // that edge by more than 0.1 degree; true when it changed.
    bool UpdateRotationFromFrame();

    // True when the point lies inside the closed outline of the corners grown by the tolerances.
    static bool HitFrame(const CPointD& pt, double tolX, double tolY, std::span<const CPointD> corners);
    // Distance to the infinite line through a and b, or to a when they coincide.
    static double DistanceToLine(const CPointD& a, const CPointD& b, const CPointD& p);
    // The smallest distance to the lines of the four sides of a closed four-cornered outline.
    static double DistanceToSides(const std::array<CPointD, 4>& corners, const CPointD& p);
    // Distance to the full circle of the bulge arc from a to b.
    static double DistanceToBulgeCircle(const CPolyVertex& a, const CPointD& b, const CPointD& p);

    std::string m_strLayer;
    int32_t m_nColorIndex = 256; // 1..255 index table, 256 by layer, 0 none; in a document the colour row
    std::array<CPointD, 4> m_ptFrame{};
    double m_dRotation = 0.0; // degrees
    std::array<int32_t, 4> m_nCornerMark{};
    std::array<int32_t, 4> m_nEdgeMark{}; // edge i runs from corner i to corner i + 1
    int32_t m_nPenHalfWidth = 0;          // device units, while a pen is set
    int32_t m_nLayerIndex = 0;
    bool m_bOutput = false;
    bool m_bReverse = false;
    bool m_bSelected = false;
    bool m_bDeleted = false;
    int32_t m_nGroupId = -1;
    bool m_bRotateHandles = false;
    bool m_bNodeEdit = false;
    CRectD m_rcBounds;
    bool m_bShowNodes = false;
    bool m_bNewObject = false; // an undo record that stands for an object that did not exist
    int32_t m_nSourceIndex = -1;
    int32_t m_nSelCountAtHit = 0;
    uint32_t m_crPen = 0;
    int32_t m_nLineStyle = lsSolid;
    int32_t m_nLineWidth = 1; // tenths of a millimetre
    int32_t m_nFillMode = fmTransparent;
    uint32_t m_crFill = 0xFFFFFF;
    int32_t m_nGradientKind = 0;
    uint32_t m_crGradientFirst = 0;
    uint32_t m_crGradientSecond = 0xFFFFFF;
    int32_t m_nGradientA = 50; // percent
    int32_t m_nGradientB = 50; // percent
    double m_dGradientAngle = 0.0;
    bool m_bNoPath = false;

protected:
    CDrawObject() = default;

    bool IsPlotted() const { return m_bOutput && !m_bDeleted; }
    static CPointD Moved(const CPointD& pt, const CPointD& offset) {
        return {pt.x + offset.x, pt.y + offset.y};
    }
    // True when the point lies within the box of the centre grown by the tolerances, edges included.
    static bool IsNear(const CPointD& pt, const CPointD& ptCentre, double tolX, double tolY) {
        return pt.x >= ptCentre.x - tolX && pt.x <= ptCentre.x + tolX && pt.y >= ptCentre.y - tolY &&
               pt.y <= ptCentre.y + tolY;
    }
    void ClearHandleMarks();
    void SetCornerMarks(int32_t nMark);
    // The handles at the frame corners and edge middles: 2 with the mark of the handle hit, else 0.
    int HitFrameHandle(double x, double y, double tolX, double tolY);
    // Handles at the four device points, with the edge arrows of the corners when they scale.
    void DrawCornerHandles(CDeviceContext& dc, CDrawPage& page, const std::array<CDevicePoint, 4>& points,
                           const std::array<CPointD, 4>& corners) const;

    // The type's first field: its number of fields, which must be nFields exactly.
    static void ReadTypeFieldCount(CDocFile& file, int32_t nFields);
    static void WriteTypeFieldCount(CDocFile& file, int32_t nFields);
    // A field header whose value the caller reads by position.
    static void SkipFieldHeader(CDocFile& file);

private:
    // The device width of the object's own pen.
    int32_t PenWidth(const CDrawPage& page) const;

    CPen m_penPrev;
    CBrush m_brushPrev;
    CDeviceContext::RasterOp m_ropPrev = CDeviceContext::RasterOp::copyPen;
};
