/*
 * Fills an open dialog from the insert-file record, runs it and writes an accepted choice back.
 * Setting up, running and storing are separate functions, so the first and last also work without
 * the modal loop.
 */
#include "dialogs/InsertFileDialog.h"

#include "common/StringTable.h"

namespace {

constexpr uint32_t kIdsLoadFile = 751;

} // namespace

std::unique_ptr<CHelpFileDialog> NewInsertFileDialog(const CInsertFileInfo& info, QWidget* pParent,
                                                     CPrompter& prompter) {
    auto pDialog = std::make_unique<CHelpFileDialog>(
        pParent, QString::fromStdString(LoadString(kIdsLoadFile)), QString::fromStdString(info.m_strFolder),
        CInsertFileInfo::FilterText(), prompter);
    pDialog->setFileMode(QFileDialog::ExistingFile);
    pDialog->setDefaultSuffix(QString::fromStdString(CInsertFileInfo::DefaultExtension(info.m_nFilterIndex)));
    pDialog->SelectFilterIndex(info.m_nFilterIndex);
    pDialog->setFixedSize(pDialog->sizeHint());
    return pDialog;
}

void TakeInsertFileChoice(const CHelpFileDialog& dialog, CInsertFileInfo& info) {
    const QStringList files = dialog.selectedFiles();
    // Without a selection there is no front() to read, and the record stays as it was.
    if (files.isEmpty())
        return;
    info.Accept(files.front().toStdString(), dialog.SelectedFilterIndex());
}

bool RunInsertFileDialog(CInsertFileInfo& info, QWidget* pParent, CPrompter& prompter) {
    const std::unique_ptr<CHelpFileDialog> pDialog = NewInsertFileDialog(info, pParent, prompter);
    // Both refusals return before the record is touched, so true means that the path and the
    // filter index have gone to Accept.
    if (pDialog->exec() != QDialog::Accepted || pDialog->selectedFiles().isEmpty())
        return false;
    TakeInsertFileChoice(*pDialog, info);
    return true;
}
