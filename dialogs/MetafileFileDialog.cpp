/*
 * Sets up, runs and reads back a file dialog around a CMetafileFileChoice record.
 * RunMetafileFileDialog builds the dialog from the record and passes it to TakeMetafileFileChoice
 * only after an accepted, non-empty selection, so the record is otherwise left alone.
 */
#include "dialogs/MetafileFileDialog.h"

#include "common/StringTable.h"
#include "exchange/InsertFileInfo.h"
#include "platform/qt/QtPaths.h"

namespace {

constexpr uint32_t kIdsOpen = 61440;
constexpr uint32_t kIdsWmfFilter = 623;
constexpr uint32_t kIdsEmfFilter = 624;
constexpr uint32_t kIdsWmfExtension = 633;

} // namespace

std::unique_ptr<CHelpFileDialog> NewMetafileFileDialog(const CMetafileFileChoice& choice, QWidget* pParent,
                                                       CPrompter& prompter) {
    auto pDialog = std::make_unique<CHelpFileDialog>(
        pParent, QString::fromStdString(LoadString(kIdsOpen)), QString::fromStdString(choice.m_strFolder),
        LoadString(kIdsWmfFilter) + LoadString(kIdsEmfFilter), prompter);
    pDialog->setFileMode(QFileDialog::ExistingFiles);
    // substr(1) drops the string's first character and throws std::out_of_range on an empty
    // string, so this table entry must not be empty.
    pDialog->setDefaultSuffix(QString::fromStdString(LoadString(kIdsWmfExtension).substr(1)));
    // The index follows the order in which the two filter strings were joined above: 0 is the
    // first, 1 the second.
    pDialog->SelectFilterIndex(choice.m_nFilterIndex);
    pDialog->setFixedSize(pDialog->sizeHint());
    return pDialog;
}

void TakeMetafileFileChoice(const CHelpFileDialog& dialog, CMetafileFileChoice& choice) {
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return;
    // The new selection replaces the earlier paths. It is known not to be empty here, which
    // front() below needs.
    choice.m_paths.clear();
    for (const QString& strFile : files)
        choice.m_paths.push_back(PathFromQString(strFile).string());
    choice.m_strFolder = FolderOfFile(choice.m_paths.front());
    choice.m_nFilterIndex = dialog.SelectedFilterIndex();
}

bool RunMetafileFileDialog(CMetafileFileChoice& choice, QWidget* pParent, CPrompter& prompter) {
    const std::unique_ptr<CHelpFileDialog> pDialog = NewMetafileFileDialog(choice, pParent, prompter);
    if (pDialog->exec() != QDialog::Accepted || pDialog->selectedFiles().isEmpty())
        return false;
    TakeMetafileFileChoice(*pDialog, choice);
    return true;
}
