/*
 * Keeps a modal dialog on the screen while a child process runs. RunModal shows it and hands
 * WaitPumping two callbacks, one that runs pending events and one that reports m_bAbortRequested,
 * which reject() sets.
 */
#include "app/LaunchWaitDlg.h"

#include "common/StringTable.h"
#include "platform/ProcessWait.h"
#include "platform/PromptStyle.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDialogId = 2403;
constexpr uint32_t kAbortLabelId = 1131;

} // namespace

CLaunchWaitDlg::CLaunchWaitDlg(QWidget* pParent) : QDialog(pParent) {
    setObjectName(QString::number(kDialogId));
    // RunModal uses show() and not exec(), so the modality has to be set here to block the other
    // windows.
    setWindowModality(Qt::ApplicationModal);
    auto* pLayout = new QVBoxLayout(this);
    auto* pText = new QLabel(QStringLiteral("The Zevo Controller is being started. "), this);
    pText->setAlignment(Qt::AlignCenter);
    pLayout->addWidget(pText);
    auto* pAbort = new QPushButton(QString::fromStdString(LoadString(kAbortLabelId)), this);
    pAbort->setObjectName(QString::number(IDCANCEL));
    pLayout->addWidget(pAbort, 0, Qt::AlignCenter);
    connect(pAbort, &QPushButton::clicked, this, [this] { reject(); });
}

CProcessExit CLaunchWaitDlg::RunModal(CChildProcess& process) {
    // Cleared so that an abort of an earlier run does not end this one.
    m_bAbortRequested = false;
    show();
    m_exit = WaitPumping(
        process, [] { QCoreApplication::processEvents(); }, [this] { return m_bAbortRequested; });
    hide();
    return m_exit;
}

// QDialog::reject() is not called, so the dialog stays up until RunModal hides it.
void CLaunchWaitDlg::reject() {
    m_bAbortRequested = true;
}
