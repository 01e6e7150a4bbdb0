/*
 * Builds and runs a small form with one row per cut-line pen: a label, a colour swatch and a
 * button that changes the colour. The constructor creates every row and gives each control an id.
 * OnInitDialog then finds the controls by those ids and hides the rows that m_colors leaves
 * without a colour. The caller therefore fills m_colors before OnInitDialog runs. OnModifyColor
 * writes a chosen colour straight into m_colors, before OK is pressed, so the array is a result
 * only after the dialog was accepted.
 */
#include "dialogs/MetaFileSettingDlg.h"

#include "dialogs/ColorButton.h"
#include "platform/PromptStyle.h"
#include "platform/qt/ControlId.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The index is the row number, shared with m_colors, m_swatches and kModifyTexts, so all four must
// keep the same order.
constexpr std::array<const char*, CMetaFileSettingDlg::kRowCount> kRowLabels{
    "Solid Cut Line:", "Dashed Line:", "Reservation 1 Line:", "Reservation 2 Line:"};
// Each button has its own mnemonic, so that every row can be reached from the keyboard.
constexpr std::array<const char*, CMetaFileSettingDlg::kRowCount> kModifyTexts{
    "Modify &Color...", "&Modify Color...", "Modify Co&lor...", "Modi&fy Color..."};

} // namespace

CMetaFileSettingDlg::CMetaFileSettingDlg(QWidget* pParent)
    : CInitDialog(pParent),
      m_pGroup(
          WithControlId(new QGroupBox(QStringLiteral("Extracted Cutline Display Color"), this), IDC_GROUP)) {
    SetControlId(*this, kDialogId);
    setWindowTitle(QStringLiteral("Metafile Loading Settings"));
    auto* pGrid = new QGridLayout(m_pGroup);
    for (int nRow = 0; nRow < kRowCount; ++nRow) {
        pGrid->addWidget(WithControlId(new QLabel(QString::fromLatin1(kRowLabels[size_t(nRow)]), m_pGroup),
                                       RowLabelId(nRow)),
                         nRow, 0);
        m_swatches[size_t(nRow)] = WithControlId(new CColorButton(m_pGroup), RowSwatchId(nRow));
        m_swatches[size_t(nRow)]->setMinimumSize(48, 20);
        pGrid->addWidget(m_swatches[size_t(nRow)], nRow, 1);
        auto* pModify = WithControlId(
            new QPushButton(QString::fromLatin1(kModifyTexts[size_t(nRow)]), m_pGroup), RowModifyId(nRow));
        pGrid->addWidget(pModify, nRow, 2);
        // nRow is captured by value, because the loop variable is gone by the time a button is
        // clicked.
        connect(pModify, &QPushButton::clicked, this, [this, nRow] { OnModifyColor(nRow); });
    }
    auto* pCheck = WithControlId(new QCheckBox(QStringLiteral("Check"), this), IDC_HIDDEN_CHECK);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOK = pButtons->button(QDialogButtonBox::Ok);
    SetControlId(*m_pOK, IDOK);
    SetControlId(*pButtons->button(QDialogButtonBox::Cancel), IDCANCEL);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CMetaFileSettingDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CMetaFileSettingDlg::reject);
    auto* pLayout = new QVBoxLayout(this);
    // The fixed-size constraint keeps the dialog at its layout's size hint, so it shrinks when
    // OnInitDialog hides rows.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    pLayout->addWidget(m_pGroup);
    pLayout->addWidget(pCheck);
    pLayout->addWidget(pButtons);
}

// Counting stops at the first unset colour, so a colour behind a gap is not offered: {0x0000FF,
// -1, 0x00FF00, -1} gives 1, and four unset colours give 0.
int CMetaFileSettingDlg::CountShownRows(const CColors& colors) {
    int nShown = 0;
    while (nShown < kRowCount && IsColorSet(colors[size_t(nShown)]))
        ++nShown;
    return nShown;
}

void CMetaFileSettingDlg::OnInitDialog() {
    const int nShown = CountShownRows(m_colors);
    for (int nRow = 0; nRow < kRowCount; ++nRow) {
        const bool bShown = nRow < nShown;
        // For row 1 these ids are 7604, 7605 and 7606. The lookup relies on the ids set in the
        // constructor, and its result is used without a null check.
        for (const int nId : {RowLabelId(nRow), RowSwatchId(nRow), RowModifyId(nRow)}) {
            QWidget* pControl = FindControl(*this, nId);
            pControl->setEnabled(bShown);
            pControl->setVisible(bShown);
        }
        if (bShown)
            m_swatches[size_t(nRow)]->SetFill(CColorButton::kindSolid, uint32_t(m_colors[size_t(nRow)]));
    }
    // With the hidden rows out of the layout, the group box and the dialog end below the last shown
    // row by themselves.
    m_pOK->setEnabled(nShown > 0);
    auto* pCheck = FindControl<QCheckBox>(*this, IDC_HIDDEN_CHECK);
    pCheck->setText(QString());
    pCheck->setEnabled(false);
    pCheck->setVisible(false);
    // The group's layout is recomputed first, since the dialog's own layout takes its size from
    // the group box.
    m_pGroup->layout()->activate();
    layout()->activate();
}

void CMetaFileSettingDlg::OnModifyColor(int nRow) {
    uint32_t crColor = uint32_t(m_colors[size_t(nRow)]);
    // A cancelled chooser and an unchanged colour both end here, leaving the swatch and the array
    // as they were.
    if (!ChooseColor(this, crColor, m_customColors) || crColor == uint32_t(m_colors[size_t(nRow)]))
        return;
    m_colors[size_t(nRow)] = int(crColor);
    m_swatches[size_t(nRow)]->SetFill(CColorButton::kindSolid, crColor);
}
