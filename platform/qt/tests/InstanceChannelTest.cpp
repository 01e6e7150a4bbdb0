#include "platform/qt/InstanceChannel.h"

#include "platform/qt/tests/QtTestApp.h"
#include "platform/qt/tests/StaleSocket.h"
#include "platform/tests/TempDir.h"

#include <QLocalSocket>
#include <gtest/gtest.h>

namespace {

class InstanceChannelTest : public testing::Test {
protected:
    void SetUp() override { TestApp(); }
    void Listen() { ASSERT_TRUE(m_channel.Listen(m_file)); }

    CTempDir m_dir;
    const std::filesystem::path m_file = m_dir.Path() / "VOLTARI.socket";
    int m_nActivations = 0;
    std::vector<CCopyData> m_records;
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
    QTest::qWait(50);
    EXPECT_EQ(m_records.size(), 1u);
}

TEST_F(InstanceChannelTest, MoreThanOneRecordCanHoldIsDropped) {
    Listen();
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(m_file.string()));
    ASSERT_TRUE(socket.waitForConnected());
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
