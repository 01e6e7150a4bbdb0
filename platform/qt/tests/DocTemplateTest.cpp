/*
 * Checks the life of documents opened through a template: opening, titles, refusal, reuse of an
 * open path, and the ways of closing. A fake log records what the documents and views are asked,
 * and its m_bAgreeToClose decides whether a document lets itself be closed. Removal of documents
 * and frames finishes in the event loop, so the tests pump before they expect them gone.
 */
#include "platform/qt/CommandIds.h"
#include "platform/qt/tests/TestFrameworkApp.h"
#include "platform/tests/TempDir.h"

#include <QMdiArea>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Counts the child frames still in the main frame's area, including any that are closing but not
// yet removed.
size_t FrameCount(const CTestFrameworkApp& app) {
    return app.GetMainFrame()->MdiArea()->subWindowList().size();
}

} // namespace

TEST(DocTemplate, OpensADocumentInItsOwnFrameAndTitlesItByItsFile) {
    CFakeLog log;
    auto pApp = CTestFrameworkApp::Make(log);
    CDocument* pDocument = pApp->OpenDocumentFile("/work/a.ZVD");
    ASSERT_TRUE(pDocument);
    // The document is read before the view's initial update, so the view can rely on its contents
    // there.
    EXPECT_EQ(log.m_entries, (std::vector<std::string>{"open a.ZVD", "initial update"}));
    EXPECT_EQ(pDocument->GetTitle(), "a.ZVD");
    ASSERT_EQ(pDocument->GetViews().size(), 1u);
    CMdiChild* pFrame = pDocument->GetViews().front()->GetParentFrame();
    EXPECT_EQ(pFrame->windowTitle(), "a.ZVD");
    EXPECT_TRUE(pFrame->isVisible());
    EXPECT_EQ(pFrame->widget(), pDocument->GetViews().front()->GetWidget());

    // Without a path the document is new and gets a numbered title; the file opened before used up
    // no number, so it is KELMOR1.
    CDocument* pNew = pApp->m_pTemplate->OpenDocumentFile(std::nullopt, *pApp->GetMainFrame());
    ASSERT_TRUE(pNew);
    EXPECT_EQ(pNew->GetTitle(), "KELMOR1");
    EXPECT_EQ(pApp->m_pTemplate->GetDocuments().size(), 2u);
}

TEST(DocTemplate, ARefusedDocumentLeavesNeitherDocumentNorFrame) {
    CFakeLog log;
    auto pApp = CTestFrameworkApp::Make(log);
    EXPECT_FALSE(pApp->OpenDocumentFile("/work/bad.ZVD"));
    EXPECT_TRUE(pApp->m_pTemplate->GetDocuments().empty());
    EXPECT_EQ(FrameCount(*pApp), 0u);
}

TEST(DocTemplate, TheSamePathOpensOnce) {
    CTempDir dir;
    const std::string file = dir.File("a.ZVD");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is opened.
    std::ofstream(file).put('x');
    CFakeLog log;
    auto pApp = CTestFrameworkApp::Make(log);
    CDocument* pFirst = pApp->OpenDocumentFile(file);
    // The path differs in its text, with an extra "." folder, but names the same file, so the
    // first document comes back.
    EXPECT_EQ(pApp->OpenDocumentFile(dir.Path() / "." / "a.ZVD"), pFirst);
    EXPECT_EQ(pApp->m_pTemplate->GetDocuments().size(), 1u);
}

TEST(DocTemplate, FileCloseDestroysTheDocumentOnceItsCommandIsDone) {
    CFakeLog log;
    auto pApp = CTestFrameworkApp::Make(log);
    CDocument* pDocument = pApp->OpenDocumentFile("/work/a.ZVD");
    ASSERT_TRUE(pDocument);
    int nRemoved = 0;
    pApp->m_pTemplate->SetOnDocumentRemoved([&] { ++nRemoved; });

    // The command is sent to the document's own child frame, so it does not depend on which frame
    // is active.
    ASSERT_TRUE(pApp->GetMainFrame()->DispatchCommand(ID_FILE_CLOSE,
                                                      pDocument->GetViews().front()->GetParentFrame()));
    // The document's own handler closed it: it goes once the event is done.
    EXPECT_EQ(pApp->m_pTemplate->GetDocuments().size(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return nRemoved == 1; }));
    EXPECT_TRUE(pApp->m_pTemplate->GetDocuments().empty());
    // The frame is awaited separately, since it may go later than its document.
    ASSERT_TRUE(PumpUntil([&] { return FrameCount(*pApp) == 0; }));
    // The document was asked before it was closed.
    EXPECT_EQ(log.m_entries.back(), "save modified");
}

TEST(DocTemplate, ClosingTheLastFrameAsksTheDocument) {
    CFakeLog log;
    auto pApp = CTestFrameworkApp::Make(log);
    CDocument* pDocument = pApp->OpenDocumentFile("/work/a.ZVD");
    ASSERT_TRUE(pDocument);
    CMdiChild* pFrame = pDocument->GetViews().front()->GetParentFrame();

    // A refusal makes close return false and leaves the document in the template.
    log.m_bAgreeToClose = false;
    EXPECT_FALSE(pFrame->close());
    EXPECT_EQ(log.m_entries.back(), "save modified");
    EXPECT_EQ(pApp->m_pTemplate->GetDocuments().size(), 1u);

    log.m_bAgreeToClose = true;
    EXPECT_TRUE(pFrame->close());
    // close returns at once, while the document goes only when later events are handled.
    ASSERT_TRUE(PumpUntil([&] { return pApp->m_pTemplate->GetDocuments().empty(); }));
}

TEST(DocTemplate, TheMainFrameClosesOnlyWhenEveryDocumentAgrees) {
    CFakeLog log;
    auto pApp = CTestFrameworkApp::Make(log);
    ASSERT_TRUE(pApp->OpenDocumentFile("/work/a.ZVD"));
    log.m_bAgreeToClose = false;
    // One document that refuses is enough to keep the main frame open and visible.
    EXPECT_FALSE(pApp->GetMainFrame()->close());
    EXPECT_TRUE(pApp->GetMainFrame()->isVisible());
    log.m_bAgreeToClose = true;
    EXPECT_TRUE(pApp->GetMainFrame()->close());
    ASSERT_TRUE(PumpUntil([&] { return pApp->m_pTemplate->GetDocuments().empty(); }));
}
