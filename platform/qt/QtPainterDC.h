#pragma once
// The device context on a Qt paint device: an image, and through the same class a printer or a
// widget. Raster operations other than copyPen work on image surfaces; printers copy.

#include "platform/DcSaveStack.h"
#include "platform/DcState.h"
#include "platform/DeviceContext.h"
#include "platform/qt/QtBrushMaker.h"

#include <QPainter>
#include <QPainterPath>

class QImage;
class QPaintDevice;

class CQtPainterDC : public CDeviceContext {
public:
    // The image must be in QImage::Format_RGB32 or Format_ARGB32_Premultiplied, the forms that take
    // raster operations; any other form, or a null image, throws std::invalid_argument.
    explicit CQtPainterDC(QImage& image);
    // Throws std::invalid_argument when the device cannot be painted on.
    CQtPainterDC(QPaintDevice& device, CDeviceCaps::Technology technology);
    ~CQtPainterDC() override;

    CQtPainterDC(const CQtPainterDC&) = delete;
    CQtPainterDC& operator=(const CQtPainterDC&) = delete;

    CDeviceCaps GetDeviceCaps() const override;

    void SetPen(const CPen& pen) override;
    CPen GetPen() const override { return m_state.m_pen; }
    void SetBrush(const CBrush& brush) override;
    CBrush GetBrush() const override { return m_state.m_brush; }
    void SetRasterOp(RasterOp rop) override;
    RasterOp GetRasterOp() const override { return m_state.m_rop; }
    void SetPolyFillMode(PolyFillMode mode) override;
    PolyFillMode GetPolyFillMode() const override { return m_state.m_fillMode; }
    // Qt finds a face for every name, so a font is always made.
    bool SetFont(const CDcFont& font) override;
    CDcFont GetFont() const override { return m_state.m_font; }
    void SetTextColor(uint32_t crColor) override;
    uint32_t GetTextColor() const override { return m_state.m_crText; }

    int SaveDC() override;
    bool RestoreDC(int nSavedDC) override;

    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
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
    void SetPixels(std::span<const CDevicePoint> points, uint32_t crColor) override;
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

    void SetBkMode(BkMode mode) override;
    BkMode GetBkMode() const override { return m_state.m_bkMode; }
    void SetBkColor(uint32_t crColor) override;
    uint32_t GetBkColor() const override { return m_state.m_crBk; }
    void SetBrushOrigin(CDevicePoint ptDevice) override;
    CDevicePoint GetBrushOrigin() const override { return m_state.m_ptBrushOrigin; }

private:
    // Combines the clip with an area in device pixels, held to the meta clip or the surface.
    void CombineClip(const QPainterPath& area, ClipMode mode);
    QPainterPath ClipFloor() const;
    QPainterPath SurfaceArea() const;

    // The clip in device pixels: the whole surface when there is none.
    QPainterPath DeviceClip() const;
    void SetDeviceClip(const QPainterPath& clip);

    struct CSaved {
        CDcState m_state;
        QPainterPath m_path;
        std::optional<QPainterPath> m_metaClip;
        bool m_bOwnClip = false;
    };

    void ApplyRasterOp();
    // Draws the source pixels into the destination, mirrored where it runs backwards, over what is
    // there.
    void DrawSource(QImage pixels, const CDeviceRect& rcDest);
    // Saves the painter and sets it up for a text: the clip, the text colour, the origin at the
    // reference point and the escapement.
    void BeginText(int32_t x, int32_t y, const CDeviceRect* pClip);
    // The painter's brush from the state: the brush, its origin and the colours a two-tone one takes.
    void ApplyBrush();
    // Fills the figure with the brush, strokes it with the pen or both; in the opaque mode the
    // background colour goes under the hatch and under the pen's line where its dashes leave gaps.
    void PaintFigure(const QPainterPath& figure, bool bFill, bool bStroke);
    bool HasPenGaps() const;
    // Draws a figure, or inside a bracket adds it to the path.
    void AddFigure(QPainterPath figure, bool bFilled);
    // One-pixel lines in an inverting raster op on a plain image surface go straight into its
    // pixels: the lines between the points of each count in turn, and back to each one's first
    // when bClose. False, and nothing drawn, when the state or the surface asks for the painter.
    bool DrawInvertedLines(std::span<const CDevicePoint> points, std::span<const uint32_t> counts,
                           bool bClose);
    // The path with its open figures closed and the fill mode in force, ready to fill or clip.
    QPainterPath ClosedPath() const;
    Qt::FillRule FillRule() const;

    QImage* m_pImage = nullptr; // the surface when it is an image
    QPaintDevice& m_device;
    CDeviceCaps::Technology m_technology;
    QPainter m_painter;
    CDcState m_state;
    QPainterPath m_path;
    std::optional<QPainterPath> m_metaClip; // device pixels
    bool m_bOwnClip = false;                // a clip narrower than the meta clip was selected
    CDcSaveStack<CSaved> m_saved;
    CQtBrushMaker m_brushMaker;
};
