/*
 * Runs waiting Qt events at a limited rate and forwards progress calls to a bar that lives from
 * Begin to End; outside that span range and position calls do nothing.
 */
#include "platform/qt/StatusBarProgressSink.h"

#include <QCoreApplication>
#include <string>

void CStatusBarProgressSink::Pump() {
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastPump < kPumpInterval)
        return;
    m_lastPump = now;
    QCoreApplication::processEvents();
}

void CStatusBarProgressSink::Begin(std::string_view text, int upper) {
    // The old bar is destroyed before the next one is built; the assignment alone would build the
    // new one first.
    m_pBar.reset();
    m_pBar = std::make_unique<CProgressBar>(std::string(text), 100, upper);
}

void CStatusBarProgressSink::SetRange(int lower, int upper) {
    if (m_pBar)
        m_pBar->SetRange(lower, upper, 1);
}

void CStatusBarProgressSink::SetPos(int pos) {
    if (m_pBar)
        m_pBar->SetPos(pos);
}

void CStatusBarProgressSink::OffsetPos(int delta) {
    if (m_pBar)
        m_pBar->OffsetPos(delta);
}

void CStatusBarProgressSink::End() {
    m_pBar.reset();
}
