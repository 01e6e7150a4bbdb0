#pragma once
// The scanning command's windows in the program: the source list and the scan window over the
// main window, and event pumping that waits on the driver's descriptor without a thread.

#include "platform/scanner/ScanUi.h"
#include "platform/scanner/qt/ScanDlg.h"

#include <QPointer>
#include <memory>

class QWidget;

class CQtScanUi : public CScanUi {
public:
    explicit CQtScanUi(QWidget* pMainWindow) : m_pMainWindow(pMainWindow) {}

    std::optional<std::string> ChooseSource(const std::vector<CScanDevice>& devices,
                                            const std::string& strCurrent) override;
    void EnableMainWindow(bool bEnable) override;
    void ShowScanWindow(const CScanOptionSet& options, EventSink sink) override;
    void SetScanning(bool bScanning) override;
    void HideScanWindow() override { m_pScanDlg.reset(); }
    void PumpEvents(bool bWait, int nReadableFd) override;

private:
    QPointer<QWidget> m_pMainWindow;
    std::unique_ptr<CScanDlg> m_pScanDlg;
};
