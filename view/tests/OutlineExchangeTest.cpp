// Get Outline with a tracing program that the test plays in its own process, on the real
// conversation server: what goes out, what comes back, and each way the exchange can fail.

#include "document/ImagePlacement.h"
#include "exchange/tests/FourBitImage.h"
#include "exchange/tests/InkPicture.h"
#include "exchange/tests/ResultText.h"
#include "model/ImageObject.h"
#include "model/PolylineObject.h"
#include "model/TraceObject.h"
#include "platform/RuntimeFolder.h"
#include "platform/SharedImageBlock.h"
#include "platform/TracingLink.h"
#include "platform/WholeFile.h"
#include "platform/qt/ConversationClient.h"
#include "platform/qt/ConversationServer.h"
#include "platform/qt/LocalSocketFile.h"
#include "platform/qt/tests/StaleSocket.h"
#include "platform/tests/TempDir.h"
#include "view/OutlineCommands.h"
#include "view/tests/FakeViewHost.h"
#include "view/tests/ViewFixture.h"

#include <QLocalServer>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Plays both ends of a Get Outline exchange and checks the traffic each way. The fake program
// listens on a socket file in the run-time folder, records pokes and advises, and posts the path
// of a result file; the view reads that file and turns its loops into polylines on the page or
// into a trace object that waits for a click. Results and endings reach the view through the event
// loop, so a test pumps events before it looks. The fixture points the view at a program that does
// not exist, so an exchange can begin only with a listener the test itself has made.
const std::string kName(kTracingName);

// Opens without O_CREAT, so asking never makes the block; a failure of any kind counts as absent.
bool BlockExists(const std::string& strName) {
    const int fd = shm_open(strName.c_str(), O_RDONLY, 0);
    // Closing gives back only this descriptor; the block itself stays until it is unlinked.
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}

// A tracing program played by the test: it listens in the run-time folder under the name, keeps
// the images of its pokes and answers as told.
class CFakeMark {
public:
    // The handlers hold this, so the object must stay where it was made: tests keep it on the
    // stack or behind a unique_ptr.
    explicit CFakeMark(const std::string& strName)
        : m_server({[](const std::string& strService, const std::string& strTopic) {
                        return strService == kName && strTopic == kName;
                    },
                    [this] { ++m_nConnections; },
                    [this](const std::string&, uint32_t, const std::vector<uint8_t>& data) {
                        // The poke carries a zero-terminated name; the copy stops at the first
                        // zero, or at the end of the data if there is none.
                        m_pokedNames.emplace_back(data.begin(), std::find(data.begin(), data.end(), 0));
                        // Read while the poke is being handled, into a vector of its own, so the
                        // image can still be examined after the block has gone.
                        m_pokedImage = ReadSharedImageBlock(m_pokedNames.back());
                        // The name and the image are kept even when the poke is turned down, so a
                        // test can check afterwards that the block was removed.
                        return m_bProcessPokes && m_pokedImage.has_value();
                    },
                    [this](bool bStart, const std::string&, uint32_t) {
                        (bStart ? m_nAdviseStarts : m_nAdviseStops)++;
                        // A refused advise has already been counted, since the count comes before
                        // the answer.
                        return m_bAcceptAdvise;
                    },
                    [this] { ++m_nEnds; }}) {
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(m_server.Listen(UserRuntimeFolder(kTracingName) / strName));
    }
    // The result path as mark sends it, with its terminating zero.
    bool SendResult(const std::string& strPath) {
        std::vector<uint8_t> data(strPath.begin(), strPath.end());
        data.push_back(0);
        return m_server.PostAdvise(kName, kTextFormat, data, 3000);
    }

    bool m_bProcessPokes = true;
    bool m_bAcceptAdvise = true;
    int m_nConnections = 0;
    int m_nAdviseStarts = 0;
    int m_nAdviseStops = 0;
    int m_nEnds = 0;
    std::vector<std::string> m_pokedNames;
    // Holds the last poke only, and is empty if its block could not be read.
    std::optional<std::vector<uint8_t>> m_pokedImage;
    // Declared last, so the flags and counters its handlers use exist before it and are destroyed
    // after it.
    CConversationServer m_server;
};

// An arch over the picture's bottom edge, and a square: two loops in a 600 x 300 pixel file at
// 300 dpi.
const std::vector<std::string> kArch = {"0.0,0.0",     "0.0,0.0",   "600.0,0.0", "600.0,0.0",
                                        "600.0,100.0", "0.0,100.0", "0.0,0.0"};
// Thirteen points: a start, then three for each of the four sides, the near corner once and the
// far corner twice. It spans 100 to 499 across and 50 to 249 up, the numbers the bounds below are
// worked out from.
const std::vector<std::string> kSquare = {
    "100.0,50.0",  "100.0,50.0",  "499.0,50.0",  "499.0,50.0",  "499.0,50.0", "499.0,249.0", "499.0,249.0",
    "499.0,249.0", "100.0,249.0", "100.0,249.0", "100.0,249.0", "100.0,50.0", "100.0,50.0"};

class OutlineExchangeTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_pMainWindow = std::make_unique<QWidget>();
        m_viewHost.m_pMainWindow = m_pMainWindow.get();
        m_pView->SetHost(&m_viewHost);
        // Nothing creates this path in the temporary folder, so the view cannot fall back on
        // starting a real program.
        m_pView->m_outlineProgram = m_dir.Path() / "no-such-program";
        m_doc.m_layers.AddDefaultLayerIfEmpty();
    }
    // The ink picture at 300 dpi with its lower-left corner at the point, selected.
    void PlacePicture(const CPointD& pt) { ASSERT_TRUE(PlaceImage(m_doc, InkPicture(), 300, pt)); }
    // Returns the full path, ready for SendResult. The loops keep their order, so the first one
    // given is also the first to land on the page.
    std::string WriteResult(const std::vector<std::vector<std::string>>& loops,
                            const std::string& strName = "r.txt") {
        const std::filesystem::path file = m_dir.Path() / strName;
        EXPECT_TRUE(WriteWholeFileSafely(file, ResultText("DPI=300\r\nImageSize=600,300", loops)));
        return file.string();
    }
    // Takes the command route. The failure tests call StartGetOutline directly, because its result
    // tells whether the exchange began.
    bool GetOutline() { return m_pView->OnCmdMsg(ID_GET_OUTLINE); }
    // The texts pile up over the whole test, oldest first, so a test with several cases looks at
    // the last one or at the total.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const CShownPrompt& prompt : m_host.m_prompter.Shown())
            texts.push_back(prompt.m_strText);
        return texts;
    }
    // Uses at(), so an index past the end throws instead of reading outside the list.
    const CDrawObject& PageObject(size_t i) const { return *m_doc.m_page.m_objects.at(i); }
    // The page indices of each group.
    std::vector<std::vector<int32_t>> Groups() const {
        std::vector<std::vector<int32_t>> groups;
        for (size_t p = 0; p < m_doc.m_groups.GetCount(); ++p)
            groups.push_back(m_doc.m_groups.GetAt(p).GetIndices());
        return groups;
    }

    bool MainWindowEnabled() const { return m_pMainWindow->isEnabled(); }

    CTempDir m_dir;
    // Declared before the host, which keeps a plain pointer to it, so the window outlives the
    // host.
    std::unique_ptr<QWidget> m_pMainWindow;
    CFakeViewHost m_viewHost;
};

} // namespace

TEST_F(OutlineExchangeTest, TheSelectedImageGoesOutAndItsLoopsComeBackGroupedWithIt) {
    ASSERT_NO_FATAL_FAILURE(PlacePicture({10, 20}));
    // On the heap so that the test can end the program halfway; the reference below must not be
    // used after the reset.
    auto pMark = std::make_unique<CFakeMark>("1");
    CFakeMark& mark = *pMark;
    ASSERT_TRUE(GetOutline());
    EXPECT_FALSE(MainWindowEnabled()) << "the program waits for the tracing program";
    // Nothing has been pumped since the command, so the poke was already sent and handled by the
    // time it returned.
    ASSERT_EQ(mark.m_pokedNames.size(), 1u);
    // A copy, because the name is needed after the fake program has been destroyed.
    const std::string strBlock = mark.m_pokedNames[0];
    EXPECT_TRUE(IsSharedImageBlockName(strBlock)) << strBlock;
    ASSERT_TRUE(mark.m_pokedImage);
    // A 40-byte header, two palette entries of 4 bytes, and 300 rows: 600 pixels at one bit take
    // 75 bytes, padded to 76. That makes 22848 bytes.
    EXPECT_EQ(mark.m_pokedImage->size(), 40u + 8 + 76 * 300) << "the picture's packed bitmap";
    EXPECT_EQ(mark.m_nAdviseStarts, 1);

    ASSERT_TRUE(mark.SendResult(WriteResult({kArch, kSquare})));
    // The picture and the two loops make three objects.
    ASSERT_TRUE(PumpUntil([&] { return m_doc.m_page.m_objects.size() == 3; }));
    EXPECT_EQ(PageObject(0).GetType(), otImage);
    EXPECT_EQ(Groups(), (std::vector<std::vector<int32_t>>{{0, 1, 2}}));
    // The cast is to a reference, so an object that is no polyline throws and fails the test as
    // well.
    for (size_t i = 1; i < 3; ++i)
        EXPECT_EQ(dynamic_cast<const CPolylineObject&>(PageObject(i)).m_crPen, 0x0000C0u) << i;
    // The square traced over the ink lies over it: 600 pixels are the picture's 50.8 mm.
    const CRectD& square = PageObject(2).m_rcBounds;
    // Millimetres per pixel, about 0.0847.
    const double k = 50.8 / 600;
    // 100 pixels are 8.467 mm, so the left edge lies at 18.467; the right edge, 499 pixels in,
    // lies at 52.249.
    EXPECT_NEAR(square.minX, 10 + 100 * k, 1e-9);
    EXPECT_NEAR(square.minY, 20 + 50 * k, 1e-9);
    EXPECT_NEAR(square.maxX, 10 + 499 * k, 1e-9);
    EXPECT_NEAR(square.maxY, 20 + 249 * k, 1e-9);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_FALSE(MainWindowEnabled()) << "until the tracing program ends";
    // The block lasts as long as the conversation, not just until the result has arrived.
    EXPECT_TRUE(BlockExists(strBlock));

    // mark ends: the conversation closes, the block goes, the window comes back.
    pMark.reset();
    // The end reaches the view as an event. Once the window is enabled again, the block and the
    // module must be gone without further pumping.
    ASSERT_TRUE(PumpUntil([&] { return MainWindowEnabled(); }));
    EXPECT_FALSE(BlockExists(strBlock));
    EXPECT_FALSE(m_pView->IsOutlineModuleOpen());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(OutlineExchangeTest, WithoutOneImageNoBlockGoesAndTheLoopsArePlacedWithTheMouse) {
    ASSERT_NO_FATAL_FAILURE(PlacePicture({10, 20}));
    m_doc.DeselectAll();
    ASSERT_NO_FATAL_FAILURE(PlacePicture({100, 20}));
    // The pictures are 50.8 x 25.4 mm, so they cover 10 to 60.8 and 100 to 150.8 across and 20 to
    // 45.4 up. The rectangle takes in both, which leaves no single image to send.
    ASSERT_TRUE(m_doc.SelectObjectsInRect({0.1, 0.1}, 0, {5, 5, 200, 100}));
    ASSERT_EQ(m_doc.m_selection.m_objects.size(), 2u);
    CFakeMark mark("1");
    ASSERT_TRUE(GetOutline());
    EXPECT_TRUE(mark.m_pokedNames.empty()) << "no block, no poke";
    EXPECT_EQ(mark.m_nAdviseStarts, 1) << "the advise starts all the same";
    ASSERT_TRUE(mark.SendResult(WriteResult({kArch, kSquare})));
    ASSERT_TRUE(PumpUntil([&] { return m_doc.m_nToolMode == tmTracedOutlines; }));
    ASSERT_EQ(m_doc.m_selection.m_objects.size(), 1u);
    // The selection owns the object, so this pointer is used only before the click that places the
    // loops.
    const auto* pTrace = dynamic_cast<const CTraceObject*>(m_doc.m_selection.m_objects[0].get());
    ASSERT_TRUE(pTrace);
    EXPECT_EQ(pTrace->m_loops.size(), 2u);
    // The file's size at 300 dpi: the frame spans the arch's 50.8 mm.
    const double dWidth = pTrace->m_ptFrame[2].x - pTrace->m_ptFrame[0].x;
    // Corners 0 and 2 are opposite: 600 pixels / 300 dpi is 2 inches, or 50.8 mm.
    EXPECT_NEAR(dWidth, 50.8, 1e-9);
    const double dHeight = pTrace->m_ptFrame[2].y - pTrace->m_ptFrame[0].y;

    // The frame follows the pointer by its first corner; the loops stay until the click.
    Send(teMove, {150, 150});
    EXPECT_NEAR(pTrace->m_ptFrame[0].x, 150, 1e-6);
    EXPECT_NEAR(pTrace->m_ptFrame[0].y, 150, 1e-6);
    EXPECT_NEAR(pTrace->m_ptFrame[2].x - pTrace->m_ptFrame[0].x, dWidth, 1e-9);
    EXPECT_NEAR(pTrace->m_ptFrame[2].y - pTrace->m_ptFrame[0].y, dHeight, 1e-9);
    // Pressed away from the last move, with no move in between, so the loops have to land at the
    // press and not where the frame was last seen.
    Send(tePress, {120, 100});
    EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 4u);
    const CDrawObject& arch = PageObject(2);
    const CDrawObject& square = PageObject(3);
    EXPECT_EQ(Groups(), (std::vector<std::vector<int32_t>>{{2, 3}}))
        << "the loops make one group, the pictures none";
    EXPECT_NEAR(arch.m_rcBounds.minX, 120, 1e-6);
    EXPECT_NEAR(arch.m_rcBounds.minY, 100, 1e-6);
    // The square starts 100 pixels into the file, so its left edge is at 120 + 8.467 = 128.467.
    EXPECT_NEAR(square.m_rcBounds.minX, 120 + 100 * 50.8 / 600, 1e-6);
    EXPECT_EQ(dynamic_cast<const CPolylineObject&>(square).m_vertices.size(), 8u);
}

TEST_F(OutlineExchangeTest, EscapeDropsTheLoopsThatWaitToBePlaced) {
    CFakeMark mark("1");
    ASSERT_TRUE(GetOutline());
    ASSERT_TRUE(mark.SendResult(WriteResult({kSquare})));
    ASSERT_TRUE(PumpUntil([&] { return m_doc.m_nToolMode == tmTracedOutlines; }));
    Send(teEscape, {50, 50});
    EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
    EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
    // A press where loops would have been placed shows that they are gone and not merely hidden.
    Send(tePress, {50, 50});
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
}

TEST_F(OutlineExchangeTest, AResultPathOf260CharactersArrivesWholeAndALongerOneIsRefused) {
    const std::string strFolder = m_dir.Path().string() + "/";
    // The refused length goes first: once the 260-character path has arrived, the tool mode is
    // already tmTracedOutlines and the check for 261 would fail.
    for (const size_t nLength : {size_t{261}, size_t{260}}) {
        // Pads the file name until the whole path has the wanted length. The folder's own path
        // must be shorter than 260 characters, or the unsigned subtraction wraps.
        const std::string strName(nLength - strFolder.size(), 'z');
        const std::string strPath = WriteResult({kSquare}, strName);
        ASSERT_EQ(strPath.size(), nLength);
        CFakeMark mark("1");
        ASSERT_TRUE(GetOutline());
        ASSERT_TRUE(mark.SendResult(strPath)) << "sent all the same";
        // An accepted path can be waited for, but a refused one gives no sign, so that case waits
        // a fixed time in which a wrong acceptance would show.
        if (nLength == 260)
            EXPECT_TRUE(PumpUntil([&] { return m_doc.m_nToolMode == tmTracedOutlines; }));
        else
            QTest::qWait(100);
        EXPECT_EQ(m_doc.m_nToolMode == tmTracedOutlines, nLength == 260) << nLength;
    }
}

TEST_F(OutlineExchangeTest, ABusyProgramAndALeftSocketArePassedOver) {
    // A socket file with nobody listening behind it, under the first name.
    ASSERT_TRUE(LeaveStaleSocket(UserRuntimeFolder(kTracingName) / "1"));
    CFakeMark busy("2");
    CConversationClient other;
    // This client stays connected to the end of the test, which keeps the second program taken.
    ASSERT_TRUE(other.Connect(UserRuntimeFolder(kTracingName) / "2", kName, kName));
    CFakeMark free("3");
    ASSERT_TRUE(GetOutline());
    EXPECT_EQ(busy.m_nConnections, 1) << "only the other client";
    EXPECT_EQ(free.m_nConnections, 1);
    EXPECT_EQ(free.m_nAdviseStarts, 1);
    EXPECT_FALSE(MainWindowEnabled());
}

TEST_F(OutlineExchangeTest, AnExchangeThatCannotStartSaysSoAndGivesTheWindowBack) {
    struct CCase {
        const char* pszName;
        bool bImage;
        bool bProcessPokes;
        bool bAcceptAdvise;
    };
    // The second case sends no image, so no poke can fail before the advise is refused.
    const CCase cases[] = {
        {"poke not processed", true, false, true},
        {"advise refused", false, true, false},
    };
    ASSERT_NO_FATAL_FAILURE(PlacePicture({10, 20}));
    for (const CCase& c : cases) {
        // Nothing selects the picture again, so cases that need the image must stand before those
        // that do not.
        if (!c.bImage)
            m_doc.DeselectAll();
        CFakeMark mark("1");
        mark.m_bProcessPokes = c.bProcessPokes;
        mark.m_bAcceptAdvise = c.bAcceptAdvise;
        // Queued beforehand, because the message is shown and answered inside StartGetOutline.
        m_host.m_prompter.QueueAnswer(IDOK);
        EXPECT_FALSE(m_pView->StartGetOutline()) << c.pszName;
        EXPECT_EQ(Messages().back(), "Outline Module startup failure.") << c.pszName;
        EXPECT_EQ(m_host.m_prompter.Shown().back().m_icon, PromptIcon::exclamation);
        EXPECT_TRUE(MainWindowEnabled()) << c.pszName;
        EXPECT_FALSE(m_pView->IsOutlineModuleOpen()) << c.pszName;
        // The fake program learns of the ending through the event loop, so its count lags behind
        // the call's return.
        ASSERT_TRUE(PumpUntil([&] { return mark.m_nEnds == 1; })) << c.pszName << ": the conversation ended";
        for (const std::string& strBlock : mark.m_pokedNames)
            EXPECT_FALSE(BlockExists(strBlock)) << c.pszName;
    }
    // No program listens and none can be started.
    m_host.m_prompter.QueueAnswer(IDOK);
    EXPECT_FALSE(m_pView->StartGetOutline());
    // One message from each of the two cases and one from this last try.
    EXPECT_EQ(Messages().size(), 3u);
    EXPECT_TRUE(MainWindowEnabled());
}

TEST_F(OutlineExchangeTest, AProgramThatDoesNotAnswerThePokeEndsTheExchange) {
    ASSERT_NO_FATAL_FAILURE(PlacePicture({10, 20}));
    // It accepts the conversation, then stays silent.
    QLocalServer silent;
    ASSERT_TRUE(ListenOnSocketFile(silent, UserRuntimeFolder(kTracingName) / "1"));
    // Runs while StartGetOutline is waiting for its connection, as the test makes no other call
    // that would let the event through.
    QObject::connect(&silent, &QLocalServer::newConnection, [&] {
        QLocalSocket* pSocket = silent.nextPendingConnection();
        const auto accept = EncodeConversationFrame({ConversationKind::connectReply, 1, "", "", {}});
        pSocket->write(reinterpret_cast<const char*>(accept->data()), qint64(accept->size()));
    });
    m_host.m_prompter.QueueAnswer(IDOK);
    EXPECT_FALSE(m_pView->StartGetOutline());
    // Compares the whole list, so a second message would fail too.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Outline Module startup failure."});
    EXPECT_TRUE(MainWindowEnabled());
}

// The other tests send a picture of one bit per pixel; this one has four.
TEST_F(OutlineExchangeTest, AnImageOfAnotherDepthCannotBeSent) {
    const std::vector<uint8_t> palette = Palette(2);
    ASSERT_TRUE(PlaceImage(m_doc,
                           MakeImage(std::make_unique<CFourBitImage>(), 4, 2, palette.data(),
                                     [](int32_t, int32_t) { return uint8_t{0x12}; }),
                           300, {10, 20}));
    CFakeMark mark("1");
    m_host.m_prompter.QueueAnswer(IDOK);
    EXPECT_FALSE(m_pView->StartGetOutline());
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"It failed in making the DIB data for the outline module. "});
    EXPECT_EQ(m_host.m_prompter.Shown().back().m_icon, PromptIcon::exclamation);
    // A program is listening, yet it hears nothing: the bitmap fails before a conversation is
    // tried.
    EXPECT_EQ(mark.m_nConnections, 0);
    EXPECT_TRUE(MainWindowEnabled());
}
