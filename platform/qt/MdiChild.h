#pragma once
// The child frame of a document's views inside the main frame's multi-document area.

#include "platform/qt/CmdTarget.h"

#include <QMdiSubWindow>

class CDocument;
class CView;

class CMdiChild : public QMdiSubWindow, public CCmdTarget {
public:
    CMdiChild();
    // Its view goes with it, and must not look back at a frame half gone.
    ~CMdiChild() override;

    // The view that commands go to.
    CView* GetActiveView() const { return m_pView; }

    // Takes the template's view (which is the active view, in the document already) into the
    // frame, which owns its widget from then on: by default as the frame's one widget. A frame of
    // several panes makes its other views here.
    virtual void OnCreateClient(CView& view);
    // The initial update of every view of the document that lies inside the frame, in the
    // document's order; then the frame is shown when asked.
    virtual void InitialUpdateFrame(CDocument& document, bool bMakeVisible);

    // Runs the command once the current event is done, routed from this frame: its view, the view's
    // document, this frame, the main frame, the application.
    void PostCommand(uint32_t nID);

protected:
    // False refuses the user's close before the document is asked; a close by the document itself
    // is never refused.
    virtual bool CanClose() { return true; }
    // Closing the last frame of a document closes the document, when it agrees.
    void closeEvent(QCloseEvent* pEvent) override;

private:
    friend class CDocTemplate;

    friend class CDocument;
    friend class CView;
    // The view's window lies inside this frame.
    bool Holds(CView& view) const;
    // Another window shows the document, so that closing this frame leaves it open.
    bool HasViewsElsewhere(const CDocument& document) const;

    CView* m_pView = nullptr;
    bool m_bClosedByDocument = false;
};
