#pragma once
// A device context that draws nothing and keeps every call as data, for tests of drawing code.
// It follows the state rules of a real context (save levels, the path bracket, path bounds), so
// that code which asks the context back behaves as it would on a surface. Its characters advance
// by the font's width, or half its height when the width is 0, and its cell is as high as the
// height, four fifths above the baseline (8 by 16 with the ascent 13 at the default size).
// It keeps the clip in device pixels as rectangles: a logical rectangle stands for the box its
// mapped corners span, a path for its bounds. A context with no clip holds the surface of its
// caps, or a wide square about the origin when they give no size.

#include "platform/DcSaveStack.h"
#include "platform/DcState.h"
#include "platform/DeviceContext.h"
#include "platform/RecordedCall.h"

#include <utility>
#include <vector>

class CRecordingDC : public CDeviceContext {
public:
    explicit CRecordingDC(const CDeviceCaps& caps = {});

    const std::vector<CRecordedCall>& Calls() const { return m_calls; }
    std::vector<const CRecordedCall*> CallsOf(CRecordedCall::Op op) const;
    // The straight lines that LineTo and PolylineTo drew, each from where it started, in order.
    std::vector<std::pair<CDevicePoint, CDevicePoint>> Lines() const;
    void Clear() { m_calls.clear(); }
    // From now on SetFont fails, as on a surface that cannot make fonts.
    void RefuseFonts() { m_bRefuseFonts = true; }

    CDeviceCaps GetDeviceCaps() const override { return m_caps; }

    void SetPen(const CPen& pen) override;
    CPen GetPen() const override { return m_state.m_pen; }
    void SetBrush(const CBrush& brush) override;
    CBrush GetBrush() const override { return m_state.m_brush; }
    void SetRasterOp(RasterOp rop) override;
    RasterOp GetRasterOp() const override { return m_state.m_rop; }
    void SetPolyFillMode(PolyFillMode mode) override;
    PolyFillMode GetPolyFillMode() const override { return m_state.m_fillMode; }
    bool SetFont(const CDcFont& font) override;
    CDcFont GetFont() const override { return m_state.m_font; }
    void SetTextColor(uint32_t crColor) override;
    uint32_t GetTextColor() const override { return m_state.m_crText; }

    int SaveDC() override;
    bool RestoreDC(int nSavedDC) override;

    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void PolylineTo(std::span<const CDevicePoint> points) override;
    CDevicePoint GetCurrentPosition() const override { return m_state.m_ptCurrent; }
    bool Polyline(std::span<const CDevicePoint> points) override;
    bool Polygon(std::span<const CDevicePoint> points) override;
    bool PolyBezier(std::span<const CDevicePoint> points) override;
    void Rectangle(const CDeviceRect& rect) override;
    void Ellipse(const CDeviceRect& rect) override;
    void Arc(const CDeviceRect& rect, CDevicePoint ptStart, CDevicePoint ptEnd) override;

    void BeginPath() override;
    bool EndPath() override;
    void AbortPath() override;
    bool FillPath() override;
    bool StrokePath() override;
    bool StrokeAndFillPath() override;
    bool SelectClipPath() override;
    // The box of the path's points; a Bezier curve counts with its control points.
    std::optional<CDeviceRect> GetPathBounds() const override;

    void IntersectClipRect(const CDeviceRect& rect) override;
    void ExcludeClipRect(const CDeviceRect& rect) override;
    void ResetClip() override;
    void SetMetaClip() override;

    CDeviceSize GetTextExtent(std::string_view text) const override;
    void TextOut(int32_t x, int32_t y, std::string_view text, const CDeviceRect* pClip = nullptr) override;
    CDcTextMetrics GetTextMetrics() const override;
    std::vector<int32_t> GetCharAdvances(std::string_view text) const override;
    void TextOutWithAdvances(int32_t x, int32_t y, std::string_view text,
                             std::span<const CTextAdvance> advances,
                             const CDeviceRect* pClip = nullptr) override;

    void SetPixel(int32_t x, int32_t y, uint32_t crColor) override;
    bool SetWorldTransform(const CWorldTransform& xform) override;
    CWorldTransform GetWorldTransform() const override { return m_state.m_transform; }

    bool StretchBitmap(const CDeviceBitmap& bitmap, const CDeviceRect& rcSource, const CDeviceRect& rcDest,
                       SourceOp op = SourceOp::copy) override;
    bool AlphaBlendBitmap(const CDeviceBitmap& bitmap, const CDeviceRect& rcSource, const CDeviceRect& rcDest,
                          uint8_t nConstantAlpha, bool bPerPixelAlpha) override;

    bool CloseFigure() override;
    bool FlattenPath() override;
    bool WidenPath() override;
    void SelectClipRegion(std::span<const CDeviceRect> rects, ClipMode mode) override;
    bool SelectClipPath(ClipMode mode) override;
    void OffsetClip(int32_t dx, int32_t dy) override;
    void FillRegion(std::span<const CDeviceRect> rects, const CBrush& brush) override;
    bool PolyPolygon(std::span<const CDevicePoint> points, std::span<const uint32_t> counts) override;
    const CDeviceRegion& Clip() const { return m_clip.m_clip; }

    void SetBkMode(BkMode mode) override;
    BkMode GetBkMode() const override { return m_state.m_bkMode; }
    void SetBkColor(uint32_t crColor) override;
    uint32_t GetBkColor() const override { return m_state.m_crBk; }
    void SetBrushOrigin(CDevicePoint ptDevice) override;
    CDevicePoint GetBrushOrigin() const override { return m_state.m_ptBrushOrigin; }

private:
    // The clip, its floor, and whether the clip is more than the floor.
    struct CClip {
        CDeviceRegion m_clip;
        CDeviceRegion m_floor;
        bool m_bOwn = false;
    };
    struct CSaved {
        CDcState m_state;
        std::vector<CDevicePoint> m_pathPoints;
        CClip m_clip;
    };

    CRecordedCall& Record(CRecordedCall::Op op, bool bResult = true);
    CRecordedCall& RecordText(int32_t x, int32_t y, std::string_view text, const CDeviceRect* pClip);
    // Inside a bracket a figure adds its points to the path.
    void AddToPath(std::span<const CDevicePoint> points);
    bool RecordFigure(CRecordedCall::Op op, std::span<const CDevicePoint> points, bool bWellFormed);
    bool UsePath(CRecordedCall::Op op);
    // Records the bitmap call with a copy of its rows when the bitmap can be stretched as asked.
    CRecordedCall& RecordBitmap(CRecordedCall::Op op, bool bOk, const CDeviceBitmap& bitmap,
                                const CDeviceRect& rcSource, const CDeviceRect& rcDest);
    // The device box of a logical rectangle under the transform in force.
    CDeviceRect DeviceBox(const CDeviceRect& rect) const;
    // Sets the clip from a combination, held to the floor.
    void CombineClip(const CDeviceRegion& region, ClipMode mode);

    CDeviceCaps m_caps;
    CDcState m_state;
    std::vector<CDevicePoint> m_pathPoints;
    CClip m_clip;
    CDcSaveStack<CSaved> m_saved;
    std::vector<CRecordedCall> m_calls;
    bool m_bRefuseFonts = false;
};
