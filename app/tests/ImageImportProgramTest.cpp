// Image import as the user meets it in the program: the Insert commands by id with their dialogs
// answered, files dropped on the editing view, Escape during a long load, and the folders the
// profile keeps afterwards.

#include "app/tests/BoxWatch.h"
#include "app/tests/DesignProgramTest.h"
#include "filters/testing/FilterTestFiles.h"
#include "model/ImageObject.h"
#include "platform/IniProfileStore.h"
#include "platform/qt/tests/FileDialogAnswer.h"
#include "raster/ColorImage.h"
#include "raster/GrayImage.h"
#include "view/ImportCommands.h"
#include "view/tests/DropFiles.h"

#include <QComboBox>
#include <typeindex>

namespace {

// Each test answers the file dialog through a handler queued beforehand, or drops files, and then
// presses in the view to put the image down. Loading an image arms the image tool, and the object
// appears with the press. Profile checks come last, because reading the profile closes the frame.
class ImageImportProgram : public DesignProgramTest {
protected:
    // The base SetUp must run first, since the folder is taken from m_env afterwards. The slash at
    // the end lets Make append a bare file name, and the profile is expected to hold the folder in
    // the same form.
    void SetUp() override {
        DesignProgramTest::SetUp();
        m_strFolder = m_env.Path().string() + "/";
    }
    std::string Make(const std::string& strName, std::string_view arguments) {
        const std::string strPath = m_strFolder + strName;
        MakeImageFile(strPath, Words(arguments));
        return strPath;
    }
    // At 300 pixels per inch the 300x200 picture is one inch wide, so 300 / 300 * 25.4 gives 25.4
    // mm, and 200 / 300 * 25.4 gives about 16.9333 mm in height.
    std::string MakeGreyTiff() {
        return Make("g.tif",
                    "-size 300x200 gradient: -colorspace Gray -depth 8 -units PixelsPerInch -density 300");
    }
    // The one image object that a press at the point puts down.
    const CImageObject& PlaceAt(double x, double y) {
        // Loading must already have switched to the image tool, otherwise the click below would do
        // something else.
        EXPECT_EQ(Design().m_nToolMode, tmImage);
        ClickAt(Pixel(x, y));
        EXPECT_EQ(Design().m_page.m_objects.size(), 1u);
        const auto* pImage = dynamic_cast<const CImageObject*>(Design().m_page.m_objects.at(0).get());
        EXPECT_NE(pImage, nullptr);
        // The reference points into the design's page, so read it before ProfileString closes the
        // frame.
        return *pImage;
    }
    // Closing the frame writes its settings; the placed image is not kept.
    std::string ProfileString(const char* pszKey) {
        Design().SetModifiedFlag(false);
        EXPECT_TRUE(m_pFrame->close());
        // A new store reads the file from disk, so the check covers what was written and not what
        // the frame still held in memory. A missing key gives the empty default and fails the
        // comparison.
        return CIniProfileStore(m_env.UserProfile(), {}).GetString(ProfileScope::user, "Option", pszKey, "");
    }

    std::string m_strFolder;
};

TEST_F(ImageImportProgram, ImageFilePlacesTheGreyTiffAtThePressAndKeepsItsFolder) {
    MakeGreyTiff();
    QStringList types;
    QString strCurrent;
    // The handler has to be set before the command is sent, because DispatchCommand returns after
    // the dialog has closed. It copies the filter list out by reference, as the dialog is gone
    // when the checks run.
    OnNextFileDialog([&](QFileDialog& dialog) {
        if (const auto* pTypes = dialog.findChild<QComboBox*>(QStringLiteral("1136"))) {
            for (int i = 0; i < pTypes->count(); ++i)
                types << pTypes->itemText(i);
            strCurrent = pTypes->currentText();
        }
        // The folder is set before the choice because the file is given by its bare name.
        dialog.setDirectory(QString::fromStdString(m_strFolder));
        ChooseFiles(dialog, {"g.tif"});
    });
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_INSERT_IMAGE_FILE));
    // This must stop the test on failure, since the indexes 8 and 9 are read below.
    ASSERT_EQ(types.size(), 10);
    EXPECT_TRUE(types[0].startsWith("Bitmap Files"));
    EXPECT_TRUE(types[9].startsWith("All Files"));
    EXPECT_EQ(strCurrent, types[8]);
    EXPECT_TRUE(strCurrent.startsWith("All image Files"));

    const CImageObject& image = PlaceAt(60, 80);
    ASSERT_NE(image.m_pImage, nullptr);
    // Comparing the exact type also rejects a class derived from CGrayImage, which a dynamic_cast
    // would let through.
    EXPECT_EQ(std::type_index(typeid(*image.m_pImage)), std::type_index(typeid(CGrayImage)));
    EXPECT_EQ(image.m_pImage->Width(), 300);
    EXPECT_EQ(image.m_pImage->Height(), 200);
    EXPECT_EQ(image.m_nResolution, 300);
    EXPECT_NEAR(image.m_dWidth, 25.4, 1e-9);
    EXPECT_NEAR(image.m_dHeight, 16.933333, 1e-6);
    // The lower-left corner is where the pointer was, to the pixel.
    EXPECT_NEAR(image.m_ptPosition.x, 60.0, 0.5);
    EXPECT_NEAR(image.m_ptPosition.y, 80.0, 0.5);
    EXPECT_EQ(ProfileString("IMG Folder"), m_strFolder);
}

TEST_F(ImageImportProgram, InsertFilePlacesAJpegAndKeepsItsFolderAndFilter) {
    // The upper-case extension has to be recognised too. At 200 pixels per inch, 640 / 200 * 25.4
    // gives 81.28 mm and 480 / 200 * 25.4 gives 60.96 mm.
    Make("photo.JPG", "-size 640x480 plasma:fractal -seed 7 -units PixelsPerInch -density 200");
    OnNextFileDialog([&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(m_strFolder));
        // The index counts from zero, so this picks the eleventh filter. It differs from the 0
        // that the profile read below returns for a missing key.
        dialog.selectNameFilter(dialog.nameFilters().value(10));
        ChooseFiles(dialog, {"photo.JPG"});
    });
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_INSERT_FILE));
    const CImageObject& image = PlaceAt(50, 50);
    EXPECT_EQ(std::type_index(typeid(*image.m_pImage)), std::type_index(typeid(CColorImage)));
    EXPECT_NEAR(image.m_dWidth, 81.28, 1e-9);
    EXPECT_NEAR(image.m_dHeight, 60.96, 1e-9);
    EXPECT_EQ(m_pFrame->m_settings.m_nInsertFileIndex, 10);
    // ProfileString closes the frame and so writes the profile; the read of the filter index after
    // it depends on that order.
    EXPECT_EQ(ProfileString("InsertFile Folder"), m_strFolder);
    EXPECT_EQ(CIniProfileStore(m_env.UserProfile(), {})
                  .GetInt(ProfileScope::user, "Option", "Insert File Index", 0),
              10);
}

TEST_F(ImageImportProgram, DroppedFilesPlaceAnImageOrOpenADesign) {
    const std::string strGrey = MakeGreyTiff();
    const std::string strDesign = m_strFolder + "other.ZVD";
    // Saving the still empty design yields a valid file to drop later.
    ASSERT_TRUE(Design().OnSaveDocument(strDesign));
    const auto drop = [&](const std::string& strPath) { DropFiles(*m_pView->viewport(), {strPath}); };
    drop(strGrey);
    // A dropped image is not placed by the drop itself: it arms the tool, just as the command
    // does, and PlaceAt supplies the press.
    EXPECT_NEAR(PlaceAt(40, 40).m_dWidth, 25.4, 1e-9);
    drop(strDesign);
    // The dropped design opens next to the one the fixture already had, which makes two.
    EXPECT_EQ(m_pApp->m_pDesignTemplate->GetDocuments().size(), 2u);
}

TEST_F(ImageImportProgram, EscapeWhileALargeTiffLoadsCancelsItAndAddsNothing) {
    // 4000 x 4000 pixels at one byte each are 16,000,000 bytes uncompressed, so the load lasts
    // long enough for the timer to fire during it.
    Make("large.tif", "-size 4000x4000 gradient: -colorspace Gray -depth 8 -compress none");
    CBoxWatch boxes;
    // Escape reaches the view while the load keeps the interface alive.
    QTimer escape;
    // The timer already runs while the file dialog is up, so it waits for m_bLoading before
    // sending the key. It stops after the first Escape, so a second one cannot reach the view.
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (!Design().m_bLoading)
            return;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(m_pView, &key);
        escape.stop();
    });
    escape.start(1);
    OnNextFileDialog([&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(m_strFolder));
        ChooseFiles(dialog, {"large.tif"});
    });
    // The command counts as handled even though the load was cancelled.
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_INSERT_IMAGE_FILE));
    EXPECT_EQ(boxes.m_texts, std::vector<std::string>{"Loading was cancelled."});
    EXPECT_FALSE(Design().m_bLoading);
    EXPECT_NE(Design().m_nToolMode, tmImage);
    // A press after the cancel must find no image waiting to be placed.
    ClickAt(Pixel(40, 40));
    EXPECT_TRUE(Design().m_page.m_objects.empty());
    EXPECT_TRUE(m_pFrame->acceptDrops());
}

} // namespace
