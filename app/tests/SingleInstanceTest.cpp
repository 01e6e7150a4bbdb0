#include "app/SingleInstance.h"

#include "app/FileHandOver.h"
#include "platform/qt/InstanceChannel.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/qt/tests/StaleSocket.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The first instance of an edition: its claim, and its socket taking what later starts hand over.
class CRunningInstance {
public:
    CRunningInstance(const std::filesystem::path& folder, std::string_view name)
        : m_claim(ClaimSingleInstance(folder, name, std::nullopt)) {
        if (m_claim.m_pLock)
            m_bListening = m_channel.Listen(EditionSocketFile(folder, name));
    }

    bool IsFirst() const { return !m_claim.m_bRunsAlready && m_claim.m_pLock && m_bListening; }

    int m_nActivations = 0;
    std::vector<std::string> m_files;

private:
    CInstanceClaim m_claim;
    CInstanceChannel m_channel{[this] { ++m_nActivations; },
                               [this](const CCopyData& record) {
                                   if (const std::optional<std::string> path = FileFromHandOver(record))
                                       m_files.push_back(*path);
                               }};
    bool m_bListening = false;
};

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override { TestApp(); }

    // A later start of VOLTARI with that file (none: started to convert); true when it ends.
    bool LaterStartEnds(const std::optional<std::string>& file) { return LaterStartEnds(file, m_dir.Path()); }
    bool LaterStartEnds(const std::optional<std::string>& file, const std::filesystem::path& folder) {
        const std::optional<CCopyData> handOver = file ? MakeFileHandOver(*file) : std::nullopt;
        return ClaimSingleInstance(folder, "VOLTARI", handOver).m_bRunsAlready;
    }

    CTempDir m_dir;
};

} // namespace

TEST_F(SingleInstanceTest, TheSecondStartDeliversItsFileAndEnds) {
    // Also in a run-time folder too long for a socket address.
    for (const std::filesystem::path& folder : {m_dir.Path(), m_dir.Path() / std::string(150, 'r')}) {
        SCOPED_TRACE(folder.string());
        std::filesystem::create_directories(folder);
        CRunningInstance first(folder, "VOLTARI");
        ASSERT_TRUE(first.IsFirst());
        EXPECT_TRUE(LaterStartEnds("/home/user/a b.ZVD", folder));
        ASSERT_TRUE(PumpUntil([&] { return first.m_files.size() == 1; }));
        EXPECT_EQ(first.m_files, std::vector<std::string>{"/home/user/a b.ZVD"});
        EXPECT_EQ(first.m_nActivations, 1);
    }
}

TEST_F(SingleInstanceTest, AConversionOrAPathOverTheLimitOnlyActivates) {
    CRunningInstance first(m_dir.Path(), "VOLTARI");
    ASSERT_TRUE(first.IsFirst());
    // CONVERT hands over no file; a path that does not fit the block is not cut to one that does.
    EXPECT_TRUE(LaterStartEnds(std::nullopt));
    EXPECT_TRUE(LaterStartEnds("/" + std::string(300, 'a')));
    ASSERT_TRUE(PumpUntil([&] { return first.m_nActivations == 2; }));
    QTest::qWait(50);
    EXPECT_TRUE(first.m_files.empty());
}

TEST_F(SingleInstanceTest, AnotherRunningEditionTakesTheFile) {
    CRunningInstance other(m_dir.Path(), "SENDRA");
    ASSERT_TRUE(other.IsFirst());
    EXPECT_TRUE(LaterStartEnds("/a.ZVD"));
    ASSERT_TRUE(PumpUntil([&] { return other.m_files.size() == 1; }));
}

TEST_F(SingleInstanceTest, AStaleSocketOfACrashedInstanceIsTakenOver) {
    // The crashed instance's lock went with its process; its socket file stayed.
    ASSERT_TRUE(LeaveStaleSocket(EditionSocketFile(m_dir.Path(), "VOLTARI")));
    CRunningInstance first(m_dir.Path(), "VOLTARI");
    ASSERT_TRUE(first.IsFirst());
    EXPECT_TRUE(LaterStartEnds("/a.ZVD"));
    ASSERT_TRUE(PumpUntil([&] { return first.m_files.size() == 1; }));
}

TEST_F(SingleInstanceTest, AnInstanceStillStartingEndsALaterStartSilently) {
    // The lock is held, the socket not open yet.
    const CInstanceClaim starting = ClaimSingleInstance(m_dir.Path(), "VOLTARI", std::nullopt);
    ASSERT_TRUE(starting.m_pLock);
    EXPECT_TRUE(LaterStartEnds("/a.ZVD"));
}

TEST(SingleInstance, WithoutARuntimeFolderTheProgramRunsUnguarded) {
    const CInstanceClaim claim = ClaimSingleInstance({}, "VOLTARI", std::nullopt);
    EXPECT_FALSE(claim.m_bRunsAlready);
    EXPECT_FALSE(claim.m_pLock);
}
