#pragma once
// The tracing view: it holds the source image, the binary image, the contour and the outline of the
// job in one conversion, shows the binary image (image editing) or the outline (outline editing) at
// its zoom, converts, and loads and saves images and data files. The main frame's bars and menus
// call into it; the editing tools act on its mouse.

#include "common/PointD.h"
#include "platform/DevicePoint.h"
#include "platform/DeviceRect.h"
#include "platform/DeviceSize.h"
#include "platform/qt/View.h"
#include "tracer/SnapshotList.h"
#include "tracer/TraceConversion.h"
#include "tracer/window/BrushSize.h"
#include "tracer/window/MarkContext.h"
#include "tracer/window/MarkZoom.h"
#include "tracer/window/PageCache.h"

#include <QAbstractScrollArea>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class CDeviceContext;
class CRecordingDC;

namespace mark {

class CMarkView : public QAbstractScrollArea, public CView {
public:
    enum Mode { modeNone = 0, modeImage = 2, modeOutline = 4 };
    // The unsaved-data question's situations.
    enum class Discard { loading = 0, leaving = 1, other = 2 };
    enum ImageTool { toolNone = -1, toolPoint = 0, toolBrush = 1, toolFill = 2 };
    enum OutlineTool { outlineSelect = 0, outlineDeleteBreak = 1, outlineAddBreak = 2, outlineLineCurve = 3 };

    CMarkView(CMarkContext& context, CMarkViewHost& host, QWidget* pParent = nullptr);
    ~CMarkView() override;

    QWidget* GetWidget() override { return this; }
    void OnInitialUpdate() override;

    // Image editing (mode 2) from the source image: with bRebuild the binary image is made again.
    void SetMode(bool bForce, bool bRebuild);
    void SetThreshold(int nThreshold);
    void ToggleBackground();
    // The conversion of the binary image into the outline (mode 4); false, with the message, when
    // no outline came of it.
    bool Convert(int32_t nThickness, bool bInch, bool bOuterOnly);
    void ClearAll();
    // True when nothing unsaved would be lost, or the user lets it go.
    bool ConfirmDiscard(Discard situation);
    // The zoom commands 32778 ... 32787.
    void SetZoom(uint32_t nID);
    void FitZoom(FitKind kind);
    // The point (image pixels), or the middle of what is shown, comes to the middle of the window.
    void ScrollToCentre(std::optional<CPointD> ptCentre = std::nullopt);
    int SourceBitCount() const;
    void Settings();

    void ReadDataFile(const std::filesystem::path& path);
    void LoadDataCommand();
    void SaveDataCommand();
    void LoadImageCommand();
    // 1 loaded, 0 failed, -1 a kind of file that is not read.
    int LoadImageFile(const std::filesystem::path& path);
    // The bitmap the design program sent becomes the source image of a new job in image editing;
    // what the view held goes without a question.
    void ReceiveImage(std::vector<uint8_t> block);
    // "Einfügen beim Verlassen": the result file goes to the design program and the program ends.
    void InsertAndExit();
    // A packed bitmap that the image holder refuses as it is (a compressed one) read as a BMP file
    // into the source image; 1 when that worked.
    int DecodeViaTempFile(const std::vector<uint8_t>& block);
    void AcquireCommand();
    void SelectSourceCommand();

    // The outline tool of the main frame's buttons; the zoom tool goes off.
    void SetOutlineTool(int nTool);
    // Escape: the zoom tool goes off, or the stroke or the outline operation under way ends.
    void Cancel();
    void Undo();
    void Redo();

    int GetMode() const { return m_nMode; }
    const CTraceConversion& Conversion() const { return m_conversion; }
    bool IsBackgroundShown() const { return m_bShowBackground; }
    int GetZoom() const { return m_nZoom; }
    ZoomMode GetZoomMode() const { return m_zoomMode; }
    bool IsModified() const { return m_bModified; }
    const std::string& GetFileName() const { return m_strFileName; }
    bool IsZoomToolOn() const { return m_bZoomTool; }
    int GetImageTool() const { return m_nImageTool; }
    int GetBrush() const { return m_nBrush; }
    const CBrushSizes& GetBrushSizes() const { return m_aBrush; }
    int GetUndoDepth() const { return m_nUndoDepth; }
    int GetOutlineTool() const { return m_nOutlineTool; }
    OutlineSelection GetSelectionKind() const { return m_nSelKind; }
    int32_t GetSelectionIndex() const { return m_nSelIndex; }
    bool IsDragging() const { return m_nDragIndex >= 0; }
    bool IsDrawing() const { return m_bDrawing; }
    int32_t GetHighlight() const { return m_nHighlight; }
    // The brush rectangle shown over the image (image pixels), none while hidden.
    std::optional<CDeviceRect> ShownBrush() const;
    const CUndoHistory<CDIB>& ImageHistory() const { return m_imageUndo; }
    const CUndoHistory<COtlObj>& OutlineHistory() const { return m_outlineUndo; }
    int GetBaseDpi() const { return m_nBaseDpi; }
    // The document's size in image pixels: the binary image's, or the outline's canvas.
    CDeviceSize GetDocSize() const;
    // The image pixel shown at a point of the window; nothing outside the document.
    std::optional<CDevicePoint> ImagePixelAt(QPoint ptClient) const;
    // The window point where the image pixel's top-left corner shows.
    QPoint ClientPointOf(CDevicePoint ptPixel) const;

    // Paints the document as the screen shows it: rcVisible is the part in the document's device
    // pixels that the context shows, whose origin is that part's top-left corner.
    void OnDraw(CDeviceContext& dc, const CDeviceRect& rcVisible);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    void RegisterCommands();
    void RegisterZoomCommands();
    void RegisterExchangeCommands();
    void RegisterEditCommands();
    // Whether the image tools act: image editing at 100 % or more.
    bool ImageToolsActive() const;
    // The image tool chosen from a command: the brush outline goes, and the zoom tool.
    void ChooseImageTool(int nTool);
    void PointPress(CDevicePoint pixel, bool bWhite);
    void StrokeMove(CDevicePoint pixel);
    // The brush rectangle at the pixel, clipped to the image.
    CDeviceRect BrushRect(CDevicePoint pixel) const;
    void PaintBrush(CDevicePoint pixel, bool bWhite);
    void FillPress(CDevicePoint pixel, bool bWhite);
    void ShowBrushAt(std::optional<CDevicePoint> pixel);
    void OutlinePress(QPoint ptClient, Qt::KeyboardModifiers modifiers);
    void OutlineMove(QPoint ptClient, Qt::KeyboardModifiers modifiers);
    void OutlineRelease();
    // Starts a drag of the entry under the point when it belongs to the selection.
    bool StartDragOnSelection(CPathPoint pt, bool bSmooth);
    void CancelOutlineOperation();
    // The edit applied to the outline, kept for undo when it changed it.
    template <class Edit> void EditOutline(Edit edit);
    void ClearUndo();
    void StepHistory(bool bUndo);
    // The outline point (logical units) under a point of the window.
    CPathPoint OutlinePointAt(QPoint ptClient) const;
    // The image pixel under a point of the window, also outside the image.
    CDevicePoint DevicePixelAt(QPoint ptClient) const;
    // A context with the view's mapping, for the outline's hit tests.
    CRecordingDC HitContext() const;
    // The image pixels changed: their part of the page is drawn again.
    void RepaintPixels(const CDeviceRect& pixels);
    // The part of the window that the image pixels cover.
    QRect ClientRectOf(const CDeviceRect& pixels) const;
    void DrawOverlay();
    // The zoom, its mode and the point to centre; the view is repainted.
    void ApplyZoom(int nZoom, ZoomMode mode, std::optional<CPointD> ptCentre);
    void ZoomToolClick(QPoint ptClient, bool bIn);
    // Whether logical units are image pixels scaled by the zoom, rather than device pixels.
    bool ScaledMapping() const;
    double Scale() const { return m_nZoom / 100.0; }
    // The image point in the middle of the window.
    CPointD ShownCentre() const;
    // The document's extent in device pixels at the zoom.
    int64_t DeviceExtent(int32_t nPixels) const;
    void UpdateScrollBars();
    // Everything painted again.
    void Repaint();
    void ResetEditState();
    void UpdateCursor();
    void BrushCommand();
    void DrawTile(QImage& tile, const QRect& rcTile);
    void DrawOutlineMode(CDeviceContext& dc, const CDeviceRect& rcVisible);
    // The image pixels of a part of the document's device pixels, the image placed at the offset.
    CDeviceRect ImagePart(const CDeviceRect& rcVisible, double nScale, CDevicePoint offset) const;
    void SetMousePosition(QPoint ptClient);
    std::filesystem::path StartFolder(std::string_view section, std::string_view key) const;
    void SetTitle(const std::string& strTitle);

    CMarkContext& m_context;
    CMarkViewHost& m_host;
    CTraceConversion m_conversion;
    int m_nMode = modeNone;
    bool m_bShowBackground = false;
    ZoomMode m_zoomMode = ZoomMode::fixed;
    int m_nZoom = 100;
    bool m_bModified = false;
    std::string m_strFileName;
    uint32_t m_crBackground;
    int m_nBaseDpi;

    // The editing state.
    int m_nImageTool = toolNone;
    bool m_bZoomTool = false;
    int m_nBrush = 0;
    CBrushSizes m_aBrush{};
    bool m_bDrawing = false;
    bool m_bWhite = false;
    Qt::MouseButton m_strokeButton = Qt::NoButton;
    CDevicePoint m_ptLast{-1, -1};
    bool m_bBrushShown = false;
    int m_nOutlineTool = outlineSelect;
    OutlineSelection m_nSelKind = OutlineSelection::none;
    int32_t m_nSelIndex = -1;
    int32_t m_nDragIndex = -1;
    CPathPoint m_ptDragOrigin;
    CPathPoint m_ptDragStart;
    bool m_bSmooth = false;
    int32_t m_nHighlight = -1;
    CUndoHistory<CDIB> m_imageUndo;
    CUndoHistory<COtlObj> m_outlineUndo;
    int m_nUndoDepth;

    std::string m_strMousePosition;
    CPageCache m_page;
    bool m_bSyncingBars = false;
};

} // namespace mark
