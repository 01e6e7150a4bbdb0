#pragma once
// Answers the modal dialog that a command is about to run: once it is up, the steps run on it,
// then it ends with OK or Cancel.

#include "platform/qt/ControlId.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

inline void AnswerModalDialog(int nDialogId, std::function<void(QDialog&)> steps, bool bAccept) {
    QTimer::singleShot(0, [nDialogId, steps = std::move(steps), bAccept] {
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDialog, nullptr);
        EXPECT_EQ(ControlIdOf(*pDialog), nDialogId);
        steps(*pDialog);
        if (bAccept)
            pDialog->accept();
        else
            pDialog->reject();
    });
}

// Answers the dialog of the id whenever it comes up, also later or inside another command's own
// waiting; once answered the watch ends.
inline void AnswerModalDialogWhenUp(int nDialogId, std::function<void(QDialog&)> steps, bool bAccept) {
    auto* pWatch = new QTimer(QApplication::instance());
    QObject::connect(pWatch, &QTimer::timeout, [pWatch, nDialogId, steps = std::move(steps), bAccept] {
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pDialog || ControlIdOf(*pDialog) != nDialogId)
            return;
        pWatch->stop();
        pWatch->deleteLater();
        steps(*pDialog);
        if (bAccept)
            pDialog->accept();
        else
            pDialog->reject();
    });
    pWatch->start(10);
}
