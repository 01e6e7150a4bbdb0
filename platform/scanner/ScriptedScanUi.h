#pragma once
// Scan windows for tests and measurements: the source list answers as told, and the scan window's
// requests come from a script, one step per round of event pumping (a scan only while idle).

#include "platform/scanner/ScanUi.h"

#include <deque>

class CScriptedScanUi : public CScanUi {
public:
    struct CStep {
        CScanner::Event m_nEvent = CScanner::Event::scan;
        CScanSettings m_settings;
        int m_nSkipPumps = 0; // rounds of pumping that pass first
    };

    // The answer of the source list.
    std::optional<std::string> m_chosenSource;
    std::deque<CStep> m_steps;

    // What the command did with the windows.
    std::vector<CScanDevice> m_listed;
    std::string m_strListedCurrent;
    std::vector<bool> m_mainWindowStates;
    CScanOptionSet m_shownOptions;
    int m_nShown = 0;
    int m_nPumps = 0;
    int m_nWaitsOnDescriptor = 0;
    // A wait with no step left closes the window, as a user would; it counts here.
    int m_nRanDry = 0;

    std::optional<std::string> ChooseSource(const std::vector<CScanDevice>& devices,
                                            const std::string& strCurrent) override;
    void EnableMainWindow(bool bEnable) override { m_mainWindowStates.push_back(bEnable); }
    void ShowScanWindow(const CScanOptionSet& options, EventSink sink) override;
    void SetScanning(bool) override {}
    void HideScanWindow() override { m_sink = {}; }
    void PumpEvents(bool bWait, int nReadableFd) override;

private:
    EventSink m_sink;
};
