/*
 * Reads and writes the header field by field: 16 magic bytes, four 4-byte fields, then filler up
 * to kSize. Both directions must keep the same order and widths.
 */
#include "document/DocFileHeader.h"

#include "model/DocFile.h"

#include <algorithm>

namespace {

// The rest of the header after the five fields, zeros when written, never read.
constexpr size_t kUnusedSize = CDocFileHeader::kSize - 16 - 4 * 4;

} // namespace

CDocFileHeader CDocFileHeader::MakeCurrent() {
    CDocFileHeader header;
    // The length comes from the 16-byte field, so the source must hold at least that many bytes.
    std::copy_n(g_strDocFileMagic.begin(), header.m_magic.size(), header.m_magic.begin());
    header.m_nVersion = kCurrentVersion;
    header.m_nKind = kDocumentKind;
    return header;
}

void CDocFileHeader::Read(CDocFile& file) {
    file.ReadBytes(m_magic.data(), m_magic.size());
    file.ReadDword(m_nVersion);
    file.ReadDword(m_nKind);
    file.ReadDword(m_nExtraLength);
    file.ReadDword(m_nReserved);
    std::array<uint8_t, kUnusedSize> unused;
    // Reading these 96 bytes (128 - 16 - 16) leaves the file at the end of the header, where the
    // next data starts.
    file.ReadBytes(unused.data(), unused.size());
}

void CDocFileHeader::Write(CDocFile& file) const {
    file.WriteBytes(m_magic.data(), m_magic.size());
    file.WriteDword(m_nVersion);
    file.WriteDword(m_nKind);
    file.WriteDword(m_nExtraLength);
    file.WriteDword(m_nReserved);
    const std::array<uint8_t, kUnusedSize> unused{};
    file.WriteBytes(unused.data(), unused.size());
}
