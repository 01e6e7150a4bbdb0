#pragma once
// What a scanner driver offers the scanner layer: its devices, the options of the open one, and
// the frames it delivers. The SANE library stands behind it in the programs, a scripted one in tests.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CScanDevice {
    std::string m_strName; // what opens it
    std::string m_strVendor;
    std::string m_strModel;
    std::string m_strType;
};

// The choices the open device offers for one scan; empty lists for options it does not have.
struct CScanOptionSet {
    std::vector<std::string> m_modes;
    std::string m_strMode;
    std::vector<int32_t> m_depths;
    int32_t m_nDepth = 0;
    std::vector<int32_t> m_resolutions; // dots per inch
    int32_t m_nResolution = 0;
    bool m_bHasArea = false;
    // Millimetres, left, top, right, bottom.
    double m_dArea[4] = {};
    double m_dAreaMin[4] = {};
    double m_dAreaMax[4] = {};
};

// What the user chose for a scan: values the device's options offer; 0 or empty leaves an option as it is.
struct CScanSettings {
    std::string m_strMode;
    int32_t m_nDepth = 0;
    int32_t m_nResolution = 0;
    bool m_bSetArea = false;
    double m_dArea[4] = {};
};

// One frame as the device describes it after the start.
struct CScanFrame {
    enum Format { gray, rgb, red, green, blue, other };
    Format m_nFormat = gray;
    bool m_bLastFrame = true;
    int32_t m_nBytesPerLine = 0;
    int32_t m_nPixelsPerLine = 0;
    int32_t m_nLines = 0; // -1 while the height is not known
    int32_t m_nDepth = 0; // bits per sample
    int32_t m_nXResolution = 0;
    int32_t m_nYResolution = 0;
    bool m_bBlackIsZero = false;     // 1-bit rows with 0 for black
    int32_t m_nPreferredBlock = 0;   // bytes per transfer the driver prefers, 0: no preference
    std::vector<uint32_t> m_palette; // colours of a palette frame, red in the low byte
};

class CScanBackend {
public:
    enum class ReadResult { data, wouldBlock, endOfFrame, cancelled, failed };

    virtual ~CScanBackend() = default;

    // The driver library, loaded and started; false when it is missing or refuses.
    virtual bool Init() = 0;
    virtual void Exit() = 0;
    virtual std::optional<std::vector<CScanDevice>> ListDevices() = 0;
    // An empty name opens the first device there is.
    virtual bool Open(const std::string& strName) = 0;
    virtual void Close() = 0;
    virtual CScanOptionSet GetOptions() = 0;
    virtual bool ApplySettings(const CScanSettings& settings) = 0;
    // The frame the settings will give, as the device estimates it before it starts; false when it
    // cannot tell.
    virtual bool Describe(CScanFrame& frame) = 0;
    // Starts a frame and describes it; false when the device cannot scan now.
    virtual bool Start(CScanFrame& frame) = 0;
    // Up to nMax bytes of the frame; *pGot is what arrived.
    virtual ReadResult Read(uint8_t* pDst, size_t nMax, size_t* pGot) = 0;
    // Ends the frame under way; a read after it reports cancelled.
    virtual void Cancel() = 0;
    // A descriptor that turns readable when Read has data, -1 when reads block instead.
    virtual int SelectFd() = 0;
    // The driver's code of the last failure.
    virtual int LastStatus() const = 0;
};
