/*
 * Merges two finished files into one card file written beside its target. Join writes a header
 * derived from the document's, a second one for the job, then the plot data and the rest of the
 * document. JoinCardFile owns the files around it: it commits the replacement only after a
 * complete write and reports every failure in the same way.
 */
#include "document/CardFileJoiner.h"

#include "common/SettingsContext.h"
#include "document/CardHeaders.h"
#include "model/DocFile.h"
#include "output/PlotWriter.h"
#include "platform/ReplacementFile.h"

#include <array>
#include <cstdint>
#include <limits>

namespace {

constexpr size_t kCopyPiece = 512;
constexpr size_t kExtraLengthOffset = 24;
constexpr size_t kReservedOffset = 28;

// Stores the value with its lowest byte first, whatever the machine's own order: 0x01020304
// becomes 04 03 02 01.
void PutUInt32(CardHeader& header, size_t nOffset, uint32_t nValue) {
    for (size_t i = 0; i < 4; ++i)
        header[nOffset + i] = static_cast<uint8_t>(nValue >> (8 * i));
}

// The number of bytes copied from the file's position to its end.
uint64_t CopyRest(CBufferedFile& from, CBufferedFile& to) {
    std::array<uint8_t, kCopyPiece> piece;
    uint64_t nCopied = 0;
    size_t n = 0;
    while ((n = from.Read(piece.data(), piece.size())) != 0) {
        to.WriteBuffered(piece.data(), n, false);
        nCopied += n;
    }
    return nCopied;
}

bool Join(CDocFile& out, CBufferedFile& doc, CBufferedFile& plot, const CDrawPage& page,
          const CJobSettings& job) {
    const uint64_t nPlotLength = plot.GetLength();
    const uint64_t nDocLength = doc.GetLength();
    // The loader reads the length as a signed skip, and the extra length adds the second header.
    constexpr uint64_t kMaxPlotLength = std::numeric_limits<int32_t>::max() - kCardHeaderSize;
    if (nPlotLength == 0 || nPlotLength > kMaxPlotLength || nDocLength < kCardHeaderSize)
        return false;
    // The check above keeps the length within 32 bits, and the sum with the header size below
    // within a signed 32-bit value.
    const auto nL = static_cast<uint32_t>(nPlotLength);

    CardHeader docHeader;
    // This read also moves the document past its header, so the later CopyRest starts at the body.
    if (doc.Read(docHeader.data(), docHeader.size()) != docHeader.size())
        return false;
    CardHeader first;
    BuildCardHeader(first, docHeader, out.m_nRandomCarry);
    PutUInt32(first, kExtraLengthOffset, nL + kCardHeaderSize);
    PutUInt32(first, kReservedOffset, 0);
    out.WriteBuffered(first.data(), first.size(), false);

    CPlotWriter::SdJobHeader jobHeader;
    CPlotWriter().FillSdJobHeader(jobHeader, page, job, GetSettingsContext().m_nPlotterModel);
    CardHeader second;
    BuildCardJobHeader(second, jobHeader, out.m_nRandomCarry);
    // The job header is built first, because building it fills all its bytes and would overwrite
    // the length.
    PutUInt32(second, 0, nL);
    out.WriteBuffered(second.data(), second.size(), false);

    // Scrambling is switched on only after both headers are written, since they must stay plain.
    out.m_bScramble = true;
    // The plot data must come before the body. Comparing the counts turns a short read into a
    // failure.
    return CopyRest(plot, out) == nPlotLength && CopyRest(doc, out) == nDocLength - kCardHeaderSize;
}

} // namespace

DocSaveResult JoinCardFile(const std::string& strPath, const std::string& strDocPath,
                           const std::string& strPlotPath, const CDrawPage& page, const CJobSettings& job) {
    CBufferedFile doc;
    CBufferedFile plot;
    CReplacementFile replacement;
    CDocFile out;
    if (!doc.Open(strDocPath, CBufferedFile::modeRead) || !plot.Open(strPlotPath, CBufferedFile::modeRead) ||
        !replacement.Create(strPath) || !out.Open(replacement.GetTempPath().string(), CDocFile::modeWrite))
        return DocSaveResult::writeFailed;
    bool bJoined = false;
    try {
        bJoined = Join(out, doc, plot, page, job);
        if (bJoined) {
            // The output is closed before the commit, so that buffered bytes reach the temporary
            // file before it replaces the target.
            out.Close();
            bJoined = replacement.Commit();
        }
    } catch (...) {
        bJoined = false;
    }
    if (!bJoined)
        out.Abort();
    doc.Abort();
    plot.Abort();
    return bJoined ? DocSaveResult::saved : DocSaveResult::writeFailed;
}
