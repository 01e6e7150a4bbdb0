// mark serving the design program, whose side a conversation client of the test plays: the image
// of a poke, the insert-and-exit command and the result path that goes back.

#include "tracer/window/MarkExchange.h"

#include "platform/RuntimeFolder.h"
#include "platform/SharedImageBlock.h"
#include "platform/TracingLink.h"
#include "platform/WholeFile.h"
#include "platform/qt/ConversationClient.h"
#include "platform/tests/FileBytes.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/tests/MarkFixture.h"
#include "tracer/window/tests/RleBitmap.h"

#include <fcntl.h>
#include <fstream>
#include <sys/mman.h>
#include <unistd.h>

using namespace mark;

namespace {

// Plays the design program against a mark running in the same process: a client on mark's socket
// pokes the name of a shared image block, and the tests read first the reply and then the view,
// which changes only once the event loop has run. On the way back the client has to start an
// advise before insert-and-exit runs; the command then writes the result file and sends its path
// as advise data. A helper class keeps what the client received, and the fixture builds the socket
// and result paths from the process id and the test's own data folder.
const std::string kName(kTracingName);
const std::string kData = TRACER_FIXTURES;

// The packed bitmap of a BMP file: the file without its 14-byte header.
std::vector<uint8_t> PackedBitmap(const std::string& strFile) {
    const std::vector<uint8_t> file = ReadFileBytes(strFile);
    // The file has to hold at least 14 bytes, or the range would start past its end.
    return std::vector<uint8_t>(file.begin() + 14, file.end());
}

std::vector<uint8_t> Text(const std::string& str) {
    std::vector<uint8_t> bytes(str.begin(), str.end());
    // The closing zero belongs to the data in both directions, in the poked block name and in the
    // advised path. Text("") is therefore one byte, not an empty vector.
    bytes.push_back(0);
    return bytes;
}

// The design program's side: a client on mark's socket that keeps the advise data it was sent.
class CDesignSide {
public:
    explicit CDesignSide(const std::filesystem::path& socketFile) {
        // Both handlers hold this, so the object must stay where it was built; the tests keep it
        // as a local and pass it by reference.
        m_client.m_onAdviseData = [this](const std::string&, uint32_t, const std::vector<uint8_t>& data) {
            m_advised.push_back(data);
            return true;
        };
        m_client.m_onDisconnected = [this] { m_bEnded = true; };
        // The handlers are set before the connection, so nothing can arrive while they are
        // missing. GoogleTest's ASSERT macros return from the function and cannot stand in a
        // constructor, so a failed connect is recorded and the test goes on.
        EXPECT_TRUE(m_client.Connect(socketFile, kName, kName));
    }

    CConversationClient m_client;
    std::vector<std::vector<uint8_t>> m_advised;
    bool m_bEnded = false;
};

class MarkExchangeTest : public testing::Test {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, which would otherwise
    // reach through a null program pointer.
    void SetUp() override { ASSERT_TRUE(m_mark.Start()); }

    std::filesystem::path SocketFile() const {
        // The socket is named by mark's process id, which is the test's own because mark runs
        // inside it.
        return UserRuntimeFolder(kTracingName) / std::to_string(getpid());
    }
    ConversationReply PokeBlock(CDesignSide& design, const CSharedImageBlock& block) {
        // Only the block's name travels; the pixels stay in shared memory, so the tests hold their
        // block until the view has changed.
        return design.m_client.Poke(kName, kTextFormat, Text(block.Name()));
    }
    std::filesystem::path ResultFile() const {
        // The "data" folder is where the fixture points XDG_DATA_HOME.
        return m_mark.m_dir.Path() / "data" / "Mirol Systems" / "Lintora" / "ZAZUDUDU.TXT";
    }

    CMarkFixture m_mark;
};

} // namespace

TEST_F(MarkExchangeTest, TheSentImageIsTracedAndItsOutlineGoesBackAsTheProgramEnds) {
    EXPECT_EQ(m_mark.App().Exchange().SocketFile(), SocketFile());
    ASSERT_TRUE(std::filesystem::exists(SocketFile()));
    CDesignSide design(SocketFile());
    const auto pBlock = CSharedImageBlock::Create(PackedBitmap(kData + "/sq.bmp"));
    ASSERT_TRUE(pBlock);
    // A yes only accepts the block. The view may still be unchanged when the reply is back, which
    // is why the mode is waited for below.
    EXPECT_EQ(PokeBlock(design, *pBlock), ConversationReply::yes);
    EXPECT_EQ(design.m_client.AdviseStart(kName, kTextFormat), ConversationReply::yes);
    ASSERT_TRUE(PumpUntil([&] { return m_mark.View().GetMode() == CMarkView::modeImage; }));
    EXPECT_EQ(m_mark.Title(), "Unbenannt - Lintora");
    EXPECT_EQ(m_mark.View().GetZoom(), 100);
    EXPECT_EQ(m_mark.View().GetZoomMode(), ZoomMode::fixed);
    EXPECT_EQ(m_mark.View().Conversion().m_source.GetWidth(), 40);
    EXPECT_FALSE(m_mark.Query(ID_INSERT_AND_EXIT).m_bEnabled) << "no outline yet";

    ASSERT_TRUE(m_mark.Dispatch(IDC_CONVERT));
    ASSERT_TRUE(m_mark.Query(ID_INSERT_AND_EXIT).m_bEnabled);
    ASSERT_TRUE(m_mark.Dispatch(ID_INSERT_AND_EXIT));
    ASSERT_TRUE(PumpUntil([&] { return !design.m_advised.empty(); }));
    // The advise carries the path of the result file, not the outline itself.
    EXPECT_EQ(design.m_advised[0], Text(ResultFile().string()));
    std::string strWritten;
    ASSERT_EQ(ReadWholeFile(ResultFile(), strWritten), WholeFileRead::ok);
    EXPECT_TRUE(
        strWritten.starts_with(";\r\n;MARK Erzeuge Vektordaten\r\n;\r\nDPI=300\r\nImageSize=40,40\r\n"))
        << strWritten;
    EXPECT_FALSE(m_mark.Frame().isVisible()) << "the program ends as its exit command ends it";
    EXPECT_TRUE(m_mark.PromptTexts().empty());
}

TEST_F(MarkExchangeTest, PokesThatBringNoImageAreNotProcessed) {
    CDesignSide design(SocketFile());
    const auto pGood = CSharedImageBlock::Create(PackedBitmap(kData + "/sq.bmp"));
    ASSERT_TRUE(pGood);
    // A block whose count says more than it holds.
    const std::vector<uint8_t> dib = PackedBitmap(kData + "/sq.bmp");
    const auto pShort = CSharedImageBlock::Create(std::vector<uint8_t>(dib.begin(), dib.begin() + 100));
    ASSERT_TRUE(pShort);
    const std::string strShort = pShort->Name();
    // A name made up with this process's id, under which the test creates no block.
    const std::string strLeft = "/TRACELOOM-" + std::to_string(getpid()) + "-424242";
    // No bytes, a lone zero, a name without numbers, the made-up name, and the good block's name
    // behind a path prefix. That last block exists and is accepted under its plain name at the
    // end, so the prefix alone makes the difference.
    const std::vector<std::vector<uint8_t>> pokes = {
        {}, Text(""), Text("/TRACELOOM Image Data"), Text(strLeft), Text("/../" + pGood->Name())};
    for (const std::vector<uint8_t>& data : pokes)
        EXPECT_EQ(design.m_client.Poke(kName, kTextFormat, data), ConversationReply::no) << data.size();
    {
        // n larger than the block: the block of 100 bytes said to hold 5000.
        const int fd = shm_open(strShort.c_str(), O_RDWR, 0);
        ASSERT_GE(fd, 0);
        // Low byte first: 0x88 + 0x13 * 256 = 136 + 4864 = 5000.
        const uint8_t count[4] = {0x88, 0x13, 0, 0};
        // The count lies at offset 0, so the bitmap bytes behind it stay as they were.
        ASSERT_EQ(pwrite(fd, count, 4, 0), 4);
        close(fd);
    }
    EXPECT_EQ(PokeBlock(design, *pShort), ConversationReply::no);
    // Nothing is expected to happen, so there is no condition to pump for. Without the wait a late
    // change of the view would go unnoticed.
    QTest::qWait(50);
    EXPECT_EQ(m_mark.View().GetMode(), CMarkView::modeNone) << "the view keeps its state";
    EXPECT_EQ(PokeBlock(design, *pGood), ConversationReply::yes) << "the conversation goes on";
    EXPECT_TRUE(PumpUntil([&] { return m_mark.View().GetMode() == CMarkView::modeImage; }));
}

TEST_F(MarkExchangeTest, ABlockThatIsNoBitmapLeavesTheViewWithoutAnImage) {
    CDesignSide design(SocketFile());
    // The view needs an image first; otherwise modeNone would hold from the start and the wait
    // below would prove nothing.
    ASSERT_NO_FATAL_FAILURE(m_mark.LoadScan());
    // Read as a bitmap header, these bytes give a header size of 0x07070707.
    const auto pBlock = CSharedImageBlock::Create(std::vector<uint8_t>(60, 7));
    ASSERT_TRUE(pBlock);
    // The block itself is in order, so the poke is accepted; its contents are judged only
    // afterwards.
    EXPECT_EQ(PokeBlock(design, *pBlock), ConversationReply::yes);
    ASSERT_TRUE(PumpUntil([&] { return m_mark.View().GetMode() == CMarkView::modeNone; }));
    EXPECT_TRUE(m_mark.View().Conversion().m_source.IsEmpty());
}

// A block the image holder refuses as it stands (run-length coded) is read as a file, which goes.
TEST_F(MarkExchangeTest, ACompressedBitmapIsReadThroughATemporaryFile) {
    // An empty folder of its own lets the last check ask for no files at all; rle.bmp lies one
    // level up and does not count.
    const std::filesystem::path tmp = m_mark.m_dir.Path() / "tmp";
    std::filesystem::create_directories(tmp);
    const CScopedVariable tmpDir("TMPDIR", tmp.c_str());
    const std::string strRle = m_mark.m_dir.File("rle.bmp");
    ASSERT_TRUE(WriteRleBitmap(strRle));
    CDIB direct;
    // The same file loaded straight from disk gives the pixels to compare with.
    ASSERT_EQ(direct.LoadBmpFile(strRle), CDIB::loadOk);
    CDesignSide design(SocketFile());
    const auto pBlock = CSharedImageBlock::Create(PackedBitmap(strRle));
    ASSERT_TRUE(pBlock);
    EXPECT_EQ(PokeBlock(design, *pBlock), ConversationReply::yes);
    ASSERT_TRUE(PumpUntil([&] { return m_mark.View().GetMode() == CMarkView::modeImage; }));
    const CDIB& source = m_mark.View().Conversion().m_source;
    ASSERT_EQ(source.GetWidth(), 64);
    ASSERT_EQ(source.GetHeight(), 40);
    for (const auto& [x, y] : {std::pair{30, 20}, std::pair{2, 2}, std::pair{50, 30}, std::pair{51, 31}})
        EXPECT_EQ(source.GetPixel(x, y), direct.GetPixel(x, y)) << x << "," << y;
    // Two blank pictures would pass the comparisons above, so two points must differ as well.
    EXPECT_NE(source.GetPixel(30, 20), source.GetPixel(2, 2)) << "the bar shows";
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

// The command waits for the design program's advise: a path sent before it would be lost.
TEST_F(MarkExchangeTest, InsertAndExitNeedsTheDesignProgramWaitingForTheResult) {
    ASSERT_NO_FATAL_FAILURE(m_mark.LoadScan());
    ASSERT_TRUE(m_mark.Dispatch(IDC_CONVERT));
    EXPECT_FALSE(m_mark.Query(ID_INSERT_AND_EXIT).m_bEnabled);
    {
        // The braces bound the client's life: its destruction at their end is what breaks the
        // conversation.
        CDesignSide design(SocketFile());
        EXPECT_FALSE(m_mark.Query(ID_INSERT_AND_EXIT).m_bEnabled) << "no advise yet";
        // A disabled command is refused by Dispatch too, and the window stays open.
        EXPECT_FALSE(m_mark.Dispatch(ID_INSERT_AND_EXIT));
        EXPECT_TRUE(m_mark.Frame().isVisible());
        EXPECT_EQ(design.m_client.AdviseStart(kName, kTextFormat), ConversationReply::yes);
        EXPECT_TRUE(m_mark.Query(ID_INSERT_AND_EXIT).m_bEnabled);
    }
    // mark learns of the lost client through the event loop, so the state has to be pumped for.
    ASSERT_TRUE(PumpUntil([&] { return !m_mark.App().Exchange().IsAwaitingResult(); }));
    EXPECT_FALSE(m_mark.Query(ID_INSERT_AND_EXIT).m_bEnabled);
    EXPECT_TRUE(m_mark.Frame().isVisible());
}

// The result path's length as the data folder makes it: 260 characters go whole, 261 are refused
// with the message, and the program stays.
TEST(MarkExchangeLongPath, APathOver260CharactersIsRefused) {
    for (const size_t nLength : {size_t{260}, size_t{261}}) {
        CMarkFixture mark;
        const std::string strTail = "/Mirol Systems/Lintora/ZAZUDUDU.TXT";
        const std::string strBase = mark.m_dir.Path().string() + "/";
        // Pads the folder name so that the whole path has nLength characters. The tail has 35, so
        // with a base of 30 the name gets 260 - 35 - 30 = 195 letters. The base may have at most
        // 225 characters, or the unsigned count would wrap.
        const std::string strDataHome = strBase + std::string(nLength - strTail.size() - strBase.size(), 'd');
        // Has to follow the fixture, which sets XDG_DATA_HOME itself, and precede Start.
        const CScopedVariable dataHome("XDG_DATA_HOME", strDataHome.c_str());
        ASSERT_TRUE(mark.Start());
        const std::filesystem::path file = strDataHome + strTail;
        ASSERT_EQ(file.string().size(), nLength);
        CDesignSide design(UserRuntimeFolder(kTracingName) / std::to_string(getpid()));
        EXPECT_EQ(design.m_client.AdviseStart(kName, kTextFormat), ConversationReply::yes);
        ASSERT_NO_FATAL_FAILURE(mark.LoadScan());
        ASSERT_TRUE(mark.Dispatch(IDC_CONVERT));
        if (nLength == 261)
            mark.m_prompter.QueueAnswer(IDOK);
        // The command counts as run for both lengths; the refusal shows only in the prompt, whose
        // answer must be queued beforehand.
        ASSERT_TRUE(mark.Dispatch(ID_INSERT_AND_EXIT));
        if (nLength == 260) {
            ASSERT_TRUE(PumpUntil([&] { return !design.m_advised.empty(); }));
            EXPECT_EQ(design.m_advised[0], Text(file.string()));
            EXPECT_TRUE(std::filesystem::exists(file));
            EXPECT_FALSE(mark.Frame().isVisible());
        } else {
            EXPECT_EQ(mark.PromptTexts(), std::vector<std::string>{"Erzeugung der Datei fehlgeschlagen"});
            EXPECT_FALSE(std::filesystem::exists(file));
            QTest::qWait(50);
            EXPECT_TRUE(design.m_advised.empty());
            EXPECT_TRUE(mark.Frame().isVisible());
        }
    }
}

TEST(MarkOwnedWindow, AWindowStartedForTheDesignProgramOpensLargeEnoughToWorkIn) {
    for (const char* pszOwner : {"/O4711", ""}) {
        CMarkFixture mark;
        std::filesystem::create_directories(mark.m_dir.Path() / "config" / "MIROL SYSTEMS");
        // The last four numbers are left, top, right and bottom, here a window of 100 x 150. The
        // stream is a temporary, so the file is closed before Start reads it.
        std::ofstream(mark.m_dir.Path() / "config" / "MIROL SYSTEMS" / "Lintora.ini")
            << "[Settings]\nWindowsPosition=0,1,-1,-1,-1,-1,30,40,130,190\n";
        ASSERT_TRUE(mark.Start(*pszOwner ? std::vector<std::string>{pszOwner} : std::vector<std::string>{}));
        // The digits after /O are the owner window's number; without the argument it is 0.
        EXPECT_EQ(mark.App().OwnerWindow(), *pszOwner ? 4711u : 0u);
        if (*pszOwner)
            EXPECT_TRUE(PumpUntil([&] { return mark.Frame().size() == QSize(650, 650); }));
        else
            EXPECT_LT(mark.Frame().width(), 650) << "as small as the window goes";
    }
}
