#pragma once
// Select Source: the scanners the driver lists, the current one marked; OK keeps the one chosen.

#include "platform/scanner/ScanBackend.h"

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

class CScanSourceDlg : public QDialog {
public:
    static constexpr int kDialogId = 2410;
    static constexpr int IDC_SOURCE_LIST = 7700;

    CScanSourceDlg(QWidget* pParent, const std::vector<CScanDevice>& devices, const std::string& strCurrent);

    // The name of the device chosen by OK.
    std::string m_strChosen;

    void accept() override;

private:
    std::vector<CScanDevice> m_devices;
    QListWidget* m_pList;
    QPushButton* m_pOK;
};
