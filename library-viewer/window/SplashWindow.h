#pragma once
// The small window of the viewer's start: "Program Loading . . . ", the version, the step under
// way and the viewer's own picture.

#include <QWidget>

class QLabel;

class CSplashWindow : public QWidget {
public:
    CSplashWindow();

    void SetVersion(const QString& strVersion);
    // Shows the step and lets the window repaint.
    void SetInformation(const QString& strInformation);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QLabel* m_pVersion;
    QLabel* m_pInformation;
};
