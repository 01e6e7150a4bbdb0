#pragma once
// The Line bar's display of a line style.

#include <QPushButton>

class CLineStyleButton : public QPushButton {
public:
    explicit CLineStyleButton(QWidget* pParent = nullptr);

    // Repaints only on a change.
    void SetStyle(int nStyle);
    int GetStyle() const { return m_nStyle; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int m_nStyle = 0;
};
