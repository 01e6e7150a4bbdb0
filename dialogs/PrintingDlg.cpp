/*
 * Shows a running print job in a non-modal window and turns Cancel into a flag. The job fills the
 * labels through Open, renews the page line with SetPageText and hides the window with Close.
 * Disabling the main window is a separate call, so whoever disables it must also enable it again.
 */
#include "dialogs/PrintingDlg.h"

#include "common/UserAbort.h"
#include "platform/qt/ControlId.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CPrintingDlg::CPrintingDlg(QWidget* pParent, QWidget* pMainWindow)
    : QDialog(pParent), m_pMainWindow(pMainWindow), m_pTitle(WithControlId(new QLabel(this), IDC_TITLE)),
      m_pPrinter(WithControlId(new QLabel(this), IDC_PRINTER)),
      m_pPort(WithControlId(new QLabel(this), IDC_PORT)), m_pPage(WithControlId(new QLabel(this), IDC_PAGE)) {
    SetControlId(*this, kDialogId);
    setModal(false);
    auto* pCancel = WithControlId(new QPushButton(QStringLiteral("Cancel"), this), 2);
    connect(pCancel, &QPushButton::clicked, this, &CPrintingDlg::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(QStringLiteral("Printing"), this), 0, Qt::AlignHCenter);
    pLayout->addWidget(m_pTitle, 0, Qt::AlignHCenter);
    pLayout->addWidget(new QLabel(QStringLiteral("on the"), this), 0, Qt::AlignHCenter);
    pLayout->addWidget(m_pPrinter, 0, Qt::AlignHCenter);
    pLayout->addWidget(m_pPort, 0, Qt::AlignHCenter);
    pLayout->addWidget(m_pPage, 0, Qt::AlignHCenter);
    pLayout->addWidget(pCancel, 0, Qt::AlignHCenter);
}

void CPrintingDlg::EnableMainWindow(bool bEnable) {
    if (m_pMainWindow)
        m_pMainWindow->setEnabled(bEnable);
}

void CPrintingDlg::Open(const std::string& strTitle, const std::string& strPrinter,
                        const std::string& strPortLine) {
    m_pTitle->setText(QString::fromStdString(strTitle));
    m_pPrinter->setText(QString::fromStdString(strPrinter));
    m_pPort->setText(QString::fromStdString(strPortLine));
    show();
    // show alone does not wait for the window to be painted; running the pending events once lets
    // it appear before the caller goes on with its work.
    QCoreApplication::processEvents();
}

void CPrintingDlg::SetPageText(const std::string& strText) {
    m_pPage->setText(QString::fromStdString(strText));
}

void CPrintingDlg::Close() {
    hide();
}

// Escape and the window's close button also end up here. The base method is not called, so the
// window stays up until Close.
void CPrintingDlg::reject() {
    g_bUserAbort = 1;
}
