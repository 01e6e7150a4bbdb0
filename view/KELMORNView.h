#pragma once
// The editing view of a design document: the page with its frame and shadow, the objects, and the
// selection on top, drawn through the zoom view; the position and selection-size panes of the
// status bar; the page extents at the initial update; the active flag.

#include "platform/qt/View.h"
#include "view/TemplateInsertTarget.h"
#include "view/ZoomScrollArea.h"

#include <string>

class CKELMORNDoc;

inline constexpr uint32_t ID_INDICATOR_POSITION = 40001;
inline constexpr uint32_t ID_INDICATOR_WIDTH = 40002;
inline constexpr uint32_t ID_INDICATOR_HEIGHT = 40003;

class CKELMORNView : public CZoomScrollArea, public CView, public CTemplateInsertTarget {
public:
    explicit CKELMORNView(CKELMORNDoc& doc);

    QWidget* GetWidget() override { return this; }
    void OnInitialUpdate() override;
    void OnActivateView(bool bActivate) override;

    // The page rectangle from the paper (turned for landscape), then the zoom to fit it.
    void ResetPageExtents();
    void SetPendingTemplatePath(std::string strPath) override { m_strTemplatePath = std::move(strPath); }

    // The text of the position pane for a point in document units: millimetres, or inches with
    // nUnit 1, y counted upwards from the bottom of the page.
    std::string PositionText(CDevicePoint ptDoc, int nUnit) const;

    CKELMORNDoc& GetDesignDocument() const { return m_doc; }
    bool IsActive() const { return m_bActive; }

    // Paints the page in client pixels; nothing while the document is printing.
    void OnDraw(CDeviceContext& dc) override;

protected:
    void mouseMoveEvent(QMouseEvent* pEvent) override;

private:
    CKELMORNDoc& m_doc;
    bool m_bActive = false;
    bool m_bShowRegMarks = true;
    CDevicePoint m_ptLastMouse; // client pixels
    std::string m_strTemplatePath;
};
