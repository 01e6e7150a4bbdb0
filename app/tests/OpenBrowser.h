#pragma once
// The thumbnail browser of the running program: opened with Ctrl+B as the user presses it, its
// window and document, and its close as its close box gives it.

#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "platform/qt/View.h"
#include "platform/qt/tests/QtTestApp.h"
#include "view/BrowseDoc.h"
#include "view/BrowseFrame.h"

#include <QTest>

inline CBrowseDoc* BrowserDocument(const CMainApp& app) {
    for (const auto& pDocument : app.m_pBrowseTemplate->GetDocuments())
        if (!pDocument->GetViews().empty())
            return dynamic_cast<CBrowseDoc*>(pDocument.get());
    return nullptr;
}

inline CBrowseFrame* BrowserFrame(const CMainApp& app) {
    const CBrowseDoc* pDoc = BrowserDocument(app);
    return pDoc ? dynamic_cast<CBrowseFrame*>(pDoc->GetViews().front()->GetParentFrame()) : nullptr;
}

// Keys reach the frame's shortcuts while it is the active window, and its actions as the last idle
// left them.
inline void PressKey(CMainFrame& frame, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    frame.UpdateCommandUI();
    QTest::keyClick(&frame, key, modifiers);
}

// Ctrl+B, then the browser's first scan to its end.
inline void OpenBrowser(CMainApp& app) {
    PressKey(*app.MainFrame(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(BrowserFrame(app));
    ASSERT_TRUE(PumpUntil([&] { return !BrowserDocument(app)->IsBusy(); }));
}

// False when the browser refused; else once its document is gone.
inline bool CloseBrowser(CMainApp& app) {
    if (!BrowserFrame(app)->close())
        return false;
    return PumpUntil([&] { return app.m_pBrowseTemplate->GetDocuments().empty(); });
}
