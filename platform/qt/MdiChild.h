#pragma once
// The child frame of one view inside the main frame's multi-document area.

#include "platform/qt/CmdTarget.h"

#include <QMdiSubWindow>

class CView;

class CMdiChild : public QMdiSubWindow, public CCmdTarget {
public:
    CMdiChild();
    // Its view goes with it, and must not look back at a frame half gone.
    ~CMdiChild() override;

    CView* GetActiveView() const { return m_pView; }

    // Runs the command once the current event is done, routed from this frame: its view, the view's
    // document, this frame, the main frame, the application.
    void PostCommand(uint32_t nID);

protected:
    // Closing the last frame of a document closes the document, when it agrees.
    void closeEvent(QCloseEvent* pEvent) override;

private:
    friend class CDocTemplate;
    friend class CDocument;
    friend class CView;

    CView* m_pView = nullptr;
    bool m_bClosedByDocument = false;
};
