#pragma once
// The scanner driver of the programs: SANE, loaded when the scanner layer first opens it. Reads are
// non-blocking with a select descriptor where the device offers both, blocking otherwise.

#include "platform/scanner/SaneLibrary.h"
#include "platform/scanner/ScanBackend.h"

class CSaneBackend : public CScanBackend {
public:
    CSaneBackend() = default;
    CSaneBackend(const CSaneBackend&) = delete;
    CSaneBackend& operator=(const CSaneBackend&) = delete;
    ~CSaneBackend() override;

    bool Init() override;
    void Exit() override;
    std::optional<std::vector<CScanDevice>> ListDevices() override;
    bool Open(const std::string& strName) override;
    void Close() override;
    CScanOptionSet GetOptions() override;
    bool ApplySettings(const CScanSettings& settings) override;
    bool Describe(CScanFrame& frame) override;
    bool Start(CScanFrame& frame) override;
    ReadResult Read(uint8_t* pDst, size_t nMax, size_t* pGot) override;
    void Cancel() override;
    int SelectFd() override { return m_nSelectFd; }
    int LastStatus() const override { return m_nLastStatus; }

private:
    bool Check(SANE_Status status);

    const CSaneCalls* m_pCalls = nullptr; // while SANE is started
    SANE_Handle m_hDevice = nullptr;
    int m_nSelectFd = -1;
    int m_nLastStatus = SANE_STATUS_GOOD;
};
