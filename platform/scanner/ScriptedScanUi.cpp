/*
 * Stands in for a user: records what the windows are given and plays scripted requests into the
 * sink, at most one per PumpEvents call.
 */
#include "platform/scanner/ScriptedScanUi.h"

std::optional<std::string> CScriptedScanUi::ChooseSource(const std::vector<CScanDevice>& devices,
                                                         const std::string& strCurrent) {
    m_listed = devices;
    m_strListedCurrent = strCurrent;
    return m_chosenSource;
}

void CScriptedScanUi::ShowScanWindow(const CScanOptionSet& options, EventSink sink) {
    ++m_nShown;
    m_shownOptions = options;
    m_sink = std::move(sink);
}

void CScriptedScanUi::PumpEvents(bool bWait, int nReadableFd) {
    ++m_nPumps;
    if (bWait && nReadableFd >= 0)
        ++m_nWaitsOnDescriptor;
    if (!m_sink)
        return;
    if (m_steps.empty()) {
        if (bWait && nReadableFd < 0) {
            ++m_nRanDry;
            m_sink(CScanner::Event::close, {});
        }
        return;
    }
    CStep& step = m_steps.front();
    // A user presses Scan only while no image comes in.
    const bool bIdle = bWait && nReadableFd < 0;
    if (step.m_nEvent == CScanner::Event::scan && !bIdle)
        return;
    // With 2 here, two rounds pass and the third sends the step; for a scan, only idle rounds
    // count.
    if (step.m_nSkipPumps-- > 0)
        return;
    // Taken off the queue before the sink runs, so pumping from within it would meet the next
    // step.
    const CStep taken = std::move(step);
    m_steps.pop_front();
    m_sink(taken.m_nEvent, taken.m_settings);
}
