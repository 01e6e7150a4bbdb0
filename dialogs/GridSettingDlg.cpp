/*
 * Edits the grid's visibility, snapping, type and spacing, with the spacing shown in millimetres
 * or inches by m_nUnit. OnInitDialog loads m_grid into the controls, and the handlers write each
 * change back at once, before OK is pressed. ValidateSpacing serves both typing, where it stays
 * silent, and accept, where it reports a bad value and keeps the dialog open. A caller should
 * therefore take m_grid only after OK.
 */
#include "dialogs/GridSettingDlg.h"

#include "common/NumberText.h"
#include "common/StringTable.h"
#include "common/UnitHelpers.h"
#include "dialogs/DataExchange.h"
#include "dialogs/DialogStringIds.h"
#include "dialogs/SeparatorText.h"
#include "platform/qt/ControlId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

namespace {

constexpr int kMaxSpacingChars = 10;
constexpr uint32_t kRangeIntId = 1608;

struct CGridTypeRow {
    uint32_t m_nNameId;
    int32_t m_nType;
};
// The type list's handler stores the row index as the grid type, so each row must stand at the
// index equal to its m_nType.
constexpr CGridTypeRow kGridTypes[] = {{1060, CGridSetting::gridLines}, {1061, CGridSetting::gridDots}};

// A millimetre limit as the inch field shows it: whole hundredths of an inch.
double InchLimit(double dMm) {
    // The cut to hundredths makes the limit that is checked the same as the one the message
    // prints: 0.196 would become 0.19, and 0.19 is then accepted.
    return std::trunc(MmToInch(dMm, 100) * 100.0) / 100.0;
}

} // namespace

CGridSettingDlg::CGridSettingDlg(QWidget* pParent, CPrompter& prompter)
    : CInitDialog(pParent), m_prompter(prompter),
      m_pShowGrid(WithControlId(new QCheckBox(QStringLiteral("Show &Grid"), this), IDC_SHOW_GRID)),
      m_pSnapToGrid(WithControlId(new QCheckBox(QStringLiteral("&Snap to Grid"), this), IDC_SNAP_TO_GRID)),
      m_pTypeLabel(WithControlId(new QLabel(QStringLiteral("Grid &Type:"), this), IDC_TYPE_LABEL)),
      m_pType(WithControlId(new QComboBox(this), IDC_TYPE)),
      m_pSpacing(WithControlId(new QLineEdit(this), IDC_SPACING)),
      m_pUnit(WithControlId(new QLabel(this), IDC_UNIT)) {
    SetControlId(*this, kDialogId);
    setWindowTitle(QStringLiteral("Grid Settings"));
    m_pTypeLabel->setBuddy(m_pType);
    m_pSpacing->setMaxLength(kMaxSpacingChars);
    auto* pSpacingLabel = new QLabel(QStringLiteral("Grid S&pacing"), this);
    pSpacingLabel->setBuddy(m_pSpacing);

    auto* pButtons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(m_pShowGrid, 0, 0, 1, 3);
    pGrid->addWidget(m_pSnapToGrid, 1, 0, 1, 3);
    pGrid->addWidget(m_pTypeLabel, 2, 0);
    pGrid->addWidget(m_pType, 2, 1, 1, 2);
    pGrid->addWidget(pSpacingLabel, 3, 0);
    pGrid->addWidget(m_pSpacing, 3, 1);
    pGrid->addWidget(m_pUnit, 3, 2);
    pGrid->addWidget(pButtons, 0, 3, 4, 1, Qt::AlignTop);

    connect(pButtons, &QDialogButtonBox::accepted, this, &CGridSettingDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CGridSettingDlg::reject);
    // clicked comes from the user and not from setChecked, so loading the dialog does not flip the
    // flag. The flip keeps box and record in step only because OnInitDialog first made them agree.
    connect(m_pShowGrid, &QCheckBox::clicked, this, [this] {
        m_grid.m_bShowGrid = !m_grid.m_bShowGrid;
        FillGridTypeCombo(false);
    });
    connect(m_pSnapToGrid, &QCheckBox::clicked, this,
            [this] { m_grid.m_bSnapToGrid = !m_grid.m_bSnapToGrid; });
    connect(m_pType, &QComboBox::activated, this, [this](int nIndex) { m_grid.m_nGridType = nIndex; });
    // textChanged also fires for the setText in ShowSpacing, so the spacing is read back from the
    // shown text as the dialog opens: 12.7 mm shows as 12 and is stored as 12 if that is in range.
    connect(m_pSpacing, &QLineEdit::textChanged, this, [this] { ValidateSpacing(false); });
}

void CGridSettingDlg::OnInitDialog() {
    m_pShowGrid->setChecked(m_grid.m_bShowGrid != 0);
    m_pSnapToGrid->setChecked(m_grid.m_bSnapToGrid != 0);
    FillGridTypeCombo(true);
    ShowSpacing();
}

// Without a refill only the enabled state follows the Show Grid box; the list and its choice stay.
// A refill with an unknown type selects the first row and writes that row's type back to the
// record.
void CGridSettingDlg::FillGridTypeCombo(bool bRefill) {
    if (bRefill) {
        m_pType->clear();
        int nSelected = 0;
        for (const CGridTypeRow& row : kGridTypes) {
            if (row.m_nType == m_grid.m_nGridType)
                nSelected = m_pType->count();
            m_pType->addItem(QString::fromStdString(LoadString(row.m_nNameId)), row.m_nType);
        }
        m_pType->setCurrentIndex(nSelected);
        m_grid.m_nGridType = kGridTypes[nSelected].m_nType;
    }
    const bool bShown = m_grid.m_bShowGrid != 0;
    m_pTypeLabel->setEnabled(bShown);
    m_pType->setEnabled(bShown);
}

void CGridSettingDlg::ShowSpacing() {
    // Millimetres show whole, as they are read.
    const std::string strText = m_nUnit == 1 ? FormatWithUserSeparator(MmToInch(m_grid.m_dSpacing, 10000), 2)
                                             : std::to_string(static_cast<int>(m_grid.m_dSpacing));
    m_pSpacing->setText(QString::fromStdString(strText));
    m_pUnit->setText(QString::fromStdString(LoadString(m_nUnit == 1 ? kInchId : kMmId)));
}

double CGridSettingDlg::LowLimit() const {
    return m_nUnit == 1 ? InchLimit(CGridSetting::kMinSpacing) : CGridSetting::kMinSpacing;
}

double CGridSettingDlg::HighLimit() const {
    return m_nUnit == 1 ? InchLimit(CGridSetting::kMaxSpacing) : CGridSetting::kMaxSpacing;
}

// Stores the spacing in millimetres and returns true when the text is a number within the limits,
// both ends included. Otherwise m_dSpacing keeps its last good value, so half-typed text does no
// harm.
bool CGridSettingDlg::ValidateSpacing(bool bReport) {
    const std::string strText = m_pSpacing->text().toStdString();
    if (strText.empty()) {
        if (bReport) {
            m_prompter.MessageBoxId(kInvalidValueId, PromptButtons::ok, PromptIcon::exclamation);
            FocusField(*m_pSpacing);
        }
        return false;
    }
    bool bError = false;
    const double dValue = ParseNumberText(strText, &bError);
    if (!bError && dValue >= LowLimit() && dValue <= HighLimit()) {
        // Inches are cut to hundredths before the conversion and the result to thousandths of a
        // millimetre, so 0.509 counts as 0.50 and gives 12.7. Millimetres lose their fraction: 7.9
        // becomes 7.
        m_grid.m_dSpacing = m_nUnit == 1 ? TruncateToStep(InchToMm(TruncateToStep(dValue, 100), 1000), 1000)
                                         : std::trunc(dValue);
        return true;
    }
    if (bReport) {
        if (m_nUnit == 1)
            m_prompter.MessageBoxIdArgs(
                kRangeInchId,
                {FormatWithUserSeparator(LowLimit(), 2), FormatWithUserSeparator(HighLimit(), 2)},
                PromptButtons::ok, PromptIcon::exclamation);
        else
            m_prompter.MessageBoxIdArgs(kRangeIntId,
                                        {std::to_string(int(LowLimit())), std::to_string(int(HighLimit()))},
                                        PromptButtons::ok, PromptIcon::exclamation);
        FocusField(*m_pSpacing);
    }
    return false;
}

void CGridSettingDlg::accept() {
    // The check also stores the spacing, so nothing is left to copy before closing.
    if (ValidateSpacing(true))
        QDialog::accept();
}
