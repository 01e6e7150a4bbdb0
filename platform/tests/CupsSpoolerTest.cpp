// The spooler against a real scheduler: a private cupsd whose raw queue sends to a loopback
// listener of the test.

#include "platform/CupsSpooler.h"

#include "platform/tests/LoopbackListener.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

namespace {

const std::string kQueue = "plotter";
const std::string kDriver = "Zevo Cutting Plotter";

// Bytes of every value, so that nothing on the way may treat the job as text.
std::string BinaryBytes(size_t nSize) {
    std::string bytes(nSize, '\0');
    for (size_t i = 0; i < nSize; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

class CupsSpooler : public ::testing::Test {
protected:
    void SetUp() override { StartPrivateCupsdForTest(m_cupsd); }

    // The raw queue to the test's device; nCloseAfter: the device drops each connection after that
    // many bytes.
    void AddPlotter(size_t nCloseAfter = std::numeric_limits<size_t>::max()) {
        std::string strError;
        ASSERT_TRUE(m_listener.Start(m_folder.Path() / "device", nCloseAfter));
        ASSERT_TRUE(m_cupsd.AddRawQueue(kQueue, m_listener.DeviceUri(), kDriver, strError)) << strError;
    }

    CTempDir m_folder;
    CPrivateCupsd m_cupsd;
    CLoopbackListener m_listener;
    CCupsSpooler m_spooler;
};

TEST_F(CupsSpooler, RawJobArrivesByteForByteAsOneJob) {
    ASSERT_NO_FATAL_FAILURE(AddPlotter());
    std::unique_ptr<CPrintQueue> queue = m_spooler.OpenQueue(kQueue);
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue->CountActiveJobs(), 0);

    const std::string bytes = BinaryBytes(300000);
    ASSERT_TRUE(queue->StartJob("VOLTARI - drawing.ZVD (Page 1)", {}));
    // Written in pieces, as the objects of a page write their strings one by one.
    for (size_t nAt = 0; nAt < bytes.size(); nAt += 70001)
        ASSERT_TRUE(queue->Write(std::string_view(bytes).substr(nAt, 70001)));
    ASSERT_TRUE(queue->EndJob()) << m_cupsd.ErrorLog();

    const std::vector<std::string> received = m_listener.Connections();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0] == bytes)
        << "received " << received[0].size() << " of " << bytes.size() << " bytes";
    EXPECT_EQ(CPrivateCupsd::CompletedJobTitles(kQueue),
              std::vector<std::string>{"VOLTARI - drawing.ZVD (Page 1)"});
    EXPECT_EQ(queue->CountActiveJobs(), 0);
}

TEST_F(CupsSpooler, DeviceThatDropsTheConnectionFailsTheJob) {
    // Far more than the loopback buffers hold, so the device's reset reaches the sender mid-job.
    ASSERT_NO_FATAL_FAILURE(AddPlotter(4096));
    std::unique_ptr<CPrintQueue> queue = m_spooler.OpenQueue(kQueue);
    ASSERT_TRUE(queue);
    ASSERT_TRUE(queue->StartJob("VOLTARI - drawing.ZVD (Page 1)", {}));
    ASSERT_TRUE(queue->Write(BinaryBytes(32 << 20)));
    EXPECT_FALSE(queue->EndJob());

    // The failed job is not left behind to print when the queue is started again.
    queue->AbortJob();
    EXPECT_EQ(queue->CountActiveJobs(), 0);
    ASSERT_EQ(m_listener.Connections().size(), 1u);
    EXPECT_EQ(m_listener.Connections()[0].size(), 4096u);
}

TEST_F(CupsSpooler, OpenJobKeepsTheQueueBusyAndAbortDeliversNothing) {
    ASSERT_NO_FATAL_FAILURE(AddPlotter());
    std::unique_ptr<CPrintQueue> queue = m_spooler.OpenQueue(kQueue);
    std::unique_ptr<CPrintQueue> other = m_spooler.OpenQueue(kQueue);
    ASSERT_TRUE(queue && other);
    ASSERT_TRUE(queue->StartJob("VOLTARI - drawing.ZVD (Page 2)", {}));
    ASSERT_TRUE(queue->Write(BinaryBytes(10000)));
    EXPECT_EQ(other->CountActiveJobs(), 1);

    queue->AbortJob();
    EXPECT_EQ(other->CountActiveJobs(), 0);
    EXPECT_FALSE(queue->Write("more"));
    EXPECT_FALSE(queue->EndJob());
    EXPECT_TRUE(m_listener.Connections().empty());

    // The queue takes the next job as if nothing had happened.
    ASSERT_TRUE(queue->StartJob("VOLTARI - drawing.ZVD (Page 3)", {}));
    ASSERT_TRUE(queue->Write("IN;"));
    ASSERT_TRUE(queue->EndJob()) << m_cupsd.ErrorLog();
    EXPECT_EQ(m_listener.Connections(), std::vector<std::string>{"IN;"});
}

TEST_F(CupsSpooler, ListsTheQueuesAndFindsThePlotterByItsDriverName) {
    ASSERT_NO_FATAL_FAILURE(AddPlotter());
    const std::vector<CPrintQueueInfo> queues = m_spooler.ListQueues();
    ASSERT_EQ(queues.size(), 2u);
    EXPECT_EQ(queues[0].m_strName, kQueue);
    EXPECT_EQ(queues[0].m_strPort, m_listener.DeviceUri());
    EXPECT_EQ(queues[0].m_strInfo, kDriver);
    EXPECT_EQ(queues[1].m_strName, "FILE:");
    EXPECT_EQ(queues[1].m_strPort, "FILE:");

    const std::optional<CPrintQueueInfo> found = m_spooler.FindQueueByDriver("ZEVO cutting plotter");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->m_strName, kQueue);
    EXPECT_FALSE(m_spooler.FindQueueByDriver("Zevo Cutting"));

    EXPECT_FALSE(m_spooler.OpenQueue("no-such-queue"));
}

TEST_F(CupsSpooler, QueueRefusesAnOutputFile) {
    ASSERT_NO_FATAL_FAILURE(AddPlotter());
    std::unique_ptr<CPrintQueue> queue = m_spooler.OpenQueue(kQueue);
    ASSERT_TRUE(queue);
    EXPECT_FALSE(queue->StartJob("VOLTARI - drawing.ZVD (Page 1)", m_folder.File("page1.plt")));
    EXPECT_EQ(queue->CountActiveJobs(), 0);
}

TEST(CupsSpoolerWithoutScheduler, OpenFailsAndNothingIsListed) {
    CTempDir folder;
    setenv("CUPS_SERVER", folder.File("nobody-listens").c_str(), 1);
    cupsSetServer(nullptr);
    CCupsSpooler spooler;
    EXPECT_FALSE(spooler.OpenQueue(kQueue));
    EXPECT_FALSE(spooler.FindQueueByDriver(kDriver));
    ASSERT_EQ(spooler.ListQueues().size(), 1u); // only the file destination
    unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

} // namespace
