#include "platform/scanner/qt/QtScanUi.h"

#include "platform/scanner/qt/ScanSourceDlg.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <fcntl.h>

namespace {

constexpr int kLongestPumpMs = 10;
constexpr int kDescriptorWaitMs = 20;

} // namespace

std::optional<std::string> CQtScanUi::ChooseSource(const std::vector<CScanDevice>& devices,
                                                   const std::string& strCurrent) {
    CScanSourceDlg dlg(m_pMainWindow, devices, strCurrent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.m_strChosen;
}

void CQtScanUi::EnableMainWindow(bool bEnable) {
    if (!m_pMainWindow)
        return;
    m_pMainWindow->setEnabled(bEnable);
    if (bEnable) {
        m_pMainWindow->raise();
        m_pMainWindow->activateWindow();
    }
}

void CQtScanUi::ShowScanWindow(const CScanOptionSet& options, EventSink sink) {
    // A window of its own, not a child of the main window, which is disabled while it is up.
    m_pScanDlg = std::make_unique<CScanDlg>(nullptr, options, std::move(sink));
    m_pScanDlg->setWindowModality(Qt::ApplicationModal);
    m_pScanDlg->show();
}

void CQtScanUi::SetScanning(bool bScanning) {
    if (m_pScanDlg)
        m_pScanDlg->SetScanning(bScanning);
}

void CQtScanUi::PumpEvents(bool bWait, int nReadableFd) {
    if (!bWait) {
        // Everything pending, to the last timer, but never for long: one round can leave the
        // lower sources of the loop waiting behind a busy descriptor.
        QApplication::processEvents(QEventLoop::AllEvents, kLongestPumpMs);
        return;
    }
    // The driver's descriptor wakes the wait as any window event does, and a short timer in case
    // the driver lets the descriptor go without a word: the loop then asks the driver again.
    std::unique_ptr<QSocketNotifier> pNotifier;
    if (nReadableFd >= 0 && ::fcntl(nReadableFd, F_GETFD) != -1) {
        pNotifier = std::make_unique<QSocketNotifier>(nReadableFd, QSocketNotifier::Read);
        QObject::connect(pNotifier.get(), &QSocketNotifier::activated, pNotifier.get(),
                         [pRaw = pNotifier.get()] { pRaw->setEnabled(false); });
    }
    QTimer guard;
    if (nReadableFd >= 0) {
        guard.setSingleShot(true);
        guard.start(kDescriptorWaitMs);
    }
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
