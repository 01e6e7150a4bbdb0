// The start-up conversion of metafiles into designs, with and without a window.

#include "app/DesignDocument.h"
#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "app/tests/AppTestEnvironment.h"
#include "app/tests/BoxWatch.h"
#include "common/SettingsContext.h"
#include "document/DocumentFile.h"
#include "exchange/metafile/MetaFileDC.h"
#include "model/DrawObject.h"
#include "model/MetafileObject.h"
#include "platform/qt/CmdUI.h"
#include "platform/qt/tests/QtTestApp.h"
#include "view/EditCommands.h"
#include "view/KELMORNView.h"

#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

const std::filesystem::path kFixtures = VOLTARI_METAFILE_FIXTURES;
// These paths are built from kFixtures, so they must stay below it: constants in one file are
// initialised in the order they are written.
const std::vector<std::filesystem::path> kPeerWmfs = {kFixtures / "plain.wmf", kFixtures / "placeable.wmf",
                                                      kFixtures / "text.wmf",
                                                      kFixtures / "peers" / "inkscape.wmf"};

// The real design factory is used here, so the conversion makes, saves and loads actual designs.
std::unique_ptr<CMainApp> StartVoltari(std::vector<std::string> args) {
    TestApp();
    return std::make_unique<CMainApp>(std::move(args), "VOLTARI", std::make_unique<CDesignFactory>());
}

// The peer files copied into the folder, by their new paths.
std::vector<std::filesystem::path> CopyPeers(const CAppTestEnvironment& env) {
    // A conversion writes its design beside the metafile, so it works on copies and leaves the
    // fixture folder unchanged. The prefix goes before the file name and leaves the extension as
    // it was.
    std::vector<std::filesystem::path> files;
    for (const auto& peer : kPeerWmfs) {
        files.push_back(env.Path() / ("peer-" + peer.filename().string()));
        std::filesystem::copy_file(peer, files.back());
    }
    return files;
}

// The program run over the files with the switches; a batch run ends in its start-up.
std::unique_ptr<CMainApp> RunBatch(const std::vector<std::filesystem::path>& files,
                                   std::vector<std::string> args) {
    // The files follow the switches that the caller passed in.
    for (const auto& file : files)
        args.push_back(file.string());
    auto pApp = StartVoltari(std::move(args));
    // A batch run has finished by the time InitInstance returns false, so the exit code and the
    // designs can be checked at once.
    EXPECT_FALSE(pApp->InitInstance());
    return pApp;
}

// Holds the three parts that LoadDocument fills, so a saved design can be examined without an
// application or a window.
struct CConvertedDesign {
    CLayerList m_layers;
    CDrawPage m_page;
    CJobSettings m_jobSettings;
};

std::unique_ptr<CConvertedDesign> LoadDesign(const std::filesystem::path& file) {
    auto pDesign = std::make_unique<CConvertedDesign>();
    // Any result other than loaded gives null, so a design that was never written and one that
    // cannot be read look the same to the caller.
    if (LoadDocument(file.string(), pDesign->m_layers, pDesign->m_page, pDesign->m_jobSettings, 0) !=
        DocLoadResult::loaded)
        return nullptr;
    return pDesign;
}

} // namespace

TEST(MetafileConversion, TheBatchLeavesADesignOfEachMetafileSizedToItsFrame) {
    CAppTestEnvironment env;
    CBoxWatch boxes;
    const std::vector<std::filesystem::path> files = CopyPeers(env);
    auto pApp = RunBatch(files, {"/CONVERT", "/COMMANDLINE"});
    EXPECT_EQ(pApp->ExitCode(), CMainApp::kExitDone);
    EXPECT_TRUE(boxes.m_texts.empty());
    EXPECT_FALSE(pApp->MainFrame()->isVisible());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        // The source is read a second time on its own, which gives the frame and the picture that
        // the saved design is compared with.
        CMetaFileDC reader;
        ASSERT_EQ(reader.Load(file), 0);
        CDeviceRect frame;
        ASSERT_EQ(reader.GetFrame(frame), 0);
        // The path is copied first, because replace_extension changes the object it is called on
        // and the loop still needs the original.
        auto pDesign = LoadDesign(std::filesystem::path(file).replace_extension(".ZVD"));
        ASSERT_TRUE(pDesign);
        // The page is the frame, but never below the smallest paper a design is stored with.
        EXPECT_NEAR(pDesign->m_page.m_ptExtMax.x, std::max((frame.right - frame.left) * 0.01, 50.8), 1e-9);
        // The frame counts in hundredths of a millimetre. A height of 3000 would be 30 mm and is
        // raised to 50.8, while 10000 gives 100 mm and stays.
        EXPECT_NEAR(pDesign->m_page.m_ptExtMax.y, std::max((frame.bottom - frame.top) * 0.01, 50.8), 1e-9);
        std::vector<const CDrawObject*> pictures;
        for (const auto& pObject : pDesign->m_page.m_objects)
            if (pObject->GetType() == otMetafile)
                pictures.push_back(pObject.get());
        // The design may hold other objects too, but the metafile itself must appear exactly once.
        ASSERT_EQ(pictures.size(), 1u);
        // The converted picture, its cut-line pens switched off where it has them.
        const std::vector<uint8_t>& stored =
            static_cast<const CMetafileObject&>(*pictures.front()).m_pMetaFile->GetPicture();
        EXPECT_EQ(stored.size(), reader.GetPicture().size());
        EXPECT_EQ(stored == reader.GetPicture(), file.filename() != "peer-cut.wmf");
    }
}

TEST(MetafileConversion, LineOnlyKeepsTheCutLinesUngroupedAndFailsFilesWithoutThem) {
    CAppTestEnvironment env;
    CBoxWatch boxes;
    const std::vector<std::filesystem::path> files = CopyPeers(env);
    auto pApp = RunBatch(files, {"/CONVERT", "/COMMANDLINE", "/LINEONLY"});
    // A file that has no cut lines counts as failed, and one failure decides the exit code of the
    // whole run.
    EXPECT_EQ(pApp->ExitCode(), CMainApp::kExitFailed);
    EXPECT_TRUE(boxes.m_texts.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        auto pDesign = LoadDesign(std::filesystem::path(file).replace_extension(".ZVD"));
        if (file.filename() != "peer-cut.wmf") {
            // The failure must leave no design behind, not even an empty one.
            EXPECT_FALSE(pDesign); // no cut lines: nothing to save
            continue;
        }
        ASSERT_TRUE(pDesign);
        ASSERT_EQ(pDesign->m_page.m_objects.size(), 2u); // the strokes of the two cut-line pens
        for (const auto& pObject : pDesign->m_page.m_objects) {
            EXPECT_NE(pObject->GetType(), otMetafile);
            EXPECT_EQ(pObject->m_nGroupId, 0);
        }
    }
}

TEST(MetafileConversion, ABadFileFailsTheBatchButTheOthersAreConverted) {
    CAppTestEnvironment env;
    CBoxWatch boxes;
    const std::filesystem::path good = env.Path() / "good.wmf";
    std::filesystem::copy_file(kPeerWmfs.front(), good);
    const std::filesystem::path damaged = env.Path() / "damaged.wmf";
    std::filesystem::copy_file(kPeerWmfs.front(), damaged);
    // Cut to 30 bytes, the file still exists under a valid name but can no longer be read as a
    // metafile.
    std::filesystem::resize_file(damaged, 30);
    const std::filesystem::path emf = env.Path() / "cut.emf";
    std::filesystem::copy_file(kFixtures / "cut.emf", emf);
    // The good file comes last, so its design shows that the run went on after both failures.
    auto pApp = StartVoltari({"/CONVERT", "/COMMANDLINE", damaged.string(), emf.string(), good.string()});
    EXPECT_FALSE(pApp->InitInstance());
    EXPECT_EQ(pApp->ExitCode(), CMainApp::kExitFailed);
    EXPECT_TRUE(boxes.m_texts.empty());
    EXPECT_TRUE(std::filesystem::exists(env.Path() / "good.ZVD"));
    EXPECT_FALSE(std::filesystem::exists(env.Path() / "damaged.ZVD"));
    // An enhanced metafile is refused by this conversion even though the file itself is undamaged.
    EXPECT_FALSE(std::filesystem::exists(env.Path() / "cut.ZVD"));
    // The failed files must not leave half-made documents open.
    EXPECT_TRUE(pApp->m_pDesignTemplate->GetDocuments().empty());
}

TEST(MetafileConversion, WithItsWindowTheProgramConvertsSavesAndClosesWithoutAQuestion) {
    CAppTestEnvironment env;
    CBoxWatch boxes;
    const std::filesystem::path file = env.Path() / "plain.WMF";
    std::filesystem::copy_file(kPeerWmfs.front(), file);
    // Without /COMMANDLINE the program starts with its window, so InitInstance returns true and
    // the conversion goes on in the event loop.
    auto pApp = StartVoltari({"/CONVERT", file.string()});
    ASSERT_TRUE(pApp->InitInstance());
    // The document closes itself after it is saved, so an empty list marks the end of the
    // conversion. A question about saving would show up in the watched boxes.
    ASSERT_TRUE(PumpUntil([&] { return pApp->m_pDesignTemplate->GetDocuments().empty(); }));
    EXPECT_TRUE(boxes.m_texts.empty());
    // The design is loaded from the disk, which shows that it was saved before its document
    // closed.
    auto pDesign = LoadDesign(env.Path() / "plain.ZVD");
    ASSERT_TRUE(pDesign);
    ASSERT_FALSE(pDesign->m_page.m_objects.empty());
    EXPECT_EQ(pDesign->m_page.m_objects.front()->GetType(), otMetafile);
    pApp->MainFrame()->close();
}

TEST(MetafileConversion, TheDesignIsConvertedWithItsDisplaySwitchesOff) {
    CAppTestEnvironment env;
    CBoxWatch boxes;
    const std::filesystem::path file = env.Path() / "cut.wmf";
    std::filesystem::copy_file(kFixtures / "cut.wmf", file);
    auto pApp = StartVoltari({"/CONVERT", file.string()});
    ASSERT_TRUE(pApp->InitInstance());
    // The converted design's frame closes once its posted commands have run.
    const auto& documents = pApp->m_pDesignTemplate->GetDocuments();
    // No events may be processed between the start and the checks on the view. The posted commands
    // would close the design, and pView would then point to a deleted view.
    ASSERT_EQ(documents.size(), 1u);
    auto* pView = dynamic_cast<CKELMORNView*>(documents.front()->GetViews().front());
    ASSERT_TRUE(pView);
    // The view is asked in the same way as a menu that updates its check marks, so the switches
    // are tested as the user would see them.
    for (const uint32_t nID : {ID_VIEW_REG_MARKS, ID_VIEW_PRINT_AREA, ID_VIEW_CUT_AREA}) {
        CCmdUI cmdUI(nID);
        ASSERT_TRUE(pView->OnUpdateCmdUI(cmdUI)) << nID;
        EXPECT_EQ(cmdUI.m_check, false) << nID;
    }
    // The list is held by reference, so it shows the document leaving while the events run.
    ASSERT_TRUE(PumpUntil([&] { return documents.empty(); }));
    EXPECT_TRUE(boxes.m_texts.empty());
    pApp->MainFrame()->close();
}

TEST(MetafileConversion, TheProgramConvertsWithoutADisplay) {
    CAppTestEnvironment env;
    const std::vector<std::filesystem::path> files = CopyPeers(env);
    QStringList args{"/CONVERT", "/COMMANDLINE"};
    for (const auto& file : files)
        args.push_back(QString::fromStdString(file.string()));
    QProcess program;
    // The child gets a copy of this environment without the display variables. The platform
    // setting goes too, so the program has to manage by itself without a display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* pszName : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(pszName);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QString::fromStdString((GetSettingsContext().m_programFolder / "VOLTARI").string()), args);
    // Up to 120 seconds are allowed for all the files. A blocking wait is enough here, because no
    // instance in this process has to answer the child.
    ASSERT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // The exit code alone is not trusted: each file must have a design that loads.
    for (const auto& file : files)
        EXPECT_TRUE(LoadDesign(std::filesystem::path(file).replace_extension(".ZVD"))) << file;
}
