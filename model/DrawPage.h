#pragma once
// The drawing page: the owner of the drawing objects in drawing order and, at the same time, the
// context of one drawing or plot pass, whose transforms, clipped primitives and plot number texts
// every object draws and plots through.
//
// Document space is millimetres, y upwards. Device space is integers of one thousandth of a
// millimetre times m_dScale, y downwards. Plot space is doubles in plotter steps (m_dScale steps per
// millimetre), y upwards.

#include "common/PointD.h"
#include "model/PlotNumberText.h"
#include "platform/DevicePoint.h"
#include "platform/DeviceRect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CDeviceContext;
class CDocFile;
class CDrawObject;
class CMetaFileDC;
class CProgressSink;
class CRasterImage;
class CRectObject;
struct CImageCopyCache;

class CDrawPage {
public:
    enum OutputMode : int32_t {
        omScreen = 0,    // as edited
        omPrintPass = 1, // print pass of print-and-cut: cut objects without their line
        omCutLines = 2,  // cut lines only: cut objects, solid, unfilled
    };
    // Colour codes of the handle painters.
    enum HandleColor : int { hcBlue = 0, hcBlack = 1, hcRed = 2, hcGreen = 3 };

    static constexpr uint16_t kTagObjectList = 0x300;

    CDrawPage();
    virtual ~CDrawPage();
    CDrawPage(const CDrawPage&) = delete;
    CDrawPage& operator=(const CDrawPage&) = delete;

    // Reads the object list record and appends its objects (the page is fresh). A bad record raises
    // CNotSupportedException; the objects read before it stay, the one being read is dropped.
    void ReadObjects(CDocFile& file, CProgressSink& progress);
    void WriteObjects(CDocFile& file, CProgressSink& progress) const;

    // A selection set, or any page on screen that needs handles: a single object shows its nodes,
    // several show the selection frame.
    void DrawAll(CDeviceContext& dc, double dScale, CDevicePoint ptOrigin, int32_t nRotation);
    // The page itself in the mode of m_nOutputMode, without handles.
    void DrawAllForOutput(CDeviceContext& dc, double dScale, CDevicePoint ptOrigin, int32_t nRotation,
                          bool bMirror);
    // Clips drawing to the device rectangle, drawn into a surface whose top-left is that rectangle's;
    // none turns clipping and the offset off.
    void SetClipRect(const std::optional<CDeviceRect>& rect);
    // The clip as widened by SetClipRect; empty when there is none.
    const CDeviceRect& GetClipRect() const { return m_rcClip; }

    // The output flag of every object on that layer, or of that pen colour; objects that cannot be
    // cut (no line, images, metafiles, texts that are not outlines) get 0.
    void SetOutputFlagByLayer(int32_t nLayerIndex, bool bValue);
    void SetOutputFlagByColor(uint32_t crColor, bool bValue);

    // Width and height of the extents, counted from 0 or from a negative minimum.
    double ExtentWidth() const;
    double ExtentHeight() const;
    CDevicePoint DocToDevice(const CPointD& pt) const;
    void DocToPlot(CPointD& pt) const;
    // DocToPlot with the page's values taken once, for a record that runs many points through it:
    // the same arithmetic, so the same numbers to the bit.
    class CPlotTransform {
    public:
        // Room that WritePoint may use.
        static constexpr size_t kPointRoom = 2 * kThousandthsRoom;

        explicit CPlotTransform(const CDrawPage& page);

        void Apply(CPointD& pt) const {
            double x = pt.x - m_dShiftX;
            double y = pt.y - m_dShiftY;
            if (m_bTurn) {
                const double rx = m_dCos * x - m_dSin * y;
                const double ry = m_dSin * x + m_dCos * y;
                x = m_bTurnBackX ? rx - m_dTurnBackX : rx;
                y = m_bTurnBackY ? ry - m_dTurnBackY : ry;
            }
            pt.x = x * m_dScale + m_dOriginX;
            pt.y = y * m_dScale + m_dOriginY;
        }
        // x "," y of the point through the transform, written at p; returns the end.
        char* WritePoint(char* p, CPointD pt) const {
            Apply(pt);
            p = WriteThousandths(p, pt.x * 1000.0);
            *p++ = ',';
            return WriteThousandths(p, pt.y * 1000.0);
        }

    private:
        double m_dShiftX; // a negative extent minimum, else 0
        double m_dShiftY;
        double m_dScale;
        double m_dOriginX;
        double m_dOriginY;
        // The page rotation: a turn about the origin, then back into the first quadrant.
        bool m_bTurn;
        bool m_bTurnBackX;
        bool m_bTurnBackY;
        double m_dSin = 0.0;
        double m_dCos = 1.0;
        double m_dTurnBackX = 0.0;
        double m_dTurnBackY = 0.0;
    };
    // The plot numbers: a point through DocToPlot, a length in plot units, an angle in tenths of a
    // degree (the page rotation added when bAddRotation).
    void FormatPlotPoint(const CPointD& pt, std::string& strX, std::string& strY) const;
    void FormatPlotLength(double dLength, std::string& text) const;
    void FormatPlotAngle(double dAngle, std::string& text, bool bAddRotation) const;
    // The same written at p into a record as it is built; each returns the end of what it wrote,
    // which needs kThousandthsRoom bytes of room.
    char* WritePlotLength(char* p, double dLength) const;
    char* WritePlotAngle(char* p, double dAngle, bool bAddRotation) const;

    // Device primitives of the objects' drawing. Points are device points; while a clip is set the
    // clip origin is taken off before they reach the context.
    void MoveTo(CDeviceContext& dc, CDevicePoint pt);
    void LineTo(CDeviceContext& dc, CDevicePoint pt);
    void SetSegmentStart(CDevicePoint pt);
    // The segment from the segment start to pt, clipped to the clip widened by the pen's half
    // width; pt becomes the next segment's start. False when nothing of it is visible.
    bool ClippedLineTo(CDeviceContext& dc, CDevicePoint pt, int32_t nPenHalfWidth);
    // Handles turn with the handled object: the page's single object, else the selection frame.
    void DrawSquareHandle(CDeviceContext& dc, CDevicePoint pt, int32_t nHalfSize, bool bHollow, int nColor);
    void DrawRoundHandle(CDeviceContext& dc, CDevicePoint pt, int32_t nRadius, bool bHollow, int nColor);
    void DrawClosedOutline(CDeviceContext& dc, std::span<const CDevicePoint> points) const;
    // The closed outlines of the counts' points in turn (millimetres, each outline ending on its
    // start), unfilled in the pen: those within the clip widened by the pen's half width as one
    // figure, those across its edge segment by segment, those beyond it not at all.
    void DrawClippedOutlines(CDeviceContext& dc, std::span<const CPointD> points,
                             std::span<const int32_t> counts, int32_t nPenHalfWidth);
    void FillPolygon(CDeviceContext& dc, std::span<const CDevicePoint> points) const;
    CDeviceRect ToClipCoords(const CDeviceRect& rect) const;
    // For a rectangle in clip coordinates: true without a clip, else when it meets the clip.
    bool RectMeetsClip(const CDeviceRect& rect) const;
    bool RectMeetsClipWithPen(const CDeviceRect& rect, int32_t nPenHalfWidth) const;

    // Plays the picture into the box whose lower-left corner is the device point (x, y), turned by
    // the angle (degrees, counter-clockwise); a mirrored page mirrors it. Pages turned by 90 or 270
    // degrees and boxes outside the clip draw nothing: 0. The context's state is kept.
    int DrawMetafile(CDeviceContext& dc, const CMetaFileDC& metafile, int32_t x, int32_t y, int32_t nWidth,
                     int32_t nHeight, double dAngle);

    static uint32_t HandleColorValue(int nColor);

    // Paints the picture into the target whose lower-left device corner is (x, y), w across and h up;
    // a negative size mirrors that axis. The cache keeps the scaled copy between paints. False when
    // nothing was drawn.
    bool DrawImage(CDeviceContext& dc, CRasterImage& image, int32_t x, int32_t y, int32_t w, int32_t h,
                   CImageCopyCache& cache);

    std::vector<std::unique_ptr<CDrawObject>> m_objects; // index 0 is drawn first
    CPointD m_ptExtMin{0.0, 0.0};
    CPointD m_ptExtMax{297.0, 210.0};
    CPointD m_ptLimMin{0.0, 0.0};
    CPointD m_ptLimMax{0.0, 0.0};
    int32_t m_nAngleDir = 0;               // of an imported drawing ($ANGDIR); not stored
    std::unique_ptr<CRectObject> m_pFrame; // the frame of a selection of several objects
    double m_dScale = 1.0;                 // device units per thousandth of a millimetre
    CDevicePoint m_ptOrigin;
    int32_t m_nRotation = 0; // 0, 90, 180 or 270 degrees
    bool m_bMirror = false;  // the screen transform only
    bool m_bJoined = false;  // plot: the next object starts where the last one ended
    int32_t m_nOutputMode = omScreen;
    bool m_bHideObjects = false;
    bool m_bShowTraceResults = false; // an image's trace result is drawn right after it

private:
    CDevicePoint ToClip(CDevicePoint pt) const;
    double HandledRotation() const;
    CDevicePoint m_ptSegStart;
    CDevicePoint m_ptClipOrigin;
    CDeviceRect m_rcClip;
};
