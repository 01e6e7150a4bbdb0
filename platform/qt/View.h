#pragma once
// The framework's side of a view: the window that shows a document inside a child frame. A view
// class derives from a Qt widget and from this.

#include "platform/qt/CmdTarget.h"

class CDocument;
class CMdiChild;
class CUpdateHint;
class QWidget;

class CView : public CCmdTarget {
public:
    // Leaves its document.
    ~CView() override;

    virtual QWidget* GetWidget() = 0;
    // Once the view sits in its frame with its document, before the frame is shown.
    virtual void OnInitialUpdate() {}
    // Its frame became the active child frame, or stopped being it.
    virtual void OnActivateView(bool /*bActivate*/) {}
    // The document changed (CDocument::UpdateAllViews); the hint, when there is one, says how. The
    // view is shown again.
    virtual void OnUpdate(CView* pSender, const CUpdateHint* pHint);

    CDocument* GetDocument() const { return m_pDocument; }
    // A further view of an open document in a window of its own, outside the templates' frames; it
    // leaves the document when it is destroyed.
    void AttachToDocument(CDocument& document);
    CMdiChild* GetParentFrame() const { return m_pFrame; }

private:
    friend class CDocument;
    friend class CDocTemplate;
    friend class CMdiChild;

    CDocument* m_pDocument = nullptr;
    CMdiChild* m_pFrame = nullptr;
};
