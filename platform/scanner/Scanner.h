#pragma once
// The one scanner layer of the suite: a driver behind the states a scanning command walks through
// (driver open, source open, source enabled with its window up, an image ready, blocks transferred),
// with the image description and buffered transfers in the statuses 400 to 405. The source's window
// belongs to the caller, which hands its requests in as events.

#include "platform/scanner/ScanBackend.h"
#include "platform/scanner/ScanIdentity.h"
#include "platform/scanner/ScanImageInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CScanner {
public:
    enum class Event { scan, cancel, close };
    // The device the user picks among those listed (the current one named), none on Cancel.
    using SourceChooser =
        std::function<std::optional<std::string>(const std::vector<CScanDevice>&, const std::string&)>;
    static constexpr int32_t kDefaultBlockSize = 128 * 1024;

    explicit CScanner(std::unique_ptr<CScanBackend> pBackend);
    CScanner(const CScanner&) = delete;
    CScanner& operator=(const CScanner&) = delete;
    ~CScanner();

    // Clears every state and takes the caller's identity. The chosen source stays: it is the
    // driver's default, which lasts for the run.
    void Init(const CScanIdentity& identity = {});

    // 1 for success, 0 for failure, as every operation below unless it says otherwise.
    int OpenManager();
    int CloseManager();
    int OpenSource();
    int CloseSource();
    int EnableSource();
    int DisableSource();
    // 1 when a source was chosen or the user cancelled, 0 when the devices cannot be listed.
    int SelectSource(const SourceChooser& choose);
    // Opens the default source and enables it; 1 when it is enabled.
    int Acquire();
    // A request from the source's window; true when the source took it. Scan asks for an image
    // with the settings, cancel ends the image under way, close closes source and driver.
    bool ProcessEvent(Event nEvent, const CScanSettings& settings = {});
    // The image asked for as the driver expects it before it starts, none when it cannot tell. Sets
    // the settings of the request first: when the driver refuses them the request is dropped.
    std::optional<CScanImageInfo> EstimateImageInfo();
    // Starts the image asked for and describes it; 0 when it cannot start (the request is dropped).
    int GetImageInfo();
    // Up to the preferred block of the image into pDst; the bytes written, the status 400 (a block,
    // perhaps empty when the driver has nothing yet), 402, 403 or 404 (the last bytes).
    int32_t TransferBlock(uint8_t* pDst, int* pFlags, int* pStatus);
    // Drops the image under way at once, for a caller that cannot take it; the source stays enabled.
    void AbortTransfer() { EndTransfer(); }
    void Shutdown();

    bool IsManagerOpen() const { return m_bManagerOpen; }
    bool IsSourceOpen() const { return m_bSourceOpen; }
    bool IsSourceEnabled() const { return m_bSourceEnabled; }
    bool IsTransferReady() const { return m_bTransferReady; }
    bool IsClosed() const { return !m_bManagerOpen || !m_bSourceOpen; }
    const CScanImageInfo& GetImageInfoRecord() const { return m_imageInfo; }
    // The source's own row length of the running transfer.
    int32_t BytesPerRow() const { return m_nBytesPerRow; }
    const CScanIdentity& GetIdentity() const { return m_identity; }
    const std::string& GetDefaultSource() const { return m_strDefaultSource; }
    int GetStatus() const { return m_nStatus; }
    // The open source's choices for the window; empty while none is open.
    CScanOptionSet GetOptions();
    // Readable when a transfer block would bring data, -1 when transfers block instead.
    int SelectFd() const { return m_bTransferReady ? m_pBackend->SelectFd() : -1; }

private:
    void EndTransfer();
    // The request's settings, once; false (and the request dropped) when the driver refuses them.
    bool ApplyRequestedSettings();
    int Fail();

    std::unique_ptr<CScanBackend> m_pBackend;
    bool m_bManagerOpen = false;
    bool m_bSourceOpen = false;
    bool m_bSourceEnabled = false;
    bool m_bAcquiring = false;
    bool m_bTransferReady = false;
    bool m_bFrameStarted = false;
    bool m_bSettingsApplied = false;
    int32_t m_nTransfersDone = 0;
    int32_t m_nBytesPerRow = 0;
    int32_t m_nBlockSize = 0;
    int m_nStatus = 0;
    CScanIdentity m_identity;
    std::string m_strDefaultSource;
    CScanSettings m_requested;
    CScanImageInfo m_imageInfo;
};
