// The data file commands: where their dialogs start, loading through the dialog, and a data file
// without its binary image, from which image editing cannot be entered.

#include "platform/tests/FileBytes.h"
#include "tracer/DataFile.h"
#include "tracer/tests/MonoPicture.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/MarkProfile.h"
#include "tracer/window/tests/MarkFixture.h"

#include <QPushButton>

using namespace mark;

TEST(MarkDataCommands, TheDialogsStartInTheDocumentsFolderUnlessTheSettingsNameOne) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    ASSERT_NO_FATAL_FAILURE(mark.LoadScan());
    ASSERT_TRUE(mark.Dispatch(IDC_CONVERT));
    // The documents folder expected here lies in a home folder inside the fixture's own directory.
    const std::filesystem::path documents =
        mark.m_dir.Path() / "home" / "Documents" / "Mirol Systems" / "Lintora";
    std::string strStart;
    OnNextFileDialog([&](QFileDialog& dialog) {
        strStart = dialog.directory().absolutePath().toStdString();
        // Named without an extension; the check for erste.ZMK below shows that saving adds it.
        ChooseFiles(dialog, {"erste"});
    });
    ASSERT_TRUE(mark.Dispatch(ID_SAVE_DATA));
    EXPECT_EQ(strStart, documents.string());
    EXPECT_TRUE(std::filesystem::is_regular_file(documents / "erste.ZMK"));

    const std::filesystem::path chosen = mark.m_dir.Path() / "Daten";
    std::filesystem::create_directories(chosen);
    // Written while the program runs: the next dialog has to take the folder from the profile
    // without a restart.
    mark.App().Profile().WriteString(profile::kConfig, profile::kMarkFileDirectory, chosen.string());
    std::string strTitle;
    OnNextFileDialog([&](QFileDialog& dialog) {
        // The start folder is noted before the handler moves the dialog to the documents folder,
        // where the file was saved.
        strStart = dialog.directory().absolutePath().toStdString();
        strTitle = dialog.windowTitle().toStdString();
        dialog.setDirectory(QString::fromStdString(documents.string()));
        ChooseFiles(dialog, {"erste.ZMK"});
    });
    ASSERT_TRUE(mark.Dispatch(ID_LOAD_DATA));
    EXPECT_EQ(strStart, chosen.string());
    EXPECT_EQ(strTitle, "Daten laden");
    EXPECT_EQ(mark.View().GetMode(), CMarkView::modeOutline);
    EXPECT_EQ(mark.Title(), "erste - Ziru");
    EXPECT_EQ(mark.View().GetFileName(), "erste.ZMK");
    // Loading a data file makes its image the source again: image editing returns to it.
    ASSERT_TRUE(mark.Dispatch(IDC_EDIT_IMAGE));
    EXPECT_EQ(mark.View().GetMode(), CMarkView::modeImage);
    // Equal blocks show that the source is now the black and white image of the data file and no
    // longer the scan loaded at the start.
    EXPECT_EQ(mark.View().Conversion().m_source.GetBlock(), mark.View().Conversion().m_binary.GetBlock());
}

TEST(MarkDataCommands, WithoutItsImageADataFileStaysInOutlineEditing) {
    CTraceConversion conversion;
    conversion.m_source =
        MonoImage(60, 40, [](int32_t x, int32_t y) { return x > 10 && x < 40 && y > 8 && y < 30; });
    conversion.Binarize();
    ASSERT_TRUE(conversion.Convert(0, false, false));
    CMarkFixture mark;
    // The file goes into the fixture's directory, so the fixture is made first, but it is started
    // after the file is written, since the command line names it.
    const std::string strFile = mark.m_dir.File("ohne.ZMK");
    // The null image makes a data file that holds the outline alone.
    WriteFileBytes(strFile, DataFile::Encode(*conversion.m_pOutline, nullptr, 0));
    ASSERT_TRUE(mark.Start({strFile}));
    // Start can return before the file is loaded, so events are pumped until the outline is there.
    ASSERT_TRUE(PumpUntil([&] { return mark.View().GetMode() == CMarkView::modeOutline; }));
    EXPECT_FALSE(mark.Query(IDC_BACKGROUND).m_bEnabled);
    EXPECT_FALSE(mark.Query(ID_ZOOM_FIT).m_bEnabled); // no source image
    // The command still counts as handled, though it changes nothing.
    ASSERT_TRUE(mark.Dispatch(IDC_EDIT_IMAGE));
    // Nothing to edit: the view and its buttons stay as they were.
    EXPECT_EQ(mark.View().GetMode(), CMarkView::modeOutline);
    // isVisibleTo asks whether the button would show along with the frame, so the answer does not
    // depend on the frame being on the screen. In outline mode the button back to the image shows
    // and the convert button is hidden.
    EXPECT_TRUE(mark.Control<QPushButton>(IDC_EDIT_IMAGE)->isVisibleTo(&mark.Frame()));
    EXPECT_FALSE(mark.Control<QPushButton>(IDC_CONVERT)->isVisibleTo(&mark.Frame()));
}
