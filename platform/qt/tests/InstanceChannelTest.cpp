/*
 * Plays both ends of the channel in one process: the fixture's channel listens on a socket file in
 * a temporary folder, SendToInstance acts as the later start, and the two callbacks count
 * activations and collect records. The callbacks need the event loop, so a test sends first and
 * then pumps until the count it waits for is reached. Tests that expect nothing to arrive wait a
 * fixed time instead, or look at the result of the send.
 */
#include "platform/qt/InstanceChannel.h"

#include "platform/LocalSocketName.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/qt/tests/StaleSocket.h"
#include "platform/tests/TempDir.h"

#include <QLocalSocket>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/un.h>

namespace {

class InstanceChannelTest : public testing::Test {
protected:
    void SetUp() override { TestApp(); }
    void Listen() { ASSERT_TRUE(m_channel.Listen(m_file)); }

    // A run-time folder whose socket path is too long for a socket address.
    std::filesystem::path LongFolder() const {
        // The padding brings the whole path to 150 characters whatever the temporary folder's
        // length: a prefix of 30 gets 120 letters. The prefix must be shorter than 150, as the
        // subtraction is unsigned.
        const std::string strPath = m_dir.Path().string() + "/";
        std::filesystem::path folder = strPath + std::string(150 - strPath.size(), 'r');
        std::filesystem::create_directories(folder);
        return folder;
    }

    CTempDir m_dir;
    const std::filesystem::path m_file = m_dir.Path() / "VOLTARI.socket";
    int m_nActivations = 0;
    std::vector<CCopyData> m_records;
    // Declared last, so that it is destroyed before the counter and the records its callbacks
    // write to.
    CInstanceChannel m_channel{[this] { ++m_nActivations; },
                               [this](const CCopyData& record) { m_records.push_back(record); }};
};

} // namespace

TEST_F(InstanceChannelTest, ALaterStartActivatesAndHandsOverItsRecord) {
    Listen();
    ASSERT_TRUE(SendToInstance(m_file, CCopyData{0x8064, {'a', 0}}));
    ASSERT_TRUE(PumpUntil([&] { return m_records.size() == 1; }));
    EXPECT_EQ(m_nActivations, 1);
    EXPECT_EQ(m_records[0].m_nDataId, 0x8064u);
    EXPECT_EQ(m_records[0].m_data, (std::vector<uint8_t>{'a', 0}));

    ASSERT_TRUE(SendToInstance(m_file, std::nullopt));
    ASSERT_TRUE(PumpUntil([&] { return m_nActivations == 2; }));
    // Nothing signals that no record came, so a stray one gets 50 ms to show up.
    QTest::qWait(50);
    EXPECT_EQ(m_records.size(), 1u);
}

TEST_F(InstanceChannelTest, MoreThanOneRecordCanHoldIsDropped) {
    Listen();
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(m_file.string()));
    ASSERT_TRUE(socket.waitForConnected());
    // A hundred bytes more than the header and the largest record. The start still counts as an
    // activation, but no record may come of it, even after the sender hangs up.
    socket.write(QByteArray(static_cast<qsizetype>(kCopyDataHeaderBytes + kMaxCopyDataBytes + 100), '\0'));
    socket.waitForBytesWritten();
    ASSERT_TRUE(PumpUntil([&] { return m_nActivations == 1; }));
    socket.disconnectFromServer();
    QTest::qWait(50);
    EXPECT_TRUE(m_records.empty());
}

TEST_F(InstanceChannelTest, TakesOverTheStaleSocketOfACrashedInstance) {
    ASSERT_TRUE(LeaveStaleSocket(m_file));
    EXPECT_FALSE(SendToInstance(m_file, std::nullopt));
    Listen();
    ASSERT_TRUE(SendToInstance(m_file, CCopyData{1, {0}}));
    ASSERT_TRUE(PumpUntil([&] { return m_records.size() == 1; }));
}

TEST_F(InstanceChannelTest, NoInstanceListening) {
    EXPECT_FALSE(SendToInstance(m_file, CCopyData{1, {0}}));
}

TEST_F(InstanceChannelTest, ARunTimeFolderTooLongForASocketAddressStillHandsOver) {
    const std::filesystem::path folder = LongFolder();
    ASSERT_EQ(folder.string().size(), 150u);
    const std::filesystem::path file = folder / "VOLTARI.socket";
    // Strictly less, which leaves room for the terminating null.
    EXPECT_LT(LocalSocketName(file).m_strName.size(), sizeof(sockaddr_un{}.sun_path));
    ASSERT_TRUE(m_channel.Listen(file));
    ASSERT_TRUE(SendToInstance(file, CCopyData{0x8064, {'l', 0}}));
    ASSERT_TRUE(PumpUntil([&] { return m_records.size() == 1; }));
    EXPECT_EQ(m_records[0].m_data, (std::vector<uint8_t>{'l', 0}));
    // Another folder of that length is another channel.
    const std::filesystem::path other =
        folder.parent_path() / (folder.filename().string() + "s") / "VOLTARI.socket";
    // The two folders differ only by a last letter, so a name merely cut to length would reach the
    // first channel and the send would succeed.
    std::filesystem::create_directories(other.parent_path());
    EXPECT_FALSE(SendToInstance(other, std::nullopt));
}

TEST_F(InstanceChannelTest, AFailureToListenIsReportedOnceWithThePathAndTheReason) {
    const std::filesystem::path taken = LongFolder() / "VOLTARI.socket";
    ASSERT_TRUE(m_channel.Listen(taken));
    // Two different reasons to fail: a folder that does not exist, and a path on which m_channel
    // is still listening.
    for (const std::filesystem::path& file : {m_dir.Path() / "missing" / "VOLTARI.socket", taken}) {
        CInstanceChannel second{[] {}, [](const CCopyData&) {}};
        testing::internal::CaptureStderr();
        EXPECT_FALSE(second.Listen(file));
        const std::string strReport = testing::internal::GetCapturedStderr();
        EXPECT_EQ(strReport.rfind("cannot listen for later starts on " + file.string(), 0), 0u) << strReport;
        EXPECT_NE(strReport.find(": ", file.string().size()), std::string::npos) << "a reason follows";
        EXPECT_EQ(std::count(strReport.begin(), strReport.end(), '\n'), 1) << strReport;
    }
    // The first keeps its channel.
    ASSERT_TRUE(SendToInstance(taken, CCopyData{1, {0}}));
    ASSERT_TRUE(PumpUntil([&] { return m_records.size() == 1; }));
}
