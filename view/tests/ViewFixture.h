#pragma once
// An editing view of a fresh A4 design, shown offscreen, with helpers that hand the tools
// positions in millimetres as the pointer would.

#include "document/KELMORNDoc.h"
#include "document/tests/FakeDocumentHost.h"
#include "platform/RecordingDC.h"
#include "platform/qt/CmdUI.h"
#include "platform/qt/tests/QtTestApp.h"
#include "view/ConstrainPoint.h"
#include "view/KELMORNView.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

class ViewTest : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        m_pView = std::make_unique<CKELMORNView>(m_doc);
        m_pView->resize(600, 800);
        m_pView->show();
        QCoreApplication::processEvents();
        m_pView->ResetPageExtents();
    }

    // Whether the view enables the command, which it must know.
    bool IsEnabled(uint32_t nID) {
        CCmdUI cmdUI(nID);
        EXPECT_TRUE(m_pView->OnUpdateCmdUI(cmdUI));
        return cmdUI.m_bEnabled;
    }

    // Model millimetres to the view's document units.
    CDevicePoint Doc(const CPointD& pt) const {
        return {static_cast<int32_t>(std::lround((pt.x - std::min(m_doc.m_page.m_ptExtMin.x, 0.0)) * 1000)),
                static_cast<int32_t>(std::lround((m_doc.m_page.m_ptExtMax.y - pt.y) * 1000))};
    }
    int Begin(int32_t nMode, const CPointD& pt) {
        m_doc.m_nToolMode = nMode;
        const CDevicePoint ptDoc = Doc(pt);
        return m_pView->BeginCreation(ptDoc.x, ptDoc.y);
    }
    int Send(int nEvent, const CPointD& pt, uint32_t nFlags = 0) {
        const CDevicePoint ptDoc = Doc(pt);
        return m_pView->DispatchToolEvent(nFlags, ptDoc.x, ptDoc.y, nEvent);
    }
    // A press where the pointer has just moved to.
    void Click(const CPointD& pt, uint32_t nFlags = 0) {
        Send(teMove, pt, nFlags);
        Send(tePress, pt, nFlags);
    }
    template <class TObject> TObject& Pending() {
        EXPECT_EQ(m_pView->GetToolState(), ToolState::creating);
        return dynamic_cast<TObject&>(*m_doc.m_selection.m_objects.at(0));
    }
    template <class TObject> TObject& Committed() {
        EXPECT_EQ(m_doc.m_page.m_objects.size(), 1u);
        return dynamic_cast<TObject&>(*m_doc.m_page.m_objects.at(0));
    }

    CFakeDocumentHost m_host;
    CKELMORNDoc m_doc{m_host};
    std::unique_ptr<CKELMORNView> m_pView;
};

inline void ExpectPoint(const CPointD& pt, double x, double y) {
    EXPECT_NEAR(pt.x, x, 1e-9);
    EXPECT_NEAR(pt.y, y, 1e-9);
}
