#pragma once
// A pair of arrow buttons beside an edit (the buddy): each step reads the edit's number, holds it to
// the range, moves it by one within the range and writes it back. The edit itself takes any text.

#include <QWidget>

class QLineEdit;

namespace mark {

class CSpinButton : public QWidget {
public:
    CSpinButton(QLineEdit& buddy, int nMinimum, int nMaximum, QWidget* pParent = nullptr);

    void Step(int nDelta);
    int Minimum() const { return m_nMinimum; }
    int Maximum() const { return m_nMaximum; }

private:
    QLineEdit& m_buddy;
    int m_nMinimum;
    int m_nMaximum;
};

// The number at the start of the text, as atoi reads it: 0 when there is none.
int LeadingNumber(const QString& strText);

} // namespace mark
