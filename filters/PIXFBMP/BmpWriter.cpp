/*
 * Writes rows either straight to the target or by way of a scratch file that Finish copies in
 * reverse. CheckWrite must come first, as it sets the stride and data start used by the rest. In
 * scratch mode fd is the scratch file, 8-bit rows are held there RLE8-coded whatever the output
 * type, and m_lineIndex records their bounds. The headers go in last, once the rows and bytes are
 * counted.
 */
#include "filters/PIXFBMP/BmpWriter.h"

#include "filters/PIXFBMP/BmpLayout.h"
#include "filters/PIXFBMP/Rle8Coder.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// "pictures/out.bmp" gives "pictures"; a bare "out.bmp" gives the system's temporary folder, or
// "." when that can't be found.
std::string ScratchFolderFor(const char* pszTarget) {
    const std::filesystem::path folder = std::filesystem::path(pszTarget).parent_path();
    if (!folder.empty()) {
        return folder.string();
    }
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    return error ? std::string(".") : temp.string();
}

int CreateTarget(const char* pszTarget, uint64_t nDataStart) {
    const int fd = open(pszTarget, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    FilterRequire(fd >= 0, FLT_ERR_OPEN);
    // Leaves room for the headers, which Finish writes at offset 0. On failure the file is removed
    // here, since the caller has no descriptor yet by which Discard would know of it.
    if (lseek(fd, static_cast<off_t>(nDataStart), SEEK_SET) < 0) {
        close(fd);
        unlink(pszTarget);
        throw CFilterError(FLT_ERR_SEEK);
    }
    return fd;
}

void CloseTarget(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

} // namespace

CBmpWriter::~CBmpWriter() {
    CloseTarget(m_nTargetFd);
}

void CBmpWriter::CheckWrite(const FilterFileInfo& info) {
    const uint32_t nBits = info.bitsPerPixel;
    FilterRequire(info.typeCode == FLT_TYPE_BMP || (info.typeCode == FLT_TYPE_BMP_RLE8 && nBits == 8),
                  FLT_ERR_PARAM);
    FilterRequire(info.width != 0 && info.height != 0, FLT_ERR_PARAM);
    FilterRequire(nBits == 1 || nBits == 8 || nBits == 24, FLT_ERR_PARAM);
    // The colour table is written from the palette, which holds at most 2^bits entries.
    FilterRequire(nBits == 24 || info.colorCount <= (uint32_t{1} << nBits), FLT_ERR_PARAM);
    m_nStride = BmpStride(nBits, info.width);
    m_nDataStart = kBmpHeadersSize + 4 * uint64_t{BmpColorTableEntries(nBits, info.colorCount)};
    // Only plain rows have a size known in advance: 11 rows of 60 bytes after 54 bytes of headers
    // make 714. Coded rows are checked as they are appended.
    if (info.typeCode == FLT_TYPE_BMP) {
        FilterRequire(info.height * m_nStride + m_nDataStart < kBmpFileLimit, FLT_ERR_SIZE_LIMIT);
    }
}

void CBmpWriter::CreateOutput() {
    if (IsDirect()) {
        CFilterContext::CreateOutput();
        return;
    }
    // Comes before any row is taken, so a target that can't be written fails the open and not the
    // close.
    CheckCreatable();
    fd = m_scratch.Create(ScratchFolderFor(record.fileName) + "/VXQXXXXXX");
    FilterRequire(fd >= 0, FLT_ERR_OPEN);
    if (record.bitsPerPixel == 8) {
        // Starts with 0 so that row n always lies between entries n and n + 1.
        m_lineIndex.assign(1, 0);
    }
}

// Opens the target as the close will, and takes away again only a file that this check made.
void CBmpWriter::CheckCreatable() const {
    int nTarget = open(record.fileName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (nTarget >= 0) {
        close(nTarget);
        unlink(record.fileName);
        return;
    }
    FilterRequire(errno == EEXIST, FLT_ERR_OPEN);
    // Without O_TRUNC, so an existing file keeps its contents until Finish replaces it.
    nTarget = open(record.fileName, O_WRONLY | O_CLOEXEC);
    FilterRequire(nTarget >= 0, FLT_ERR_OPEN);
    close(nTarget);
}

void CBmpWriter::WriteRow(const uint8_t* pRow) {
    if (record.bitsPerPixel == 8 && (IsRle8() || !IsDirect())) {
        // The first row to arrive in scratch mode is the top one, which the reversed copy puts
        // last, so it carries the end of bitmap. Direct rows all get an end of line, and Finish
        // changes the last.
        EncodeRle8Row(pRow, record.width, m_nStride, !IsDirect() && m_nRowsWritten == 0, m_coded);
        AppendCoded(fd);
        if (!IsDirect()) {
            m_lineIndex.push_back(m_lineIndex.back() + m_coded.size());
        }
    } else if (IsDirect()) {
        WriteStride(fd, pRow, m_nRowBytes);
    } else {
        // Rows of other depths are stored unpadded at a fixed length, so their position is a
        // product and needs no index.
        FilterRequire(WriteAll(fd, pRow, m_nRowBytes), FLT_ERR_WRITE);
        m_nBytesWritten += m_nRowBytes;
    }
}

void CBmpWriter::AppendCoded(int nFd) {
    // Checked before writing, so the counts that Finish narrows to 32 bits, and their sum in the
    // file header, still fit.
    FilterRequire(m_nDataStart + m_nBytesWritten + m_coded.size() < kBmpFileLimit, FLT_ERR_SIZE_LIMIT);
    FilterRequire(WriteAll(nFd, m_coded.data(), m_coded.size()), FLT_ERR_WRITE);
    m_nBytesWritten += m_coded.size();
}

// A packed row of nBytes and the zero bytes up to the stride.
void CBmpWriter::WriteStride(int nFd, const uint8_t* pRow, uint64_t nBytes) {
    // Needs nBytes within 4 of the stride, the length of kZeros: a 57-byte row gets 3 zeros to
    // reach 60.
    FilterRequire(m_nDataStart + m_nBytesWritten + m_nStride < kBmpFileLimit, FLT_ERR_SIZE_LIMIT);
    static constexpr uint8_t kZeros[4] = {};
    FilterRequire(WriteAll(nFd, pRow, nBytes) && WriteAll(nFd, kZeros, m_nStride - nBytes), FLT_ERR_WRITE);
    m_nBytesWritten += m_nStride;
}

void CBmpWriter::Finish() {
    int nTargetFd = fd;
    if (IsDirect()) {
        // With no rows written, the patch would land on the byte before the image data.
        if (IsRle8() && m_nBytesWritten > 0) {
            // The last end of line becomes the end of bitmap.
            static constexpr uint8_t kEndOfBitmap = 1;
            FilterRequire(WriteAllAt(fd, &kEndOfBitmap, 1, m_nDataStart + m_nBytesWritten - 1),
                          FLT_ERR_WRITE);
        }
    } else {
        // Stored in the member before the copy starts, so that Discard can remove the partial
        // target if a row fails.
        m_nTargetFd = CreateTarget(record.fileName, m_nDataStart);
        nTargetFd = m_nTargetFd;
        CopyScratchRows(nTargetFd);
    }
    // The height is the number of rows that arrived, not the one in the record.
    const std::vector<uint8_t> headers = BuildBmpHeaders(
        record, static_cast<uint32_t>(m_nDataStart), m_nRowsWritten, static_cast<uint32_t>(m_nBytesWritten));
    FilterRequire(WriteAllAt(nTargetFd, headers.data(), headers.size(), 0), FLT_ERR_FORMAT);
    CloseTarget(m_nTargetFd);
}

// The scratch file's rows go into the target from the last written to the first.
void CBmpWriter::CopyScratchRows(int nTargetFd) {
    // The counter held the scratch file's bytes; from here it counts the target's.
    m_nBytesWritten = 0;
    std::vector<uint8_t> row(record.bitsPerPixel == 8 ? m_nStride : m_nRowBytes);
    for (uint32_t nRow = m_nRowsWritten; nRow-- > 0;) {
        if (record.bitsPerPixel != 8) {
            FilterRequire(ReadExactlyAt(fd, row.data(), m_nRowBytes, nRow * m_nRowBytes), FLT_ERR_READ);
            WriteStride(nTargetFd, row.data(), m_nRowBytes);
            continue;
        }
        const uint64_t nBegin = m_lineIndex[nRow];
        m_coded.resize(m_lineIndex[nRow + 1] - nBegin);
        FilterRequire(ReadExactlyAt(fd, m_coded.data(), m_coded.size(), nBegin), FLT_ERR_READ);
        if (IsRle8()) {
            AppendCoded(nTargetFd);
        } else {
            CMemoryByteSource source(m_coded.data(), m_coded.size());
            // The row was coded over the full stride, so decoding that width overwrites all of the
            // reused buffer, and WriteStride has no zeros to add.
            FilterRequire(DecodeRle8Row(source, row.data(), m_nStride, m_nStride), FLT_ERR_CORRUPT);
            WriteStride(nTargetFd, row.data(), m_nStride);
        }
    }
}

void CBmpWriter::Discard() {
    if (IsDirect()) {
        CFilterContext::Discard();
        return;
    }
    CloseFile(); // the scratch file goes with the object
    // Set only between creating the target and finishing it. At other times a file of that name is
    // left alone.
    if (m_nTargetFd >= 0) {
        CloseTarget(m_nTargetFd);
        unlink(record.fileName);
    }
}
