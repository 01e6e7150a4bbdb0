#pragma once
// The dialog shown while the plotter controller runs: it keeps the interface modal, and alive,
// until the controller's process ends. It stays on the screen with an Abort button (Escape and
// closing it abort too), so that a controller that hangs never holds the program for ever;
// aborting ends the controller.

#include "platform/ChildProcess.h"

#include <QDialog>

class CLaunchWaitDlg : public QDialog {
public:
    explicit CLaunchWaitDlg(QWidget* pParent);

    // Shows the dialog until the process has ended or the user aborted; the result is also kept
    // in m_exit. A crash is a crash here, never an exit code.
    CProcessExit RunModal(CChildProcess& process);

    CProcessExit m_exit;

protected:
    // Escape, closing and the Abort button ask the wait to end; the wait hides the dialog.
    void reject() override;

private:
    bool m_bAbortRequested = false;
};
