#pragma once
// The fixed 128-byte header at the start of every document, template and memory-card file.

#include <array>
#include <cstddef>
#include <cstdint>

class CDocFile;

class CDocFileHeader {
public:
    static constexpr size_t kSize = 128;
    static constexpr int32_t kCurrentVersion = 6;
    static constexpr int32_t kDocumentKind = 1;

    // The header this system writes: the magic, the current version, kind 1, no extra length.
    static CDocFileHeader MakeCurrent();

    // A file shorter than the header fails like any file cut short.
    void Read(CDocFile& file);
    void Write(CDocFile& file) const;

    bool IsNewerVersion() const { return m_nVersion > kCurrentVersion; }
    // Kinds 0 to 4 are accepted; only templates and condition sheets may carry any kind.
    bool HasKnownKind() const { return m_nKind >= 0 && m_nKind <= 4; }
    // The memory-card file puts a second block and its plot data between the header and the body.
    bool HasSecondBlock() const {
        return m_nVersion >= kCurrentVersion && m_nKind == kDocumentKind && m_nExtraLength != 0;
    }

    std::array<uint8_t, 16> m_magic{}; // not checked on loading
    int32_t m_nVersion = 0;
    int32_t m_nKind = 0;
    uint32_t m_nExtraLength = 0; // bytes between this header and the body
    uint32_t m_nReserved = 0;
};
