// Image File, the insert-file command and dropped files on the view, with the dialogs answered as
// the user would and the files made by the reference tools.
#include "view/ImportCommands.h"

#include "dialogs/ImageFileDialog.h"
#include "filters/testing/FilterTestFiles.h"
#include "model/ImageObject.h"
#include "platform/qt/tests/FileDialogAnswer.h"
#include "raster/ColorImage.h"
#include "raster/GrayImage.h"
#include "view/tests/DropFiles.h"
#include "view/tests/ViewFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <filesystem>
#include <typeindex>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The folders and filter indexes that the commands start from and remember are members here, so a
// test sets them before a command and reads them after it. The image files are made anew for each
// test in a folder of its own.
class ImportCommands : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_folder = fs::temp_directory_path() / ("import-commands-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        m_strFolder = m_folder.string() + "/";
        Make("g.tif", "-size 300x200 gradient: -colorspace Gray -depth 8 -units PixelsPerInch -density 300");
        // At 200 to the inch, 640 by 480 pixels are 3.2 by 2.4 inches, or 81.28 by 60.96 mm. The
        // capital extension also checks that case does not matter.
        Make("photo.JPG", "-size 640x480 plasma:fractal -seed 4 -units PixelsPerInch -density 200");
        Make("wide.bmp", "-size 50x10 xc:red -units PixelsPerInch -density 100", "BMP3:");
        // The settings work on the fixture's own members, so what a command remembers shows up in
        // them.
        m_pView->m_importSettings.emplace(m_strImgFolder, m_strInsertFolder, m_nInsertIndex, m_strMetaFolder,
                                          m_nMetaIndex, m_metaColors);
    }
    void TearDown() override {
        fs::remove_all(m_folder);
        ViewTest::TearDown();
    }
    void Make(const std::string& strName, std::string_view arguments, const std::string& strForm = {}) {
        MakeImageFile((m_folder / strName).string(), Words(arguments), strForm);
    }
    // The messages shown since the last call.
    std::vector<uint32_t> NewMessages() {
        // The host's list keeps growing, so m_nSeen marks how far it has been read. With two
        // messages seen and three shown, just the third is returned.
        const std::vector<uint32_t> shown = m_host.ShownIds();
        const std::vector<uint32_t> fresh(shown.begin() + std::ptrdiff_t(m_nSeen), shown.end());
        m_nSeen = shown.size();
        return fresh;
    }
    const CImageObject& PlaceAt(const CPointD& pt) {
        // A check that does not stop the test, since a fatal one cannot be used in a function that
        // returns a value. Callers read the returned image before they clear the page.
        EXPECT_EQ(m_doc.m_nToolMode, tmImage);
        Click(pt);
        return Committed<CImageObject>();
    }

    fs::path m_folder;
    std::string m_strFolder;
    std::string m_strImgFolder = "/nowhere/";
    std::string m_strInsertFolder;
    int m_nInsertIndex = 0;
    std::string m_strMetaFolder = "/nowhere/";
    int m_nMetaIndex = 0;
    std::array<int, 4> m_metaColors{192, 49152, -1, -1};
    size_t m_nSeen = 0;
};

TEST_F(ImportCommands, ImageFileOpensOnAllImagesAndPlacesTheChosenFileAtItsSize) {
    m_strImgFolder = m_strFolder;
    QString strTitle;
    QString strType;
    QString strFolder;
    // The callback runs while the command has its dialog open, so what it sees is copied to locals
    // and checked once the command has returned.
    OnNextFileDialog([&](QFileDialog& dialog) {
        strTitle = dialog.windowTitle();
        strFolder = dialog.directory().absolutePath() + '/';
        // The list is looked up by its control number as object name. If there is none, strType
        // stays empty and the check on its beginning fails.
        if (const auto* pTypes = dialog.findChild<QComboBox*>(QString::number(IDC_FILE_TYPE_LIST)))
            strType = pTypes->currentText();
        ChooseFiles(dialog, {"g.tif"});
    });
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_INSERT_IMAGE_FILE));
    EXPECT_EQ(strTitle, "Open");
    EXPECT_EQ(strFolder.toStdString(), m_strFolder);
    EXPECT_TRUE(strType.startsWith("All image Files")) << strType.toStdString();
    const CImageObject& image = PlaceAt({30.0, 40.0});
    ExpectPoint(image.m_ptPosition, 30.0, 40.0);
    EXPECT_NEAR(image.m_dWidth, 25.4, 1e-9);
    EXPECT_NEAR(image.m_dHeight, 16.933333333, 1e-6);
    EXPECT_EQ(std::type_index(typeid(*image.m_pImage)), std::type_index(typeid(CGrayImage)));
    EXPECT_EQ(m_strImgFolder, m_strFolder);
}

TEST_F(ImportCommands, SeveralImageFilesLoadInTurnAndTheLastOnePlaced) {
    // The dialog hands the files over in its own order, by name.
    for (const char* pszBroken : {"broken.tif", "zbroken.tif"})
        std::ofstream(m_folder / pszBroken) << "not an image";
    // The files load in order of name, and what counts is the last one. In the first row g.tif
    // comes before wide.bmp, so the width is 50 / 100 inch = 12.7. In the second broken.tif fails
    // first and g.tif is still placed; in the third zbroken.tif fails last and leaves nothing to
    // place.
    const struct {
        QStringList files;
        std::vector<uint32_t> messages;
        double dPlacedWidth; // 0: nothing placed
    } cases[] = {
        {{"wide.bmp", "g.tif"}, {}, 12.7},
        {{"g.tif", "broken.tif"}, {1663}, 25.4},
        {{"g.tif", "zbroken.tif"}, {1663}, 0.0},
    };
    for (const auto& c : cases) {
        // One answer for each message the row expects, queued before the command runs.
        for (size_t i = 0; i < c.messages.size(); ++i)
            m_host.m_prompter.QueueAnswer(IDOK);
        m_strImgFolder = m_strFolder;
        OnNextFileDialog([&](QFileDialog& dialog) { ChooseFiles(dialog, c.files); });
        ASSERT_TRUE(m_pView->OnCmdMsg(ID_INSERT_IMAGE_FILE));
        EXPECT_EQ(NewMessages(), c.messages) << c.files.join(' ').toStdString();
        if (c.dPlacedWidth == 0.0) {
            EXPECT_NE(m_doc.m_nToolMode, tmImage);
            continue;
        }
        EXPECT_NEAR(PlaceAt({10.0, 10.0}).m_dWidth, c.dPlacedWidth, 1e-9) << c.files.join(' ').toStdString();
        // The next row starts on an empty page again.
        m_doc.m_page.m_objects.clear();
    }
}

TEST_F(ImportCommands, CancelledDialogsChangeNoSetting) {
    m_strInsertFolder = m_strFolder;
    m_nInsertIndex = 3;
    for (const uint32_t nID : {ID_INSERT_IMAGE_FILE, ID_INSERT_FILE}) {
        // The rejection is queued, so it takes effect when the dialog handles its events and not
        // inside this callback.
        OnNextFileDialog(
            [](QFileDialog& dialog) { QMetaObject::invokeMethod(&dialog, "reject", Qt::QueuedConnection); });
        // A cancelled command still counts as handled.
        ASSERT_TRUE(m_pView->OnCmdMsg(nID));
    }
    // The starting value names no folder of the test, so it would show if the cancelled command
    // had stored one.
    EXPECT_EQ(m_strImgFolder, "/nowhere/");
    EXPECT_EQ(m_strInsertFolder, m_strFolder);
    EXPECT_EQ(m_nInsertIndex, 3);
    EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
}

TEST_F(ImportCommands, InsertFileGoesByKindAndRemembersWhereForTheKindsItTakes) {
    std::ofstream(m_folder / "notes.txt") << "text";
    std::ofstream(m_folder / "README") << "text";
    // Three outcomes: the photo is placed and remembered; the text file is a kind the command
    // takes, so it is remembered although it ends in a message; the file without an extension does
    // nothing and leaves the index alone.
    const struct {
        const char* pszFile;
        int nFilter; // chosen in the dialog
        std::vector<uint32_t> messages;
        bool bPlaced;
        bool bRemembered;
    } cases[] = {
        {"photo.JPG", 10, {}, true, true},
        {"notes.txt", 11, {1659}, false, true},
        {"README", 11, {}, false, false},
    };
    for (const auto& c : cases) {
        for (size_t i = 0; i < c.messages.size(); ++i)
            m_host.m_prompter.QueueAnswer(IDOK);
        m_strInsertFolder = m_strFolder;
        m_nInsertIndex = 0;
        // Stays -1 if the dialog never opens, so the check for 0 also proves that it did.
        int nOpenedOn = -1;
        QString strOpenedIn;
        OnNextFileDialog([&](QFileDialog& dialog) {
            // The position of the preselected filter in the list, to be compared with the stored
            // index.
            nOpenedOn = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
            strOpenedIn = dialog.directory().absolutePath() + '/';
            dialog.selectNameFilter(dialog.nameFilters().value(c.nFilter));
            ChooseFiles(dialog, {c.pszFile});
        });
        ASSERT_TRUE(m_pView->OnCmdMsg(ID_INSERT_FILE));
        EXPECT_EQ(nOpenedOn, 0) << c.pszFile;
        EXPECT_EQ(strOpenedIn.toStdString(), m_strFolder);
        EXPECT_EQ(NewMessages(), c.messages) << c.pszFile;
        EXPECT_EQ(m_doc.m_nToolMode == tmImage, c.bPlaced) << c.pszFile;
        // The index was set to 0 above, so another value can come only from the command.
        EXPECT_EQ(m_nInsertIndex, c.bRemembered ? c.nFilter : 0) << c.pszFile;
        if (c.bPlaced) {
            const CImageObject& image = PlaceAt({10.0, 10.0});
            EXPECT_NEAR(image.m_dWidth, 81.28, 1e-9);
            EXPECT_NEAR(image.m_dHeight, 60.96, 1e-9);
            EXPECT_EQ(std::type_index(typeid(*image.m_pImage)), std::type_index(typeid(CColorImage)));
            m_doc.m_page.m_objects.clear();
        }
    }
}

class ImportDrops : public ImportCommands {
protected:
    // Drops the files (in the test folder) on the view; true when the view took them.
    bool Drop(const QStringList& names) {
        std::vector<std::string> paths;
        for (const QString& strName : names)
            paths.push_back((m_folder / strName.toStdString()).string());
        // Names that were never made in the folder still become paths, so a test can drop files
        // that do not exist.
        return DropFiles(*m_pView->viewport(), paths, {100, 100});
    }
};

TEST_F(ImportDrops, TheFirstFileOfAKnownKindDecides) {
    // The file without an extension is passed over and the photo decides; the width of 81.28 is
    // the photo's. Neither of the other two exists on disk.
    ASSERT_TRUE(Drop({"noext", "photo.JPG", "logo.Emf"}));
    EXPECT_NEAR(PlaceAt({10.0, 10.0}).m_dWidth, 81.28, 1e-9);

    m_host.m_prompter.QueueAnswer(IDOK);
    // The text file is of a known kind and so decides, although it ends in a message and not in an
    // image. The view still counts the drop as taken.
    ASSERT_TRUE(Drop({"a.txt", "b.jpeg"}));
    EXPECT_EQ(m_host.ShownIds(), std::vector<uint32_t>{1659});
}

TEST_F(ImportDrops, NothingIsTakenWhileAFileLoads) {
    m_doc.m_bLoading = true;
    // The photo could be loaded at any other time, so the refusal comes from the flag alone; there
    // is no message and no change of tool either.
    EXPECT_FALSE(Drop({"photo.JPG"}));
    m_doc.m_bLoading = false;
    EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
    EXPECT_TRUE(m_host.ShownIds().empty());
}

} // namespace
