/*
 * Moves the number in a neighbouring edit up or down by one. The buttons keep no value of their
 * own: each click runs Step, which parses the edit's current text with LeadingNumber and writes
 * the result back. The edit is held by reference, so it must outlive the clicks.
 */
#include "tracer/window/SpinButton.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

namespace mark {

int LeadingNumber(const QString& strText) {
    const std::string strBytes = strText.trimmed().toStdString();
    const char* pFirst = strBytes.data();
    // from_chars doesn't accept a leading plus sign, so it is skipped here.
    if (!strBytes.empty() && strBytes.front() == '+')
        ++pFirst;
    int nValue = 0;
    const auto [pEnd, error] = std::from_chars(pFirst, strBytes.data() + strBytes.size(), nValue);
    // A number too large for an int also gives 0.
    return error == std::errc() ? nValue : 0;
}

CSpinButton::CSpinButton(QLineEdit& buddy, int nMinimum, int nMaximum, QWidget* pParent)
    : QWidget(pParent), m_buddy(buddy), m_nMinimum(nMinimum), m_nMaximum(nMaximum) {
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    for (const auto& [arrow, nDelta] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto* pButton = new QToolButton(this);
        pButton->setArrowType(arrow);
        pButton->setAutoRepeat(true);
        pButton->setFixedSize(16, 11);
        pButton->setObjectName(nDelta > 0 ? "up" : "down");
        connect(pButton, &QToolButton::clicked, this, [this, nDelta = nDelta] { Step(nDelta); });
        pLayout->addWidget(pButton);
    }
}

void CSpinButton::Step(int nDelta) {
    // Clamping before the step makes unreadable text count from the range: with 5 to 10, "abc"
    // reads as 0, is held to 5, and up writes 6.
    const int nNow = std::clamp(LeadingNumber(m_buddy.text()), m_nMinimum, m_nMaximum);
    m_buddy.setText(QString::number(std::clamp(nNow + nDelta, m_nMinimum, m_nMaximum)));
}

} // namespace mark
