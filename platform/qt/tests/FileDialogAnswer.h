#pragma once
// Answers the next file dialog that a command runs modally: the action sees the dialog once it shows.

#include "platform/qt/tests/QtTestApp.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <functional>

inline void OnNextFileDialog(std::function<void(QFileDialog&)> action) {
    QTimer::singleShot(0, [action = std::move(action)] {
        const auto shown = [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); };
        PumpUntil([&] { return shown() != nullptr && shown()->isVisible(); });
        if (QFileDialog* pDialog = shown())
            action(*pDialog);
    });
}

// The files, all in the dialog's folder, chosen as the user types their names.
inline void ChooseFiles(QFileDialog& dialog, const QStringList& names) {
    QStringList quoted;
    for (const QString& strName : names)
        quoted << '"' + strName + '"';
    if (auto* pName = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        pName->setText(names.size() == 1 ? names.front() : quoted.join(' '));
    QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
}
