/*
 * Edits sixteen named paper sizes directly in m_sizes, one entry at a time. ShowEntry loads entry
 * m_nCur into the fields, and ValidateSize writes the width and length back once they are in range
 * for the plotter model. Choosing another entry and pressing OK both validate the shown entry
 * first, and OK then checks the names of all entries. Item positions in the name list equal
 * indexes in m_sizes. The caller has to fill m_sizes and set m_nSel and m_nUnit before the dialog
 * is initialised, because OnInitDialog reads them.
 */
#include "dialogs/UserPaperDlg.h"

#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "dialogs/DataExchange.h"
#include "dialogs/DialogStringIds.h"
#include "dialogs/UserPaperText.h"
#include "output/PaperTable.h"
#include "platform/NoCase.h"
#include "platform/qt/ControlId.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <tuple>

namespace {

constexpr uint32_t kNoNameId = 1600;
constexpr uint32_t kReservedId = 1601;
constexpr uint32_t kBadNameId = 1602;
constexpr uint32_t kExistsId = 1603;
constexpr uint32_t kRangeId = 1610;
constexpr int kMaxNameChars = 260;
constexpr int kMaxNumberChars = 10;

} // namespace

CUserPaperDlg::CUserPaperDlg(QWidget* pParent, CPrompter& prompter)
    : CInitDialog(pParent), m_prompter(prompter), m_pName(WithControlId(new QComboBox(this), IDC_NAME)),
      m_pWidth(WithControlId(new QLineEdit(this), IDC_WIDTH)),
      m_pLength(WithControlId(new QLineEdit(this), IDC_LENGTH)),
      m_pWidthUnit(WithControlId(new QLabel(this), IDC_WIDTH_UNIT)),
      m_pLengthUnit(WithControlId(new QLabel(this), IDC_LENGTH_UNIT)) {
    SetControlId(*this, kDialogId);
    setWindowTitle(QStringLiteral("Specify User Size"));
    m_pName->setEditable(true);
    // Pressing Enter in the edit line must not add an item, or the list would no longer match
    // m_sizes index for index.
    m_pName->setInsertPolicy(QComboBox::NoInsert);
    m_pName->lineEdit()->setMaxLength(kMaxNameChars);
    m_pWidth->setMaxLength(kMaxNumberChars);
    m_pLength->setMaxLength(kMaxNumberChars);
    auto* pGrid = new QGridLayout(this);
    int nRow = 0;
    for (auto [pszLabel, pField, pUnit] :
         {std::tuple<const char*, QWidget*, QWidget*>{"&Name:", m_pName, nullptr},
          {"&Width:", m_pWidth, m_pWidthUnit},
          {"&Length:", m_pLength, m_pLengthUnit}}) {
        auto* pLabel = new QLabel(QString::fromLatin1(pszLabel), this);
        pLabel->setBuddy(pField);
        pGrid->addWidget(pLabel, nRow, 0);
        pGrid->addWidget(pField, nRow, 1);
        if (pUnit)
            pGrid->addWidget(pUnit, nRow, 2);
        ++nRow;
    }
    auto* pButtons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    pGrid->addWidget(pButtons, 0, 3, 3, 1, Qt::AlignTop);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CUserPaperDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CUserPaperDlg::reject);
    // textEdited reports typing only, so the texts that ShowEntry puts in do not mark the name as
    // edited.
    connect(m_pName->lineEdit(), &QLineEdit::textEdited, this, [this] { m_bNameEdited = true; });
    // activated comes from the user's choice only; the setCurrentIndex calls in this class
    // therefore do not lead back into OnSelchangeName.
    connect(m_pName, &QComboBox::activated, this, &CUserPaperDlg::OnSelchangeName);
}

void CUserPaperDlg::OnInitDialog() {
    for (const CPaperSize& size : m_sizes)
        m_pName->addItem(QString::fromStdString(size.m_strName));
    // A selection outside 0 to 15 falls back to the first entry, which keeps the indexing in
    // ShowEntry within the array.
    m_nCur = m_nSel >= 0 && m_nSel < kSizeCount ? m_nSel : 0;
    ShowEntry(m_nCur);
    const QString strUnit = QString::fromStdString(LoadString(m_nUnit == 0 ? kMmId : kInchId));
    m_pWidthUnit->setText(strUnit);
    m_pLengthUnit->setText(strUnit);
}

// Overwrites all three fields and moves m_nCur, so whatever is to be kept of the entry shown
// before must be stored by then.
void CUserPaperDlg::ShowEntry(int nIndex) {
    m_nCur = nIndex;
    m_pName->setCurrentIndex(nIndex);
    m_pWidth->setText(QString::fromStdString(FormatPaperLength(m_sizes[size_t(nIndex)].m_nWidth, m_nUnit)));
    m_pLength->setText(QString::fromStdString(FormatPaperLength(m_sizes[size_t(nIndex)].m_nHeight, m_nUnit)));
}

void CUserPaperDlg::CommitEditedName() {
    if (!m_bNameEdited)
        return;
    const QString strName = m_pName->currentText().trimmed();
    m_sizes[size_t(m_nCur)].m_strName = strName.toStdString();
    m_pName->setItemText(m_nCur, strName);
    m_bNameEdited = false;
}

// Both ends of the range are allowed. On a text that is no number or a value out of range, nStored
// keeps its old value and the field gets the focus after the message.
bool CUserPaperDlg::ValidateLength(QLineEdit& field, int nMax, int32_t& nStored) {
    const std::optional<int> nValue = ParsePaperLength(field.text().toStdString(), m_nUnit);
    if (!nValue || *nValue < kMinUserPaperLength || *nValue > nMax) {
        m_prompter.MessageBoxIdArgs(
            kRangeId,
            {FormatPaperLimit(kMinUserPaperLength, m_nUnit, true), FormatPaperLimit(nMax, m_nUnit, false)},
            PromptButtons::ok, PromptIcon::exclamation);
        FocusField(field);
        return false;
    }
    nStored = *nValue;
    return true;
}

bool CUserPaperDlg::ValidateSize() {
    const CUserPaperLimits limits =
        UserPaperLimits(m_nModel, GetSettingsContext().m_bLetterPlotter, m_bCarrier);
    CPaperSize& size = m_sizes[size_t(m_nCur)];
    // A bad width ends the check, so the user gets one message at a time. When only the length is
    // bad, the new width has already been stored.
    return ValidateLength(*m_pWidth, limits.m_nMaxWidth, size.m_nWidth) &&
           ValidateLength(*m_pLength, limits.m_nMaxLength, size.m_nHeight);
}

void CUserPaperDlg::OnSelchangeName(int nIndex) {
    CommitEditedName();
    // Must come before ShowEntry, which replaces the typed numbers. On a refusal the list returns
    // to the old entry while the width and length fields keep what was typed.
    if (!ValidateSize()) {
        m_pName->setCurrentIndex(m_nCur);
        return;
    }
    ShowEntry(nIndex);
}

void CUserPaperDlg::RefuseEntry(int nIndex, uint32_t nMessageId, const std::string& strArgument) {
    m_prompter.MessageBoxIdArgs(nMessageId, {strArgument}, PromptButtons::ok, PromptIcon::exclamation);
    ShowEntry(nIndex);
    m_pName->setFocus();
}

void CUserPaperDlg::accept() {
    CommitEditedName();
    // Only the shown entry is measured here. Any other entry the user has visited passed the same
    // check before it was left.
    if (!ValidateSize())
        return;
    for (int i = 0; i < kSizeCount; ++i) {
        // CommitEditedName trims, so a name typed as blanks arrives here empty. Doing this for all
        // entries first means the later checks compare real names only.
        if (m_sizes[size_t(i)].m_strName.empty()) {
            RefuseEntry(i, kNoNameId, {});
            return;
        }
    }
    const CPaperTable table;
    for (int i = 0; i < kSizeCount; ++i) {
        const std::string& strName = m_sizes[size_t(i)].m_strName;
        for (int nRow = 0; nRow < table.GetCount(); ++nRow) {
            const std::string& strReserved = LoadString(uint32_t(table.GetNameId(nRow)));
            if (EqualsNoCase(strName, strReserved)) {
                RefuseEntry(i, kReservedId, strReserved);
                return;
            }
        }
        if (strName.find(',') != std::string::npos) {
            RefuseEntry(i, kBadNameId, "\",\"");
            return;
        }
    }
    // Each pair is compared once, ignoring case. If entries 2 and 7 share a name, entry 2 is the
    // one brought up.
    for (int i = 0; i < kSizeCount; ++i) {
        for (int j = i + 1; j < kSizeCount; ++j) {
            if (EqualsNoCase(m_sizes[size_t(i)].m_strName, m_sizes[size_t(j)].m_strName)) {
                RefuseEntry(i, kExistsId, m_sizes[size_t(i)].m_strName);
                return;
            }
        }
    }
    // The selection is handed back on OK only; after Cancel m_nSel is still what the caller set.
    m_nSel = m_nCur;
    QDialog::accept();
}
