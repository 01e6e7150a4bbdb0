#pragma once
// The program started on the offscreen platform with one new design, its child frame maximised,
// and helpers that press on the editing view's window in the pixels the zoom gives.

#include "app/DesignDocument.h"
#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "app/SplashWnd.h"
#include "app/tests/AppTestEnvironment.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/tests/QtTestApp.h"
#include "view/KELMORNView.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cmath>
#include <gtest/gtest.h>

class NewDesignProgram : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        m_pApp = std::make_unique<CMainApp>(std::vector<std::string>{}, "VOLTARI",
                                            std::make_unique<CDesignFactory>());
        ASSERT_TRUE(m_pApp->InitInstance());
        m_pFrame = m_pApp->MainFrame();
        ASSERT_TRUE(PumpUntil([&] { return m_pFrame->isVisible(); }));
        // The start-up splash takes the first input; a key ends it.
        if (CSplashWnd::Current())
            QTest::keyClick(m_pFrame, Qt::Key_Escape);
        ASSERT_TRUE(m_pFrame->DispatchCommand(ID_FILE_NEW));
        const auto& documents = m_pApp->m_pDesignTemplate->GetDocuments();
        ASSERT_EQ(documents.size(), 1u);
        m_pView = dynamic_cast<CKELMORNView*>(documents.front()->GetViews().front());
        ASSERT_TRUE(m_pView);
        m_pFrame->MdiArea()->subWindowList().front()->showMaximized();
        ASSERT_TRUE(PumpUntil(
            [&] { return m_pView->viewport()->isVisible() && m_pView->viewport()->width() > 300; }));
        QTest::qWait(20);
    }

    CKELMORNDoc& Design() { return m_pView->GetDesignDocument(); }
    // Model millimetres to the viewport's pixels, a few pixels off.
    QPoint Pixel(double x, double y, int nOff = 0) {
        const double dHeight = Design().m_page.m_ptExtMax.y;
        const CDevicePoint pt =
            m_pView->DocToClient({static_cast<int32_t>(std::lround(x * 1000)),
                                  static_cast<int32_t>(std::lround((dHeight - y) * 1000))});
        return {pt.x + nOff, pt.y - nOff};
    }
    void ClickAt(const QPoint& pt) {
        QTest::mouseMove(m_pView->viewport(), pt);
        QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, {}, pt);
    }
    bool IsChecked(uint32_t nID) {
        m_pFrame->UpdateCommandUI();
        const auto* pAction = m_pFrame->findChild<QAction*>(QString::number(nID));
        return pAction && pAction->isChecked();
    }

    CAppTestEnvironment m_env;
    std::unique_ptr<CMainApp> m_pApp;
    CMainFrame* m_pFrame = nullptr;
    CKELMORNView* m_pView = nullptr;
};
