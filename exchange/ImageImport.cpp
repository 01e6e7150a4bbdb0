/*
 * Imports one raster file as an image. ImportImageFile picks the type code by extension, opens the
 * file through the reader, checks the record that comes back, creates an image of matching size
 * and depth and copies the rows into it in blocks. Once the file is open, a failed check is thrown
 * as CImportFailure with its message number, caught at the end and returned in the result. The
 * file and the progress display are released by destructors on the way out.
 */
#include "exchange/ImageImport.h"

#include "common/MemoryException.h"
#include "common/StringTable.h"
#include "common/UserAbort.h"
#include "platform/ProgressSink.h"
#include "raster/RowBlocks.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

namespace {

constexpr uint32_t kLoadingText = 1206;
constexpr size_t kReadSlack = 16; // bytes past each row that a filter may touch

// A failure whose message is already chosen.
struct CImportFailure {
    uint32_t m_nMessageId;
};

// Owns the open handle and closes it once, on success and on a throw alike; a copy would close it
// a second time.
class COpenFile {
public:
    COpenFile(CImageFileReader& reader, FilterHandle h) : m_reader(reader), m_h(h) {}
    COpenFile(const COpenFile&) = delete;
    COpenFile& operator=(const COpenFile&) = delete;
    ~COpenFile() { m_reader.Close(m_h, 1); }
    FilterHandle Handle() const { return m_h; }

private:
    CImageFileReader& m_reader;
    FilterHandle m_h;
};

class CProgressBar {
public:
    CProgressBar(CProgressSink& sink, const std::string& strText, int nUpper) : m_sink(sink) {
        m_sink.Begin(strText, nUpper);
    }
    CProgressBar(const CProgressBar&) = delete;
    CProgressBar& operator=(const CProgressBar&) = delete;
    ~CProgressBar() { m_sink.End(); }
    CProgressSink& Sink() { return m_sink; }

private:
    CProgressSink& m_sink;
};

// Only the first "%s" is replaced, by the file name without its folder; a text without it stays as
// it is.
std::string LoadingText(const std::string& strPath) {
    std::string strText = LoadString(kLoadingText);
    const size_t nAt = strText.find("%s");
    if (nAt != std::string::npos)
        strText.replace(nAt, 2, std::filesystem::path(strPath).filename().string());
    return strText;
}

void CheckOpenedRecord(const FilterFileInfo& info) {
    if (info.typeCode == FLT_TYPE_IGR_FIRST)
        throw CImportFailure{1673};
    if (info.typeCode == FLT_TYPE_IGR_FIRST + 2 || info.typeCode == FLT_TYPE_IGR_LAST)
        throw CImportFailure{1674};
    // Passing this test means that the later casts of width and height to int32_t lose nothing.
    if (info.pageCount == 0 || info.width < 1 || info.height < 1 || info.width > INT32_MAX ||
        info.height > INT32_MAX)
        throw CImportFailure{1663};
    if (info.bitsPerPixel != 1 && info.bitsPerPixel != 8 && info.bitsPerPixel != 24)
        throw CImportFailure{1659};
}

std::unique_ptr<CRasterImage> CreateImage(const FilterFileInfo& info, const CImageImportOptions& options,
                                          bool bBottomUp) {
    std::array<uint8_t, 4 * 256> palette{};
    if (info.bitsPerPixel == 1) {
        // Index 0 white, 1 black, whatever the file says.
        palette = {};
        palette[0] = palette[1] = palette[2] = 255;
    } else if (info.bitsPerPixel == 8) {
        // Four bytes an entry in the order blue, green, red; the fourth stays 0.
        for (size_t i = 0; i < 256; ++i) {
            palette[4 * i] = info.palette[i].blue;
            palette[4 * i + 1] = info.palette[i].green;
            palette[4 * i + 2] = info.palette[i].red;
        }
    }
    std::unique_ptr<CRasterImage> pImage = NewImageForDepth(info.bitsPerPixel, palette.data());
    if (!pImage->Create(int32_t(info.width), int32_t(info.height),
                        info.bitsPerPixel == 24 ? nullptr : palette.data(), 0, false, false,
                        options.m_nPromote, options.m_nRapidView != 0, bBottomUp ? 1 : 0))
        throw CImportFailure{1655};
    return pImage;
}

void ReadImageRows(CImageFileReader& reader, FilterHandle h, CRasterImage& image, bool bBottomUp,
                   CProgressSink& sink, bool bStepRows, const bool* pbStop) {
    const size_t nRowBytes = size_t(image.RowBytes());
    const size_t nStride = size_t(image.RowStride());
    const int32_t nChunk = RowsPerBlock(int64_t(nRowBytes));
    const int32_t nHeight = image.Height();
    // The slack is counted for every row: 100 rows of 30 bytes take 100 * 46 = 4600 bytes.
    std::vector<uint8_t> readBuffer(size_t(nChunk) * (nRowBytes + kReadSlack));
    std::vector<uint8_t> block(size_t(nChunk) * nStride);
    // The global flag may still be set from an earlier abort; a caller's own stop flag is read but
    // not cleared.
    if (!pbStop)
        g_bUserAbort = 0;
    for (int32_t nDone = 0; nDone < nHeight;) {
        // Pumping comes before the test so that a pending abort can be seen. This happens once a
        // block, not once a row.
        sink.Pump();
        if (pbStop ? *pbStop : g_bUserAbort != 0)
            throw CImportFailure{1662};
        // With 250 rows and blocks of 100 the passes read 100, 100 and 50.
        const int32_t n = std::min(nChunk, nHeight - nDone);
        int32_t nGot = 0;
        const int32_t nResult = reader.Read(h, readBuffer.data(), uint32_t(n), &nGot);
        // A short block is a failure even when the call reports FLT_OK.
        if (nResult != FLT_OK || nGot != n)
            throw CImportFailure{nResult == FLT_ERR_CORRUPT ? 1664u : 1661u};
        CopyBlockRows(readBuffer.data(), nRowBytes, nGot, block.data(), nStride, nRowBytes, !bBottomUp);
        if (image.AppendRows(block.data(), nGot) != nGot)
            throw CImportFailure{1661};
        nDone += nGot;
        // For a file of several pages the bar's range is the page count, so row numbers would not
        // fit it.
        if (bStepRows)
            sink.SetPos(nDone);
    }
}

} // namespace

uint32_t OpenErrorMessage(int32_t nError) {
    switch (nError) {
    // A file that opened but ends inside its header, or whose data the open had to read, is damaged,
    // not missing: a missing one fails with FLT_ERR_OPEN.
    case FLT_ERR_READ:
    case FLT_ERR_SEEK:
    case FLT_ERR_FORMAT:
        return 1663;
    case FLT_ERR_CORRUPT:
        return 1664;
    case FLT_ERR_MEMORY:
        return 1654;
    case FLT_ERR_TILED:
        return 1665;
    case FLT_ERR_LZW:
        return 1666;
    case 124:
        return 1667;
    case FLT_ERR_CALS_TYPE2:
        return 1668;
    case 126:
        return 1669;
    case 127:
        return 1670;
    case 128:
        return 1671;
    case FLT_ERR_T4_2D:
        return 1672;
    case FLT_ERR_UNSUPPORTED:
        return 1659;
    default:
        return 1660;
    }
}

CImageImportResult ImportImageFile(const std::string& strPath, const CImageFormatList& formats,
                                   CImageFileReader& reader, const CImageImportOptions& options) {
    CImageImportResult result;
    const int32_t nTypeCode = formats.FindTypeCode(strPath);
    // The path must leave room for a NUL: the copy below brings none and relies on the zeroed
    // record.
    if (nTypeCode < 0 || strPath.size() >= FLT_FILE_NAME_SIZE) {
        result.m_nMessageId = nTypeCode < 0 ? 1659 : 1660;
        return result;
    }
    FilterFileInfo info;
    std::memset(&info, 0, sizeof info);
    info.size = FLT_INFO_SIZE;
    std::memcpy(info.fileName, strPath.data(), strPath.size());
    // Only this page is read, even when the file holds more.
    info.page = 1;
    info.typeCode = static_cast<int16_t>(nTypeCode);
    // Decided from the extension's type code, before the open, because the flag goes in with the
    // record.
    const bool bBottomUp = nTypeCode == FLT_TYPE_BMP || nTypeCode == FLT_TYPE_BMP_RLE8;
    info.flags = bBottomUp ? FLT_FLAG_BOTTOM_UP : 0;
    const FilterHandle h = reader.Open(info);
    if (!h) {
        result.m_nMessageId = OpenErrorMessage(info.error);
        return result;
    }
    try {
        // Declared first so that it is destroyed last: the image pointer and the progress bar go
        // before the handle is closed.
        COpenFile file(reader, h);
        CheckOpenedRecord(info);
        const bool bPages = info.pageCount > 1;
        CProgressBar progress(options.m_pProgress ? *options.m_pProgress : CurrentProgressSink(),
                              LoadingText(strPath), bPages ? int(info.pageCount) : int(info.height));
        std::unique_ptr<CRasterImage> pImage = CreateImage(info, options, bBottomUp);
        try {
            // EndPutRows runs on both paths, with false after a failure; the rethrow then lets the
            // outer handlers choose the message.
            ReadImageRows(reader, h, *pImage, bBottomUp, progress.Sink(), !bPages, options.m_pbStop);
        } catch (...) {
            pImage->EndPutRows(false);
            throw;
        }
        pImage->EndPutRows(true);
        result.m_pImage = std::move(pImage);
        // A file without a positive dpi gets the caller's default.
        result.m_nResolution = info.dpi > 0 ? info.dpi : options.m_nDefaultResolution;
    } catch (const CImportFailure& failure) {
        result.m_nMessageId = failure.m_nMessageId;
    } catch (const std::bad_alloc&) {
        result.m_nMessageId = 1655;
    } catch (const CMemoryException&) {
        result.m_nMessageId = 1655;
    }
    return result;
}
