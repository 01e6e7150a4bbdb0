#pragma once
// The windows a scanning command works through: the source list, the main window it holds off,
// and the scan window whose requests reach the scanner, with the event pumping that keeps them
// alive while the command waits or transfers.

#include "platform/scanner/Scanner.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CScanUi {
public:
    using EventSink = std::function<void(CScanner::Event, const CScanSettings&)>;

    virtual ~CScanUi() = default;

    // The device picked in the source list; none on Cancel.
    virtual std::optional<std::string> ChooseSource(const std::vector<CScanDevice>& devices,
                                                    const std::string& strCurrent) = 0;
    // Disabled while the command runs; enabled and brought to the front at its end.
    virtual void EnableMainWindow(bool bEnable) = 0;
    // The scan window with the source's choices; its Scan, Cancel and Close go to the sink.
    virtual void ShowScanWindow(const CScanOptionSet& options, EventSink sink) = 0;
    // The window while an image comes in, and after.
    virtual void SetScanning(bool bScanning) = 0;
    virtual void HideScanWindow() = 0;
    // Delivers the events waiting; with bWait it first waits for one, or for the descriptor (when
    // not -1) to turn readable.
    virtual void PumpEvents(bool bWait, int nReadableFd) = 0;
};
