/*
 * Builds a multiple-selection open dialog from the image format list and adds a preview pane
 * beside Qt's own controls. The format filters stand in the same order as the format list, so a
 * filter's place leads straight to its type code. Highlighting a file hands its path to the
 * preview.
 */
#include "dialogs/ImageFileDialog.h"

#include "common/StringTable.h"
#include "dialogs/ImagePreview.h"
#include "platform/qt/ControlId.h"

#include <QComboBox>
#include <QGridLayout>

namespace {

constexpr uint32_t kIdsAllImageFiles = 1310;
constexpr uint32_t kIdsAllFiles = 1311;

} // namespace

// Formats A with .a and B with .b give "A|*.a|B|*.b|", then the combined label with "*.a;*.b;",
// then the last label with "*.*".
std::string CImageFileDialog::FilterText(const CImageFormatList& formats) {
    std::string strText;
    std::string strAll;
    for (int i = 0; i < formats.GetCount(); ++i) {
        const CImageFormatEntry& entry = formats.GetEntry(i);
        strText += entry.m_strCaption + "|*" + entry.m_strExtension + "|";
        strAll += "*" + entry.m_strExtension + ";";
    }
    return strText + LoadString(kIdsAllImageFiles) + "|" + strAll + "|" + LoadString(kIdsAllFiles) + "|*.*||";
}

// The base class needs the filter text before m_formats is constructed, hence the temporary list
// from the same profile.
CImageFileDialog::CImageFileDialog(const CProfileStore* pProfile, CPrompter& prompter, QWidget* pParent,
                                   int32_t nInitialTypeCode)
    : CHelpFileDialog(pParent, {}, {}, FilterText(CImageFormatList(pProfile)), prompter), m_formats(pProfile),
      m_nCurrentTypeCode(nInitialTypeCode), m_pPreview(new CImagePreview(pProfile, this)) {
    setFileMode(QFileDialog::ExistingFiles);
    for (int i = 0; i < m_formats.GetCount(); ++i)
        if (m_formats.GetEntry(i).m_nTypeCode == nInitialTypeCode) {
            // The stored extension begins with its dot, which substr(1) drops.
            setDefaultSuffix(QString::fromStdString(m_formats.GetEntry(i).m_strExtension.substr(1)));
            break;
        }
    // The formats fill places 0 to count - 1, so the place at count is the combined image filter.
    selectNameFilter(nameFilters().value(m_formats.GetCount()));
    if (auto* pTypes = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        SetControlId(*pTypes, IDC_FILE_TYPE_LIST);
    if (auto* pGrid = qobject_cast<QGridLayout*>(layout()))
        pGrid->addWidget(m_pPreview, 0, pGrid->columnCount(), pGrid->rowCount(), 1, Qt::AlignTop);
    connect(this, &QFileDialog::filterSelected, this,
            [this](const QString& strFilter) { OnFilterSelected(strFilter); });
    connect(this, &QFileDialog::currentChanged, this,
            [this](const QString& strPath) { m_pPreview->Show(strPath.toStdString()); });
    // The size is fixed only now, so that the hint includes the preview pane.
    setFixedSize(sizeHint());
}

void CImageFileDialog::OnFilterSelected(const QString& strFilter) {
    const int nIndex = int(nameFilters().indexOf(strFilter));
    // The two filters after the formats have no type code; choosing one keeps the code of the
    // format chosen last.
    if (nIndex >= 0 && nIndex < m_formats.GetCount())
        m_nCurrentTypeCode = m_formats.GetEntry(nIndex).m_nTypeCode;
}
