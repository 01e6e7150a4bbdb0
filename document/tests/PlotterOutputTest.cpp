/*
 * Runs whole plotter jobs against a fake spooler, a scripted controller launcher and a document
 * host with queued prompt answers, then compares the bytes sent, the spooler calls, the prompts
 * shown and the end state of the jobs. Settings, controller exit codes and prompt answers have to
 * be in place before the output call, because the fakes hand them out while the job runs. A queue
 * that is not used up shows that the job asked less than expected. Tests that loop over cases
 * build fresh spoolers and outputs around the fixture's one document, so a changed setting lasts
 * into the next case.
 */
#include "common/StringTable.h"
#include "document/TextPlaceholder.h"
#include "document/tests/OutputJobFixture.h"
#include "platform/WholeFile.h"
#include "platform/tests/TempDir.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using JobState = CFakeJob::State;

// A failed read comes back as a text of its own, so a missing file shows up in a comparison and is
// not mistaken for an empty one.
std::string FileText(const std::string& strPath) {
    std::string strText;
    return ReadWholeFile(strPath, strText) == WholeFileRead::ok ? strText : "<no file>";
}

class PlotterOutput : public OutputJobFixture {
protected:
    // The stream of the line's page to a file: the orientation block leads.
    const std::string kLineFile = std::string("FN0,\x03") + kLinePage;

    // The string's text with its numbers in order.
    static std::string Text(uint32_t nId, std::initializer_list<int> numbers = {}) {
        // Each round works on the result of the one before, so the order of the list decides which
        // number lands in which placeholder.
        std::string strText = LoadString(nId);
        for (const int n : numbers)
            strText = ReplacePlaceholder(strText, "%d", std::to_string(n));
        return strText;
    }
    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> texts;
        for (const CShownPrompt& prompt : m_host.m_prompter.Shown())
            texts.push_back(prompt.m_strText);
        return texts;
    }
    // Takes the spooler as an argument so that tests with a local spooler can use it too;
    // JobStates is the short form for the fixture's own.
    static std::vector<JobState> JobStatesOf(const CFakeSpooler& spooler) {
        std::vector<JobState> states;
        for (const CFakeJob& job : spooler.Jobs())
            states.push_back(job.m_state);
        return states;
    }
    std::vector<JobState> JobStates() const { return JobStatesOf(m_spooler); }
    void Answer(std::initializer_list<int> answers) {
        for (const int nAnswer : answers)
            m_host.m_prompter.QueueAnswer(nAnswer);
    }
    // Exit code 2 is the one that lets a page be sent. One code is used up per controller run, so
    // a list of two covers two pages or two tries at one page.
    void ControllerAnswers(std::initializer_list<int> codes) {
        for (const int nCode : codes)
            m_launcher.QueueExitCode(nCode);
    }
    // Two tiles side by side, each half of the line's page, the page range 1 to 2.
    void TwoTiles() {
        // The frames meet at x = 150, so together they cover 300 by 210. The count of tiles and
        // the number of frames have to agree, as do the pages 1 to 2.
        COutputSettings& output = m_doc.m_jobSettings.m_output;
        output.m_bTiling = 1;
        output.m_nTilesX = 2;
        output.m_nTilesY = 1;
        output.m_pageFrames = {{0.0, 0.0, 150.0, 210.0}, {150.0, 0.0, 300.0, 210.0}};
        output.m_nPageFrom = 1;
        output.m_nPageTo = 2;
    }
    // Everything was asked that was queued.
    void ExpectScriptsUsed() const {
        // This looks at the fixture's prompter and launcher; a test with a local host or launcher
        // has to check those itself.
        EXPECT_EQ(m_host.m_prompter.PendingAnswers(), 0u);
        EXPECT_EQ(m_launcher.PendingAnswers(), 0u);
    }
};

// The plain case without a prompt: the queue is opened, its active jobs are counted, the
// controller runs with exit code 2, one job is sent and the queue is closed.
TEST_F(PlotterOutput, OnePageGoesToTheQueueAfterTheController) {
    // The value differs from the scale used for plotting, so the check at the end can tell whether
    // the screen's transform came back.
    const double dScreenScale = m_doc.m_page.m_dScale = 0.25;
    ControllerAnswers({2});
    EXPECT_TRUE(m_output.OutputToPlotter());
    ASSERT_EQ(m_spooler.Jobs().size(), 1u);
    // A queue gets the page without the leading orientation block; kLineFile, which has it, is the
    // form for files.
    EXPECT_EQ(m_spooler.Jobs()[0].m_strBytes, kLinePage);
    EXPECT_EQ(m_spooler.Jobs()[0].m_strDocName, "Voltari - drawing.ZVD (Page 1)");
    EXPECT_EQ(m_spooler.Jobs()[0].m_state, JobState::ended);
    EXPECT_TRUE(m_host.m_prompter.Shown().empty());
    ASSERT_EQ(m_launcher.Runs().size(), 1u);
    EXPECT_EQ(m_launcher.Runs()[0].m_program, kController);
    EXPECT_EQ(m_spooler.Calls().front(), "open plotter");
    EXPECT_EQ(m_spooler.Calls()[1], "count");
    EXPECT_EQ(m_spooler.Calls().back(), "close");
    // The page's transform is the screen's again, and the document is free.
    EXPECT_EQ(m_doc.m_page.m_dScale, dScreenScale);
    EXPECT_FALSE(m_doc.m_bBusy);
}

// Copy 1 goes out unasked. Retry lets copy 2 go, and Cancel stops before copy 3, so two controller
// codes are enough for three copies. The result is false although two jobs were printed.
TEST_F(PlotterOutput, ThreeCopiesAskForTheMediumBeforeCopiesTwoAndThreeAndAbortEndsQuietly) {
    m_doc.m_jobSettings.m_output.m_nCopies = 3;
    ControllerAnswers({2, 2});
    Answer({IDRETRY, IDCANCEL});
    EXPECT_FALSE(m_output.OutputToPlotter());
    EXPECT_THAT(ShownTexts(), ElementsAre(Text(1139, {2}), Text(1139, {3})));
    for (const CShownPrompt& prompt : m_host.m_prompter.Shown()) {
        EXPECT_EQ(prompt.m_buttons, PromptButtons::retryCancel); // "&Continue" and "&Abort"
        EXPECT_EQ(prompt.m_icon, PromptIcon::question);
    }
    EXPECT_THAT(JobStates(), ElementsAre(JobState::ended, JobState::ended));
    EXPECT_EQ(m_spooler.Jobs()[1].m_strBytes, kLinePage);
    // The abort reaches the spooler before the close even with no job in progress, and the two
    // jobs already ended keep their state.
    EXPECT_THAT(std::vector(m_spooler.Calls().end() - 2, m_spooler.Calls().end()),
                ElementsAre("abort", "close"));
    ExpectScriptsUsed();
}

// A medium change is asked for before every page but the first. Two tiles in one copy give one
// prompt, and two tiles in two copies give three. Pages run inside copies: page 2 of copy 1, then
// page 1 of copy 2, then page 2 of copy 2. The Japanese row is the same sequence with the two
// numbers swapped.
TEST_F(PlotterOutput, MediumChangeNamesThePageAndTheCopy) {
    struct Case {
        int nCopies;
        int nLanguage;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {1, 1033, {Text(1137, {2})}},
        {2, 1033, {Text(1138, {2, 1}), Text(1138, {1, 2}), Text(1138, {2, 2})}},
        // The Japanese interface names the copy first.
        {2, 1041, {Text(1138, {1, 2}), Text(1138, {2, 1}), Text(1138, {2, 2})}},
    };
    for (const Case& c : cases) {
        // A fresh spooler and host per case let jobs and prompts be counted from zero, while the
        // launcher is shared and must be empty again after the loop.
        CFakeSpooler spooler;
        spooler.AddQueue({"plotter", "usb://Zevo/LM14", "Zevo LM14", ""});
        CFakeDocumentHost host;
        CPlotterOutput output(m_doc, host, spooler, m_controller);
        TwoTiles();
        m_doc.m_jobSettings.m_output.m_nCopies = c.nCopies;
        GetSettingsContext().m_nLanguageId = c.nLanguage;
        // Each prompt stands for one further page and needs its own controller code. The first
        // page has no prompt, so one more code follows the loop, and the number of jobs is the
        // number of prompts plus one.
        for (size_t i = 0; i < c.expected.size(); ++i) {
            host.m_prompter.QueueAnswer(IDRETRY);
            m_launcher.QueueExitCode(2);
        }
        m_launcher.QueueExitCode(2);
        EXPECT_TRUE(output.OutputToPlotter());
        std::vector<std::string> shown;
        for (const CShownPrompt& prompt : host.m_prompter.Shown())
            shown.push_back(prompt.m_strText);
        EXPECT_THAT(shown, ElementsAreArray(c.expected)) << c.nCopies << " copies, language " << c.nLanguage;
        EXPECT_EQ(spooler.Jobs().size(), c.expected.size() + 1);
    }
    ExpectScriptsUsed();
}

// A job already active before page 1 is no matter for waiting: one message with OK ends the
// output, and neither the controller nor a print job is started.
TEST_F(PlotterOutput, BusyQueueOnTheFirstPageEndsTheJobBeforeAnythingStarts) {
    m_spooler.QueueActiveCounts({1});
    Answer({IDOK});
    EXPECT_FALSE(m_output.OutputToPlotter());
    EXPECT_THAT(m_host.ShownIds(), ElementsAre(1140u));
    EXPECT_EQ(m_host.m_prompter.Shown()[0].m_icon, PromptIcon::exclamation);
    EXPECT_TRUE(m_spooler.Jobs().empty());
    EXPECT_TRUE(m_launcher.Runs().empty());
    // The whole list is compared, so a job start or a write between the count and the abort would
    // fail here.
    EXPECT_THAT(m_spooler.Calls(), ElementsAre("open plotter", "count", "abort", "close"));
}

// The counts are read in order. Copy 1 sees 0 and goes out; before copy 2 the looks give 3, 1 and
// 0, which makes two prompts and then the second job.
TEST_F(PlotterOutput, BusyQueueOnALaterPageIsAskedAboutUntilItEmptiesOrTheUserAborts) {
    m_doc.m_jobSettings.m_output.m_nCopies = 2;
    // Continue twice: the queue empties at the third look.
    m_spooler.QueueActiveCounts({0, 3, 1, 0});
    ControllerAnswers({2, 2});
    Answer({IDRETRY, IDRETRY, IDRETRY});
    EXPECT_TRUE(m_output.OutputToPlotter());
    // The medium prompt, reported with the id 0, comes before the queue is looked at again. That
    // is why three answers are needed for two queue prompts.
    EXPECT_THAT(m_host.ShownIds(), ElementsAre(0u, 1141u, 1141u));
    EXPECT_EQ(m_host.m_prompter.Shown()[1].m_buttons, PromptButtons::retryCancel);
    EXPECT_THAT(JobStates(), ElementsAre(JobState::ended, JobState::ended));
    ExpectScriptsUsed();

    // A queue that never empties: Abort ends the job without another word.
    CFakeSpooler spooler;
    spooler.AddQueue({"plotter", "usb://Zevo/LM14", "Zevo LM14", ""});
    // Here the looks before copy 2 give 1 and 1. The answers are Retry for the medium, Retry for
    // the first busy prompt and Cancel for the second.
    spooler.QueueActiveCounts({0, 1, 1});
    CFakeDocumentHost host;
    CPlotterOutput output(m_doc, host, spooler, m_controller);
    // One code is enough, because copy 2 is given up before its controller run.
    m_launcher.QueueExitCode(2);
    for (const int nAnswer : {IDRETRY, IDRETRY, IDCANCEL})
        host.m_prompter.QueueAnswer(nAnswer);
    EXPECT_FALSE(output.OutputToPlotter());
    EXPECT_THAT(host.ShownIds(), ElementsAre(0u, 1141u, 1141u));
    EXPECT_EQ(spooler.Jobs().size(), 1u);
    EXPECT_EQ(spooler.Calls().back(), "close");
    ExpectScriptsUsed();
}

// Exit code 2 sends the page, 1 and 199 skip it while the job goes on, and 101 asks whether to run
// the controller again for the same page. Code 7, a crash and an aborted run end the job with text
// 1642, and a controller that did not start ends it with 1643. In "skip 1" copy 1 makes no job,
// the prompt names copy 2, and that copy's code 2 makes the single job.
TEST_F(PlotterOutput, ControllerExitDecidesThePage) {
    struct Case {
        const char* pszName;
        std::vector<CProcessExit> exits;
        int nCopies;
        std::vector<int> answers;
        std::vector<std::string> expectedTexts;
        size_t nJobs;
        bool bResult;
    };
    const CProcessExit send{ProcessEnd::exited, 2};
    const auto code = [](int n) { return CProcessExit{ProcessEnd::exited, n}; };
    const std::vector<Case> cases{
        // A skipped first page still asks for a medium change before the next.
        {"skip 1", {code(1), send}, 2, {IDRETRY}, {Text(1139, {2})}, 1, true},
        {"skip 199", {code(199), send}, 2, {IDRETRY}, {Text(1139, {2})}, 1, true},
        {"not ready, continue", {code(101), send}, 1, {IDRETRY}, {Text(1142)}, 1, true},
        {"not ready, abort", {code(101)}, 1, {IDCANCEL}, {Text(1142)}, 0, false},
        {"other code", {code(7)}, 1, {IDOK}, {Text(1642)}, 0, false},
        {"crash", {{ProcessEnd::crashed, -1}}, 1, {IDOK}, {Text(1642)}, 0, false},
        {"killed", {{ProcessEnd::aborted, -1}}, 1, {IDOK}, {Text(1642)}, 0, false},
        {"cannot start", {{ProcessEnd::notStarted, -1}}, 1, {IDOK}, {Text(1643)}, 0, false},
    };
    for (const Case& c : cases) {
        CFakeSpooler spooler;
        spooler.AddQueue({"plotter", "usb://Zevo/LM14", "Zevo LM14", ""});
        CFakeDocumentHost host;
        // The launcher is local as well, so that the number of runs belongs to this case alone.
        CRecordingLauncher launcher;
        CControllerStart controller(m_profile, launcher, {});
        CPlotterOutput output(m_doc, host, spooler, controller);
        m_doc.m_jobSettings.m_output.m_nCopies = c.nCopies;
        for (const CProcessExit& exit : c.exits) {
            // An end without an exit code is queued by its kind, so the -1 in those rows of the
            // table is not passed on.
            if (exit.Exited())
                launcher.QueueExitCode(exit.m_nExitCode);
            else
                launcher.QueueEnd(exit.m_end);
        }
        for (const int nAnswer : c.answers)
            host.m_prompter.QueueAnswer(nAnswer);
        EXPECT_EQ(output.OutputToPlotter(), c.bResult) << c.pszName;
        std::vector<std::string> shown;
        for (const CShownPrompt& prompt : host.m_prompter.Shown())
            shown.push_back(prompt.m_strText);
        EXPECT_THAT(shown, ElementsAreArray(c.expectedTexts)) << c.pszName;
        // As many runs as queued exits means that a continued page ran the controller twice and an
        // ended job did not run it again.
        EXPECT_EQ(launcher.Runs().size(), c.exits.size()) << c.pszName;
        ASSERT_EQ(spooler.Jobs().size(), c.nJobs) << c.pszName;
        for (const CFakeJob& job : spooler.Jobs()) {
            EXPECT_EQ(job.m_strBytes, kLinePage) << c.pszName;
            EXPECT_EQ(job.m_state, JobState::ended) << c.pszName;
        }
        EXPECT_EQ(host.m_prompter.PendingAnswers(), 0u) << c.pszName;
    }
}

// Two copies are set, yet a single controller code and a single answer are queued: a failure in
// copy 1 ends the whole output with message 1641, and copy 2 is not tried. The job concerned is
// left aborted, even where it was the end call that failed.
TEST_F(PlotterOutput, AFailedWriteOrPrintJobCallEndsTheJobWithOutputFailed) {
    struct Case {
        const char* pszName;
        std::function<void(CFakeSpooler&)> fail;
        JobState expected;
    };
    // The page's writes: header, line type, the line itself, trailer.
    const std::vector<Case> cases{
        {"header", [](CFakeSpooler& s) { s.FailNthWrite(1); }, JobState::aborted},
        {"line type", [](CFakeSpooler& s) { s.FailNthWrite(2); }, JobState::aborted},
        {"object", [](CFakeSpooler& s) { s.FailNthWrite(3); }, JobState::aborted},
        {"trailer", [](CFakeSpooler& s) { s.FailNthWrite(4); }, JobState::aborted},
        {"end", [](CFakeSpooler& s) { s.FailEnd(); }, JobState::aborted},
    };
    for (const Case& c : cases) {
        CFakeSpooler spooler;
        spooler.AddQueue({"plotter", "usb://Zevo/LM14", "Zevo LM14", ""});
        // The failure is armed before the output runs, since writes are counted from the first one
        // of the job.
        c.fail(spooler);
        CFakeDocumentHost host;
        CPlotterOutput output(m_doc, host, spooler, m_controller);
        m_doc.m_jobSettings.m_output.m_nCopies = 2;
        m_launcher.QueueExitCode(2);
        host.m_prompter.QueueAnswer(IDOK);
        EXPECT_FALSE(output.OutputToPlotter()) << c.pszName;
        EXPECT_THAT(host.ShownIds(), ElementsAre(1641u)) << c.pszName;
        ASSERT_EQ(spooler.Jobs().size(), 1u) << c.pszName;
        EXPECT_EQ(spooler.Jobs()[0].m_state, c.expected) << c.pszName;
        EXPECT_EQ(host.m_prompter.PendingAnswers(), 0u) << c.pszName;
    }
    // The five cases share this launcher and queued one code apiece, so an empty queue shows that
    // the controller ran in all of them.
    EXPECT_EQ(m_launcher.PendingAnswers(), 0u);

    CFakeSpooler spooler;
    spooler.AddQueue({"plotter", "usb://Zevo/LM14", "Zevo LM14", ""});
    // When the start itself fails there is no job to abort, so the list stays empty while the
    // message is the same. The controller code is still needed, because the controller runs before
    // the job starts.
    spooler.FailStart();
    CFakeDocumentHost host;
    CPlotterOutput output(m_doc, host, spooler, m_controller);
    m_launcher.QueueExitCode(2);
    host.m_prompter.QueueAnswer(IDOK);
    EXPECT_FALSE(output.OutputToPlotter());
    EXPECT_THAT(host.ShownIds(), ElementsAre(1641u));
    EXPECT_TRUE(spooler.Jobs().empty());
}

// No queue was added under this name, so opening fails. The call list ends with the open: nothing
// was opened that would have to be closed.
TEST_F(PlotterOutput, AQueueThatCannotBeOpenedSaysSoAndDoesNothingElse) {
    m_doc.m_jobSettings.m_output.m_strPrinter = "gone";
    Answer({IDOK});
    EXPECT_FALSE(m_output.OutputToPlotter());
    EXPECT_THAT(m_host.ShownIds(), ElementsAre(1639u));
    EXPECT_THAT(m_spooler.Calls(), ElementsAre("open gone"));
}

// With nothing to plot, the queue is still opened and closed, and no prompt or controller run
// follows. Zero or negative copies count as success, while a missing layout returns false.
TEST_F(PlotterOutput, NoCopiesOrNoLayoutOpenAndCloseOnly) {
    struct Case {
        const char* pszName;
        std::function<void(COutputSettings&)> change;
        bool bResult;
    };
    const std::vector<Case> cases{
        {"0 copies", [](COutputSettings& o) { o.m_nCopies = 0; }, true},
        {"-1 copies", [](COutputSettings& o) { o.m_nCopies = -1; }, true},
        {"no page frames", [](COutputSettings& o) { o.m_pageFrames.clear(); }, false},
        {"no placements", [](COutputSettings& o) { o.m_placements.clear(); }, false},
    };
    for (const Case& c : cases) {
        CFakeSpooler spooler;
        spooler.AddQueue({"plotter", "usb://Zevo/LM14", "Zevo LM14", ""});
        // The host is the fixture's own here, because no case may show a prompt and one check
        // after the loop covers them all.
        CPlotterOutput output(m_doc, m_host, spooler, m_controller);
        // The document outlives the case, so its settings are put back. With -1 copies left in
        // place, the case without page frames would return true for the wrong reason.
        COutputSettings saved = m_doc.m_jobSettings.m_output;
        c.change(m_doc.m_jobSettings.m_output);
        EXPECT_EQ(output.OutputToPlotter(), c.bResult) << c.pszName;
        m_doc.m_jobSettings.m_output = saved;
        EXPECT_TRUE(spooler.Jobs().empty()) << c.pszName;
        EXPECT_EQ(spooler.Calls().front(), "open plotter") << c.pszName;
        EXPECT_EQ(spooler.Calls().back(), "close") << c.pszName;
    }
    EXPECT_TRUE(m_host.m_prompter.Shown().empty());
    EXPECT_TRUE(m_launcher.Runs().empty());
}

// The range 2 to 9 meets a layout of two frames and shrinks to page 2, so one controller code and
// one job are expected.
TEST_F(PlotterOutput, PageRangeIsClampedToTheLayoutAndEachTileIsOffsetByItsFrame) {
    TwoTiles();
    COutputSettings& output = m_doc.m_jobSettings.m_output;
    output.m_nPageFrom = 2;
    output.m_nPageTo = 9;
    ControllerAnswers({2});
    EXPECT_TRUE(m_output.OutputToPlotter());
    ASSERT_EQ(m_spooler.Jobs().size(), 1u);
    // The name carries the page's number in the layout, not its position among the pages sent.
    EXPECT_EQ(m_spooler.Jobs()[0].m_strDocName, "Voltari - drawing.ZVD (Page 2)");
    const std::string& strBytes = m_spooler.Jobs()[0].m_strBytes;
    // The second tile's frame starts at 150 mm: the line is moved by -3000 steps, and the tile's
    // left side, where it meets the first tile, is cut as a border line.
    EXPECT_NE(strBytes.find("M-3000,0,D2940,4200"), std::string::npos) << strBytes;
    EXPECT_NE(strBytes.find("M0,0,D0,4198"), std::string::npos) << strBytes;
    EXPECT_TRUE(m_host.m_prompter.Shown().empty());
}

// With a file port there is a file dialog per page and no controller, but the prompt between the
// copies stays, which takes the one queued answer.
TEST_F(PlotterOutput, FilePortWritesEachPageIntoTheFileChosenForItWithoutAController) {
    CTempDir dir;
    COutputSettings& output = m_doc.m_jobSettings.m_output;
    output.m_strPrinter = "FILE:";
    output.m_strPort = "FILE:";
    output.m_nCopies = 2;
    m_host.m_saveAnswers = {dir.File("copy1.plt"), dir.File("copy2.plt")};
    Answer({IDRETRY});
    EXPECT_TRUE(m_output.OutputToPlotter());
    EXPECT_EQ(FileText(dir.File("copy1.plt")), kLineFile);
    EXPECT_EQ(FileText(dir.File("copy2.plt")), kLineFile);
    ASSERT_EQ(m_host.m_saveRequests.size(), 2u);
    EXPECT_EQ(m_host.m_saveRequests[0].nTitleId, 1503u);
    // The second dialog starts at the file chosen first.
    EXPECT_EQ(m_host.m_saveRequests[1].strProposedName, "copy1.plt");
    // The document keeps the full path of the last file, while the dialog was offered the bare
    // name.
    EXPECT_EQ(m_doc.m_strLastOutputFile, dir.File("copy2.plt"));
    EXPECT_TRUE(m_launcher.Runs().empty());

    // Cancel in the file dialog ends the job without a message.
    m_host.m_saveAnswers = {std::nullopt};
    output.m_nCopies = 1;
    EXPECT_FALSE(m_output.OutputToPlotter());
    // The prompt counted here is the one from the first run, so the cancelled run added none.
    EXPECT_EQ(m_host.m_prompter.Shown().size(), 1u);
    ExpectScriptsUsed();
}

// The copies follow each other in the same file, and the orientation block is repeated at the
// start of each. No medium change is asked for between them.
TEST_F(PlotterOutput, CardOutputWritesEveryCopyIntoOneFileWithoutQueueOrPrompts) {
    CTempDir dir;
    m_doc.m_jobSettings.m_output.m_nCopies = 2;
    ASSERT_TRUE(m_output.OutputToCard(dir.File("plot.dat")));
    EXPECT_EQ(FileText(dir.File("plot.dat")), kLineFile + kLineFile);
    EXPECT_TRUE(m_spooler.Calls().empty());
    EXPECT_TRUE(m_host.m_prompter.Shown().empty());

    // A file that cannot be made fails quietly.
    EXPECT_FALSE(m_output.OutputToCard(dir.File("no-folder/plot.dat")));
    EXPECT_TRUE(m_host.m_prompter.Shown().empty());
}

// A controller run during which the user tries what the live interface allows.
class CBusyProbeLauncher : public CProgramLauncher {
public:
    // This is called from inside OutputToPlotter, so the calls below re-enter the document and the
    // output while the job is running. Their results are kept for the test to check afterwards,
    // and code 2 lets the outer job finish.
    CProcessExit Run(const std::filesystem::path&, const std::vector<std::string>&) override {
        m_bBusy = m_pDoc->m_bBusy;
        m_bSecondOutput = m_pOutput->OutputToPlotter();
        m_bClosed = m_pDoc->SaveModified();
        // A refusal at either step, selecting or deleting, gives false.
        m_bDeleted = m_pDoc->SelectObjectsInRect({0.1, 0.1}, 0, {-10.0, -10.0, 400.0, 400.0}) &&
                     m_pDoc->DeleteSelection();
        m_bRedone = m_pDoc->Redo();
        return {ProcessEnd::exited, 2};
    }
    // Both pointers are set after construction, because the output object needs a controller that
    // is itself built from this launcher. They must be set before the job starts.
    CKELMORNDoc* m_pDoc = nullptr;
    CPlotterOutput* m_pOutput = nullptr;
    // The starting values are the opposite of what the test expects, so a controller run that does
    // not take place makes the test fail.
    bool m_bBusy = false;
    bool m_bSecondOutput = true;
    bool m_bClosed = true;
    bool m_bDeleted = true;
    bool m_bRedone = true;
};

TEST_F(PlotterOutput, WhileAJobRunsTheDocumentRefusesOutputClosingAndEditing) {
    CBusyProbeLauncher launcher;
    CControllerStart controller(m_profile, launcher, {});
    CPlotterOutput output(m_doc, m_host, m_spooler, controller);
    launcher.m_pDoc = &m_doc;
    launcher.m_pOutput = &output;
    // A deletion undone: there is a step to redo.
    ASSERT_TRUE(m_doc.SelectObjectsInRect({0.1, 0.1}, 0, {-10.0, -10.0, 400.0, 400.0}));
    // Without an undone step, Redo would return false for want of one and would show nothing about
    // the running job.
    ASSERT_TRUE(m_doc.DeleteSelection());
    ASSERT_TRUE(m_doc.Undo());
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 1u);
    EXPECT_TRUE(output.OutputToPlotter());
    EXPECT_TRUE(launcher.m_bBusy);
    EXPECT_FALSE(launcher.m_bSecondOutput);
    EXPECT_FALSE(launcher.m_bClosed);
    EXPECT_FALSE(launcher.m_bDeleted);
    EXPECT_FALSE(launcher.m_bRedone);
    EXPECT_EQ(m_doc.m_page.m_objects.size(), 1u);
    EXPECT_EQ(m_spooler.Jobs().size(), 1u);
    // The refused second output did not get as far as opening the queue.
    EXPECT_EQ(std::count(m_spooler.Calls().begin(), m_spooler.Calls().end(), "open plotter"), 1);
    EXPECT_FALSE(m_doc.m_bBusy);
    // The edits before made it modified: closing asks again.
    m_host.m_prompter.QueueAnswer(IDNO);
    EXPECT_TRUE(m_doc.SaveModified());
    // The step to redo outlived the job, and redoing the deletion empties the page.
    EXPECT_TRUE(m_doc.Redo());
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
}

} // namespace

namespace {

// The frame of 10 to 110 by 20 to 220 mm becomes 200 to 2200 by 400 to 4400 steps. The upper and
// right edges are drawn 2 steps further in, at 4398 and 2198.
TEST_F(PlotterOutput, WeedBorderFollowsThePlacementsObjectsAndItsFailedWriteEndsTheJob) {
    COutputSettings& output = m_doc.m_jobSettings.m_output;
    output.m_bWeedBorder = 1;
    output.m_weedFrames = {{10.0, 20.0, 110.0, 220.0}};
    ControllerAnswers({2});
    EXPECT_TRUE(m_output.OutputToPlotter());
    ASSERT_EQ(m_spooler.Jobs().size(), 1u);
    // Solid already (no line type again), 0.1 mm inside the upper and right edges, at k = 20.
    std::string strExpected = kLinePage;
    // The expected text is the usual page with the border put in front of its trailer, that is,
    // after the line.
    strExpected.insert(strExpected.find("&1,1,1,"), "M200,400,D200,4398\x03"
                                                    "D2198,4398\x03"
                                                    "D2198,400\x03"
                                                    "D200,400\x03");
    EXPECT_EQ(m_spooler.Jobs()[0].m_strBytes, strExpected);

    // The border is the page's fourth write.
    CFakeSpooler spooler;
    spooler.AddQueue({"plotter", "usb://Zevo/LM14", "Zevo LM14", ""});
    // With the border on, the trailer moves from fourth to fifth place, so this failure hits the
    // border. The document still has the border settings from above.
    spooler.FailNthWrite(4);
    CPlotterOutput failing(m_doc, m_host, spooler, m_controller);
    ControllerAnswers({2});
    Answer({IDOK});
    EXPECT_FALSE(failing.OutputToPlotter());
    EXPECT_THAT(m_host.ShownIds(), ElementsAre(1641u));
    EXPECT_THAT(JobStatesOf(spooler), ElementsAre(JobState::aborted));
}

} // namespace
