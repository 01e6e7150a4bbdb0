/*
 * Edits a fill record through a type list, three colour rows and three sliders. The constructor
 * builds the controls and connects them; OnInitDialog then loads m_fill into them, so the caller
 * must set the record first. After that each handler writes its change straight into m_fill and
 * repaints the preview, which reads the same record by reference. ShowRowsForType shows only the
 * rows that the current type uses.
 */
#include "dialogs/GradationPage.h"

#include "common/StringTable.h"
#include "dialogs/ColorButton.h"
#include "dialogs/FillPreview.h"
#include "platform/qt/ControlId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <cmath>

namespace {

// The position in this table is the fill type itself: the type list's handler stores the row index
// in m_nFillType, so the order must agree with kSolid and kGradient.
constexpr uint32_t kFillTypeIds[] = {700, 701, 702};
constexpr int kSolid = 1;
constexpr int kGradient = 2;

// The page's rows in pixels: labels, swatches and buttons side by side.
constexpr int kLabelX = 8;
constexpr int kLabelWidth = 110;
constexpr int kControlX = 122;
constexpr int kSwatchWidth = 40;
constexpr int kRowHeight = 24;
constexpr int kButtonX = 168;
constexpr int kButtonWidth = 120;
constexpr int kTypeY = 8;
constexpr int kFillY = 40;
constexpr int kStartY = 72;
constexpr int kEndY = 104;
// MakeSliderRow works out a slider's row from its distance to this position, so the slider rows
// must stay exactly kSliderStep apart.
constexpr int kFirstSliderY = 136;
constexpr int kSliderStep = 32;

void ShowAndEnable(QWidget* pControl, bool bOn) {
    pControl->setVisible(bOn);
    pControl->setEnabled(bOn);
}

} // namespace

CGradationPage::CGradationPage(QWidget* pParent) : QWidget(pParent) {
    SetControlId(*this, kPageId);
    setMinimumSize(480, kFirstSliderY + 3 * kSliderStep + 8);
    auto* pTypeLabel = new QLabel(QStringLiteral("Fill &Type:"), this);
    pTypeLabel->setGeometry(kLabelX, kTypeY, kLabelWidth, kRowHeight);
    m_pType = WithControlId(new QComboBox(this), IDC_FILL_TYPE);
    // The width is 168 + 120 - 122 = 166, which ends the list at the right edge of the Modify
    // buttons.
    m_pType->setGeometry(kControlX, kTypeY, kButtonX + kButtonWidth - kControlX, kRowHeight);
    pTypeLabel->setBuddy(m_pType);

    m_fillRow = MakeColorRow(QStringLiteral("Fill Color:"), IDC_FILL_LABEL, IDC_FILL_SWATCH, IDC_FILL_MODIFY,
                             QStringLiteral("Modify &Color..."), kFillY, &CFillRecord::m_crFill);
    m_startRow =
        MakeColorRow(QStringLiteral("Starting Color:"), IDC_START_LABEL, IDC_START_SWATCH, IDC_START_MODIFY,
                     QStringLiteral("Modify &Color..."), kStartY, &CFillRecord::m_crStart);
    m_endRow = MakeColorRow(QStringLiteral("Ending Color:"), IDC_END_LABEL, IDC_END_SWATCH, IDC_END_MODIFY,
                            QStringLiteral("&Modify Color..."), kEndY, &CFillRecord::m_crEnd);
    m_pHorizontal =
        MakeSliderRow(QStringLiteral("Move &Horizontally:"), IDC_HORIZONTAL, kFirstSliderY, 0, 100, 10);
    m_pVertical = MakeSliderRow(QStringLiteral("Move &Vertically:"), IDC_VERTICAL,
                                kFirstSliderY + kSliderStep, 0, 100, 10);
    m_pRotation = MakeSliderRow(QStringLiteral("&Rotate:"), IDC_ROTATION, kFirstSliderY + 2 * kSliderStep,
                                -180, 180, 30);

    auto* pFrame = WithControlId(new QFrame(this), IDC_PREVIEW_FRAME);
    pFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    pFrame->setGeometry(kButtonX + kButtonWidth + 8, kTypeY, 170, 170);
    // The preview keeps a reference to m_fill, not a copy, so a handler has only to change the
    // record and call update().
    m_pPreview = WithControlId(new CFillPreview(m_fill, this), IDC_PREVIEW);
    m_pPreview->setGeometry(pFrame->geometry().adjusted(2, 2, -2, -2));

    // Left from an earlier layout of the page; never shown.
    WithControlId(new QGroupBox(this), IDC_UNUSED_GROUP);
    WithControlId(new QLabel(this), IDC_UNUSED_ICON);
    WithControlId(new QCheckBox(QStringLiteral("check"), this), IDC_UNUSED_CHECK);

    connect(m_pType, &QComboBox::currentIndexChanged, this, [this](int nIndex) {
        m_fill.m_nFillType = nIndex;
        ShowRowsForType();
        m_pPreview->update();
    });
    connect(m_pHorizontal, &QSlider::valueChanged, this, [this](int nValue) {
        m_fill.m_nHorizontal = nValue;
        m_pPreview->update();
    });
    connect(m_pVertical, &QSlider::valueChanged, this, [this](int nValue) {
        m_fill.m_nVertical = nValue;
        m_pPreview->update();
    });
    // With a rotation of 45.5 the slider stands at 45, and a report of 45 leaves the fraction
    // alone; a move to 46 stores 46.
    connect(m_pRotation, &QSlider::valueChanged, this, [this](int nValue) {
        // The slider holds whole degrees; a fraction given by the caller stays until it moves.
        if (nValue != int(std::trunc(m_fill.m_dRotation)))
            m_fill.m_dRotation = nValue;
        m_pPreview->update();
    });
}

CGradationPage::CColorRow CGradationPage::MakeColorRow(const QString& strLabel, int nLabelId, int nSwatchId,
                                                       int nModifyId, const QString& strModify, int y,
                                                       uint32_t CFillRecord::*pColor) {
    CColorRow row{WithControlId(new QLabel(strLabel, this), nLabelId),
                  WithControlId(new CColorButton(this), nSwatchId),
                  WithControlId(new QPushButton(strModify, this), nModifyId)};
    MoveColorRow(row, y);
    // The row is captured by value because it is a local here, while pColor names the field, so
    // the colour is read from m_fill at the time of the click. The chooser works on a copy, and
    // the record, swatch and preview change only when it returns true with a different colour.
    connect(static_cast<QPushButton*>(row.m_pModify), &QPushButton::clicked, this, [this, row, pColor] {
        uint32_t crColor = m_fill.*pColor;
        if (ChooseColor(this, crColor, m_customColors) && crColor != m_fill.*pColor) {
            m_fill.*pColor = crColor;
            row.m_pSwatch->SetFill(CColorButton::kindSolid, crColor);
            m_pPreview->update();
        }
    });
    return row;
}

QSlider* CGradationPage::MakeSliderRow(const QString& strLabel, int nId, int y, int nMin, int nMax,
                                       int nTick) {
    auto* pLabel = new QLabel(strLabel, this);
    pLabel->setGeometry(kLabelX, y, kLabelWidth, kRowHeight);
    auto* pSlider = WithControlId(new QSlider(Qt::Horizontal, this), nId);
    pSlider->setGeometry(kControlX, y, kButtonX + kButtonWidth - kControlX, kRowHeight);
    pSlider->setRange(nMin, nMax);
    pSlider->setSingleStep(1);
    pSlider->setPageStep(10);
    pSlider->setTickInterval(nTick);
    pSlider->setTickPosition(QSlider::TicksBelow);
    pLabel->setBuddy(pSlider);
    // Label and slider go into neighbouring slots so that ShowRowsForType can switch them
    // together. The third row, at y = 200, gives (200 - 136) / 32 = 2 and so slots 4 and 5, the
    // last of the six; a further slider needs a larger array.
    const size_t nRow = size_t((y - kFirstSliderY) / kSliderStep);
    m_sliderRows[2 * nRow] = pLabel;
    m_sliderRows[2 * nRow + 1] = pSlider;
    return pSlider;
}

void CGradationPage::MoveColorRow(const CColorRow& row, int y) {
    row.m_pLabel->setGeometry(kLabelX, y, kLabelWidth, kRowHeight);
    row.m_pSwatch->setGeometry(kControlX, y, kSwatchWidth, kRowHeight);
    row.m_pModify->setGeometry(kButtonX, y, kButtonWidth, kRowHeight);
}

void CGradationPage::OnInitDialog() {
    // Clearing and refilling the list changes its current index, and the handler would then
    // overwrite m_nFillType before it is looked up below.
    m_pType->blockSignals(true);
    m_pType->clear();
    for (int nType = 0; nType < int(std::size(kFillTypeIds)); ++nType)
        m_pType->addItem(QString::fromStdString(LoadString(kFillTypeIds[nType])), nType);
    const int nRow = m_pType->findData(m_fill.m_nFillType);
    // A type that is not in the list, such as 7, falls back to row 0, and the record is then set
    // to match what the list shows.
    m_pType->setCurrentIndex(nRow < 0 ? 0 : nRow);
    m_pType->blockSignals(false);
    m_fill.m_nFillType = m_pType->currentData().toInt();

    m_fillRow.m_pSwatch->SetFill(CColorButton::kindSolid, m_fill.m_crFill);
    m_startRow.m_pSwatch->SetFill(CColorButton::kindSolid, m_fill.m_crStart);
    m_endRow.m_pSwatch->SetFill(CColorButton::kindSolid, m_fill.m_crEnd);
    // Setting the slider can run its handler, which may replace the rotation: 200.5 is held at 180
    // by the slider's range and stored as 180. The saved value is put back afterwards, so opening
    // the page does not alter the caller's rotation.
    const double dRotation = m_fill.m_dRotation;
    m_pHorizontal->setValue(m_fill.m_nHorizontal);
    m_pVertical->setValue(m_fill.m_nVertical);
    m_pRotation->setValue(int(std::trunc(dRotation)));
    m_fill.m_dRotation = dRotation;
    ShowRowsForType();

    // Qt shows a child together with its parent unless it was hidden explicitly, so these three
    // are hidden here.
    for (const int nId : {IDC_UNUSED_GROUP, IDC_UNUSED_ICON, IDC_UNUSED_CHECK})
        ShowAndEnable(FindControl(*this, nId), false);
    FindControl<QCheckBox>(*this, IDC_UNUSED_CHECK)->setText(QString());
    m_pPreview->update();
}

void CGradationPage::ShowRowsForType() {
    // Any other type, transparent included, leaves both flags false and hides all the colour and
    // slider rows.
    const bool bSolid = m_fill.m_nFillType == kSolid;
    const bool bGradient = m_fill.m_nFillType == kGradient;
    // A solid fill's one colour row takes the place of the gradient's first.
    MoveColorRow(m_fillRow, bSolid ? kStartY : kFillY);
    // The list holds the addresses of the members themselves, so comparing pointers tells the
    // solid fill's row from the gradient's two.
    for (const CColorRow* pRow : {&m_fillRow, &m_startRow, &m_endRow}) {
        const bool bOn = pRow == &m_fillRow ? bSolid : bGradient;
        for (QWidget* pControl : {pRow->m_pLabel, static_cast<QWidget*>(pRow->m_pSwatch), pRow->m_pModify})
            ShowAndEnable(pControl, bOn);
    }
    for (QWidget* pControl : m_sliderRows)
        ShowAndEnable(pControl, bGradient);
}
