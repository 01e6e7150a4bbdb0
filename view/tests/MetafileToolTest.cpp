// Mode 14: metafiles chosen with Metafile or inserted by path follow the pointer and are put down by
// a press with the strokes of their cut-line pens, the dialogs answered as the user would.
#include "common/SettingsContext.h"
#include "document/ImagePlacement.h"
#include "model/MetafileObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/tests/ImageFixtures.h"
#include "platform/qt/tests/FileDialogAnswer.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "view/EditCommands.h"
#include "view/ImportCommands.h"
#include "view/tests/ViewFixture.h"

#include <QCursor>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = VOLTARI_METAFILE_FIXTURES;
// With -1 in all four slots no pen of a metafile is turned into strokes, and the picture comes
// alone.
constexpr std::array<int, 4> kNoStrokes{-1, -1, -1, -1};
constexpr std::array<int, 4> kFactoryColors{192, 49152, -1, -1};

// Gives each test its own folder with copies of the fixtures, so files can be cut short or added
// without touching the originals. The import settings of the view are tied to the members below: a
// test sets a folder, filter index or colour there before a command and reads back what the
// command stored.
class MetafileTool : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        for (const char* pszName : {"cut.emf", "cut.wmf"})
            fs::copy_file(kFixtures / pszName, m_dir.Path() / pszName);
        fs::copy_file(kFixtures / "cut.emf", m_dir.Path() / "damaged.emf");
        // Sixty bytes are fewer than the 88 of the smallest EMF header, so the file ends inside
        // its header.
        fs::resize_file(m_dir.Path() / "damaged.emf", 60);
        // Opening the stream is enough to create the file, which stays at zero bytes.
        std::ofstream(m_dir.Path() / "empty.emf").flush();
        // The folder is kept with its trailing slash, the form in which the command stores it
        // after a choice.
        m_strFolder = m_dir.Path().string() + "/";
        // Done once per test. Later assignments to these members reach the view without another
        // emplace, as the rows that change m_colors need.
        m_pView->m_importSettings.emplace(m_strImgFolder, m_strInsertFolder, m_nInsertIndex, m_strMetaFolder,
                                          m_nMetaIndex, m_colors);
    }

    void SetPage(const CPointD& size) {
        // The paper is held in hundredths of a unit, so a width of 297 becomes 29700. Landscape is
        // switched off so that width and height are not exchanged, and the extents must be reset
        // afterwards for the view to use the new size.
        m_doc.m_jobSettings.m_output.m_paper.m_nWidth = static_cast<int32_t>(size.x * 100);
        m_doc.m_jobSettings.m_output.m_paper.m_nHeight = static_cast<int32_t>(size.y * 100);
        m_doc.m_jobSettings.m_output.m_bLandscape = 0;
        m_pView->ResetPageExtents();
    }
    // A picture of that frame with one stroke of the solid cut-line pen, as the peer script writes it.
    std::string MakeSizedEmf(const std::string& strName, double dWidth, double dHeight) {
        const std::string strPath = m_dir.File(strName);
        const CToolRun run = RunTool({"python3", (kFixtures / "make_sized_emf.py").string(), strPath,
                                      std::to_string(dWidth), std::to_string(dHeight)});
        // A failed script is recorded together with its output, but the path is returned all the
        // same, so the test goes on and may report further failures from the absent file.
        EXPECT_EQ(run.m_nExitCode, 0) << run.m_strOutput;
        return strPath;
    }
    // Metafile with the files typed into its dialog; one OK is queued for each message expected.
    void RunMetafileCommand(const QStringList& files, size_t nMessages) {
        // The answers have to be waiting before the command starts, because the messages come up
        // while OnCmdMsg is still running.
        for (size_t i = 0; i < nMessages; ++i)
            m_host.m_prompter.QueueAnswer(IDOK);
        m_strMetaFolder = m_strFolder;
        // The answer is registered before the command that opens the dialog. The lambda holds its
        // own copy of the file names for when it is called.
        OnNextFileDialog([files](QFileDialog& dialog) { ChooseFiles(dialog, files); });
        ASSERT_TRUE(m_pView->OnCmdMsg(ID_INSERT_METAFILE));
    }
    // Returns the first metafile in page order, or null. The page owns it, and clearing the
    // objects ends its life.
    const CMetafileObject* PlacedPicture() const {
        for (const auto& pObject : m_doc.m_page.m_objects)
            if (const auto* pPicture = dynamic_cast<const CMetafileObject*>(pObject.get()))
                return pPicture;
        return nullptr;
    }
    // Nothing waits for a press: not the mode, not the selection set, not a reader.
    void ExpectNothingPending(const std::string& strWhat) {
        EXPECT_EQ(m_doc.m_nToolMode, tmSelect) << strWhat;
        EXPECT_TRUE(m_doc.m_selection.m_objects.empty()) << strWhat;
        EXPECT_FALSE(m_doc.m_selection.m_bEditsPending) << strWhat;
        // Begin returns 0 when no metafile has been read and waits to be put down. It leaves the
        // metafile mode set, so the next line goes back to select.
        EXPECT_EQ(Begin(tmMetafile, {10, 10}), 0) << strWhat;
        m_doc.m_nToolMode = tmSelect;
    }

    CTempDir m_dir;
    std::string m_strFolder;
    std::string m_strImgFolder;
    std::string m_strInsertFolder;
    int m_nInsertIndex = 0;
    std::string m_strMetaFolder;
    int m_nMetaIndex = 0;
    std::array<int, 4> m_colors = kFactoryColors;
};

// Each row runs the Metafile command once on a cleared page, ends it by a press, by Escape or not
// at all, and compares messages, picture, strokes and group. A row that expects a message expects
// nothing to follow the pointer.
TEST_F(MetafileTool, WhatIsPutDownFollowsTheFilesTheColoursThePageAndTheMode) {
    const std::string strWide = MakeSizedEmf("wide.emf", 500, 100);
    const std::string strBox = MakeSizedEmf("box.emf", 400, 300);
    enum Ending { press, escape, clipImage };
    // The made pictures are shrunk to fit the page by the smaller of the two ratios. For 500 by
    // 100 on a page of 200 by 150 that is 200 / 500 = 0.4, giving 200 by 40. For 400 by 300 on 200
    // by 250 it is 0.5 from the width, not 0.83 from the height, giving 200 by 150.
    const struct {
        const char* pszCase;
        QStringList files;
        CPointD page;
        std::array<int, 4> colors;
        Ending ending;
        std::vector<uint32_t> messages;
        CPointD picture; // its size; (0, 0) when nothing is put down
        size_t nStrokes;
        double dScale; // of the one stroke of the made pictures; 0 for the others
    } cases[] = {
        {"a damaged file", {"cut.emf", "damaged.emf"}, {297, 210}, kFactoryColors, press, {1677}, {}, 0, 0},
        {"the last file", {"cut.emf", "cut.wmf"}, {297, 210}, kFactoryColors, press, {}, {50.8, 50.8}, 2, 0},
        {"an empty file", {"empty.emf"}, {297, 210}, kFactoryColors, press, {1677}, {}, 0, 0},
        {"Escape", {"cut.emf"}, {297, 210}, kFactoryColors, escape, {}, {}, 0, 0},
        {"no display colours", {"cut.emf"}, {297, 210}, kNoStrokes, press, {}, {25.4, 25.4}, 0, 0},
        {"Clip Image mode", {"cut.emf"}, {297, 210}, kFactoryColors, clipImage, {}, {}, 0, 0},
        {"too wide", {"wide.emf"}, {200, 150}, kFactoryColors, press, {}, {200, 40}, 1, 0.4},
        {"too wide and too high", {"box.emf"}, {200, 250}, kFactoryColors, press, {}, {200, 150}, 1, 0.5},
    };
    // The type is solid and the other values differ from the usual zeros, so the later comparison
    // can tell that they were taken over and only the type was replaced.
    m_pView->m_fillCurrent = {CDrawObject::fmSolid, 0x0000FF, 0, 0x00FF00, 0xFF0000, 20, 30, 45.0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        // The selection is ended before the page is cleared, because its working copies refer to
        // page objects by index.
        m_pView->EndMouseOperation();
        m_doc.m_page.m_objects.clear();
        m_doc.m_groups.ClearGroups();
        SetPage(c.page);
        m_colors = c.colors;
        // Clip Image needs an image that is selected, so one is placed and the selection made
        // active before the command is sent.
        if (c.ending == clipImage) {
            ASSERT_TRUE(PlaceImage(m_doc,
                                   MakeImage(std::make_unique<CGrayImage>(), 40, 40, Palette(0).data(),
                                             [](int32_t, int32_t) { return uint8_t(0x80); }),
                                   100, {50, 50}));
            m_pView->m_bSelectionActive = true;
            ASSERT_TRUE(m_pView->OnCmdMsg(ID_EDIT_CLIP_IMAGE));
            ASSERT_TRUE(m_pView->IsClipImageMode());
        }
        // The host collects message numbers over all rows, so only those after this position
        // belong to the current one.
        const size_t nShown = m_host.ShownIds().size();
        RunMetafileCommand(c.files, c.messages.size());
        const std::vector<uint32_t> shown = m_host.ShownIds();
        EXPECT_EQ(std::vector<uint32_t>(shown.begin() + std::ptrdiff_t(nShown), shown.end()), c.messages);
        if (c.ending == clipImage) {
            ExpectNothingPending(c.pszCase);
            EXPECT_EQ(PlacedPicture(), nullptr);
            // The mode is left here so that the next row starts from the ordinary state.
            m_pView->LeaveClipImageMode();
            ASSERT_FALSE(m_pView->IsClipImageMode());
            continue;
        }
        if (c.messages.empty()) {
            // Before the press: the picture follows the pointer in the selection set.
            EXPECT_EQ(m_doc.m_nToolMode, tmMetafile);
            // This reference points into the selection set and is used only before the press,
            // which replaces the following picture with page objects.
            const auto& following = Pending<CMetafileObject>();
            Send(teMove, {30, 40});
            ExpectPoint(following.m_ptPosition, 30, 40);
            // The position is the lower left corner, and frame corner 2 lies opposite, a full
            // width and height away.
            ExpectPoint(following.m_ptFrame[2], 30 + following.m_size.x, 40 + following.m_size.y);
            EXPECT_TRUE(m_doc.m_page.m_objects.empty());
        }
        // Escape goes in as a real key event to the view, so its key handling is covered too, not
        // only the tool.
        if (c.ending == escape)
            QTest::keyClick(m_pView.get(), Qt::Key_Escape);
        else if (c.messages.empty())
            Click({5, 8});
        // The size comes straight from the table, so comparing with exactly 0 is reliable.
        if (c.picture.x == 0) {
            ExpectNothingPending(c.pszCase);
            EXPECT_TRUE(m_doc.m_page.m_objects.empty());
            continue;
        }

        EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
        EXPECT_TRUE(m_pView->m_bSelectionActive);
        const CMetafileObject* pPicture = PlacedPicture();
        ASSERT_TRUE(pPicture);
        ExpectPoint(pPicture->m_ptPosition, 5, 8);
        EXPECT_NEAR(pPicture->m_size.x, c.picture.x, 1e-3);
        EXPECT_NEAR(pPicture->m_size.y, c.picture.y, 1e-3);
        ExpectPoint(pPicture->m_ptFrame[1], 5 + pPicture->m_size.x, 8);
        EXPECT_EQ(pPicture->m_dRotation, 0.0);
        EXPECT_EQ(pPicture->m_nLineStyle, CDrawObject::lsNull);
        EXPECT_EQ(pPicture->m_crPen, 0xFFFFFFu);
        // No fill, but the other fill values are the current ones.
        CFillRecord fill = m_pView->m_fillCurrent;
        // Only the type differs from the current fill. Every other value must match.
        fill.m_nFillType = CDrawObject::fmTransparent;
        EXPECT_EQ(pPicture->GetFillRecord(), fill);
        ASSERT_EQ(m_doc.m_page.m_objects.size(), 1 + c.nStrokes);
        EXPECT_EQ(m_doc.m_selection.m_objects.size(), 1 + c.nStrokes);
        // A picture without strokes is not made into a group of one.
        EXPECT_EQ(m_doc.m_groups.GetCount(), c.nStrokes > 0 ? 1u : 0u);
        if (c.nStrokes > 0) {
            // The tracker of the group goes round the picture, which holds the strokes.
            const CRectD& frame = m_doc.m_selection.m_pFrame->m_rcBounds;
            EXPECT_NEAR(frame.minX, pPicture->m_rcBounds.minX, 1e-9);
            EXPECT_NEAR(frame.minY, pPicture->m_rcBounds.minY, 1e-9);
            EXPECT_NEAR(frame.maxX, pPicture->m_rcBounds.maxX, 1e-9);
            EXPECT_NEAR(frame.maxY, pPicture->m_rcBounds.maxY, 1e-9);
        }
        if (c.dScale == 0)
            continue;
        // The stroke (0, 0), (50.8, 0), (50.8, 25.4) mm from the top-left, at the picture's scale;
        // the picture's bounds are whole units, a few micrometres off the frame.
        const auto& stroke = dynamic_cast<const CPolylineObject&>(*m_doc.m_page.m_objects.at(1));
        const double s = c.dScale;
        const double h = c.picture.y;
        // The drawing's y runs down from the top edge while page y runs up, hence the subtraction.
        // For scale 0.4 and height 40 the points are (5, 48), (25.32, 48) and (25.32, 37.84).
        const std::vector<CPointD> want{{5, 8 + h}, {5 + 50.8 * s, 8 + h}, {5 + 50.8 * s, 8 + h - 25.4 * s}};
        ASSERT_EQ(stroke.m_vertices.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(stroke.m_vertices[i].x, want[i].x, 5e-3) << i;
            EXPECT_NEAR(stroke.m_vertices[i].y, want[i].y, 5e-3) << i;
        }
        EXPECT_EQ(stroke.m_crPen, 192u);
    }
}

TEST_F(MetafileTool, TheDialogOpensWhereTheLastOneLeftAndRemembersTheFirstFilesFolderAndItsFilter) {
    m_strMetaFolder = m_strFolder;
    // Index 1 is the second filter, the enhanced metafiles. Starting there and choosing index 0 in
    // the dialog shows both that the stored filter is used and that the new one is stored.
    m_nMetaIndex = 1;
    QString strTitle;
    QString strOpenedIn;
    QStringList filters;
    QString strOpenedOn;
    // Capturing by reference works because the dialog opens and closes inside OnCmdMsg, while
    // these locals are alive.
    OnNextFileDialog([&](QFileDialog& dialog) {
        strTitle = dialog.windowTitle();
        strOpenedIn = dialog.directory().absolutePath() + '/';
        filters = dialog.nameFilters();
        strOpenedOn = dialog.selectedNameFilter();
        dialog.selectNameFilter(filters.value(0));
        ChooseFiles(dialog, {"cut.wmf"});
    });
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_INSERT_METAFILE));
    EXPECT_EQ(strTitle, "Open");
    EXPECT_EQ(strOpenedIn.toStdString(), m_strFolder);
    EXPECT_EQ(filters, (QStringList{"Windows Meta File (*.WMF *.wmf)", "Enhanced Meta File (*.EMF *.emf)"}));
    EXPECT_EQ(strOpenedOn, filters.value(1));
    EXPECT_EQ(m_nMetaIndex, 0);
    EXPECT_EQ(m_strMetaFolder, m_strFolder);
    EXPECT_EQ(m_doc.m_nToolMode, tmMetafile);

    // Cancel keeps the folder and the filter.
    m_strMetaFolder = "/nowhere/";
    OnNextFileDialog(
        [](QFileDialog& dialog) { QMetaObject::invokeMethod(&dialog, "reject", Qt::QueuedConnection); });
    // The command counts as handled even though the user cancelled.
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_INSERT_METAFILE));
    EXPECT_EQ(m_strMetaFolder, "/nowhere/");
    EXPECT_EQ(m_nMetaIndex, 0);
    // The command first dropped the picture that was following.
    ExpectNothingPending("after Cancel");
}

TEST_F(MetafileTool, AFailedCommitLeavesNoWorkingCopiesToWriteBackLater) {
    ASSERT_TRUE(m_pView->InsertMetafileFile(m_dir.File("cut.emf")));
    // While the document is busy the press cannot put the objects on the page. The flag is cleared
    // right after it, so that being busy cannot be what keeps the page empty in the later commit.
    m_doc.m_bBusy = true; // a plotter job reads the page
    Click({20, 20});
    m_doc.m_bBusy = false;
    EXPECT_FALSE(m_pView->m_bSelectionActive);
    ExpectNothingPending("after the refused commit");
    // Forces the commit to look for edits. A working copy left over from the refused press would
    // now be written to the page.
    m_doc.m_selection.m_bEditsPending = true;
    m_doc.CommitSelectionEdits(true);
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
}

TEST_F(MetafileTool, InsertingByPathLeavesThePointerInTheMiddleOfTheView) {
    // The pointer first goes near a corner, so finding it in the middle shows that the insertion
    // moved it.
    QCursor::setPos(m_pView->viewport()->mapToGlobal(QPoint(3, 4)));
    ASSERT_TRUE(m_pView->InsertMetafileFile(m_dir.File("cut.wmf")));
    EXPECT_EQ(QCursor::pos(), m_pView->viewport()->mapToGlobal(m_pView->viewport()->rect().center()));
    EXPECT_EQ(m_doc.m_nToolMode, tmMetafile);
}

TEST_F(MetafileTool, DamagedPicturesAreRefusedOrPutDownAndCommitted) {
    // The fixed seed makes every run damage the files in the same way, so a round named in a
    // failure can be repeated.
    std::mt19937 random(20240611);
    for (const char* pszName : {"cut.emf", "cut.wmf"}) {
        std::ifstream in(kFixtures / pszName, std::ios::binary);
        const std::vector<char> original((std::istreambuf_iterator<char>(in)), {});
        for (int nRound = 0; nRound < 150; ++nRound) {
            std::vector<char> bytes = original;
            const int nChanges = 1 + int(random() % 8);
            // One to eight random bytes are overwritten, and the same place may be hit twice. The
            // file still has its full length here, so the remainder is never taken by zero.
            for (int k = 0; k < nChanges; ++k)
                bytes[random() % bytes.size()] = static_cast<char>(random());
            // About one file in four is also cut, to any shorter length down to nothing.
            if (random() % 4 == 0)
                bytes.resize(random() % bytes.size());
            const std::string strPath = m_dir.File("fuzzed");
            // The temporary stream closes at the end of the statement, so the file is complete
            // before the view reads it. Each round overwrites the one before.
            std::ofstream(strPath, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
            const std::string strWhat = std::string(pszName) + " round " + std::to_string(nRound);

            // A new host, document and view for each file keep one round from affecting the next
            // and let the message list be compared as a whole.
            CFakeDocumentHost host;
            // Queued in case the file is refused. An accepted picture leaves the answer unused.
            host.m_prompter.QueueAnswer(IDOK);
            CKELMORNDoc doc(host);
            CKELMORNView view(doc);
            view.ResetPageExtents();
            if (!view.InsertMetafileFile(strPath)) {
                EXPECT_EQ(host.ShownIds(), std::vector<uint32_t>{1677}) << strWhat;
                EXPECT_TRUE(doc.m_selection.m_objects.empty()) << strWhat;
                continue;
            }
            EXPECT_EQ(doc.m_nToolMode, tmMetafile) << strWhat;
            // Sent directly to this round's view, since the helpers of the fixture act on its own
            // one.
            view.DispatchToolEvent(0, 10000, 10000, tePress);
            EXPECT_EQ(doc.m_nToolMode, tmSelect) << strWhat;
            EXPECT_TRUE(view.m_bSelectionActive) << strWhat;
            EXPECT_FALSE(doc.m_selection.m_bEditsPending) << strWhat;
            // Every working copy stands for an object of the page.
            for (const auto& pCopy : doc.m_selection.m_objects)
                EXPECT_LT(size_t(pCopy->m_nSourceIndex), doc.m_page.m_objects.size()) << strWhat;
            // The conversion to size_t in the loop turns a negative index into a huge one, so a
            // copy without a page object fails there. Equal counts then show that the page holds
            // no object that is not selected.
            EXPECT_EQ(doc.m_selection.m_objects.size(), doc.m_page.m_objects.size()) << strWhat;
        }
    }
}

// The settings context is shared by the whole process, so this fixture puts it back after each
// test.
class MyLibrary : public MetafileTool {
protected:
    void TearDown() override {
        GetSettingsContext() = m_savedContext;
        MetafileTool::TearDown();
    }
    // Copied while the fixture is constructed, before SetUp and the test body can change the
    // context.
    CSettingsContext m_savedContext = GetSettingsContext();
};

TEST_F(MyLibrary, StartsTheViewerOfTheProgramFolderWithoutArgumentsOrTellsItFailed) {
    CTempDir programFolder;
    // The folder is still empty, so the first command finds no viewer to start and shows message
    // 1692.
    GetSettingsContext().m_programFolder = programFolder.Path();
    EXPECT_TRUE(IsEnabled(ID_MY_LIBRARY));
    m_host.m_prompter.QueueAnswer(IDOK);
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_MY_LIBRARY));
    EXPECT_EQ(m_host.ShownIds(), std::vector<uint32_t>{1692});

    const fs::path viewer = programFolder.Path() / "Vistrel";
    const fs::path count = programFolder.Path() / "count";
    // The script writes its argument count to a .part file and then renames it. The final name
    // therefore appears only with the content complete, and the wait below cannot read a
    // half-written file.
    std::ofstream(viewer) << "#!/bin/sh\necho $# > '" << count.string() << ".part'\nmv '" << count.string()
                          << ".part' '" << count.string() << "'\n";
    // A newly written file has no execute permission, and without it the viewer could not be
    // started.
    fs::permissions(viewer, fs::perms::owner_all);
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_MY_LIBRARY));
    // The viewer runs as a separate process, so the test waits for its result and does not expect
    // it on return from the command.
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(count); }));
    std::ifstream in(count);
    std::string strCount;
    in >> strCount;
    EXPECT_EQ(strCount, "0");
    // The one message is from the first attempt. A successful start adds none.
    EXPECT_EQ(m_host.ShownIds().size(), 1u);
}

} // namespace
