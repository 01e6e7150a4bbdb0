// The output job against a real scheduler: a private cupsd whose raw queue for the plotter sends
// to a loopback listener of the test.

#include "common/StringTable.h"
#include "document/tests/OutputJobFixture.h"
#include "output/PlotterModels.h"
#include "platform/CupsSpooler.h"
#include "platform/WholeFile.h"
#include "platform/tests/LoopbackListener.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/tests/TempDir.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

class PlotterOutputCups : public OutputJobFixture {
protected:
    void SetUp() override { StartPrivateCupsdForTest(m_cupsd); }

    // The plotter's queue, added as the README tells the user; nCloseAfter: the plotter drops each
    // connection after that many bytes.
    void AddPlotter(size_t nCloseAfter = std::numeric_limits<size_t>::max()) {
        ASSERT_TRUE(m_listener.Start(m_folder.Path() / "device", nCloseAfter));
        const std::string strDriver = LoadString(static_cast<uint32_t>(GetModelDriverNameId(101)));
        std::string strError;
        ASSERT_TRUE(m_cupsd.AddRawQueue("zevo", m_listener.DeviceUri(), strDriver, strError)) << strError;
        const std::optional<CPrintQueueInfo> queue = m_cups.FindQueueByDriver(strDriver);
        ASSERT_TRUE(queue);
        UseDestination(*queue);
    }
    void UseDestination(const CPrintQueueInfo& queue) {
        m_doc.m_jobSettings.m_output.m_strPrinter = queue.m_strName;
        m_doc.m_jobSettings.m_output.m_strPort = queue.m_strPort;
    }

    CTempDir m_folder;
    CPrivateCupsd m_cupsd;
    CLoopbackListener m_listener;
    CCupsSpooler m_cups;
    CPlotterOutput m_cupsOutput{m_doc, m_host, m_cups, m_controller};
};

TEST_F(PlotterOutputCups, TheLineArrivesAtThePlotterByteForByteAsOneJob) {
    ASSERT_NO_FATAL_FAILURE(AddPlotter());
    m_launcher.QueueExitCode(2);
    EXPECT_TRUE(m_cupsOutput.OutputToPlotter()) << m_cupsd.ErrorLog();
    EXPECT_THAT(m_listener.Connections(), ElementsAre(kLinePage));
    EXPECT_THAT(CPrivateCupsd::CompletedJobTitles("zevo"), ElementsAre("Voltari - drawing.ZVD (Page 1)"));
    EXPECT_TRUE(m_host.m_prompter.Shown().empty());
    EXPECT_EQ(m_launcher.Runs().size(), 1u);
}

TEST_F(PlotterOutputCups, TheFileDestinationWritesTheFileAndStartsNoController) {
    ASSERT_NO_FATAL_FAILURE(AddPlotter());
    const std::vector<CPrintQueueInfo> queues = m_cups.ListQueues();
    ASSERT_EQ(queues.back().m_strPort, "FILE:");
    UseDestination(queues.back());
    m_host.m_saveAnswers = {m_folder.File("line.plt")};
    // The recording launcher has no answer queued: a controller start would fail the test.
    EXPECT_TRUE(m_cupsOutput.OutputToPlotter());
    std::string strBytes;
    ASSERT_EQ(ReadWholeFile(m_folder.File("line.plt"), strBytes), WholeFileRead::ok);
    EXPECT_EQ(strBytes, std::string("FN0,\x03") + kLinePage);
    EXPECT_TRUE(m_launcher.Runs().empty());
    EXPECT_TRUE(m_listener.Connections().empty());
}

TEST_F(PlotterOutputCups, APlotterThatDropsTheConnectionMidJobFailsTheOutput) {
    ASSERT_NO_FATAL_FAILURE(AddPlotter(4096));
    // A header text far larger than the loopback buffers, so that the drop reaches the sender.
    GetSettingsContext().m_strPlotHeader = std::string(32 << 20, 'A');
    m_launcher.QueueExitCode(2);
    m_host.m_prompter.QueueAnswer(IDOK);
    EXPECT_FALSE(m_cupsOutput.OutputToPlotter());
    EXPECT_THAT(m_host.ShownIds(), ElementsAre(1641u));
    EXPECT_TRUE(CPrivateCupsd::CompletedJobTitles("zevo").empty());
    ASSERT_EQ(m_listener.Connections().size(), 1u);
    EXPECT_EQ(m_listener.Connections()[0].size(), 4096u);
}

} // namespace
