/*
 * Lists the given devices and leaves the name of the picked one in m_strChosen. Rows are added in
 * the order of m_devices and accept uses the row number as an index into that vector, so sorting
 * or filtering the list would pick the wrong device. Cancelling leaves m_strChosen empty.
 */
#include "platform/scanner/qt/ScanSourceDlg.h"

#include "platform/PromptStyle.h"
#include "platform/qt/ControlId.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The three-argument arg fills the places in one pass, so a %1 inside a vendor or model name is
// not replaced in turn.
QString DeviceText(const CScanDevice& device) {
    return QStringLiteral("%1 %2 (%3)")
        .arg(QString::fromStdString(device.m_strVendor), QString::fromStdString(device.m_strModel),
             QString::fromStdString(device.m_strName));
}

} // namespace

CScanSourceDlg::CScanSourceDlg(QWidget* pParent, const std::vector<CScanDevice>& devices,
                               const std::string& strCurrent)
    : QDialog(pParent), m_devices(devices), m_pList(WithControlId(new QListWidget(this), IDC_SOURCE_LIST)) {
    SetControlId(*this, kDialogId);
    setWindowTitle(QStringLiteral("Select Source"));
    auto* pLabel = new QLabel(QStringLiteral("&Sources:"), this);
    pLabel->setBuddy(m_pList);
    for (const CScanDevice& device : m_devices) {
        m_pList->addItem(DeviceText(device));
        if (device.m_strName == strCurrent)
            m_pList->setCurrentRow(m_pList->count() - 1);
    }
    // The row is still -1 when no device has the current name; the first one is then marked. An
    // empty list stays at -1 and OK is disabled below.
    if (m_pList->currentRow() < 0 && m_pList->count() > 0)
        m_pList->setCurrentRow(0);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOK = pButtons->button(QDialogButtonBox::Ok);
    SetControlId(*m_pOK, IDOK);
    SetControlId(*pButtons->button(QDialogButtonBox::Cancel), IDCANCEL);
    m_pOK->setEnabled(m_pList->count() > 0);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CScanSourceDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CScanSourceDlg::reject);
    // A double click takes the same path as OK, so it fills m_strChosen as well.
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &CScanSourceDlg::accept);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pLabel);
    pLayout->addWidget(m_pList);
    pLayout->addWidget(pButtons);
}

void CScanSourceDlg::accept() {
    const int nRow = m_pList->currentRow();
    if (nRow < 0)
        return;
    // Stored before QDialog::accept ends the dialog, so that the name is in place when the caller
    // goes on.
    m_strChosen = m_devices[size_t(nRow)].m_strName;
    QDialog::accept();
}
