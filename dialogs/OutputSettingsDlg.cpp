/*
 * Lets the user choose a printer and a plotter destination and edit the output settings on three
 * pages. The printer side works on m_choice, which is filled from the application's printer at
 * start, changed through the print page, and installed only when the dialog ends other than by
 * Cancel. The plotter side has no such buffer: TakeSelectedPlotter writes the names straight into
 * m_settings. OK, preview and both output buttons first pass ValidateAndCollect and then leave
 * through EndWith, so they differ mainly in the result code the caller receives.
 */
#include "dialogs/OutputSettingsDlg.h"

#include "common/StringTable.h"
#include "dialogs/OutPageCommonDlg.h"
#include "dialogs/OutPageCuttingDlg.h"
#include "dialogs/OutPagePrintDlg.h"
#include "dialogs/PageTabCtrl.h"
#include "output/AppPrinter.h"
#include "output/DocumentPrinter.h"
#include "platform/PrintSpooler.h"
#include "platform/Prompter.h"
#include "platform/qt/ControlId.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// The page names are consecutive strings in page order, so 710, 711 and 712 name the common, print
// and cutting pages.
constexpr uint32_t kFirstPageNameId = 710;
constexpr uint32_t kPlotterDriverMissingId = 1651;
constexpr uint32_t kNoPrinterId = 1652;
constexpr int kPageCount = 3;

QPushButton* Button(QWidget* pParent, const char* pszText, int nId, const QRect& rect) {
    auto* pButton = WithControlId(new QPushButton(QString::fromLatin1(pszText), pParent), nId);
    pButton->setGeometry(rect);
    return pButton;
}

} // namespace

COutputSettingsDlg::COutputSettingsDlg(QWidget* pParent, CPrompter& prompter, CAppPrinter& printer)
    : CInitDialog(pParent), m_prompter(prompter), m_printer(printer),
      m_pPrinters(WithControlId(new QComboBox(this), IDC_PRINTER)),
      m_pPlotters(WithControlId(new QComboBox(this), IDC_PLOTTER)),
      m_pTab(WithControlId(new CPageTabCtrl(this), IDC_TAB)) {
    SetControlId(*this, kDialogId);
    setWindowTitle(QStringLiteral("Output Settings"));
    setFixedSize(620, 470);
    WithControlId(new QLabel(QStringLiteral("Printer:"), this), IDC_PRINTER_LABEL)
        ->setGeometry(10, 12, 80, 24);
    m_pPrinters->setGeometry(95, 10, 380, 26);
    Button(this, "&Properties...", IDC_PROPERTIES, {485, 10, 125, 26});
    WithControlId(new QLabel(QStringLiteral("Zevo:"), this), IDC_PLOTTER_LABEL)->setGeometry(10, 46, 80, 24);
    m_pPlotters->setGeometry(95, 44, 380, 26);
    m_pTab->setGeometry(10, 80, 465, 380);
    Button(this, "OK", IDOK, {485, 80, 125, 28})->setDefault(true);
    Button(this, "Cancel", IDCANCEL, {485, 114, 125, 28});
    Button(this, "Pre&view...", IDC_PREVIEW, {485, 160, 125, 28});
    Button(this, "&Output to Printer...", IDC_OUTPUT_TO_PRINTER, {485, 194, 125, 28});
    Button(this, "O&utput to Zevo...", IDC_OUTPUT_TO_PLOTTER, {485, 228, 125, 28});
    Button(this, "", IDC_HIDDEN, {485, 262, 125, 28});

    connect(FindControl<QPushButton>(*this, IDOK), &QPushButton::clicked, this, &COutputSettingsDlg::accept);
    connect(FindControl<QPushButton>(*this, IDCANCEL), &QPushButton::clicked, this,
            &COutputSettingsDlg::reject);
    // Preview ends the dialog like OK, with the same checks and the same printer commit; only the
    // result differs.
    connect(FindControl<QPushButton>(*this, IDC_PREVIEW), &QPushButton::clicked, this, [this] {
        if (ValidateAndCollect())
            EndWith(IDC_PREVIEW);
    });
    connect(FindControl<QPushButton>(*this, IDC_OUTPUT_TO_PRINTER), &QPushButton::clicked, this,
            &COutputSettingsDlg::OnOutputToPrinter);
    connect(FindControl<QPushButton>(*this, IDC_OUTPUT_TO_PLOTTER), &QPushButton::clicked, this,
            &COutputSettingsDlg::OnOutputToPlotter);
    connect(FindControl<QPushButton>(*this, IDC_PROPERTIES), &QPushButton::clicked, this,
            &COutputSettingsDlg::OnPrinterProperties);
    // The print page is created in OnInitDialog; until then a change of the combo box has nobody
    // to go to.
    connect(m_pPrinters, &QComboBox::currentIndexChanged, this, [this] {
        if (m_pPrint)
            m_pPrint->SelectPrinter(*m_pPrinters);
    });
}

// Defined here because the header only declares the page classes, and unique_ptr needs the full
// types to delete them. The pages are destroyed before the base class deletes the tab control,
// which keeps plain pointers to them.
COutputSettingsDlg::~COutputSettingsDlg() = default;

// The order matters: the queues must be listed before IsListed is asked, and the print page must
// exist before EnablePrinterControls fills its combo box.
void COutputSettingsDlg::OnInitDialog() {
    auto* pHidden = FindControl(*this, IDC_HIDDEN);
    pHidden->setEnabled(false);
    pHidden->hide();
    m_pCommon = std::make_unique<COutPageCommonDlg>(*m_pTab, m_prompter, m_settings, m_regMarks, m_nUnit);

    // One listing of the queues serves both lists and the installation checks.
    m_queues = m_printer.GetService().EnumPrinters();
    m_printer.GetPrinterNames(&m_choice.strDriver, &m_choice.strDevice, &m_choice.strPort);
    // If the application's current printer is no longer installed, a set-up is run and the names
    // are read again, since it may have settled on another printer. Only in this case is
    // m_bPrinterReady changed.
    if (!IsListed(m_choice.strDevice)) {
        m_bPrinterReady = m_printer.SetupPrinter(&m_settings.m_printerCaps, m_settings.m_bLandscape != 0);
        m_printer.GetPrinterNames(&m_choice.strDriver, &m_choice.strDevice, &m_choice.strPort);
    }
    // Read after the possible set-up, so that the settings blocks and the names above describe the
    // same printer.
    m_choice.devMode = m_printer.GetDevMode();
    m_choice.devNames = m_printer.GetDevNames();

    m_pPrint = std::make_unique<COutPagePrintDlg>(*m_pTab, m_prompter, m_settings, m_printer, m_choice);
    // A plotter destination that has disappeared is forgotten here; FillPlotterList then finds no
    // match and selects the first entry.
    if (!IsListed(m_settings.m_strPrinter)) {
        m_settings.m_strPrinter.clear();
        m_settings.m_strDriver.clear();
        m_settings.m_strPort.clear();
    }
    m_pCutting = std::make_unique<COutPageCuttingDlg>(*m_pTab, m_prompter, m_settings, m_cutLines, m_nUnit,
                                                      m_nModel, m_regMarks.m_bUseRegMarks != 0);
    m_pCutting->m_pProfile = m_pProfile;
    m_pCutting->m_pMediaFiles = m_pMediaFiles;
    m_pCommon->OnInitDialog();
    m_pPrint->OnInitDialog();
    m_pCutting->OnInitDialog();
    // This order defines the page numbers kept in m_nTab as well as the name strings: the print
    // page is 1 and takes string 711.
    const QWidget* pages[] = {m_pCommon.get(), m_pPrint.get(), m_pCutting.get()};
    for (int i = 0; i < kPageCount; ++i) {
        auto* pPage = const_cast<QWidget*>(pages[i]);
        pPage->resize(m_pTab->DisplayArea().size());
        m_pTab->AddPage(pPage, QString::fromStdString(LoadString(kFirstPageNameId + uint32_t(i))));
    }
    // A remembered page number outside 0 to 2 falls back to the first page.
    m_pTab->SelectPage(m_nTab >= 0 && m_nTab < kPageCount ? m_nTab : 0);
    EnablePrinterControls();
    FillPlotterList();
}

// Compares the exact name with the queues listed when the dialog opened; a printer installed later
// is not noticed.
bool COutputSettingsDlg::IsListed(const std::string& strPrinter) const {
    return strPrinter == kFilePort ||
           std::any_of(m_queues.begin(), m_queues.end(),
                       [&](const CPrintQueueInfo& queue) { return queue.m_strName == strPrinter; });
}

void COutputSettingsDlg::EnablePrinterControls() {
    const bool bPrinters = m_pPrint->FillPrinterList(*m_pPrinters, m_queues);
    for (const int nId : {IDC_PRINTER_LABEL, IDC_PRINTER, IDC_PROPERTIES})
        FindControl(*this, nId)->setEnabled(bPrinters);
}

// The combo box items and m_plotters run in parallel, and TakeSelectedPlotter relies on this when
// it uses the item index for the vector. If the record's printer is third in the list, item 2 is
// selected; if it is absent, item 0. With an empty list the combo box stays at -1.
void COutputSettingsDlg::FillPlotterList() {
    m_pPlotters->clear();
    m_plotters = ListPlotterPrinters(m_queues, m_nModel);
    for (size_t i = 0; i < m_plotters.size(); ++i)
        m_pPlotters->addItem(QString::fromStdString(m_plotters[i].strLabel), int(i));
    const auto named =
        std::find_if(m_plotters.begin(), m_plotters.end(), [this](const CPrinterListEntry& entry) {
            return entry.info.m_strName == m_settings.m_strPrinter;
        });
    m_pPlotters->setCurrentIndex(named != m_plotters.end() ? int(named - m_plotters.begin()) : 0);
    for (const int nId : {IDC_PLOTTER_LABEL, IDC_PLOTTER})
        FindControl(*this, nId)->setEnabled(!m_plotters.empty());
}

// The old names are cleared first, so that without a selection the record holds no destination
// instead of a stale one.
bool COutputSettingsDlg::TakeSelectedPlotter() {
    m_settings.m_strPrinter.clear();
    m_settings.m_strDriver.clear();
    m_settings.m_strPort.clear();
    const int nIndex = m_pPlotters->currentIndex();
    if (nIndex < 0 || nIndex >= int(m_plotters.size()))
        return false;
    return TakePlotterPrinter(m_printer, m_plotters[size_t(nIndex)].info, m_settings);
}

void COutputSettingsDlg::ShowMissingDriver() {
    // A model with a driver always has the file destination; only one without a driver gets here.
    m_prompter.MessageBoxId(kPlotterDriverMissingId, PromptButtons::ok, PromptIcon::exclamation);
}

// Passes when there is a plotter destination or a completely named printer; it refuses only when
// both are missing. Each output button therefore still has to check its own device. The plotter
// names are written to m_settings before the pages are validated, so they can change even when the
// result is false, whereas m_nTab is updated only on success.
bool COutputSettingsDlg::ValidateAndCollect() {
    const bool bPlotter = TakeSelectedPlotter();
    if (!bPlotter && (m_choice.strDevice.empty() || m_choice.strDriver.empty() || m_choice.strPort.empty())) {
        ShowMissingDriver();
        return false;
    }
    if (!m_pCommon->ValidateAll(true) || !m_pCutting->ValidateAll(true))
        return false;
    m_nTab = m_pTab->GetCurrentPage();
    return true;
}

// Ends the life of the choice's settings blocks, either by handing them to the application's
// printer or by dropping them. Call it once per dialog run: a second install would pass on empty
// blocks.
void COutputSettingsDlg::CommitPrinter(bool bInstall) {
    if (bInstall)
        m_printer.Install(std::move(m_choice.devMode), std::move(m_choice.devNames));
    m_choice.devMode.reset();
    m_choice.devNames.reset();
}

// The printer is installed before done, so the caller finds it in place when the dialog returns.
void COutputSettingsDlg::EndWith(int nResult) {
    CommitPrinter(true);
    done(nResult);
}

void COutputSettingsDlg::accept() {
    if (ValidateAndCollect())
        EndWith(IDOK);
}

// Cancel skips validation and leaves the application's printer without the choice. m_settings may
// already differ from what the caller put in, through start-up or an earlier refused attempt, so
// it must not be taken over after IDCANCEL.
void COutputSettingsDlg::reject() {
    CommitPrinter(false);
    done(IDCANCEL);
}

void COutputSettingsDlg::OnOutputToPrinter() {
    if (!ValidateAndCollect())
        return;
    // A plotter destination alone is enough for ValidateAndCollect, so a missing printer shows up
    // only here.
    if (m_choice.strDevice.empty() || m_choice.strDriver.empty() || m_choice.strPort.empty()) {
        m_prompter.MessageBoxId(kNoPrinterId, PromptButtons::ok, PromptIcon::exclamation);
        return;
    }
    EndWith(IDC_OUTPUT_TO_PRINTER);
}

void COutputSettingsDlg::OnOutputToPlotter() {
    if (!ValidateAndCollect())
        return;
    // The opposite case: a complete printer gets through ValidateAndCollect without a plotter.
    // Taking the plotter again repeats the same writes and gives the result needed here.
    if (!TakeSelectedPlotter()) {
        ShowMissingDriver();
        return;
    }
    EndWith(IDC_OUTPUT_TO_PLOTTER);
}

// Blocks the dialog while the printer's settings sheet runs. The output buttons are also disabled
// individually, because enabling the dialog again brings back only those children that were not
// disabled themselves; they follow in the last loop.
void COutputSettingsDlg::OnPrinterProperties() {
    QWidget* buttons[] = {FindControl(*this, IDC_OUTPUT_TO_PRINTER),
                          FindControl(*this, IDC_OUTPUT_TO_PLOTTER)};
    for (QWidget* pButton : buttons)
        pButton->setEnabled(false);
    setEnabled(false);
    m_pPrint->RunPrinterProperties();
    setEnabled(true);
    for (QWidget* pButton : buttons)
        pButton->setEnabled(true);
}
