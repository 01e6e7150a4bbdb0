/*
 * Runs print jobs against a fake printer service and checks the order of printer calls, the pages
 * drawn and what the status window was told. A job goes through SetNames, StartDoc, PrintPages and
 * EndDoc; the service, the status window and the page source each keep a log that the tests
 * compare afterwards. Cancelling works through the global g_bUserAbort, which a progress sink sets
 * while the job pumps messages.
 */
#include "output/PrintJob.h"

#include "common/UserAbort.h"
#include "output/AppPrinter.h"
#include "output/PrintPageSource.h"
#include "output/tests/PrinterFixtures.h"
#include "platform/HeadlessProgressSink.h"
#include "platform/PrintingStatus.h"
#include "platform/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

// The window side as calls: "enable 0/1", "open <title>|<printer>|<port line>", "page <text>",
// "close".
class CLoggedStatus : public CPrintingStatus {
public:
    void EnableMainWindow(bool bEnable) override { m_log.push_back(bEnable ? "enable 1" : "enable 0"); }
    void Open(const std::string& strTitle, const std::string& strPrinter,
              const std::string& strPortLine) override {
        m_log.push_back("open " + strTitle + "|" + strPrinter + "|" + strPortLine);
    }
    void SetPageText(const std::string& strText) override { m_log.push_back("page " + strText); }
    void Close() override { m_log.push_back("close"); }

    std::vector<std::string> m_log;
};

// Each page draws one rectangle whose left edge is the page index.
class CIndexPages : public CPrintPageSource {
public:
    void DrawPage(CDeviceContext& dc, int nPageIndex) override {
        dc.Rectangle({nPageIndex, 0, 10, 10});
        m_drawn.push_back(nPageIndex);
    }
    std::vector<int> m_drawn;
};

// The pump during which the user presses Cancel, after the given number of pumps.
class CCancellingSink : public CHeadlessProgressSink {
public:
    explicit CCancellingSink(int nPumpsBeforeCancel) : m_nLeft(nPumpsBeforeCancel) {}
    void Pump() override {
        // The decrement comes after the comparison, so 0 cancels at the first pump and 1 at the
        // second. A start of -1 is already past zero and counts further down, which the cases use
        // for no cancel.
        if (m_nLeft-- == 0)
            g_bUserAbort = 1;
    }

private:
    int m_nLeft;
};

class PrintJob : public ::testing::Test {
protected:
    void SetUp() override {
        m_service.AddPrinter(OfficePrinter());
        m_service.SetDefaultPrinter("office");
        m_printer.UpdatePrinterSelection(true);
    }
    void TearDown() override {
        // The installed sink and the abort flag are global and outlive the fixture, so both are
        // reset even when a test stops early.
        InstallProgressSink(nullptr);
        g_bUserAbort = 0;
    }

    // Declared before m_printer, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    CFakePrinterService m_service;
    CAppPrinter m_printer{m_service};
    CScriptedPrompter m_prompter;
    CLoggedStatus m_status;
    CIndexPages m_pages;
};

TEST_F(PrintJob, PrintsTheRangeOncePageByPage) {
    CPrintJob job(m_printer, m_prompter);
    job.SetNames("design", "office", "socket://10.0.0.5", 2, 3);
    ASSERT_TRUE(job.StartDoc(m_status));
    EXPECT_TRUE(job.PrintPages(m_pages));
    EXPECT_TRUE(job.EndDoc(true));

    EXPECT_EQ(m_pages.m_drawn, (std::vector<int>{1, 2})) << "page numbers from 1, indices from 0";
    EXPECT_EQ(m_service.Calls(), (std::vector<std::string>{"createdc office", "startdoc design", "startpage",
                                                           "endpage", "startpage", "endpage", "enddoc"}));
    ASSERT_EQ(m_service.Pages().size(), 2u);
    EXPECT_EQ(m_service.Pages()[1].Calls().back().m_rect.left, 2) << "each page on its own surface";
    // The main window is enabled again before the status window closes. In the other order Windows
    // could activate another application's window, as its owner would still be disabled.
    EXPECT_EQ(m_status.m_log, (std::vector<std::string>{"enable 0", "open design|office|on socket://10.0.0.5",
                                                        "page Page 2", "page Page 3", "enable 1", "close"}));
    EXPECT_TRUE(m_prompter.Shown().empty());
}

TEST_F(PrintJob, AFirstPageAfterTheLastPrintsNothingAndSucceeds) {
    CPrintJob job(m_printer, m_prompter);
    job.SetNames("design", "office", "p", 3, 2);
    ASSERT_TRUE(job.StartDoc(m_status));
    EXPECT_TRUE(job.PrintPages(m_pages));
    job.EndDoc(true);
    EXPECT_TRUE(m_pages.m_drawn.empty());
}

TEST_F(PrintJob, FailedStartTellsTheUserAndLeavesNothingRunning) {
    for (const bool bNoPrinter : {true, false}) {
        SCOPED_TRACE(bNoPrinter ? "no device context" : "the document does not start");
        CAppPrinter printer(m_service);
        if (bNoPrinter) {
            printer.Install(std::nullopt, CDevNames{"x", "missing", "p", false});
        } else {
            printer.UpdatePrinterSelection(true);
            // This acts on the service shared by both rounds, so the round without a printer has
            // to come first.
            m_service.FailStartDoc();
        }
        CScriptedPrompter prompter;
        prompter.QueueAnswer(IDOK);
        CLoggedStatus status;
        CPrintJob job(printer, prompter);
        job.SetNames("design", "office", "p", 1, 1);
        EXPECT_FALSE(job.StartDoc(status));
        ASSERT_EQ(prompter.Shown().size(), 1u);
        EXPECT_EQ(prompter.Shown()[0].m_stringId, 61702u);
        EXPECT_EQ(prompter.Shown()[0].m_strText, "Could not start print job.");
        EXPECT_EQ(status.m_log.back(), "close");
        EXPECT_EQ(status.m_log[status.m_log.size() - 2], "enable 1");
        CIndexPages pages;
        EXPECT_FALSE(job.PrintPages(pages)) << "a caller that goes on anyway prints nothing";
        EXPECT_FALSE(job.EndDoc(true));
        EXPECT_TRUE(pages.m_drawn.empty());
        EXPECT_EQ(prompter.Shown().size(), 1u);
    }
}

TEST_F(PrintJob, FailedPageOrCancelStopsTheLoopAndEndDocDropsTheDocument) {
    struct Case {
        const char* pszName;
        int nFailStartPage;
        int nFailEndPage;
        int nPumpsBeforeCancel;
        std::vector<int> drawn;
    };
    // Drawing lies between the start and the end of a page: when the second page fails to start,
    // only index 0 is drawn, and when it fails to end, index 1 has been drawn as well. A cancel at
    // the first pump still leaves page 0 drawn but keeps the loop from reaching page 1. A 0 in the
    // failure columns means no failure.
    const Case cases[] = {
        {"second page does not start", 2, 0, -1, {0}},
        {"second page does not end", 0, 2, -1, {0, 1}},
        {"cancelled during the first page's pump", 0, 0, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A new service per case, so that the call log and the failures set for one case do not
        // reach the next.
        CFakePrinterService service;
        service.AddPrinter(OfficePrinter());
        service.SetDefaultPrinter("office");
        service.FailStartPage(c.nFailStartPage);
        service.FailEndPage(c.nFailEndPage);
        CCancellingSink sink(c.nPumpsBeforeCancel);
        InstallProgressSink(&sink);
        CAppPrinter printer(service);
        printer.UpdatePrinterSelection(true);
        CIndexPages pages;
        CPrintJob job(printer, m_prompter);
        job.SetNames("design", "office", "p", 1, 3);
        ASSERT_TRUE(job.StartDoc(m_status)) << "the start clears an earlier cancel";
        EXPECT_FALSE(job.PrintPages(pages));
        EXPECT_EQ(pages.m_drawn, c.drawn);
        EXPECT_FALSE(job.EndDoc(false));
        EXPECT_EQ(service.Calls().back(), "abortdoc");
        // The sink is local to this round and must be uninstalled before it is destroyed.
        InstallProgressSink(nullptr);
        // Gives the next round a raised flag, so its StartDoc has to clear it; otherwise the job
        // could stop for the wrong reason.
        g_bUserAbort = 1; // as the cancelled job left it
    }
}

TEST_F(PrintJob, AJobLeftRunningIsDroppedAndGivesTheWindowBack) {
    {
        // The inner scope ends the job without EndDoc, so the abort and the closing of the window
        // must come from its destructor.
        CPrintJob job(m_printer, m_prompter);
        job.SetNames("design", "office", "p", 1, 1);
        ASSERT_TRUE(job.StartDoc(m_status));
    }
    EXPECT_EQ(m_service.Calls().back(), "abortdoc");
    EXPECT_EQ(m_status.m_log.back(), "close");
}

TEST_F(PrintJob, TitleIsCutToWholeCharacters) {
    // 30 ASCII characters and then three-byte characters: a cut at 31 bytes would split one.
    const std::string strTitle = std::string(30, 'a') + "\xE6\x97\xA5\xE6\x9C\xAC";
    CPrintJob job(m_printer, m_prompter);
    job.SetNames(strTitle, "office", "p", 1, 1);
    ASSERT_TRUE(job.StartDoc(m_status));
    job.EndDoc(false);
    // The title has 32 characters in 36 bytes. The expected name keeps 31 characters, the 30
    // letters and one whole three-byte character, 33 bytes in all, so the limit counts characters.
    // Index 1 is the start of the document, after the device context was created.
    EXPECT_EQ(m_service.Calls()[1], "startdoc " + std::string(30, 'a') + "\xE6\x97\xA5");
}

} // namespace
