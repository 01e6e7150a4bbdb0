/*
 * Keeps three things in step: the settings record, the chosen printer with its device mode, and
 * the controls. Paper and orientation picked on the page go to the record and are applied to the
 * device mode through m_blocks; changes made in the printer's own properties dialog are read back
 * into the record, and the controls are then refilled. m_blocks also holds the paper list and the
 * field bits that decide how paper and orientation are shown. The printer combo box comes from the
 * caller, and FillPrinterList has to run before SelectPrinter, because it fills the m_printers
 * list that the rows point into.
 */
#include "dialogs/OutPagePrintDlg.h"

#include "output/AppPrinter.h"
#include "output/OutputSettings.h"
#include "output/PrinterBlocks.h"
#include "platform/qt/ControlId.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

namespace {

constexpr uint32_t kPrinterUnusableId = 1649;
constexpr uint32_t kNoPrinterId = 1652;
// A chosen paper is stored with its code and both sizes, so the three bits are raised together.
constexpr uint32_t kPaperFields = CDevMode::kPaperSize | CDevMode::kPaperWidth | CDevMode::kPaperLength;

// The wait cursor for the life of the object.
class CBusyCursor {
public:
    CBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Qt stacks override cursors, so one push needs exactly one pop; a copy would pop a second
    // time.
    CBusyCursor(const CBusyCursor&) = delete;
    CBusyCursor& operator=(const CBusyCursor&) = delete;
    ~CBusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

COutPagePrintDlg::COutPagePrintDlg(CPageTabCtrl& tab, CPrompter& prompter, COutputSettings& settings,
                                   CAppPrinter& printer, PrinterSelection& choice)
    : COutPage(tab, prompter, settings, 0), m_printer(printer), m_choice(choice),
      m_blocks(printer.GetService()),
      m_pMediaLabel(WithControlId(new QLabel(QStringLiteral("Medi&a Size:"), this), IDC_MEDIA_LABEL)),
      m_pMedia(WithControlId(new QComboBox(this), IDC_MEDIA)),
      m_pPortrait(WithControlId(new QRadioButton(QStringLiteral("Po&rtrait"), this), IDC_PORTRAIT)),
      m_pLandscape(WithControlId(new QRadioButton(QStringLiteral("&Landscape"), this), IDC_LANDSCAPE)),
      m_pPrintCutLines(
          WithControlId(new QCheckBox(QStringLiteral("Print &Cut Lines"), this), IDC_PRINT_CUT_LINES)),
      m_pRotate180(WithControlId(new QCheckBox(QStringLiteral("Ro&tate 180 degree"), this), IDC_ROTATE_180)) {
    SetControlId(*this, kDialogId);
    auto* pMirror = WithControlId(new QCheckBox(QStringLiteral("&Mirror"), this), IDC_MIRROR);
    auto* pOrientation = WithControlId(new QGroupBox(QStringLiteral("Orientation"), this), 4642);
    auto* pOrientationGrid = new QGridLayout(pOrientation);
    // The radios of a group exclude each other only when they share a parent.
    m_pPortrait->setParent(pOrientation);
    m_pLandscape->setParent(pOrientation);
    pOrientationGrid->addWidget(m_pPortrait, 0, 0);
    pOrientationGrid->addWidget(m_pLandscape, 1, 0);
    auto* pGrid = new QGridLayout(this);
    m_pMediaLabel->setBuddy(m_pMedia);
    pGrid->addWidget(m_pMediaLabel, 0, 0);
    pGrid->addWidget(m_pMedia, 0, 1);
    pGrid->addWidget(pOrientation, 1, 0, 1, 2);
    pGrid->addWidget(m_pPrintCutLines, 2, 0, 1, 2);
    pGrid->addWidget(m_pRotate180, 3, 0, 1, 2);
    pGrid->addWidget(pMirror, 4, 0, 1, 2);
    pGrid->setRowStretch(5, 1);

    connect(m_pMedia, &QComboBox::currentIndexChanged, this, [this](int nIndex) {
        if (!m_bGuard)
            OnMediaSizeChanged(nIndex);
    });
    connect(m_pPortrait, &QRadioButton::clicked, this, [this] { SetOrientation(CDevMode::kPortrait); });
    connect(m_pLandscape, &QRadioButton::clicked, this, [this] { SetOrientation(CDevMode::kLandscape); });
    connect(m_pPrintCutLines, &QCheckBox::clicked, this, [this] {
        if (!m_bGuard)
            m_settings.m_bPrintCutLines = !m_settings.m_bPrintCutLines;
    });
    connect(m_pRotate180, &QCheckBox::clicked, this, [this] {
        if (m_bGuard)
            return;
        m_bRotate180 = !m_bRotate180;
        m_settings.m_nPrintRotation = m_bRotate180 ? 180 : 0;
    });
}

void COutPagePrintDlg::OnInitDialog() {
    // The stored settings go to the printer first and are then read back, so the controls filled
    // below show what the device mode holds.
    m_blocks.ApplySettingsToPrinter(m_settings, m_choice);
    m_blocks.ReadDevMode(m_choice.devMode, m_settings);
    FillMediaSizeList(true);
    UpdateOrientationButtons();
    m_pPrintCutLines->setChecked(m_settings.m_bPrintCutLines != 0);
    // Mirroring is not offered on this page: the record is cleared and the box hidden, so an
    // earlier setting cannot linger unseen.
    m_settings.m_bPrintMirror = 0;
    auto* pMirror = FindControl(*this, IDC_MIRROR);
    pMirror->setEnabled(false);
    pMirror->hide();
    // Another stored angle, say 90, shows as not rotated and stays in the record until a click
    // makes it 180.
    m_bRotate180 = m_settings.m_nPrintRotation == 180;
    m_pRotate180->setChecked(m_bRotate180);
}

bool COutPagePrintDlg::FillPrinterList(QComboBox& combo, const std::vector<CPrintQueueInfo>& queues) {
    const CRaisedFlag guard(m_bGuard);
    combo.clear();
    m_printers = ListPrintPrinters(queues);
    m_nCurPrinter = -1;
    for (size_t i = 0; i < m_printers.size(); ++i) {
        // Each row carries its index in m_printers, because the sort below moves the rows: with
        // Zeta at 0 and Alpha at 1, row 0 ends up carrying 1.
        combo.addItem(QString::fromStdString(m_printers[i].strLabel), int(i));
        if (m_printers[i].info.m_strName == m_choice.strDevice)
            m_nCurPrinter = int(i);
    }
    combo.model()->sort(0);
    // m_nCurPrinter is still -1 when the chosen device is not listed; no row carries that, so
    // nothing is selected.
    combo.setCurrentIndex(combo.findData(m_nCurPrinter));
    return !queues.empty() && combo.count() > 0;
}

void COutPagePrintDlg::SelectCurrentPrinter(QComboBox& combo) {
    const CRaisedFlag guard(m_bGuard);
    combo.setCurrentIndex(combo.findData(m_nCurPrinter));
}

void COutPagePrintDlg::SelectPrinter(QComboBox& combo) {
    if (m_bGuard)
        return;
    // The row's data, not the row number, is the index into m_printers. An empty selection counts
    // as -1 and falls back to the current printer.
    const int nPrinter = combo.currentData().isValid() ? combo.currentData().toInt() : -1;
    if (nPrinter < 0 || nPrinter >= int(m_printers.size()) || nPrinter == m_nCurPrinter) {
        SelectCurrentPrinter(combo);
        return;
    }
    std::optional<CPrintQueueInfo> info;
    {
        // The enclosing block ends the wait cursor before a message can appear.
        const CBusyCursor busy;
        info = m_printer.GetPrinterInfo(m_printers[size_t(nPrinter)].info.m_strName);
    }
    // A printer that gives no information leaves m_choice as it was, and the combo box goes back
    // to match it.
    if (!info) {
        m_prompter.MessageBoxIdArgs(kPrinterUnusableId, {combo.currentText().toStdString()},
                                    PromptButtons::ok, PromptIcon::exclamation);
        SelectCurrentPrinter(combo);
        return;
    }
    m_choice.strDevice = info->m_strName;
    m_choice.strPort = info->m_strPort;
    m_choice.strDriver = info->m_strMakeAndModel;
    // The old device mode is not handed over; paper and orientation are carried to the new printer
    // from the record, in the Apply calls below.
    m_choice.devMode = CreateDevMode(m_printer.GetService(), m_choice.strDevice, nullptr);
    m_choice.devNames = CreateDevNames(m_choice.strDriver, m_choice.strDevice, m_choice.strPort);
    m_nCurPrinter = nPrinter;
    m_blocks.ApplyPaper(m_choice, m_settings.m_nPrintPaperIndex, m_settings.m_nPrintPaperWidth,
                        m_settings.m_nPrintPaperHeight);
    m_blocks.ApplyOrientation(m_choice, m_settings.m_nPrintOrientation);
    // This has to follow the two Apply calls: read earlier, the new printer's own paper and
    // orientation could replace the stored ones before they were applied.
    m_blocks.ReadDevMode(m_choice.devMode, m_settings);
    FillMediaSizeList(true);
    UpdateOrientationButtons();
}

void COutPagePrintDlg::RunPrinterProperties() {
    if (m_choice.strDevice.empty()) {
        m_prompter.MessageBoxId(kNoPrinterId, PromptButtons::ok, PromptIcon::exclamation);
        return;
    }
    if (std::optional<CDevMode> edited = PromptDevMode(m_printer.GetService(), m_choice.strDevice,
                                                       m_choice.devMode ? &*m_choice.devMode : nullptr))
        m_choice.devMode = std::move(edited);
    m_blocks.ReadDevMode(m_choice.devMode, m_settings);
    // The printer is the same, so its paper list stands and only the selection is renewed.
    FillMediaSizeList(false);
    UpdateOrientationButtons();
}

// Rows are added in the order of the papers in m_blocks and are not sorted, so a row number is
// also an index into that list; OnMediaSizeChanged and the size search rely on it.
void COutPagePrintDlg::FillMediaSizeList(bool bReload) {
    const CRaisedFlag guard(m_bGuard);
    if (bReload) {
        m_blocks.RebuildPaperList(m_choice);
        m_pMedia->clear();
        for (const PrinterPaper& paper : m_blocks.GetPapers())
            m_pMedia->addItem(QString::fromStdString(paper.strName), paper.nCode);
    }
    const std::vector<PrinterPaper>& papers = m_blocks.GetPapers();
    const bool bPapers = !papers.empty();
    m_pMediaLabel->setEnabled(bPapers);
    m_pMedia->setEnabled(bPapers);
    if (!bPapers)
        return;
    int nSelected = 0;
    // The paper code decides when its bit is set; otherwise the sizes do, and both must match
    // exactly. With none of these bits, row 0 is shown. A code or size that is not listed gives
    // -1, an empty selection.
    if (m_blocks.m_fDevFields & CDevMode::kPaperSize) {
        nSelected = m_pMedia->findData(m_settings.m_nPrintPaperIndex);
    } else if (m_blocks.m_fDevFields & (CDevMode::kPaperWidth | CDevMode::kPaperLength)) {
        const auto same = std::find_if(papers.begin(), papers.end(), [this](const PrinterPaper& paper) {
            return paper.nWidth == m_settings.m_nPrintPaperWidth &&
                   paper.nLength == m_settings.m_nPrintPaperHeight;
        });
        nSelected = same == papers.end() ? -1 : int(same - papers.begin());
        if (same != papers.end())
            m_settings.m_nPrintPaperIndex = same->nCode;
    }
    m_pMedia->setCurrentIndex(nSelected);
    m_nCurPaper = nSelected;
}

void COutPagePrintDlg::OnMediaSizeChanged(int nIndex) {
    const std::vector<PrinterPaper>& papers = m_blocks.GetPapers();
    if (nIndex == m_nCurPaper || nIndex < 0 || nIndex >= int(papers.size()))
        return;
    const PrinterPaper& paper = papers[size_t(nIndex)];
    m_settings.m_nPrintPaperIndex = paper.nCode;
    m_settings.m_nPrintPaperWidth = paper.nWidth;
    m_settings.m_nPrintPaperHeight = paper.nLength;
    m_blocks.m_fDevFields |= kPaperFields;
    m_blocks.ApplyPaper(m_choice, paper.nCode, paper.nWidth, paper.nLength);
    m_nCurPaper = nIndex;
}

void COutPagePrintDlg::UpdateOrientationButtons() {
    const CRaisedFlag guard(m_bGuard);
    m_pPortrait->setChecked(m_settings.m_nPrintOrientation == CDevMode::kPortrait);
    m_pLandscape->setChecked(m_settings.m_nPrintOrientation == CDevMode::kLandscape);
    const bool bKnown = (m_blocks.m_fDevFields & CDevMode::kOrientation) != 0;
    m_pPortrait->setEnabled(bKnown);
    m_pLandscape->setEnabled(bKnown);
}

void COutPagePrintDlg::SetOrientation(int32_t nOrientation) {
    if (m_bGuard || m_settings.m_nPrintOrientation == nOrientation)
        return;
    m_settings.m_nPrintOrientation = nOrientation;
    // The bit is raised before the buttons are updated, since they are enabled only when it is
    // set.
    m_blocks.m_fDevFields |= CDevMode::kOrientation;
    UpdateOrientationButtons();
    m_blocks.ApplyOrientation(m_choice, nOrientation);
}
