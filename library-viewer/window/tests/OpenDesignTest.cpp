/*
 * Checks how the viewer starts the design program for a selected design, and what it shows when
 * that program is missing. A small shell script stands in for the program and records its
 * arguments in a file, which the test waits for and compares.
 */
#include "library-viewer/window/tests/ViewerFixture.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace {

// A design program beside the viewer that writes down the arguments it was given.
std::filesystem::path InstallRecordingProgram(const std::filesystem::path& programFolder) {
    const std::filesystem::path record = programFolder / "argv.txt";
    std::filesystem::create_directories(programFolder);
    // Writes the argument count and then each argument on its own line. The text goes to a
    // temporary file that is renamed when complete, so the waiting test cannot read half a record.
    std::ofstream(programFolder / "VOLTARI")
        << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\"\nmv \"$0.tmp\" \"" << record.string()
        << "\"\n";
    // Without the execute right the script could not be started.
    std::filesystem::permissions(programFolder / "VOLTARI", std::filesystem::perms::owner_all);
    return record;
}

std::string WaitForText(const std::filesystem::path& file) {
    // Keeps the event loop running while it waits.
    PumpUntil([&] { return std::filesystem::exists(file); });
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(VistrelOpen, TheDesignProgramGetsTheWholeTemplatePathAsOneArgument) {
    CViewerFixture viewer;
    const std::filesystem::path record = InstallRecordingProgram(viewer.m_programFolder);
    ASSERT_TRUE(viewer.Start());
    viewer.ClickCell(viewer.Cell("Heart.Big"));
    viewer.Click("btnOpenShape");
    // The extension is added after the whole name; replacing what follows the dot would give
    // Heart.zvt.
    EXPECT_EQ(WaitForText(record), "1\n" + (viewer.m_library.Templates() / "Heart.Big.zvt").string() + "\n");
    // The old record would otherwise end the second wait at once.
    std::filesystem::remove(record);
    // A double click opens the cell's design too, here in List View.
    viewer.Control<QComboBox>("cmbImageView")->setCurrentIndex(1);
    QTableWidgetItem* pCell = viewer.Grid().item(4, 2);
    viewer.Grid().scrollToItem(pCell);
    QTest::mouseDClick(viewer.Grid().viewport(), Qt::LeftButton, {},
                       viewer.Grid().visualItemRect(pCell).center());
    // The file's own upper-case extension is kept.
    EXPECT_EQ(WaitForText(record), "1\n" + (viewer.m_library.Templates() / "STARS.ZVT").string() + "\n");
}

TEST(VistrelOpen, AMissingProgramFillsTheErrorPanel) {
    CViewerFixture viewer;
    ASSERT_TRUE(viewer.Start());
    viewer.ClickCell(viewer.Cell("Star"));
    viewer.Click("btnOpenShape");
    EXPECT_TRUE(viewer.Control("pnlZevoError")->isVisible());
    const std::string strTemplate = (viewer.m_library.Templates() / "Star.zvt").string();
    EXPECT_EQ(viewer.Control<QPlainTextEdit>("memZevoError")->toPlainText().toStdString(),
              "File:\n" + (viewer.m_programFolder / "VOLTARI").string() + "\nParameters:\n\"" + strTemplate +
                  "\"\nDirectory:\n\nError:\nThe specified file was not found.");
    // The panel replaces a prompt here.
    EXPECT_TRUE(viewer.m_prompter.Shown().empty());
}
