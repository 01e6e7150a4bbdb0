#pragma once
// The About box (command 57664): the splash picture with its text lines, closed by a key or a
// mouse-button press.

#include <QDialog>
#include <QPixmap>

class CAboutDlg : public QDialog {
public:
    CAboutDlg(QWidget* pParent, int nLanguageId);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    QPixmap m_picture;
    int m_nLanguageId;
};
