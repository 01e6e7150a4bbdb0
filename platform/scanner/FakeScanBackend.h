#pragma once
// A driver for tests: devices and options as set, frames delivered from memory in chunks of a
// chosen size, failures where it is told, and a record of what was asked of it.

#include "platform/scanner/ScanBackend.h"

#include <deque>
#include <functional>

struct CFakeScanImage {
    CScanFrame m_frame;
    std::vector<uint8_t> m_data;
    size_t m_nChunk = 4096; // bytes per read at most
    // Every other read has nothing yet, as a non-blocking driver's.
    bool m_bAlternateWouldBlock = false;
    // A read at this offset fails (SIZE_MAX: none).
    size_t m_nFailAt = SIZE_MAX;
};

class CFakeScanBackend : public CScanBackend {
public:
    struct CCalls {
        int m_nInits = 0;
        int m_nExits = 0;
        int m_nCloses = 0;
        int m_nCancels = 0;
        int m_nStarts = 0;
        std::vector<std::string> m_opened;
        std::vector<CScanSettings> m_applied;
    };

    std::vector<CScanDevice> m_devices;
    CScanOptionSet m_options;
    std::deque<CFakeScanImage> m_images; // one per start
    bool m_bFailInit = false;
    bool m_bFailList = false;
    bool m_bFailOpen = false;
    bool m_bFailStart = false;
    int m_nSelectFd = -1;
    // Called before each read, for tests that act while a transfer runs.
    std::function<void(size_t nOffset)> m_pfnBeforeRead;
    CCalls m_calls;

    bool Init() override;
    void Exit() override { ++m_calls.m_nExits; }
    std::optional<std::vector<CScanDevice>> ListDevices() override;
    bool Open(const std::string& strName) override;
    void Close() override { ++m_calls.m_nCloses; }
    CScanOptionSet GetOptions() override { return m_options; }
    bool ApplySettings(const CScanSettings& settings) override;
    bool Describe(CScanFrame& frame) override;
    bool Start(CScanFrame& frame) override;
    ReadResult Read(uint8_t* pDst, size_t nMax, size_t* pGot) override;
    void Cancel() override;
    int SelectFd() override { return m_nSelectFd; }
    int LastStatus() const override { return m_nLastStatus; }

private:
    std::optional<CFakeScanImage> m_current;
    size_t m_nOffset = 0;
    size_t m_nReads = 0;
    bool m_bCancelled = false;
    int m_nLastStatus = 0;
};
