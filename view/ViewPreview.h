#pragma once
// The output preview's view over the design: the medium as a white sheet on grey with the design as
// it will be output, the registration marks, the plotter's valid cut area and the page tiles, in one
// of three modes kept in the document (0 print and cut, 1 print only, 2 cut only). Its commands set
// the result that the editing view acts on once the preview closes.

#include "model/DrawPage.h"
#include "platform/qt/View.h"
#include "view/ZoomScrollArea.h"

#include <QPoint>
#include <cstdint>
#include <functional>

class CKELMORNDoc;
class CKELMORNView;

inline constexpr uint32_t ID_PREVIEW_FIT = 40600;
inline constexpr uint32_t ID_PREVIEW_ZOOM_IN = 40601;
inline constexpr uint32_t ID_PREVIEW_ZOOM_OUT = 40602;
inline constexpr uint32_t ID_PREVIEW_REPAINT = 40613;
inline constexpr uint32_t ID_PREVIEW_PRINT = 41800;
inline constexpr uint32_t ID_PREVIEW_CUT = 41801;
inline constexpr uint32_t ID_PREVIEW_PLOTTER = 41802;
inline constexpr uint32_t ID_PREVIEW_CLOSE = 41803;
inline constexpr uint32_t ID_PREVIEW_PRINT_AND_CUT = 41804;
inline constexpr uint32_t ID_PREVIEW_PRINT_ONLY = 41805;
inline constexpr uint32_t ID_PREVIEW_CUT_ONLY = 41806;

class CViewPreview : public CZoomScrollArea, public CView {
public:
    enum Result { resultNone = 0, resultPrint = 1, resultPlotter = 2 };
    static constexpr double kMaxZoom = 0.016; // pixels per micrometre
    static constexpr double kMinZoom = 0.0000625;

    explicit CViewPreview(CKELMORNDoc& doc);

    QWidget* GetWidget() override { return this; }
    // Fills the tile pages and fits the sheet of the current mode.
    void OnInitialUpdate() override;
    void OnDraw(CDeviceContext& dc) override;

    int GetResult() const { return m_nResult; }
    // The cut view needs a driver, and something to cut: a cut path or the weed border.
    bool CanCut() const;
    const CDrawPage& GetCutPage() const { return m_cutPage; }
    const CDrawPage& GetPrintPage() const { return m_printPage; }

    // Set by the opener.
    CKELMORNView* m_pEditingView = nullptr;
    int m_nPlotterModel = -1;
    bool m_bCarrierSheet = false;
    bool m_bFeedStrip = false; // the main frame's "InSide Message Print"
    // Opens the context menu at the screen point: a right click that zooms nothing asks for it.
    std::function<void(const QPoint&)> m_pfnContextMenu;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    void CreateCommands();
    void SetMode(int32_t nMode);
    // The sheet of the mode in millimetres, and the zoom fitted to it.
    void FitSheet();
    void CloseWith(int nResult);
    bool IsFrameIconic() const;

    CKELMORNDoc& m_doc;
    CDrawPage m_cutPage;
    CDrawPage m_printPage;
    int m_nResult = resultNone;
};
