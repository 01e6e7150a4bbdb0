// The image file dialog and its preview, headless, on files the reference tools make.
#include "dialogs/ImageFileDialog.h"

#include "common/SettingsContext.h"
#include "dialogs/ImagePreview.h"
#include "dialogs/InsertFileDialog.h"
#include "filters/testing/FilterTestFiles.h"
#include "platform/MemoryProfileStore.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own for the images it makes, along with a settings store and a
// prompter that records the messages shown. CQtAppFirst stands first among the bases so that it is
// constructed before everything else here.
class ImageFileDialog : public CQtAppFirst, public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        // Within one process the tests run in turn, and TearDown removes the folder before the
        // next SetUp makes it again.
        m_folder = fs::temp_directory_path() / ("image-dialog-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }
    // The file of ImageMagick's arguments, written in the form given before its name.
    std::string Make(const std::string& strName, const std::vector<std::string>& arguments,
                     const std::string& strForm = {}) {
        const std::string strPath = (m_folder / strName).string();
        MakeImageFile(strPath, arguments, strForm);
        return strPath;
    }

    fs::path m_folder;
    CMemoryProfileStore m_profile;
    CScriptedPrompter m_prompter;
};

TEST_F(ImageFileDialog, ListsEveryFormatThenAllImagesChosenThenAllFiles) {
    CImageFileDialog dialog(&m_profile, m_prompter, nullptr);
    const QStringList expected = {
        "Bitmap Files (*.BMP *.bmp)",
        "CAD Overlay ESP Files (*.RLC *.rlc)",
        "TIFF Files (*.TIF *.tif)",
        "CALS G4 Files (*.CG4 *.cg4)",
        "PCX Files (*.PCX *.pcx)",
        "INTERGRAPH Files (*.CIT *.cit)",
        "Sun Raster Files (*.RAS *.ras)",
        "JPEG Files (*.JPG *.jpg)",
        "All image Files (*.BMP *.bmp *.RLC *.rlc *.TIF *.tif *.CG4 *.cg4 *.PCX *.pcx *.CIT *.cit *.RAS "
        "*.ras *.JPG *.jpg)",
        "All Files (*.*)",
    };
    EXPECT_EQ(dialog.nameFilters(), expected);
    EXPECT_EQ(dialog.selectedNameFilter(), expected[8]);
    // The type list is looked up by its object name, which is the control's number written as
    // text.
    const auto* pTypes = dialog.findChild<QComboBox*>(QStringLiteral("1136"));
    ASSERT_NE(pTypes, nullptr);
    EXPECT_EQ(pTypes->count(), 10);
    EXPECT_EQ(pTypes->currentText(), expected[8]);
    EXPECT_EQ(dialog.defaultSuffix(), "BMP");
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    // Equal smallest and largest sizes mean that the user can't resize the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

TEST_F(ImageFileDialog, AProfileExtensionRenamesItsFormatAlsoInTheCombinedFilter) {
    // The value has to be in the store before the format list is built from it. Key "3" belongs to
    // the third format, so *.TIF turns into *.TIFF both in that format's own entry and inside the
    // combined one.
    m_profile.WriteString("Option\\File", "3", "TIFF");
    EXPECT_EQ(CImageFileDialog::FilterText(CImageFormatList(&m_profile)),
              "Bitmap Files|*.BMP|CAD Overlay ESP Files|*.RLC|TIFF Files|*.TIFF|CALS G4 Files|*.CG4|"
              "PCX Files|*.PCX|INTERGRAPH Files|*.CIT|Sun Raster Files|*.RAS|JPEG Files|*.JPG|"
              "All image Files|*.BMP;*.RLC;*.TIFF;*.CG4;*.PCX;*.CIT;*.RAS;*.JPG;|All Files|*.*||");
}

TEST_F(ImageFileDialog, TheTypeCodeFollowsTheFormatChosenInTheTypeList) {
    CImageFileDialog dialog(&m_profile, m_prompter, nullptr);
    // The combined filter is preselected but is no single format, so the code stays 0 until a
    // format is picked.
    EXPECT_EQ(dialog.CurrentTypeCode(), 0);
    auto* pTypes = dialog.findChild<QComboBox*>(QStringLiteral("1136"));
    ASSERT_NE(pTypes, nullptr);
    // The order of the rows matters. Index 7 sets the JPEG code, then 9 (all files) and 8 (all
    // images) leave it as it was, and 6 replaces it with 26. Moved to the front, the rows for 9
    // and 8 would expect another code.
    const struct {
        int nIndex;
        int32_t nTypeCode;
    } choices[] = {
        {2, FLT_TYPE_TIFF_MM}, {7, FLT_TYPE_JPEG}, {9, FLT_TYPE_JPEG}, {8, FLT_TYPE_JPEG}, {6, 26}};
    for (const auto& choice : choices) {
        // Setting the index from code does not emit the activated signals, which Qt keeps for a
        // choice by the user, so the test emits both itself.
        pTypes->setCurrentIndex(choice.nIndex);
        emit pTypes->activated(choice.nIndex);
        emit pTypes->textActivated(pTypes->currentText());
        EXPECT_EQ(dialog.CurrentTypeCode(), choice.nTypeCode) << choice.nIndex;
    }
}

TEST_F(ImageFileDialog, F1InEitherFileDialogAsksForTheHelpPage) {
    // The settings context is shared by the whole process. It is copied here and put back before
    // the first ASSERT, so a failed check can't leave the changed folder to later tests.
    const CSettingsContext saved = GetSettingsContext();
    GetSettingsContext().m_programFolder = m_folder / "bin";
    CInsertFileInfo info;
    const std::unique_ptr<QFileDialog> dialogs[] = {
        std::make_unique<CImageFileDialog>(&m_profile, m_prompter, nullptr),
        NewInsertFileDialog(info, nullptr, m_prompter)};
    for (const auto& pDialog : dialogs) {
        // Each dialog shows one message about the absent page, and each message uses up one queued
        // answer.
        m_prompter.QueueAnswer(IDOK);
        pDialog->show();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the event may live on the stack and the
        // prompt is already recorded when the dialog is hidden.
        QApplication::sendEvent(pDialog.get(), &f1);
        pDialog->hide();
    }
    GetSettingsContext() = saved;
    // No help page beside the test's program folder: the user is told, once per dialog.
    ASSERT_EQ(m_prompter.Shown().size(), 2u);
    EXPECT_EQ(m_prompter.Shown()[0].m_stringId, 652u);
    EXPECT_EQ(m_prompter.Shown()[1].m_stringId, 652u);
}

TEST_F(ImageFileDialog, ThePreviewShowsTheHighlightedFileReducedAndNothingForARefusedOne) {
    const std::string strMono = Make(
        "MONO.BMP",
        {"-size", "600x300", "xc:white", "-fill", "black", "-draw", "rectangle 0,0 299,299", "-monochrome"},
        "BMP3:");
    CImageFileDialog dialog(&m_profile, m_prompter, nullptr);
    dialog.setDirectory(QString::fromStdString(m_folder.string()));
    dialog.show();
    // The user highlights the file in the list once the folder's listing has arrived.
    const auto* pModel = dialog.findChild<QFileSystemModel*>();
    auto* pList = dialog.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_TRUE(pModel && pList);
    const QModelIndex file = pModel->index(QString::fromStdString(strMono));
    // QFileSystemModel reads folders in the background, so the file's row may not exist yet. The
    // wait ends as soon as the parent folder has rows, or fails after five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pModel->rowCount(file.parent()) > 0; }, 5000));
    // Making the row current is enough to fill the preview, and it happens within this call: the
    // picture is checked next without another wait.
    pList->setCurrentIndex(file);
    const QImage& picture = dialog.Preview().Picture();
    ASSERT_FALSE(picture.isNull());
    // 600 x 300 fitted into the square: 200 x 100 from row 50, the left half black.
    EXPECT_EQ(picture.pixel(50, 100), qRgb(0, 0, 0));
    // At a third of the size, column 150 comes from source column 450, beyond the black rectangle
    // that ends at 299.
    EXPECT_EQ(picture.pixel(150, 100), qRgb(255, 255, 255));
    // Row 20 lies above the reduced image, which takes rows 50 to 149, so this is the white
    // margin.
    EXPECT_EQ(picture.pixel(50, 20), qRgb(255, 255, 255));

    // The pane still holds the picture of the first file, so a null picture afterwards shows that
    // a refused file clears it. No message may appear either, since merely moving the highlight
    // must not interrupt the user.
    const std::string strTiff = Make("picture.tiff", Words("-size 20x20 xc:black"));
    dialog.Preview().Show(strTiff);
    EXPECT_TRUE(dialog.Preview().Picture().isNull());
    EXPECT_TRUE(m_prompter.Shown().empty());
}

TEST_F(ImageFileDialog, ANewHighlightOrClosingDropsAReadUnderWay) {
    const std::string strLarge =
        Make("large.tif", Words("-size 2000x2000 xc:gray50 -depth 8 -compress none"));
    const std::string strSmall = Make("small.tif", Words("-size 40x40 xc:black -depth 8 -compress none"));
    CImagePreview preview(&m_profile, nullptr);
    preview.show();
    // A timer of 0 fires only when events are processed. The test itself does not process any
    // before the check, so the small file's Show runs nested inside the large file's, while that
    // one is still reading. The outer call must then drop its result instead of painting over the
    // newer picture.
    QTimer::singleShot(0, &preview, [&] { preview.Show(strSmall); });
    preview.Show(strLarge);
    ASSERT_FALSE(preview.Picture().isNull());
    EXPECT_EQ(preview.Picture().pixel(100, 100), qRgb(0, 0, 0)); // the small black one, not the grey

    // Puts a known black picture in the pane first, so that the grey of the large file would show
    // if its read were carried through.
    preview.Show(strSmall);
    QTimer::singleShot(0, &preview, [&] { preview.hide(); });
    preview.Show(strLarge);
    // Closed while reading: the pane keeps what it showed.
    EXPECT_EQ(preview.Picture().pixel(100, 100), qRgb(0, 0, 0));
}

} // namespace
