// The Metafile command's open dialog on its record, headless.
#include "dialogs/MetafileFileDialog.h"

#include "platform/ScriptedPrompter.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Goes both ways through the record: NewMetafileFileDialog opens on it and TakeMetafileFileChoice
// writes the selection back. The filter index counts from 0, so 1 selects the enhanced format.
TEST(MetafileFileDialog, OpensOnTheRecordsFilterForSeveralFilesAndStoresTheFirstFilesFolder) {
    TestApp();
    CScriptedPrompter prompter;
    QTemporaryDir folder;
    // Opening for writing creates each empty file, and the temporary QFile closes it again.
    // ExistingFiles mode needs names that exist.
    for (const char* pszName : {"a.wmf", "b.WMF"})
        QFile(folder.filePath(pszName)).open(QIODevice::WriteOnly);
    CMetafileFileChoice choice;
    choice.m_strFolder = folder.path().toStdString() + "/";
    choice.m_nFilterIndex = 1;
    const auto pDialog = NewMetafileFileDialog(choice, nullptr, prompter);
    EXPECT_EQ(pDialog->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(pDialog->defaultSuffix(), "WMF");
    // Equal limits mean the dialog cannot be resized.
    EXPECT_EQ(pDialog->minimumSize(), pDialog->maximumSize());
    EXPECT_TRUE(pDialog->selectedNameFilter().startsWith("Enhanced Meta File"));
    // An index the list does not have leaves the first filter.
    choice.m_nFilterIndex = 2;
    EXPECT_TRUE(NewMetafileFileDialog(choice, nullptr, prompter)->selectedNameFilter().startsWith("Windows"));

    // This dialog was built with index 1, so going to the first filter must bring 0 back in place
    // of the 2 now in the record.
    pDialog->selectNameFilter(pDialog->nameFilters().front());
    pDialog->selectFile(folder.filePath("a.wmf"));
    TakeMetafileFileChoice(*pDialog, choice);
    EXPECT_EQ(choice.m_paths, std::vector<std::string>{folder.filePath("a.wmf").toStdString()});
    EXPECT_EQ(choice.m_strFolder, folder.path().toStdString() + "/");
    EXPECT_EQ(choice.m_nFilterIndex, 0);
}

} // namespace
