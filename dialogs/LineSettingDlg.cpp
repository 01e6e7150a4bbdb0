/*
 * Edits a line's style, width and colour held in the dialog's members. OnInitDialog fills the
 * controls from them, CheckWidth takes the width back and accept the style. CheckWidth runs
 * silently when a width is picked or the combo loses the focus, and with messages on OK. A silent
 * check already stores a valid width, so m_nWidth can have changed even if the dialog is then
 * cancelled. The chosen style decides which controls are enabled.
 */
#include "dialogs/LineSettingDlg.h"

#include "common/StringTable.h"
#include "dialogs/ColorButton.h"
#include "dialogs/ColorValueRows.h"
#include "dialogs/DialogStringIds.h"
#include "dialogs/LineStyleCombo.h"
#include "dialogs/LineStyleSample.h"
#include "dialogs/LineWidthText.h"
#include "platform/qt/ControlId.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kMaxWidthChars = 10;
constexpr CColorValueIds kColorValueIds{CLineSettingDlg::IDC_RED, CLineSettingDlg::IDC_GREEN,
                                        CLineSettingDlg::IDC_BLUE};

std::string FormatLimit(double dValue, int nDecimals) {
    return QString::number(dValue, 'f', nDecimals).toStdString();
}

} // namespace

CLineSettingDlg::CLineSettingDlg(QWidget* pParent, CPrompter& prompter)
    : CInitDialog(pParent), m_prompter(prompter),
      m_pStyle(WithControlId(new CLineStyleCombo(this), IDC_STYLE)),
      m_pWidthLabel(new QLabel(QStringLiteral("Line &Width"), this)),
      m_pWidth(WithControlId(new QComboBox(this), IDC_WIDTH)),
      m_pUnit(WithControlId(new QLabel(this), IDC_UNIT)),
      m_pSwatch(WithControlId(new CColorButton(this), IDC_SWATCH)),
      m_pModify(WithControlId(new QPushButton(QStringLiteral("&Modify..."), this), IDC_MODIFY)) {
    SetControlId(*this, kDialogId);
    setWindowTitle(QStringLiteral("Line Settings"));
    m_pWidth->setEditable(true);
    // Otherwise Return in the edit field would add the typed text to the list of widths.
    m_pWidth->setInsertPolicy(QComboBox::NoInsert);
    m_pWidth->lineEdit()->setMaxLength(kMaxWidthChars);
    // The combo and its inner edit field each get focus events of their own, so both are watched.
    m_pWidth->installEventFilter(this);
    m_pWidth->lineEdit()->installEventFilter(this);
    m_pWidthLabel->setBuddy(m_pWidth);

    auto* pStyleLabel = new QLabel(QStringLiteral("Line &Type"), this);
    pStyleLabel->setBuddy(m_pStyle);
    auto* pColorGroup = new QGroupBox(QStringLiteral("Color"), this);
    auto* pColorGrid = new QGridLayout(pColorGroup);
    pColorGrid->addWidget(m_pSwatch, 0, 0, 3, 1);
    // The value fields, the swatch and the button share one list, which UpdateEnabledStates
    // switches as a whole.
    m_colorControls = AddColorValueRows(*pColorGrid, *pColorGroup, kColorValueIds);
    m_colorControls.insert(m_colorControls.end(), {m_pSwatch, m_pModify});
    pColorGrid->addWidget(m_pModify, 3, 0, 1, 3);
    m_pSwatch->setMinimumSize(40, 40);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(pStyleLabel, 0, 0);
    pGrid->addWidget(m_pStyle, 0, 1, 1, 2);
    pGrid->addWidget(m_pWidthLabel, 1, 0);
    pGrid->addWidget(m_pWidth, 1, 1);
    pGrid->addWidget(m_pUnit, 1, 2);
    pGrid->addWidget(pColorGroup, 2, 0, 1, 3);
    pGrid->addWidget(pButtons, 0, 3, 3, 1, Qt::AlignTop);

    connect(pButtons, &QDialogButtonBox::accepted, this, &CLineSettingDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CLineSettingDlg::reject);
    connect(m_pStyle, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabledStates(); });
    // activated comes only from the user's choice, so filling the combo in code starts no check.
    // The text is set first because CheckWidth reads the edit text, not the index.
    connect(m_pWidth, &QComboBox::activated, this, [this](int nIndex) {
        m_pWidth->setEditText(m_pWidth->itemText(nIndex));
        CheckWidth(false);
    });
    connect(m_pModify, &QPushButton::clicked, this, &CLineSettingDlg::OnModifyColor);
}

bool CLineSettingDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // Leaving the width combo (its own edit field counts as the combo) checks it without a word.
    if (pEvent->type() == QEvent::FocusOut) {
        // Qt has already moved the focus when this event arrives, so this is the widget gaining
        // it. It is null when no widget of the program has the focus, and that counts as leaving
        // too.
        const QWidget* pNext = QApplication::focusWidget();
        if (pNext != m_pWidth && pNext != m_pWidth->lineEdit())
            CheckWidth(false);
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void CLineSettingDlg::OnInitDialog() {
    m_pStyle->SetStyle(m_nStyle);
    m_pStyle->Fill(true);
    FillWidthCombo();
    // Needed even after filling the style combo: its signal comes only when the index changes, and
    // a style already current would leave the controls as constructed.
    UpdateEnabledStates();
    ShowColor();
}

void CLineSettingDlg::FillWidthCombo() {
    m_pWidth->clear();
    const CWidthChoices choices = BuildWidthChoices(m_nWidth, m_nUnit);
    for (const CWidthChoice& item : choices.m_items)
        m_pWidth->addItem(QString::fromStdString(item.m_strText), item.m_nMicrometres);
    m_pWidth->setCurrentIndex(choices.m_nSelected);
    m_pUnit->setText(QString::fromStdString(LoadString(m_nUnit == 1 ? kInchId : kMmId)));
}

void CLineSettingDlg::UpdateEnabledStates() {
    // A width applies to style 0 alone, while the colour applies to every style except
    // kNoLineStyle.
    const int nStyle = m_pStyle->GetStyle();
    for (QWidget* pControl : {static_cast<QWidget*>(m_pWidthLabel), static_cast<QWidget*>(m_pWidth),
                              static_cast<QWidget*>(m_pUnit)})
        pControl->setEnabled(nStyle == 0);
    for (QWidget* pControl : m_colorControls)
        pControl->setEnabled(nStyle != kNoLineStyle);
}

void CLineSettingDlg::ShowColor() {
    m_pSwatch->SetFill(CColorButton::kindSolid, m_crColor);
    ShowColorValues(*this, kColorValueIds, m_crColor);
}

void CLineSettingDlg::OnModifyColor() {
    if (ChooseColor(this, m_crColor, m_customColors))
        ShowColor();
}

// Reads the width text in the current unit and stores it when it parses. On failure m_nWidth keeps
// its last valid value, and only a reporting check shows a message and puts the focus back on the
// field.
bool CLineSettingDlg::CheckWidth(bool bReport) {
    const std::string strText = m_pWidth->currentText().toStdString();
    // A silent check never prompts: a box from a focus change would come back on every click away.
    if (strText.empty()) {
        if (bReport) {
            m_prompter.MessageBoxId(kInvalidValueId, PromptButtons::ok, PromptIcon::exclamation);
            m_pWidth->setFocus();
        }
        return false;
    }
    if (const std::optional<int> nWidth = ParseLineWidth(strText, m_nUnit)) {
        m_nWidth = *nWidth;
        return true;
    }
    if (bReport) {
        // The limits are stored in tenths of a millimetre, so they are converted to the unit on
        // show: 254 would read as 25.4 in millimetres and as 1.00 in inches.
        if (m_nUnit == 1)
            m_prompter.MessageBoxIdArgs(
                kRangeInchId,
                {FormatLimit(kMinLineWidth / 10.0 / 25.4, 2), FormatLimit(kMaxLineWidth / 10.0 / 25.4, 2)},
                PromptButtons::ok, PromptIcon::exclamation);
        else
            m_prompter.MessageBoxIdArgs(
                kRangeMmId, {FormatLimit(kMinLineWidth / 10.0, 1), FormatLimit(kMaxLineWidth / 10.0, 1)},
                PromptButtons::ok, PromptIcon::exclamation);
        m_pWidth->setFocus();
    }
    return false;
}

void CLineSettingDlg::accept() {
    // The style is stored before the width is checked, so a refused OK has already changed
    // m_nStyle.
    m_nStyle = m_pStyle->GetStyle();
    // For the other styles the width controls are disabled, so their text is neither checked nor
    // stored and cannot keep the dialog open.
    if (m_nStyle == 0 && !CheckWidth(true))
        return;
    QDialog::accept();
}
