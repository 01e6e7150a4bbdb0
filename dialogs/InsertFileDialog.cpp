#include "dialogs/InsertFileDialog.h"

#include "common/StringTable.h"

#include <algorithm>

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
    const QStringList filters = pDialog->nameFilters();
    const int nSelected = info.m_nFilterIndex;
    if (nSelected >= 0 && nSelected < filters.size())
        pDialog->selectNameFilter(filters[nSelected]);
    pDialog->setFixedSize(pDialog->sizeHint());
    return pDialog;
}

void TakeInsertFileChoice(const QFileDialog& dialog, CInsertFileInfo& info) {
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return;
    const int nFilter = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    info.Accept(files.front().toStdString(), std::max(nFilter, 0));
}

bool RunInsertFileDialog(CInsertFileInfo& info, QWidget* pParent, CPrompter& prompter) {
    const std::unique_ptr<CHelpFileDialog> pDialog = NewInsertFileDialog(info, pParent, prompter);
    if (pDialog->exec() != QDialog::Accepted || pDialog->selectedFiles().isEmpty())
        return false;
    TakeInsertFileChoice(*pDialog, info);
    return true;
}
