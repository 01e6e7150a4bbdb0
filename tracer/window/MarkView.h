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

namespace mark {

class CMarkView : public QAbstractScrollArea, public CView {
public:
    enum Mode { modeNone = 0, modeImage = 2, modeOutline = 4 };
    // The unsaved-data question's situations.
    enum class Discard { loading = 0, leaving = 1, other = 2 };
    enum ImageTool { toolNone = -1, toolPoint = 0, toolBrush = 1, toolFill = 2 };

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
    // 1 loaded, 0 failed.
    int LoadImageFile(const std::filesystem::path& path);
    // The bitmap the design program sent becomes the source image of a new job in image editing;
    // what the view held goes without a question.
    void ReceiveImage(std::vector<uint8_t> block);
    // "Einfügen beim Verlassen": the result file goes to the design program and the program ends.
    void InsertAndExit();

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
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void RegisterCommands();
    void RegisterZoomCommands();
    void RegisterExchangeCommands();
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
    int m_nOutlineTool = 0;
    int m_nUndoDepth;

    std::string m_strMousePosition;
    CPageCache m_page;
    bool m_bSyncingBars = false;
};

} // namespace mark
