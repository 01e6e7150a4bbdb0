/*
 * Offers a choice of plotter model and of measuring unit, and hands the results back through
 * public members. OnInitDialog copies the members into the controls and calls FillModelList, which
 * builds the model list and may replace a model that is not offered. User choices in either list
 * go into the members at once, and accept collects the rest. The header and footer fields are
 * hidden but still carry their text from OnInitDialog to accept.
 */
#include "dialogs/OptGenericDlg.h"

#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "dialogs/DialogStringIds.h"
#include "output/PlotterModels.h"
#include "platform/qt/ControlId.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The models Preferences offers; the Japanese interface has no wide ones.
bool IsOffered(int nModel) {
    // Only ids 101 to 106 pass. The Japanese interface also drops 104 and 106, leaving at most
    // 101, 102, 103 and 105.
    if (nModel < 101 || nModel > 106)
        return false;
    return !GetSettingsContext().IsJapaneseInterface() || (nModel != 104 && nModel != 106);
}

} // namespace

COptGenericDlg::COptGenericDlg(QWidget* pParent)
    : CInitDialog(pParent),
      m_pModelLabel(
          WithControlId(new QLabel(QStringLiteral("Cutting &Plotter Model:"), this), IDC_MODEL_LABEL)),
      m_pModel(WithControlId(new QComboBox(this), IDC_MODEL)),
      m_pUnit(WithControlId(new QComboBox(this), IDC_UNIT)),
      m_pHeader(WithControlId(new QLineEdit(this), IDC_HEADER)),
      m_pFooter(WithControlId(new QLineEdit(this), IDC_FOOTER)) {
    SetControlId(*this, kDialogId);
    setWindowTitle(QStringLiteral("Preferences"));
    m_pModelLabel->setBuddy(m_pModel);
    auto* pStepLabel = WithControlId(new QLabel(QStringLiteral("&Step Size"), this), IDC_STEP_LABEL);
    auto* pStep = WithControlId(new QComboBox(this), IDC_STEP);
    pStepLabel->setBuddy(pStep);
    auto* pUnitLabel = new QLabel(QStringLiteral("&Unit"), this);
    pUnitLabel->setBuddy(m_pUnit);
    auto* pCommands = WithControlId(new QGroupBox(QStringLiteral("Additional Commands"), this), IDC_COMMANDS);
    auto* pCommandRows = new QGridLayout(pCommands);
    auto* pHeaderLabel = WithControlId(new QLabel(QStringLiteral("&Header"), pCommands), IDC_HEADER_LABEL);
    auto* pFooterLabel = WithControlId(new QLabel(QStringLiteral("&Footer"), pCommands), IDC_FOOTER_LABEL);
    // The two fields were created as children of the dialog. Moved into the group box, they
    // disappear with it when it is hidden below.
    m_pHeader->setParent(pCommands);
    m_pFooter->setParent(pCommands);
    pHeaderLabel->setBuddy(m_pHeader);
    pFooterLabel->setBuddy(m_pFooter);
    // The limit also cuts text set by the program, not only typed text.
    m_pHeader->setMaxLength(kMaxCommandChars);
    m_pFooter->setMaxLength(kMaxCommandChars);
    pCommandRows->addWidget(pHeaderLabel, 0, 0);
    pCommandRows->addWidget(m_pHeader, 1, 0);
    pCommandRows->addWidget(pFooterLabel, 2, 0);
    pCommandRows->addWidget(m_pFooter, 3, 0);
    // The listed models have no step size to choose and no commands of their own; hidden, the
    // rows give up their room and the dialog ends above them.
    for (QWidget* pHidden : std::initializer_list<QWidget*>{pStepLabel, pStep, pCommands})
        pHidden->hide();

    auto* pButtons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(m_pModelLabel, 0, 0);
    pGrid->addWidget(m_pModel, 0, 1);
    pGrid->addWidget(pStepLabel, 1, 0);
    pGrid->addWidget(pStep, 1, 1);
    pGrid->addWidget(pUnitLabel, 2, 0);
    pGrid->addWidget(m_pUnit, 2, 1);
    pGrid->addWidget(pCommands, 3, 0, 1, 2);
    pGrid->addWidget(pButtons, 0, 2, 4, 1, Qt::AlignTop);
    // Keeps the dialog at its size hint, so it also shrinks when FillModelList later hides the
    // model row.
    pGrid->setSizeConstraint(QLayout::SetFixedSize);
    connect(pButtons, &QDialogButtonBox::accepted, this, &COptGenericDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &COptGenericDlg::reject);
    // The activated signal reports choices by the user only, so filling the list and setting its
    // index do not reach these handlers. The model id is taken from the item's data, because the
    // index shifts when models are left out.
    connect(m_pModel, &QComboBox::activated, this,
            [this](int nIndex) { m_nPlotterModel = m_pModel->itemData(nIndex).toInt(); });
    connect(m_pUnit, &QComboBox::activated, this,
            [this](int nIndex) { m_nSettingUnit = m_pUnit->itemData(nIndex).toInt(); });
}

void COptGenericDlg::OnInitDialog() {
    m_pHeader->setText(QString::fromStdString(m_strHeader));
    m_pFooter->setText(QString::fromStdString(m_strFooter));
    FillModelList();
    m_pUnit->clear();
    m_pUnit->addItem(QString::fromStdString(LoadString(kMmId)), 0);
    m_pUnit->addItem(QString::fromStdString(LoadString(kInchId)), 1);
    // findData gives -1 for a unit that is not listed, and max turns that into row 0, millimetres.
    m_pUnit->setCurrentIndex(std::max(0, m_pUnit->findData(m_nSettingUnit)));
    // The step size has no visible control, so the index passed in is replaced by the fixed one,
    // here and again in accept.
    m_nStepSizeIndex = kSmallCutterStep;
}

// The list is cleared first, so a repeated call does not double the entries. They appear in the
// order of the model table.
void COptGenericDlg::FillModelList() {
    m_pModel->clear();
    for (const PlotterModelRow& row : GetPlotterModelTable())
        if (IsOffered(row.nModelId))
            m_pModel->addItem(QString::fromStdString(LoadString(uint32_t(row.nDisplayNameId))), row.nModelId);
    // A model that is not offered, such as the initial -1, falls back to the first entry. Writing
    // that entry's id back keeps m_nPlotterModel equal to what is shown, which matters most when
    // the list is hidden and the user cannot choose.
    const int nCurrent = std::max(0, m_pModel->findData(m_nPlotterModel));
    m_pModel->setCurrentIndex(nCurrent);
    m_nPlotterModel = m_pModel->itemData(nCurrent).toInt();
    // A single model leaves nothing to choose.
    const bool bChoice = m_pModel->count() >= 2;
    m_pModelLabel->setEnabled(bChoice);
    m_pModel->setEnabled(bChoice);
    m_pModelLabel->setVisible(bChoice);
    m_pModel->setVisible(bChoice);
}

// The model is not read here, since FillModelList and the activated handler have already stored
// it. Blanks around the header and footer are removed, so a text of blanks alone comes back empty.
void COptGenericDlg::accept() {
    m_strHeader = m_pHeader->text().trimmed().toStdString();
    m_strFooter = m_pFooter->text().trimmed().toStdString();
    m_nStepSizeIndex = kSmallCutterStep;
    m_nSettingUnit = m_pUnit->currentData().toInt();
    QDialog::accept();
}
