// The conversation's server and client in one process, as the two programs hold it.

#include "platform/LocalSocketName.h"
#include "platform/qt/ConversationClient.h"
#include "platform/qt/ConversationServer.h"
#include "platform/qt/LocalSocketFile.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/qt/tests/StaleSocket.h"
#include "platform/tests/TempDir.h"

#include <QLocalServer>
#include <gtest/gtest.h>

namespace {

// One name serves as service, topic and item throughout the tests.
const std::string kName = "TRACELOOM";

// One poke as the server's callback received it, copied so that a test can compare it later.
struct CPoke {
    std::string m_strItem;
    uint32_t m_nFormat;
    std::vector<uint8_t> m_data;
};

// A server whose callbacks record what they were given and answer as told.
class CRecordingServer {
public:
    // The callbacks capture this object's address, so it must stay where it was built. In order
    // they decide on a connection, count it, take a poke, take the start or stop of an advise, and
    // count the disconnect.
    CRecordingServer()
        : m_server({[this](const std::string& strService, const std::string& strTopic) {
                        // Both names must match; a client with either one wrong is refused.
                        return strService == kName && strTopic == kName;
                    },
                    [this] { ++m_nConnected; },
                    [this](const std::string& strItem, uint32_t nFormat, const std::vector<uint8_t>& data) {
                        // The poke is recorded before the answer is chosen, so refused pokes are
                        // counted too.
                        m_pokes.push_back({strItem, nFormat, data});
                        return m_bProcessPokes;
                    },
                    [this](bool bStart, const std::string&, uint32_t) {
                        // True stands for a start and false for a stop.
                        m_advises.push_back(bStart);
                        return true;
                    },
                    [this] { ++m_nDisconnected; }}) {}

    int m_nConnected = 0;
    int m_nDisconnected = 0;
    bool m_bProcessPokes = true;
    std::vector<CPoke> m_pokes;
    std::vector<bool> m_advises;
    // Declared last, so it is destroyed first: a callback that runs while the server shuts down
    // still finds the counters and vectors alive.
    CConversationServer m_server;
};

class ConversationTest : public testing::Test {
protected:
    void SetUp() override { TestApp(); }

    std::filesystem::path Socket(const std::string& strName) const { return m_dir.Path() / strName; }
    // A failed connection is reported with EXPECT, because ASSERT cannot be used in a function
    // that returns a value; the caller gets a client either way.
    std::unique_ptr<CConversationClient> Connected(const std::filesystem::path& socketFile) {
        auto pClient = std::make_unique<CConversationClient>();
        EXPECT_TRUE(pClient->Connect(socketFile, kName, kName));
        return pClient;
    }

    CTempDir m_dir;
};

} // namespace

TEST_F(ConversationTest, PokesAdvisesAndTheCloseOfEitherSide) {
    // Held by pointer so that the test can destroy the server midway and watch the client's side.
    auto pMark = std::make_unique<CRecordingServer>();
    CRecordingServer& mark = *pMark;
    ASSERT_TRUE(mark.m_server.Listen(Socket("1")));
    auto pClient = Connected(Socket("1"));
    EXPECT_EQ(mark.m_nConnected, 1);
    EXPECT_TRUE(mark.m_server.IsConnected());

    const std::vector<uint8_t> name = {'/', 'T', 0};
    EXPECT_EQ(pClient->Poke(kName, 1, name), ConversationReply::yes);
    // The callback now returns false, which reaches the client as no; the empty poke is still
    // recorded, making two.
    mark.m_bProcessPokes = false;
    EXPECT_EQ(pClient->Poke(kName, 1, {}), ConversationReply::no);
    ASSERT_EQ(mark.m_pokes.size(), 2u);
    EXPECT_EQ(mark.m_pokes[0].m_strItem, kName);
    EXPECT_EQ(mark.m_pokes[0].m_nFormat, 1u);
    EXPECT_EQ(mark.m_pokes[0].m_data, name);

    std::vector<std::vector<uint8_t>> advised;
    pClient->m_onAdviseData = [&](const std::string& strItem, uint32_t nFormat,
                                  const std::vector<uint8_t>& data) {
        EXPECT_EQ(strItem, kName);
        EXPECT_EQ(nFormat, 1u);
        advised.push_back(data);
        return true;
    };
    const std::vector<uint8_t> path = {'/', 'p', 0};
    // PostAdvise succeeds only while an advise for the same item and format is running. It fails
    // here before the start, then for format 2 when format 1 was started, and again after the
    // stop.
    EXPECT_FALSE(mark.m_server.PostAdvise(kName, 1, path, 1000)) << "no advise started";
    EXPECT_EQ(pClient->AdviseStart(kName, 1), ConversationReply::yes);
    EXPECT_FALSE(mark.m_server.PostAdvise(kName, 2, path, 1000)) << "another format";
    EXPECT_TRUE(mark.m_server.PostAdvise(kName, 1, path, 1000));
    // The advised data reaches the client's callback through the event loop, so the test must pump
    // before it compares.
    ASSERT_TRUE(PumpUntil([&] { return !advised.empty(); }));
    EXPECT_EQ(advised, std::vector<std::vector<uint8_t>>{path});
    EXPECT_EQ(pClient->AdviseStop(kName, 1), ConversationReply::yes);
    EXPECT_FALSE(mark.m_server.PostAdvise(kName, 1, path, 1000));
    EXPECT_EQ(mark.m_advises, (std::vector<bool>{true, false}));

    // The client's close is the disconnect, and the server takes the next client.
    pClient->Disconnect();
    // The server learns of the close through its events, and must have done so before it can take
    // another client.
    ASSERT_TRUE(PumpUntil([&] { return mark.m_nDisconnected == 1; }));
    EXPECT_FALSE(mark.m_server.IsConnected());
    pClient = Connected(Socket("1"));
    bool bEnded = false;
    pClient->m_onDisconnected = [&] { bEnded = true; };
    // The server's end likewise, and its socket file goes with it.
    pMark.reset();
    ASSERT_TRUE(PumpUntil([&] { return bEnded; }));
    EXPECT_FALSE(pClient->IsConnected());
    EXPECT_FALSE(std::filesystem::exists(Socket("1")));
    // With no server left the result is unanswered, which differs from the no of a server that
    // declined.
    EXPECT_EQ(pClient->Poke(kName, 1, name), ConversationReply::unanswered);
}

TEST_F(ConversationTest, AServerHoldsOneConversationAndRefusesOtherNames) {
    CRecordingServer mark;
    ASSERT_TRUE(mark.m_server.Listen(Socket("1")));
    CConversationClient stranger;
    // First the topic is wrong, then the service; each alone is enough for a refusal.
    EXPECT_FALSE(stranger.Connect(Socket("1"), kName, "OTHER"));
    EXPECT_FALSE(stranger.Connect(Socket("1"), "OTHER", kName));
    EXPECT_FALSE(stranger.IsConnected());

    auto pFirst = Connected(Socket("1"));
    CConversationClient second;
    bool bSecondEnded = false;
    second.m_onDisconnected = [&] { bSecondEnded = true; };
    EXPECT_FALSE(second.Connect(Socket("1"), kName, kName)) << "a second client is refused";
    // Gives a late disconnect callback 20 ms to show up, since the check after it expects none.
    QTest::qWait(20);
    EXPECT_FALSE(bSecondEnded) << "a refusal ends no conversation";
    EXPECT_EQ(mark.m_nConnected, 1);
    EXPECT_EQ(pFirst->Poke(kName, 1, std::vector<uint8_t>{'x', 0}), ConversationReply::yes)
        << "the first keeps its conversation";
    // Destroying the first client frees the server, but the second may connect only after the
    // server has noticed.
    pFirst.reset();
    ASSERT_TRUE(PumpUntil([&] { return !mark.m_server.IsConnected(); }));
    EXPECT_TRUE(second.Connect(Socket("1"), kName, kName));
}

TEST_F(ConversationTest, AClientKeepsTheFirstSocketOfTheFolderThatAccepts) {
    CConversationClient client;
    EXPECT_FALSE(client.ConnectAny(m_dir.Path(), kName, kName)) << "nobody listens";
    EXPECT_FALSE(client.ConnectAny(m_dir.Path() / "missing", kName, kName));

    // Four sockets cover the cases in order: 1 is stale, 2 is held by another client, and 3 and 4
    // are free.
    ASSERT_TRUE(LeaveStaleSocket(Socket("1")));
    CRecordingServer busy;
    ASSERT_TRUE(busy.m_server.Listen(Socket("2")));
    auto pHolder = Connected(Socket("2"));
    CRecordingServer free;
    ASSERT_TRUE(free.m_server.Listen(Socket("3")));
    CRecordingServer later;
    ASSERT_TRUE(later.m_server.Listen(Socket("4")));

    // 1 has no listener and 2 refuses, so 3 is the first to accept and the search ends before 4.
    EXPECT_EQ(client.ConnectAny(m_dir.Path(), kName, kName), Socket("3"));
    EXPECT_EQ(free.m_nConnected, 1);
    EXPECT_EQ(busy.m_nConnected, 1) << "only the holder";
    EXPECT_EQ(later.m_nConnected, 0);
    EXPECT_EQ(client.Poke(kName, 1, std::vector<uint8_t>{'x', 0}), ConversationReply::yes);
    EXPECT_EQ(free.m_pokes.size(), 1u);
}

TEST_F(ConversationTest, AFolderTooLongForASocketAddressStillMeetsItsServers) {
    const std::string strFolder = m_dir.Path().string() + "/";
    // Pads the path to exactly 150 characters, more than the 108 bytes of a Linux socket address:
    // a prefix of 21 gets 129 letters. The temporary folder's own path must be shorter than 150,
    // because the subtraction is unsigned.
    const std::filesystem::path folder = strFolder + std::string(150 - strFolder.size(), 'r');
    std::filesystem::create_directories(folder);
    // Confirms that the path is long enough to need the abstract name; otherwise the test would
    // cover only the ordinary case.
    ASSERT_TRUE(LocalSocketName(folder / "1").m_bAbstract);
    {
        // The inner scope destroys the client and the server before the folder is checked.
        CRecordingServer mark;
        ASSERT_TRUE(mark.m_server.Listen(folder / "1"));
        CConversationClient client;
        EXPECT_EQ(client.ConnectAny(folder, kName, kName), folder / "1");
        EXPECT_EQ(mark.m_nConnected, 1);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the file that stood for the socket went with it";
}

TEST_F(ConversationTest, AServerThatDoesNotAnswerLeavesTheTransactionUnanswered) {
    // A bare server accepts at the socket level but never replies to the client's request.
    QLocalServer silent;
    ASSERT_TRUE(ListenOnSocketFile(silent, Socket("1")));
    CConversationClient client;
    // Shortens the wait, as Connect has to run into this timeout before it gives up.
    client.m_nTimeoutMs = 300;
    EXPECT_FALSE(client.Connect(Socket("1"), kName, kName));
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(ConversationTest, ABrokenStreamEndsTheConversation) {
    CRecordingServer mark;
    ASSERT_TRUE(mark.m_server.Listen(Socket("1")));
    QLocalSocket raw;
    // A plain socket skips the client's opening exchange and can send any bytes.
    ConnectToSocketFile(raw, Socket("1"));
    ASSERT_TRUE(raw.waitForConnected(3000));
    // A length beyond any frame.
    raw.write(QByteArray("\xFF\xFF\xFF\x7F", 4));
    // The server drops the connection on seeing the length. No names were ever sent, so the
    // connected count stays at 0.
    ASSERT_TRUE(PumpUntil([&] { return raw.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(mark.m_nConnected, 0);
    auto pClient = Connected(Socket("1"));
    EXPECT_EQ(mark.m_nConnected, 1) << "the server serves on";
}
