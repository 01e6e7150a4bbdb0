/*
 * Edits scale, offset and weed border straight in the shared settings record, which is the master
 * copy rather than the widgets. OnInitDialog loads the controls from it; after that a click flips
 * the stored flag and an edit runs a silent check that stores accepted text as the user types. The
 * Update methods write the controls under m_bGuard, so the handlers they trigger do nothing.
 * ValidateAll checks the whole page and takes the scale first, because the offset bounds are
 * computed from it.
 */
#include "dialogs/OutPageCommonDlg.h"

#include "output/OutputSettings.h"
#include "output/RegMarkSettings.h"
#include "platform/qt/ControlId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxFieldChars = 10;
constexpr int32_t kScales[] = {25, 50, 100, 200, 400};
constexpr int32_t kOffsetLimit = 1000000; // 1/100 mm
constexpr int32_t kMaxWeedWidth = 5000;

QLineEdit* NumberEdit(QWidget* pParent, int nId) {
    auto* pEdit = WithControlId(new QLineEdit(pParent), nId);
    pEdit->setMaxLength(kMaxFieldChars);
    return pEdit;
}

// The lowest offset that leaves some of the scaled document on the medium.
int32_t LowestOffset(double dRotatedSide, int32_t nScale) {
    // With the side in millimetres, side times percent is already the scaled size in 1/100 mm: 300
    // at 50 percent gives 15000, so the bound is -14999 and 0.01 mm stays on the medium. The cap
    // at -kOffsetLimit also keeps the cast within 32 bits for huge documents.
    return static_cast<int32_t>(std::max(1.0 - std::trunc(dRotatedSide * nScale), double(-kOffsetLimit)));
}

} // namespace

COutPageCommonDlg::COutPageCommonDlg(CPageTabCtrl& tab, CPrompter& prompter, COutputSettings& settings,
                                     const CRegMarkSettings& marks, int nUnit)
    : COutPage(tab, prompter, settings, nUnit), m_marks(marks),
      m_pScale(WithControlId(new QComboBox(this), IDC_SCALE)),
      m_pOffset(WithControlId(new QCheckBox(QStringLiteral("O&ffset"), this), IDC_OFFSET)),
      m_pOffsetX(NumberEdit(this, IDC_OFFSET_X)), m_pOffsetY(NumberEdit(this, IDC_OFFSET_Y)),
      m_pOffsetUnit(WithControlId(new QLabel(this), IDC_OFFSET_UNIT)),
      m_pWeed(WithControlId(new QCheckBox(QStringLiteral("&Weed Border"), this), IDC_WEED)),
      m_pWeedWidth(NumberEdit(this, IDC_WEED_WIDTH)),
      m_pWeedUnit(WithControlId(new QLabel(this), IDC_WEED_UNIT)) {
    SetControlId(*this, kDialogId);
    m_pScale->setEditable(true);
    m_pScale->setInsertPolicy(QComboBox::NoInsert);
    m_pScale->lineEdit()->setMaxLength(kMaxFieldChars);
    auto* pGrid = new QGridLayout(this);
    auto* pScaleLabel = WithControlId(new QLabel(QStringLiteral("&Scaling:"), this), 4620);
    pScaleLabel->setBuddy(m_pScale);
    pGrid->addWidget(pScaleLabel, 0, 0);
    pGrid->addWidget(m_pScale, 0, 1);
    pGrid->addWidget(WithControlId(new QLabel(QStringLiteral("%"), this), 4622), 0, 2);
    pGrid->addWidget(m_pOffset, 1, 0);
    pGrid->addWidget(m_pOffsetX, 1, 1);
    pGrid->addWidget(WithControlId(new QLabel(QStringLiteral("x"), this), 4625), 1, 2);
    pGrid->addWidget(m_pOffsetY, 1, 3);
    pGrid->addWidget(m_pOffsetUnit, 1, 4);
    pGrid->addWidget(m_pWeed, 2, 0);
    pGrid->addWidget(m_pWeedWidth, 2, 1);
    pGrid->addWidget(m_pWeedUnit, 2, 2);
    pGrid->setRowStretch(3, 1);

    connect(m_pScale, &QComboBox::activated, this, [this](int nIndex) {
        if (m_bGuard)
            return;
        m_pScale->setEditText(m_pScale->itemText(nIndex));
        ValidateScale(false);
    });
    connect(m_pScale, &QComboBox::editTextChanged, this, [this] {
        if (!m_bGuard)
            ValidateScale(false);
    });
    connect(m_pOffset, &QCheckBox::clicked, this, [this] {
        if (m_bGuard)
            return;
        // The record is flipped, not read from the box; UpdateOffsetControls then sets the box
        // from the record so that the two agree.
        m_settings.m_bOffset = !m_settings.m_bOffset;
        UpdateOffsetControls(false);
        // While the offset is off its fields are not checked, so they are read here in case it has
        // just come on.
        ValidateOffset(false);
    });
    for (QLineEdit* pEdit : {m_pOffsetX, m_pOffsetY})
        connect(pEdit, &QLineEdit::textChanged, this, [this] {
            if (!m_bGuard)
                ValidateOffset(false);
        });
    connect(m_pWeed, &QCheckBox::clicked, this, [this] {
        if (m_bGuard)
            return;
        m_settings.m_bWeedBorder = !m_settings.m_bWeedBorder;
        UpdateWeedControls(false);
    });
    connect(m_pWeedWidth, &QLineEdit::textChanged, this, [this] {
        if (!m_bGuard)
            ValidateWeed(false);
    });
}

void COutPageCommonDlg::OnInitDialog() {
    FillScaleList();
    UpdateOffsetControls(true);
    UpdateWeedControls(true);
}

void COutPageCommonDlg::FillScaleList() {
    const CRaisedFlag guard(m_bGuard);
    m_pScale->clear();
    for (const int32_t nScale : kScales)
        m_pScale->addItem(QString::number(nScale), nScale);
    // A scale outside the list, say 75, makes findData return -1; row 0 is then current, and its
    // text 25 is replaced by 75 in the edit below.
    m_pScale->setCurrentIndex(std::max(0, m_pScale->findData(m_settings.m_nScale)));
    // An unlisted scale shows as it is.
    m_pScale->setEditText(QString::number(m_settings.m_nScale));
}

void COutPageCommonDlg::UpdateOffsetControls(bool bReload) {
    // setText emits textChanged at once. Unguarded, loading X would run ValidateOffset, which
    // would read the old text of Y and could store it over m_nOffsetY before that is shown.
    const CRaisedFlag guard(m_bGuard);
    m_pOffset->setChecked(m_settings.m_bOffset != 0);
    if (bReload) {
        m_pOffsetX->setText(QString::fromStdString(FormatOutLength(m_settings.m_nOffsetX, m_nUnit)));
        m_pOffsetY->setText(QString::fromStdString(FormatOutLength(m_settings.m_nOffsetY, m_nUnit)));
    }
    for (QWidget* pControl : {static_cast<QWidget*>(m_pOffsetX), FindControl(*this, 4625),
                              static_cast<QWidget*>(m_pOffsetY), static_cast<QWidget*>(m_pOffsetUnit)})
        pControl->setEnabled(m_settings.m_bOffset != 0);
    m_pOffsetUnit->setText(UnitText());
}

void COutPageCommonDlg::UpdateWeedControls(bool bReload) {
    const CRaisedFlag guard(m_bGuard);
    if (bReload) {
        m_pWeedWidth->setText(
            QString::fromStdString(FormatOutLength(m_settings.m_nWeedBorderWidth, m_nUnit)));
        // Registration marks clear the flag in the record itself, before the box and the width
        // field are set from it below.
        if (m_marks.m_bUseRegMarks)
            m_settings.m_bWeedBorder = 0;
        m_pWeed->setEnabled(!m_marks.m_bUseRegMarks);
    }
    m_pWeed->setChecked(m_settings.m_bWeedBorder != 0);
    m_pWeedWidth->setEnabled(m_settings.m_bWeedBorder != 0);
    m_pWeedUnit->setEnabled(m_settings.m_bWeedBorder != 0);
    m_pWeedUnit->setText(UnitText());
}

bool COutPageCommonDlg::ValidateScale(bool bReport) {
    return Accept(ReadScale(m_pScale->currentText().toStdString(), m_settings.m_nScale), *m_pScale, bReport);
}

bool COutPageCommonDlg::ValidateOffset(bool bReport) {
    if (!m_settings.m_bOffset)
        return true;
    const int32_t nScale = m_settings.m_nScale;
    const bool bX = Accept(ReadOutLength(TextOf(*m_pOffsetX), m_nUnit,
                                         LowestOffset(m_settings.GetRotatedDocWidth(), nScale), kOffsetLimit,
                                         m_settings.m_nOffsetX),
                           *m_pOffsetX, bReport);
    // A reporting check ends here so that the user gets one message; a silent one goes on, so that
    // a good Y is stored even while X is refused.
    if (!bX && bReport)
        return false;
    const bool bY = Accept(ReadOutLength(TextOf(*m_pOffsetY), m_nUnit,
                                         LowestOffset(m_settings.GetRotatedDocHeight(), nScale), kOffsetLimit,
                                         m_settings.m_nOffsetY),
                           *m_pOffsetY, bReport);
    return bX && bY;
}

// A border that is off passes unread, so leftover text in its disabled field cannot block the
// page.
bool COutPageCommonDlg::ValidateWeed(bool bReport) {
    if (!m_settings.m_bWeedBorder)
        return true;
    return Accept(
        ReadOutLength(TextOf(*m_pWeedWidth), m_nUnit, 0, kMaxWeedWidth, m_settings.m_nWeedBorderWidth),
        *m_pWeedWidth, bReport);
}

bool COutPageCommonDlg::ValidateAll(bool bReport) {
    // ValidateOffset works with the stored scale, so the scale is read before it. The chain stops
    // a silent check too: a refused scale leaves the offset and weed fields unread.
    return ValidateScale(bReport) && ValidateOffset(bReport) && ValidateWeed(bReport);
}
