#pragma once
// The splash window: the product picture over the main frame at start-up, for three seconds or
// until the first key or mouse-button press, which it swallows.

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class CSplashWnd : public QWidget {
public:
    // Start-up enables it unless the program runs the batch conversion.
    static void EnableSplashScreen(bool bEnable);
    // Shows it over the parent, when enabled and none is shown.
    static void ShowSplashScreen(QWidget* pParent, int nLanguageId);
    // The splash on the screen; nullptr when none is.
    static CSplashWnd* Current();

    ~CSplashWnd() override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    // Sees every event of the program while the splash is up: a key or button press ends the
    // splash and goes no further.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CSplashWnd(QWidget* pParent, int nLanguageId);
    void HideSplashScreen();

    QPixmap m_picture;
    QTimer m_timer;
    int m_nLanguageId;
};
