/*
 * Asks how many copies and which pages of a job go out, and shows the printer and port that will
 * receive it. The public fields carry the data both ways: they must be filled before the dialog
 * runs, OnInitDialog copies them into the controls, and accept writes copies and pages back once
 * the input has passed its checks. m_nRangeMode is the single source for the state of the radio
 * buttons and page fields; a click changes it through SetRangeMode, and UpdatePageRange redraws
 * the controls from it.
 */
#include "dialogs/OutputDlg.h"

#include "common/StringTable.h"
#include "dialogs/DataExchange.h"
#include "dialogs/DialogStringIds.h"
#include "platform/qt/ControlId.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Text shown in place of a printer or port name that is empty.
constexpr uint32_t kUnknownId = 743;
// Ten characters can still exceed an int: 9999999999 fits the field but makes toInt fail, so the
// conversion flags have to be checked as well.
constexpr int kMaxNumberChars = 10;
constexpr int kMaxCopies = 999;

} // namespace

COutputDlg::COutputDlg(QWidget* pParent, CPrompter& prompter)
    : CInitDialog(pParent), m_prompter(prompter), m_pCopies(WithControlId(new QLineEdit(this), IDC_COPIES)),
      m_pAll(WithControlId(new QRadioButton(QStringLiteral("&All"), this), IDC_ALL)),
      m_pFrom(WithControlId(new QRadioButton(QStringLiteral("&From:"), this), IDC_FROM)),
      m_pFirst(WithControlId(new QLineEdit(this), IDC_FIRST)),
      m_pLast(WithControlId(new QLineEdit(this), IDC_LAST)) {
    SetControlId(*this, kDialogId);
    for (QLineEdit* pEdit : {m_pCopies, m_pFirst, m_pLast})
        pEdit->setMaxLength(kMaxNumberChars);
    auto* pKind = WithControlId(new QGroupBox(QStringLiteral("Printer "), this), IDC_KIND);
    auto* pKindGrid = new QGridLayout(pKind);
    pKindGrid->addWidget(new QLabel(QStringLiteral("Name:"), pKind), 0, 0);
    pKindGrid->addWidget(WithControlId(new QLabel(pKind), IDC_PRINTER), 0, 1);
    pKindGrid->addWidget(new QLabel(QStringLiteral("Port:"), pKind), 1, 0);
    pKindGrid->addWidget(WithControlId(new QLabel(pKind), IDC_PORT), 1, 1);
    auto* pCopiesLabel = new QLabel(QStringLiteral("Co&pies:"), pKind);
    pCopiesLabel->setBuddy(m_pCopies);
    pKindGrid->addWidget(pCopiesLabel, 2, 0);
    pKindGrid->addWidget(m_pCopies, 2, 1);
    pKindGrid->addWidget(
        WithControlId(new QPushButton(QStringLiteral("&Controller..."), pKind), IDC_CONTROLLER), 2, 2);
    auto* pRange = WithControlId(new QGroupBox(QStringLiteral("Page Range"), this), 4808);
    auto* pRangeGrid = new QGridLayout(pRange);
    pRangeGrid->addWidget(m_pAll, 0, 0);
    pRangeGrid->addWidget(m_pFrom, 1, 0);
    pRangeGrid->addWidget(m_pFirst, 1, 1);
    auto* pToLabel = WithControlId(new QLabel(QStringLiteral("&to:"), pRange), IDC_TO_LABEL);
    pToLabel->setBuddy(m_pLast);
    pRangeGrid->addWidget(pToLabel, 1, 2);
    pRangeGrid->addWidget(m_pLast, 1, 3);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetControlId(*pButtons->button(QDialogButtonBox::Ok), IDOK);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pKind);
    pLayout->addWidget(pRange);
    pLayout->addWidget(pButtons);
    connect(pButtons, &QDialogButtonBox::accepted, this, &COutputDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &COutputDlg::reject);
    // These listen to clicked, which setChecked does not emit, so UpdatePageRange can set both
    // buttons without coming back here.
    connect(m_pAll, &QRadioButton::clicked, this, [this] { SetRangeMode(0); });
    connect(m_pFrom, &QRadioButton::clicked, this, [this] { SetRangeMode(1); });
}

void COutputDlg::OnInitDialog() {
    setWindowTitle(QString::fromStdString(LoadString(m_nCaptionId)));
    FindControl<QGroupBox>(*this, IDC_KIND)->setTitle(QString::fromStdString(LoadString(m_nKindId)));
    const auto shown = [](const std::string& strName) {
        return QString::fromStdString(strName.empty() ? LoadString(kUnknownId) : strName);
    };
    FindControl<QLabel>(*this, IDC_PRINTER)->setText(shown(m_strPrinter));
    FindControl<QLabel>(*this, IDC_PORT)->setText(shown(m_strPort));
    // A job needs both a printer and a port; if either name is empty, the unknown text is shown
    // and OK stays disabled.
    FindControl(*this, IDOK)->setEnabled(!m_strPrinter.empty() && !m_strPort.empty());
    auto* pController = FindControl(*this, IDC_CONTROLLER);
    pController->hide();
    pController->setEnabled(false);
    m_pCopies->setText(QString::number(m_nCopies));
    m_pFirst->setText(QString::number(m_nPageFrom));
    // The upper end starts at the page count whatever the caller put in m_nPageTo, while a preset
    // m_nPageFrom is kept.
    m_nPageTo = m_nPageCount;
    m_pLast->setText(QString::number(m_nPageTo));
    UpdatePageRange();
}

void COutputDlg::SetRangeMode(int nMode) {
    if (nMode == m_nRangeMode)
        return;
    m_nRangeMode = nMode;
    UpdatePageRange();
}

// Brings the controls in line with m_nRangeMode: the two page fields and the label between them
// are usable only in from-to mode. A job of one page has no range to choose, so From is disabled.
void COutputDlg::UpdatePageRange() {
    m_pAll->setChecked(m_nRangeMode == 0);
    m_pFrom->setChecked(m_nRangeMode == 1);
    for (QWidget* pControl :
         {static_cast<QWidget*>(m_pFirst), FindControl(*this, IDC_TO_LABEL), static_cast<QWidget*>(m_pLast)})
        pControl->setEnabled(m_nRangeMode == 1);
    m_pFrom->setEnabled(m_nPageCount != 1);
}

// Returns true when the pages can be taken over. In all-pages mode the fields are neither read nor
// written, so m_nPageFrom and m_nPageTo keep their values. An empty field keeps the dialog open
// without a message; other refused input gets a message and the focus on the field concerned.
bool COutputDlg::ValidatePageRange() {
    if (m_nRangeMode == 0)
        return true;
    if (m_pFirst->text().isEmpty() || m_pLast->text().isEmpty())
        return false;
    bool bFirst = false;
    bool bLast = false;
    const int nFirst = m_pFirst->text().trimmed().toInt(&bFirst);
    const int nLast = m_pLast->text().trimmed().toInt(&bLast);
    QLineEdit* pRefused = nullptr;
    // A first page beyond the count would output nothing, without a word.
    if (!bFirst || nFirst < 1 || nFirst > m_nPageCount)
        pRefused = m_pFirst;
    else if (!bLast)
        pRefused = m_pLast;
    else if (nLast < nFirst)
        pRefused = m_pFirst;
    if (pRefused) {
        m_prompter.MessageBoxId(kInvalidValueId, PromptButtons::ok, PromptIcon::exclamation);
        FocusField(*pRefused);
        return false;
    }
    m_nPageFrom = nFirst;
    // An end beyond the job is cut back, not refused: with 5 pages, 2 to 9 becomes 2 to 5. A
    // reversed range such as 4 to 2 has already been refused, as has an end below 1, because the
    // first page is at least 1.
    m_nPageTo = std::min(nLast, m_nPageCount);
    return true;
}

// Copies are read into a local, so m_nCopies changes only when the page range and the copies both
// pass. The range is checked first, and if it fails the copies are not looked at.
void COutputDlg::accept() {
    int nCopies = m_nCopies;
    if (!ValidatePageRange() || !ExchangeIntRange(m_prompter, *m_pCopies, nCopies, 1, kMaxCopies))
        return;
    m_nCopies = nCopies;
    QDialog::accept();
}
