/*
 * Drives command dispatch through a real main frame and checks which target ran. Handlers of the
 * view, document, frame and application append to one shared log, so its entries show both who
 * handled a command and in what order. Each test declares its log before the application, because
 * the frame, the application and their handlers keep references to it.
 */
#include "platform/qt/MdiChild.h"
#include "platform/qt/tests/TestFrameworkApp.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A frame and application whose handlers write into the log like the fake document and view.
class CLoggingFrame : public CMdiFrame {
public:
    explicit CLoggingFrame(CFakeLog& log) : m_log(log) {}
    void Handle(uint32_t nID) {
        // The id is captured by value, since the handler runs long after this call has returned.
        OnCommand(nID, [this, nID] { m_log.m_entries.push_back("frame " + std::to_string(nID)); });
    }
    void Update(uint32_t nID, bool bEnable, int nCheck) {
        // The wanted state is copied into the handler, which gives the same answer at each query
        // until another Update for the id takes its place.
        OnUpdateCommand(nID, [=](CCmdUI& cmdUI) {
            cmdUI.Enable(bEnable);
            cmdUI.SetCheck(nCheck);
        });
    }

private:
    CFakeLog& m_log;
};

class CLoggingApp : public CApplication {
public:
    CLoggingApp(CFakeLog& log) : m_log(log) {
        auto pFrame = std::make_unique<CLoggingFrame>(log);
        // The raw pointer is taken before the move hands the frame to the application; it stays
        // usable as long as the application keeps that frame.
        m_pFrame = pFrame.get();
        SetMainFrame(std::move(pFrame));
        m_pTemplate = AddDocTemplate(
            std::make_unique<CDocTemplate>(102, "\nKELMOR", std::make_unique<CFakeFactory<>>(log)));
    }
    void Handle(uint32_t nID) {
        OnCommand(nID, [this, nID] { m_log.m_entries.push_back("app " + std::to_string(nID)); });
    }

    CLoggingFrame* m_pFrame;
    CDocTemplate* m_pTemplate;

private:
    CFakeLog& m_log;
};

struct CRouted {
    CFakeDocument* m_pDocument;
    CFakeView* m_pView;
};

// Opens an unnamed document and makes its frame the active child, so that a command sent to the
// main frame starts at this document's view. The casts rely on the template's fake factory.
CRouted OpenOne(CLoggingApp& app) {
    CDocument* pDocument = app.m_pTemplate->OpenDocumentFile(std::nullopt, *app.m_pFrame);
    app.m_pFrame->MdiArea()->setActiveSubWindow(pDocument->GetViews().front()->GetParentFrame());
    return {static_cast<CFakeDocument*>(pDocument), static_cast<CFakeView*>(pDocument->GetViews().front())};
}

} // namespace

TEST(CommandRoute, TheFirstTargetAlongViewDocumentFrameApplicationRunsIt) {
    TestApp();
    CFakeLog log;
    CLoggingApp app(log);
    app.m_pFrame->show();
    const CRouted routed = OpenOne(app);
    // 100 is handled everywhere, 200 from the document on, 300 by the frame and the application,
    // 400 by the application alone.
    for (const uint32_t nID : {100u, 200u, 300u, 400u}) {
        // The thresholds nest the handlers: 200 fails this test but passes the next two, so the
        // document, frame and application get it and the view does not.
        if (nID <= 100)
            routed.m_pView->Handle(nID);
        if (nID <= 200)
            routed.m_pDocument->Handle(nID);
        if (nID <= 300)
            app.m_pFrame->Handle(nID);
        app.Handle(nID);
    }
    // Opening the document writes to the log as well; from here on it holds the dispatches alone.
    log.m_entries.clear();
    for (const uint32_t nID : {100u, 200u, 300u, 400u})
        EXPECT_TRUE(app.m_pFrame->DispatchCommand(nID));
    EXPECT_EQ(log.m_entries, (std::vector<std::string>{"view 100", "document 200", "frame 300", "app 400"}));
    // No target has a handler for 500, which dispatch reports by returning false.
    EXPECT_FALSE(app.m_pFrame->DispatchCommand(500));
}

TEST(CommandRoute, UpdateHandlersDecideTheStateAndADisabledCommandDoesNotRun) {
    TestApp();
    CFakeLog log;
    CLoggingApp app(log);
    app.m_pFrame->Handle(600);
    app.m_pFrame->Handle(601);
    app.m_pFrame->Update(601, false, 1);
    app.m_pFrame->Update(602, true, 0); // a state without a handler

    // A handler alone is enough to enable 600; with no update handler it has no check state.
    EXPECT_TRUE(app.m_pFrame->QueryCommand(600).m_bEnabled);
    EXPECT_FALSE(app.m_pFrame->QueryCommand(600).m_check);
    EXPECT_FALSE(app.m_pFrame->QueryCommand(601).m_bEnabled);
    EXPECT_EQ(app.m_pFrame->QueryCommand(601).m_check, true);
    EXPECT_FALSE(app.m_pFrame->QueryCommand(700).m_bEnabled); // nobody handles it

    // 601 has a handler, but its update handler disables it, so dispatch returns false and the log
    // stays empty.
    EXPECT_FALSE(app.m_pFrame->DispatchCommand(601));
    EXPECT_TRUE(log.m_entries.empty());

    // The actions carry the ids and show the states.
    QAction* pEnabled = app.m_pFrame->AddCommand(600, "Six hundred");
    QAction* pDisabled = app.m_pFrame->AddCommand(601, "Six hundred one");
    QAction* pUnhandled = app.m_pFrame->AddCommand(700, "Seven hundred");
    // Brings the states queried above to the actions just added.
    app.m_pFrame->UpdateCommandUI();
    EXPECT_EQ(pEnabled->objectName(), "600");
    EXPECT_TRUE(pEnabled->isEnabled());
    EXPECT_FALSE(pEnabled->isCheckable());
    EXPECT_FALSE(pDisabled->isEnabled());
    EXPECT_TRUE(pDisabled->isChecked());
    EXPECT_FALSE(pUnhandled->isEnabled());

    // The log was empty until now, so the single entry comes from this trigger.
    pEnabled->trigger();
    EXPECT_EQ(log.m_entries, (std::vector<std::string>{"frame 600"}));
}

TEST(CommandRoute, APostedCommandRunsLaterFromItsOwnFrame) {
    TestApp();
    CFakeLog log;
    CLoggingApp app(log);
    app.m_pFrame->show();
    const CRouted first = OpenOne(app);
    const CRouted second = OpenOne(app);
    // From the active frame the command would reach the application.
    first.m_pView->Handle(800);
    app.Handle(800);
    // The second document was opened last and is active, while only the first one's view handles
    // 800. Routed from the active frame the command would log "app 800" instead of "view 800".
    ASSERT_EQ(app.m_pFrame->GetActiveChild(), second.m_pView->GetParentFrame());
    log.m_entries.clear();

    first.m_pView->GetParentFrame()->PostCommand(800);
    // Posting only queues the command; it runs once PumpUntil lets the events through.
    EXPECT_TRUE(log.m_entries.empty());
    ASSERT_TRUE(PumpUntil([&] { return !log.m_entries.empty(); }));
    EXPECT_EQ(log.m_entries, (std::vector<std::string>{"view 800"}));
    EXPECT_EQ(first.m_pView->GetDocument(), first.m_pDocument);
}

TEST(CommandRoute, BarControlsTakeTheStateOfTheirIdAndRunItWhenClicked) {
    TestApp();
    CFakeLog log;
    CLoggingApp app(log);
    app.m_pFrame->Handle(600);
    app.m_pFrame->Handle(601);
    app.m_pFrame->Update(601, false, 1);
    app.m_pFrame->Update(602, true, 0);
    // The frame is the Qt parent of the controls and deletes them with itself.
    auto* pButton = new QPushButton("Convert", app.m_pFrame);
    auto* pCheck = new QCheckBox("Background", app.m_pFrame);
    auto* pLabel = new QLabel("128", app.m_pFrame);
    auto* pOther = new QCheckBox("Outer only", app.m_pFrame);
    app.m_pFrame->AddBarControl(600, pButton);
    app.m_pFrame->AddBarControl(601, pCheck);
    app.m_pFrame->AddBarControl(602, pLabel);
    app.m_pFrame->AddBarControl(603, pOther); // nobody knows it
    app.m_pFrame->show();
    app.m_pFrame->UpdateCommandUI();
    EXPECT_EQ(pButton->objectName(), "600");
    EXPECT_TRUE(pButton->isEnabled());
    EXPECT_FALSE(pCheck->isEnabled());
    EXPECT_TRUE(pCheck->isChecked());
    // 602 has an update handler but no command handler, and that is enough to enable its label.
    EXPECT_TRUE(pLabel->isEnabled());
    // 603 has neither kind of handler, so its box is disabled.
    EXPECT_FALSE(pOther->isEnabled());

    QTest::mouseClick(pButton, Qt::LeftButton);
    EXPECT_EQ(log.m_entries, (std::vector<std::string>{"frame 600"}));
    // The state follows its update handler again, whatever a click left.
    app.m_pFrame->Update(601, true, 0);
    app.m_pFrame->UpdateCommandUI();
    // The update has just unchecked and enabled the box, so this click checks it; the next
    // UpdateCommandUI sets it back to the handler's 0.
    QTest::mouseClick(pCheck, Qt::LeftButton);
    EXPECT_EQ(log.m_entries, (std::vector<std::string>{"frame 600", "frame 601"}));
    EXPECT_TRUE(pCheck->isChecked());
    app.m_pFrame->UpdateCommandUI();
    EXPECT_FALSE(pCheck->isChecked());
}
