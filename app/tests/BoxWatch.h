#pragma once
// The texts of every message box that comes up while the watch lives; each is answered with its
// first button.

#include "platform/qt/tests/QtTestApp.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <string>
#include <vector>

class CBoxWatch {
public:
    CBoxWatch() {
        TestApp();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_texts.push_back(pBox->text().toStdString());
                pBox->buttons().front()->click();
            }
        });
        m_timer.start(10);
    }
    std::vector<std::string> m_texts;

private:
    QTimer m_timer;
};
