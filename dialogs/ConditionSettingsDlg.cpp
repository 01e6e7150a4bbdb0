/*
 * Edits one named cutting condition in a small form. The caller fills the public members first,
 * OnInitDialog copies them into the fields, and accept copies them back once each field has
 * passed. The number and quality come from lists and need no range check, while the name, speed
 * and force are typed and are checked on OK.
 */
#include "dialogs/ConditionSettingsDlg.h"

#include "dialogs/DataExchange.h"
#include "dialogs/DialogStringIds.h"
#include "dialogs/MediaName.h"
#include "platform/NoCase.h"
#include "platform/qt/ControlId.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

constexpr uint32_t kNameTooLongId = 1630;
constexpr uint32_t kReservedNameId = 1631;
constexpr int kMaxTypedName = 260;
constexpr int kMaxNumberChars = 10;

// Each entry carries its number as item data, so reading and selecting do not depend on the first
// number being 0 or 1.
QComboBox* NumberList(QWidget* pParent, int nId, int nFirst, int nLast) {
    auto* pList = WithControlId(new QComboBox(pParent), nId);
    for (int n = nFirst; n <= nLast; ++n)
        pList->addItem(QString::number(n), n);
    return pList;
}

} // namespace

CConditionSettingsDlg::CConditionSettingsDlg(QWidget* pParent, CPrompter& prompter)
    : CInitDialog(pParent), m_prompter(prompter), m_pName(WithControlId(new QLineEdit(this), IDC_NAME)),
      m_pNumber(NumberList(this, IDC_NUMBER, CCutCondition::GetMinNumber(), CCutCondition::GetMaxNumber())),
      m_pSpeed(WithControlId(new QLineEdit(this), IDC_SPEED)),
      m_pForce(WithControlId(new QLineEdit(this), IDC_FORCE)),
      m_pQuality(NumberList(this, IDC_QUALITY, 0, CCutCondition::GetMaxQuality())) {
    SetControlId(*this, kDialogId);
    setWindowTitle(QStringLiteral("Condition Settings"));
    m_pName->setMaxLength(kMaxTypedName);
    m_pSpeed->setMaxLength(kMaxNumberChars);
    m_pForce->setMaxLength(kMaxNumberChars);
    auto* pSpeedRow = new QHBoxLayout;
    pSpeedRow->addWidget(m_pSpeed);
    pSpeedRow->addWidget(WithControlId(new QLabel(QStringLiteral("cm/s"), this), IDC_UNIT));
    auto* pForm = new QFormLayout;
    pForm->addRow(QStringLiteral("Na&me:"), m_pName);
    pForm->addRow(QStringLiteral("Cond. &No.:"), m_pNumber);
    // The form sets no buddy for a row whose field is a layout, so the label is made by hand to
    // let its shortcut reach the speed field.
    auto* pSpeedLabel = new QLabel(QStringLiteral("S&peed:"), this);
    pSpeedLabel->setBuddy(m_pSpeed);
    pForm->addRow(pSpeedLabel, pSpeedRow);
    pForm->addRow(QStringLiteral("&Force:"), m_pForce);
    pForm->addRow(QStringLiteral("&Quality:"), m_pQuality);
    auto* pButtons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CConditionSettingsDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CConditionSettingsDlg::reject);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(pButtons);
}

void CConditionSettingsDlg::OnInitDialog() {
    m_pName->setText(QString::fromStdString(m_strName));
    // findData gives -1 for a number not in the list, which leaves the box without a selection.
    m_pNumber->setCurrentIndex(m_pNumber->findData(m_condition.m_nNumber));
    m_pSpeed->setText(QString::number(m_condition.m_nSpeed));
    m_pForce->setText(QString::number(m_condition.m_nForce));
    m_pQuality->setCurrentIndex(m_pQuality->findData(m_condition.m_nQuality));
}

// The tests run from empty to unusable characters and stop at the first that applies, so one
// message appears. The focus then returns to the name field.
bool CConditionSettingsDlg::CheckName(const std::string& strName) {
    bool bRefused = true;
    if (strName.empty()) {
        m_prompter.MessageBoxId(kInvalidValueId, PromptButtons::ok, PromptIcon::exclamation);
    } else if (int(strName.size()) > m_nMaxNameLength) {
        m_prompter.MessageBoxIdArgs(kNameTooLongId, {std::to_string(m_nMaxNameLength)}, PromptButtons::ok,
                                    PromptIcon::exclamation);
    } else if (std::any_of(
                   m_reservedNames.begin(), m_reservedNames.end(),
                   [&](const std::string& strReserved) { return EqualsNoCase(strName, strReserved); })) {
        m_prompter.MessageBoxIdArgs(kReservedNameId, {strName}, PromptButtons::ok, PromptIcon::exclamation);
    } else if (!IsUsableMediaName(strName)) {
        m_prompter.MessageBoxId(kUnusableCharactersId, PromptButtons::ok, PromptIcon::exclamation);
    } else {
        bRefused = false;
    }
    if (bRefused)
        FocusField(*m_pName);
    return !bRefused;
}

// The chain stops at the first field that fails, and the dialog stays open. The name's own rules
// come last, so a bad speed is reported before a reserved name.
void CConditionSettingsDlg::accept() {
    std::string strName;
    int nSpeed = 0;
    int nForce = 0;
    if (!ExchangeText(m_prompter, *m_pName, strName, kMaxTypedName) ||
        !ExchangeIntRange(m_prompter, *m_pSpeed, nSpeed, CCutCondition::GetMinLevel(),
                          CCutCondition::GetMaxLevel()) ||
        !ExchangeIntRange(m_prompter, *m_pForce, nForce, CCutCondition::GetMinLevel(),
                          CCutCondition::GetMaxLevel()) ||
        !CheckName(strName))
        return;
    // The members change only from here on, after every check, so a refused OK or a Cancel leaves
    // the caller's values as they were.
    m_strName = strName;
    m_condition.m_nSpeed = nSpeed;
    m_condition.m_nForce = nForce;
    m_condition.m_nNumber = m_pNumber->currentData().toInt();
    m_condition.m_nQuality = m_pQuality->currentData().toInt();
    // The base class is called last, since it closes the dialog with the accepted result.
    QDialog::accept();
}
