// The insert-file dialog on its record, headless.
#include "dialogs/InsertFileDialog.h"

#include "platform/ScriptedPrompter.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(InsertFileDialog, OpensOnTheRecordsFilterWithItsSuffix) {
    TestApp();
    CScriptedPrompter prompter;
    CInsertFileInfo info;
    // The index counts from 0 with the combined entry first, so 3 picks the bitmap filter and with
    // it the suffix BMP.
    info.m_nFilterIndex = 3;
    const auto pDialog = NewInsertFileDialog(info, nullptr, prompter);
    EXPECT_EQ(pDialog->windowTitle(), "Load File");
    EXPECT_TRUE(pDialog->testOption(QFileDialog::DontUseNativeDialog));
    const QStringList filters = pDialog->nameFilters();
    // Twelve entries give the indexes 0 to 11, the last being the one for all files.
    ASSERT_EQ(filters.size(), 12);
    EXPECT_TRUE(filters[0].startsWith("Image Files / Meta Files")) << filters[0].toStdString();
    EXPECT_TRUE(filters[0].contains("*.jpg")) << filters[0].toStdString(); // lower case too
    EXPECT_EQ(pDialog->selectedNameFilter(), filters[3]);
    EXPECT_TRUE(pDialog->selectedNameFilter().startsWith("Bitmap Files"));
    EXPECT_EQ(pDialog->defaultSuffix(), "BMP");
    EXPECT_EQ(pDialog->minimumSize(), pDialog->maximumSize());

    info.m_nFilterIndex = 0;
    EXPECT_EQ(NewInsertFileDialog(info, nullptr, prompter)->defaultSuffix(), "");
    info.m_nFilterIndex = CInsertFileInfo::kAllFilesIndex;
    EXPECT_TRUE(NewInsertFileDialog(info, nullptr, prompter)->selectedNameFilter().startsWith("All Files"));
}

TEST(InsertFileDialog, AFileUnderAllFilesStoresIndexElevenAndItsFolder) {
    TestApp();
    CScriptedPrompter prompter;
    QTemporaryDir folder;
    const QString strFile = folder.filePath("notes.txt");
    // The unnamed QFile closes at the end of the statement and leaves an empty file on disk for
    // selectFile to find.
    QFile(strFile).open(QIODevice::WriteOnly);
    CInsertFileInfo info;
    info.m_strFolder = folder.path().toStdString() + "/";
    // Starts on another filter, so the 11 checked below can only come from the choice made in the
    // dialog.
    info.m_nFilterIndex = 2;
    const auto pDialog = NewInsertFileDialog(info, nullptr, prompter);
    pDialog->selectNameFilter(pDialog->nameFilters().last());
    pDialog->selectFile(strFile);
    // Copies the dialog's filter, path and folder into the record. The dialog is neither shown nor
    // run: the selection made above is all it needs.
    TakeInsertFileChoice(*pDialog, info);
    EXPECT_EQ(info.m_nFilterIndex, 11);
    EXPECT_EQ(info.m_strPath, strFile.toStdString());
    // The folder is stored with its closing slash, in the same form in which the record supplied
    // it.
    EXPECT_EQ(info.m_strFolder, folder.path().toStdString() + "/");
}

} // namespace
