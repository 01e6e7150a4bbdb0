// What mark does with files it cannot take: data files of another version or without a canvas, a
// picture of a header it does not read, a save onto a folder; and mutated data files and placement
// texts that must neither crash it nor leave it in a state it cannot show.

#include "platform/tests/FileBytes.h"
#include "platform/tests/ToolRun.h"
#include "tracer/DataFile.h"
#include "tracer/tests/MonoPicture.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/WindowsPosition.h"
#include "tracer/window/tests/MarkFixture.h"

#include <QMainWindow>
#include <random>

using namespace mark;

namespace {

// A data file of a small traced picture.
std::vector<uint8_t> SmallDataFile() {
    // The predicate holds for two shapes that do not touch: a rectangle over x 9 to 29 and y 7 to
    // 29, and a disc around (45, 20) that begins at x 37.
    CTraceConversion conversion;
    conversion.m_source = MonoImage(60, 40, [](int32_t x, int32_t y) {
        return (x > 8 && x < 30 && y > 6 && y < 30) || std::hypot(x - 45, y - 20) < 9;
    });
    // A false result from Binarize is accepted as long as a binary image came out of it.
    EXPECT_TRUE(conversion.Binarize() || !conversion.m_binary.IsEmpty());
    EXPECT_TRUE(conversion.Convert(0, false, false));
    return DataFile::Encode(*conversion.m_pOutline, &conversion.m_binary, 0);
}

} // namespace

TEST(MarkBadInput, ARefusedDataFileOnTheCommandLineLeavesAnEmptyUntitledView) {
    std::vector<uint8_t> version11 = SmallDataFile();
    // Counted along the text that starts a data file in MarkDesktopTest.cpp, byte 27 is the digit
    // after the dot, so Version1.0 becomes Version1.1.
    version11[27] = '1';
    std::vector<uint8_t> noCanvas = SmallDataFile();
    std::fill(noCanvas.begin() + 30, noCanvas.begin() + 34, 0);
    for (const auto& [pszName, bytes] :
         {std::pair{"version11", version11}, std::pair{"nocanvas", noCanvas}}) {
        // A fixture of its own for each file, so the first message shown and the title can come
        // from this file alone.
        CMarkFixture mark;
        const std::string strFile = mark.m_dir.File(std::string(pszName) + ".ZMK");
        WriteFileBytes(strFile, bytes);
        // Queued before the start, because the message comes up while the file of the command line
        // is being loaded.
        mark.m_prompter.QueueAnswer(IDOK);
        ASSERT_TRUE(mark.Start({strFile}));
        // The message may come after Start has returned, so events are pumped until one is
        // recorded.
        ASSERT_TRUE(PumpUntil([&] { return !mark.m_prompter.Shown().empty(); })) << pszName;
        EXPECT_EQ(mark.m_prompter.Shown()[0].m_strText, "Diese Datei kann nicht geladen werden.");
        EXPECT_EQ(mark.m_prompter.Shown()[0].m_strCaption, "Lintora");
        EXPECT_EQ(mark.Title(), "Unbenannt - Ziru") << pszName;
        EXPECT_EQ(mark.View().GetMode(), CMarkView::modeNone) << pszName;
        EXPECT_FALSE(mark.Query(ID_SAVE_DATA).m_bEnabled) << pszName;
    }
}

TEST(MarkBadInput, AnUnreadablePictureAndASaveOntoAFolderSaySo) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    // ImageMagick's own BMP form carries the 124-byte header of the newer bitmaps.
    const std::string strNewer = mark.m_dir.File("newer.bmp");
    ASSERT_EQ(RunTool({"convert", "-size", "40x30", "xc:gray", "-type", "truecolor", "BMP:" + strNewer})
                  .m_nExitCode,
              0);
    // The file header of a BMP takes 14 bytes, so byte 14 is the low byte of the next header's
    // size. Without the 124 there, the refusal tested below would prove nothing.
    ASSERT_EQ(ReadFileBytes(strNewer).at(14), 124);
    mark.AnswerFileDialog(strNewer);
    mark.m_prompter.QueueAnswer(IDOK);
    ASSERT_TRUE(mark.Dispatch(ID_LOAD_IMAGE));
    EXPECT_EQ(mark.PromptTexts(), std::vector<std::string>{"Fehler beim Laden der Bilddatei"});
    EXPECT_EQ(mark.View().GetMode(), CMarkView::modeNone);
    EXPECT_EQ(mark.Title(), "Unbenannt - Lintora");

    ASSERT_NO_FATAL_FAILURE(mark.LoadScan());
    ASSERT_TRUE(mark.Dispatch(IDC_CONVERT));
    const std::filesystem::path folder = mark.m_dir.Path() / "haus.ZMK";
    std::filesystem::create_directory(folder);
    // A file inside lets the checks at the end tell an untouched folder from one that was removed
    // and made again: its 4 bytes must still be there.
    std::ofstream(folder / "inside.txt") << "kept";
    // Qt's dialog would step into the folder: the answer goes past its own checks.
    OnNextFileDialog([&](QFileDialog& dialog) {
        // The call to done is queued, so the dialog closes from its own event loop after this
        // handler has returned.
        dialog.setDirectory(QString::fromStdString(mark.m_dir.Path().string()));
        dialog.selectFile(QStringLiteral("haus.ZMK"));
        QMetaObject::invokeMethod(&dialog, "done", Qt::QueuedConnection, Q_ARG(int, QDialog::Accepted));
    });
    mark.m_prompter.QueueAnswer(IDOK);
    ASSERT_TRUE(mark.Dispatch(ID_SAVE_DATA));
    EXPECT_EQ(mark.PromptTexts().back(), "Erzeugung der Datei fehlgeschlagen");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ReadFileBytes((folder / "inside.txt").string()).size(), 4u);
    // A save that failed must not give the document its name.
    EXPECT_EQ(mark.Title(), "Unbenannt - Lintora");
}

TEST(MarkBadInput, MutatedDataFilesLoadWholeOrNotAtAllAndAlwaysShow) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    ASSERT_NO_FATAL_FAILURE(mark.SetClientSize({500, 450}));
    const std::vector<uint8_t> good = SmallDataFile();
    const std::string strFile = mark.m_dir.File("fuzz.ZMK");
    // The fixed seed gives the same mutations on each run, so the round number printed by a
    // failure is enough to find its file again.
    std::mt19937 rng(5454);
    int nLoaded = 0;
    for (int nRound = 0; nRound < 300; ++nRound) {
        std::vector<uint8_t> bytes = good;
        const int nChanges = 1 + int(rng() % 4);
        for (int i = 0; i < nChanges; ++i) {
            // An index below 64 stays as it is; a larger one is folded into the first 64 bytes
            // when the next draw is odd. So 200 becomes 200 % 64 = 8, or stays 200.
            const size_t nAt = rng() % bytes.size();
            // Counts and sizes sit in the first bytes of each part: hit them often.
            bytes[nAt < 64 || rng() % 2 ? nAt % 64 : nAt] = uint8_t(rng());
        }
        // About one round in five also cuts the file, to a length from 0 to one byte short of the
        // whole, so an empty file can occur.
        if (rng() % 5 == 0)
            bytes.resize(rng() % bytes.size());
        WriteFileBytes(strFile, bytes);
        // A file that loads without a message leaves its answer in the queue. Adding one just when
        // the queue is empty keeps the answers from piling up.
        if (mark.m_prompter.PendingAnswers() == 0)
            mark.m_prompter.QueueAnswer(IDOK);
        // The same view takes all the rounds, so a file is also read over whatever the round
        // before left there.
        mark.View().ReadDataFile(strFile);
        const int nMode = mark.View().GetMode();
        ASSERT_TRUE(nMode == CMarkView::modeNone || nMode == CMarkView::modeOutline) << nRound;
        if (nMode == CMarkView::modeOutline) {
            ++nLoaded;
            // The outline is looked at in outline mode alone; after a refusal there may be none to
            // dereference.
            const COtlObj& outline = *mark.View().Conversion().m_pOutline;
            EXPECT_GE(outline.GetCanvasWidth(), 1) << nRound;
            EXPECT_GE(outline.GetCanvasHeight(), 1) << nRound;
            EXPECT_GE(mark.View().GetZoom(), kZoomMin) << nRound;
        }
        mark.Shot(); // whatever loaded is painted
    }
    // Some mutations hit only the points or the image's pixels, and load.
    EXPECT_GT(nLoaded, 0);
}

TEST(MarkBadInput, PlacementTextsOfAnyKindAreTakenOnlyWhole) {
    // Qt widgets need an application object, so this comes before the first QMainWindow.
    TestApp();
    std::mt19937 rng(5455);
    const std::string kAlphabet = "0123456789,-  x+9";
    for (int nRound = 0; nRound < 400; ++nRound) {
        std::string strText;
        // Lengths run from 0 to 59, so the empty text is tried too.
        const int nLength = int(rng() % 60);
        for (int i = 0; i < nLength; ++i)
            strText += kAlphabet[rng() % kAlphabet.size()];
        if (rng() % 3 == 0) // ten numbers, some far off
            strText = std::to_string(rng() % 3) + "," + std::to_string(rng() % 4) + ",-1,-1,-1,-1," +
                      std::to_string(int32_t(rng())) + "," + std::to_string(int32_t(rng())) + "," +
                      std::to_string(int32_t(rng())) + "," + std::to_string(int32_t(rng()));
        const auto position = CWindowsPosition::Parse(strText);
        // A refused text ends its round; what follows is for texts that were taken.
        if (!position)
            continue;
        // The formatted text may differ from strText, so it is the parsed positions that are
        // compared.
        EXPECT_EQ(CWindowsPosition::Parse(position->Format()), position) << strText;
        QMainWindow window;
        position->ShowWindow(window);
        // The virtual geometry spans the joined screens, so a window on a second one passes too.
        const QRect area = window.screen()->virtualGeometry();
        // Empty or reversed rectangles still go through ShowWindow, but no place is expected of
        // them. The edges are compared, not subtracted, as numbers from the whole int32_t range
        // could overflow.
        if (position->m_nRight > position->m_nLeft && position->m_nBottom > position->m_nTop) {
            EXPECT_TRUE(area.contains(window.geometry().topLeft())) << strText;
        }
    }
}
