#pragma once
// A printer's settings for a job, in place of the Windows device mode: the fields the program reads
// and sets, each marked when set, and the driver that made the block. Paper codes are the Windows
// ones.

#include <cstdint>
#include <string>

struct CDevMode {
    // The bits of m_dwFields, with the Windows values that the settings dialogs keep as well.
    static constexpr uint32_t kOrientation = 0x1;
    static constexpr uint32_t kPaperSize = 0x2;
    static constexpr uint32_t kPaperLength = 0x4;
    static constexpr uint32_t kPaperWidth = 0x8;
    static constexpr uint32_t kCopies = 0x100;
    static constexpr uint32_t kPrintQuality = 0x400;

    static constexpr int32_t kPortrait = 1;
    static constexpr int32_t kLandscape = 2;
    // The paper code of a size of the block's own (0 says the same).
    static constexpr int32_t kUserPaper = 256;

    static constexpr uint16_t kSpecVersion = 1;

    std::string m_strDeviceName;
    uint16_t m_nSpecVersion = kSpecVersion;
    std::string m_strDriver; // the driver that made the block: the queue's make and model
    uint32_t m_dwFields = 0;
    int32_t m_nOrientation = kPortrait;
    int32_t m_nPaperSize = 0;   // Windows paper code
    int32_t m_nPaperLength = 0; // 0.1 mm, along the feed of a portrait sheet
    int32_t m_nPaperWidth = 0;  // 0.1 mm
    int32_t m_nCopies = 1;
    int32_t m_nPrintQuality = 0; // dots per inch; 0 the printer's own

    bool operator==(const CDevMode&) const = default;

    bool IsMarked(uint32_t dwField) const { return (m_dwFields & dwField) != 0; }
    bool HasUserPaper() const { return m_nPaperSize == 0 || m_nPaperSize == kUserPaper; }
    // A block of the same spec version and driver can stand in for another whole; of any other
    // block only the named fields mean the same.
    bool HasLayoutOf(const CDevMode& other) const {
        return m_nSpecVersion == other.m_nSpecVersion && m_strDriver == other.m_strDriver;
    }
};
