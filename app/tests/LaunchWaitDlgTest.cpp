/*
 * Runs the modal wait dialog over real child processes and checks how it reports a normal exit, a
 * crash and an abort by the user. RunModal blocks until the child has ended, so whatever must
 * happen meanwhile is queued on a timer first.
 */
#include "app/LaunchWaitDlg.h"

#include "platform/qt/tests/QtTestApp.h"
#include "platform/tests/TempDir.h"

#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>

TEST(LaunchWaitDlg, StaysUpAndModalUntilTheControllerEndsAndKeepsItsExitCode) {
    TestApp();
    CTempDir dir;
    const std::string flag = dir.File("go");
    CChildProcess controller;
    // The shell loops until the flag file exists, so it cannot end before the dialog has been seen
    // on the screen.
    ASSERT_TRUE(
        controller.Start("/bin/sh", {"-c", "while [ ! -e '" + flag + "' ]; do sleep 0.01; done; exit 7"}));
    CLaunchWaitDlg dialog(nullptr);
    bool bShownModal = false;
    QTimer::singleShot(0, [&] {
        bShownModal = dialog.isVisible() && QApplication::activeModalWidget() == &dialog;
        std::ofstream(flag).put('x');
    });
    const CProcessExit exit = dialog.RunModal(controller);
    EXPECT_TRUE(bShownModal);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(exit.m_end, ProcessEnd::exited);
    EXPECT_EQ(dialog.m_exit.m_nExitCode, 7);
}

TEST(LaunchWaitDlg, ACrashIsNoSuccess) {
    TestApp();
    CChildProcess controller;
    // The shell sends the signal to itself, so the end is a crash and not an exit code.
    ASSERT_TRUE(controller.Start("/bin/sh", {"-c", "kill -SEGV $$"}));
    CLaunchWaitDlg dialog(nullptr);
    EXPECT_EQ(dialog.RunModal(controller).m_end, ProcessEnd::crashed);
}

TEST(LaunchWaitDlg, TheUserCanAbortAHungController) {
    TestApp();
    for (const bool bEscape : {false, true}) {
        CChildProcess controller;
        ASSERT_TRUE(controller.Start("/bin/sleep", {"1000"}));
        CLaunchWaitDlg dialog(nullptr);
        QTimer::singleShot(0, [&] {
            if (bEscape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.findChild<QPushButton*>("2")->click();
        });
        EXPECT_EQ(dialog.RunModal(controller).m_end, ProcessEnd::aborted);
        // Aborting must also end the child, which would otherwise sleep on for 1000 seconds.
        EXPECT_TRUE(controller.HasEnded());
    }
}
