// The BMP file reader of the image holder: Windows and OS/2 headers, RLE8 and RLE4, and 16- and
// 32-bit pixels turned into 24 bits.

#include "platform/file/BufferedFile.h"
#include "tracer/Dib.h"
#include "tracer/DibHeader.h"

#include <cstring>
#include <new>

using namespace DibHeader;

namespace {

constexpr uint32_t kByteBufferSize = 131072;
constexpr uint16_t kBmpType = 0x4D42; // "BM"
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;

// Where an RLE stream writes: one row at a time, nothing outside the image.
class CRleTarget {
public:
    // pBits points to the bottom row, where an RLE stream starts, and must have room for nHeight
    // rows of nStride bytes.
    CRleTarget(uint8_t* pBits, int32_t nWidth, int32_t nHeight, int32_t nStride, bool bNibbles)
        : m_pBits(pBits), m_nWidth(nWidth), m_nHeight(nHeight), m_nStride(nStride), m_bNibbles(bNibbles) {}

    // A pixel outside the image is dropped. x stops at the width, so a surplus run cannot spill
    // into the next row. At 4 bits an even x takes the high half of its byte and the other half is
    // kept.
    void Put(uint8_t nValue) {
        if (m_nX >= 0 && m_nX < m_nWidth && m_nY >= 0 && m_nY < m_nHeight) {
            uint8_t* p = m_pBits + static_cast<size_t>(m_nY) * m_nStride;
            if (!m_bNibbles)
                p[m_nX] = nValue;
            else if (m_nX % 2 == 0)
                p[m_nX / 2] = static_cast<uint8_t>((p[m_nX / 2] & 0x0F) | (nValue << 4));
            else
                p[m_nX / 2] = static_cast<uint8_t>((p[m_nX / 2] & 0xF0) | (nValue & 0x0F));
        }
        if (m_nX < m_nWidth)
            ++m_nX;
    }
    bool InWidth() const { return m_nX < m_nWidth; }
    void EndLine() {
        m_nX = 0;
        if (m_nY < m_nHeight)
            ++m_nY;
    }
    // Both coordinates are held at the image's edge; once y reaches the height, Put writes nothing
    // more. Pixels jumped over keep the zero of the freshly made block.
    void Move(int dx, int dy) {
        m_nX = std::min<int64_t>(m_nX + dx, m_nWidth);
        m_nY = std::min<int64_t>(m_nY + dy, m_nHeight);
    }

private:
    uint8_t* m_pBits;
    int32_t m_nWidth, m_nHeight, m_nStride;
    bool m_bNibbles;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
};

// Decodes until the end-of-bitmap escape; false when the data ends first.
bool DecodeRle(CBufferedFile& file, CRleTarget& target, bool bNibbles) {
    // Codes come in byte pairs: a count with a value, or a zero count with an escape. A negative
    // result of GetByte is taken as the end of the data.
    for (;;) {
        const int nCount = file.GetByte();
        const int nValue = file.GetByte();
        if (nCount < 0 || nValue < 0)
            return false;
        // At 4 bits the value holds two alternating pixels: count 5 with 0x37 draws 3, 7, 3, 7, 3.
        // The loop may stop at the right edge, since the pair is already read and nothing stays
        // behind in the stream.
        if (nCount > 0) {
            for (int i = 0; i < nCount && target.InWidth(); ++i)
                target.Put(static_cast<uint8_t>(!bNibbles    ? nValue
                                                : i % 2 == 0 ? nValue >> 4
                                                             : nValue & 0x0F));
            continue;
        }
        switch (nValue) {
        case 0:
            target.EndLine();
            break;
        case 1:
            return true;
        case 2: {
            const int dx = file.GetByte();
            const int dy = file.GetByte();
            if (dx < 0 || dy < 0)
                return false;
            target.Move(dx, dy);
            break;
        }
        default: {
            // The run's bytes, padded to an even count.
            const int nBytes = bNibbles ? (nValue + 1) / 2 : nValue;
            // Counts pixels at 4 bits, where the last byte may be half used: 5 pixels take 3 bytes
            // plus one of padding, and the low half of the third byte is not drawn.
            int nLeft = nValue;
            for (int i = 0; i < nBytes + nBytes % 2; ++i) {
                const int b = file.GetByte();
                if (b < 0)
                    return false;
                // The padding byte has to be consumed, or the next code pair would be read one
                // byte off.
                if (i >= nBytes)
                    continue;
                if (!bNibbles) {
                    target.Put(static_cast<uint8_t>(b));
                    continue;
                }
                target.Put(static_cast<uint8_t>(b >> 4));
                if (--nLeft > 0)
                    target.Put(static_cast<uint8_t>(b & 0x0F));
                --nLeft;
            }
            break;
        }
        }
    }
}

// Turns the 16- or 32-bit block into 24 bits in place of the old one; false when its masks are not
// of a kind this reader knows.
bool WidenTo24(std::vector<uint8_t>& block, size_t nTableBytes, bool bMasks) {
    // Points into the old block, so block may be replaced only after the last row is converted.
    const uint8_t* h = block.data();
    const auto nWidth = static_cast<int32_t>(GetU32(h, kWidth));
    const auto nHeight = static_cast<int32_t>(GetU32(h, kHeight));
    const int nBits = GetU16(h, kBitCount);
    uint32_t nRedMask = 0x7C00, nGreenMask = 0x03E0, nBlueMask = 0x001F;
    if (bMasks && nBits == 16) {
        nRedMask = GetU32(h, 40);
        nGreenMask = GetU32(h, 44);
        nBlueMask = GetU32(h, 48);
        // The red mask alone tells the two 16-bit layouts apart: 0x7C00 means five bits for each
        // colour, 0xF800 means six for green.
        if (nRedMask != 0x7C00 && nRedMask != 0xF800)
            return false;
    }
    const bool b565 = nRedMask == 0xF800;
    const int32_t nOldStride = CDIB::Stride(nWidth, nBits);
    const int32_t nNewStride = CDIB::Stride(nWidth, 24);
    // Masks that stand in place of a table lie between header and pixels and are left out of the
    // new block; a real table is carried over.
    const size_t nOldBits = 40 + (bMasks && nTableBytes == 0 ? 12 : nTableBytes);
    const size_t nNewBits = 40 + nTableBytes;
    std::vector<uint8_t> out(nNewBits + static_cast<size_t>(nNewStride) * nHeight, 0);
    std::memcpy(out.data(), h, nNewBits);
    SetU16(out.data(), kBitCount, 24);
    SetU32(out.data(), kCompression, 0);
    SetU32(out.data(), kSizeImage, static_cast<uint32_t>(nNewStride) * static_cast<uint32_t>(nHeight));
    for (int32_t y = 0; y < nHeight; ++y) {
        const uint8_t* src = h + nOldBits + static_cast<size_t>(y) * nOldStride;
        uint8_t* dst = out.data() + nNewBits + static_cast<size_t>(y) * nNewStride;
        for (int32_t x = 0; x < nWidth; ++x, dst += 3) {
            if (nBits == 32) {
                std::memcpy(dst, src + 4 * static_cast<size_t>(x), 3);
                continue;
            }
            const uint32_t p = GetU16(src, 2 * static_cast<size_t>(x));
            // Red begins at bit 11 in the 5-6-5 layout and at bit 10 in 5-5-5, while green begins
            // at bit 5 in both. A 5-6-5 pixel of 0xF800 thus gives red 31 and green 0.
            const uint32_t nRed = (p & nRedMask) >> (b565 ? 11 : 10);
            const uint32_t nGreen = (p >> 5) & (nGreenMask >> 5);
            const uint32_t nBlue = p & nBlueMask;
            dst[0] = static_cast<uint8_t>(nBlue * (255 / 31));
            dst[1] = static_cast<uint8_t>(nGreen * (b565 ? 255 / 63 : 255 / 31));
            dst[2] = static_cast<uint8_t>(nRed * (255 / 31));
        }
    }
    block = std::move(out);
    return true;
}

} // namespace

int CDIB::LoadBmpFile(const std::string& strPath) {
    Free();
    CBufferedFile file(kByteBufferSize);
    if (!file.OpenFile(strPath, CBufferedFile::modeRead))
        return loadReadError;
    return ReadBmp(file);
}

// Turns exceptions into result codes. The image is emptied first and filled only as the last step
// of ReadBmpChecked, so a failure on the way leaves it empty.
int CDIB::ReadBmp(CBufferedFile& file) {
    Free();
    try {
        return ReadBmpChecked(file);
    } catch (const CFileException&) {
        return loadReadError;
    } catch (const std::bad_alloc&) {
        return loadNoMemory;
    }
}

int CDIB::ReadBmpChecked(CBufferedFile& file) {
    static constexpr int kFileDepths[] = {1, 4, 8, 16, 24, 32};
    // The pixel offset in the file header counts from the bitmap's own start, so a bitmap further
    // into a file needs this position.
    const uint64_t nStart = file.GetPosition();
    const uint64_t nLength = file.GetLength();
    uint8_t fileHeader[14];
    if (file.ReadBlock(fileHeader, sizeof fileHeader) != sizeof fileHeader)
        return loadReadError;
    if (GetU16(fileHeader, 0) != kBmpType)
        return loadNotSupported;
    const uint32_t nOffBits = GetU32(fileHeader, 10);

    uint8_t header[40];
    if (file.ReadBlock(header, sizeof header) != sizeof header)
        return loadReadError;
    const uint32_t nHeaderSize = GetU32(header, kSize);
    const bool bCore = nHeaderSize == kCoreHeaderSize;
    // The short header has 12 bytes with 16-bit sizes and is rewritten as a 40-byte one for the
    // code below. Of the 40 bytes read, 28 belong to what follows it, hence the step back.
    if (bCore) {
        const uint16_t nWidth = GetU16(header, 4), nHeight = GetU16(header, 6);
        const uint16_t nPlanes = GetU16(header, 8), nBits = GetU16(header, 10);
        std::memset(header, 0, sizeof header);
        SetU32(header, kSize, 40);
        SetU32(header, kWidth, nWidth);
        SetU32(header, kHeight, nHeight);
        SetU16(header, kPlanes, nPlanes);
        SetU16(header, kBitCount, nBits);
        file.Seek(-28, CBufferedFile::current);
    } else if (nHeaderSize != 40) {
        return loadNotSupported;
    }
    const uint32_t nCompression = GetU32(header, kCompression);
    const int nBits = GetU16(header, kBitCount);
    const auto layout = MeasureHeader(header, kFileDepths);
    if (nCompression > kBitFields || !layout)
        return loadNotSupported;
    // RLE only in its own depth, bit fields only with 16 or 32 bits.
    if ((nCompression == kRle8 && nBits != 8) || (nCompression == kRle4 && nBits != 4) ||
        (nCompression == kBitFields && nBits != 16 && nBits != 32))
        return loadNotSupported;
    const bool bRle = nCompression == kRle8 || nCompression == kRle4;
    const bool bMasks = nCompression == kBitFields;
    const uint64_t nEntries = layout->nTableBytes / 4;
    // Colour entries after the short header take 3 bytes in the file but 4 in the block: 256
    // entries are 768 bytes read and 1024 held.
    const uint64_t nFileTable = nEntries * (bCore ? 3 : 4);
    const uint64_t nHere = file.GetPosition();
    // Bit fields without a table are followed by three masks of 4 bytes, which WidenTo24 looks for
    // at offset 40.
    const size_t nTableInBlock = nEntries == 0 && bMasks ? 12 : static_cast<size_t>(layout->nTableBytes);
    const uint64_t nDataStart =
        nOffBits != 0 ? nStart + nOffBits : nHere + (nEntries == 0 ? nTableInBlock : nFileTable);
    // Compared in 64 bits and before the block is allocated, so a header that promises more than
    // the file holds is refused early. The packed length of an RLE image is not known here;
    // DecodeRle notices when its data ends.
    if (nHere + nFileTable > nLength || (!bRle && nDataStart + layout->nImageBytes > nLength))
        return loadReadError;

    // From here on the header describes the block and not the file: the unpacked size, and no
    // compression once RLE is decoded.
    SetU32(header, kSizeImage, static_cast<uint32_t>(layout->nImageBytes));
    if (bRle)
        SetU32(header, kCompression, 0);
    std::vector<uint8_t> block(40 + nTableInBlock + layout->nImageBytes, 0);
    std::memcpy(block.data(), header, 40);
    uint8_t* pTable = block.data() + 40;
    if (bCore) {
        for (uint64_t i = 0; i < nEntries; ++i)
            if (file.ReadBlock(pTable + 4 * i, 3) != 3)
                return loadReadError;
    } else if (nTableInBlock > 0 && file.ReadBlock(pTable, nTableInBlock) != nTableInBlock) {
        return loadReadError;
    }
    if (nOffBits != 0)
        file.Seek(static_cast<int64_t>(nStart + nOffBits), CBufferedFile::begin);

    uint8_t* pBits = pTable + nTableInBlock;
    if (!bRle) {
        if (file.ReadBlock(pBits, layout->nImageBytes) != layout->nImageBytes)
            return loadReadError;
    } else {
        // DecodeRle reads byte by byte, so buffering is switched on for it. It is ended before the
        // result is judged, so that a stream cut short also leaves it off.
        if (!file.BeginBuffering(false))
            return loadNoMemory;
        const auto nWidth = static_cast<int32_t>(GetU32(header, kWidth));
        const auto nHeight = static_cast<int32_t>(GetU32(header, kHeight));
        CRleTarget target(pBits, nWidth, nHeight, Stride(nWidth, nBits), nCompression == kRle4);
        const bool bDecoded = DecodeRle(file, target, nCompression == kRle4);
        file.EndBuffering();
        if (!bDecoded)
            return loadReadError;
    }
    // Needs the finished rows, so it comes after reading. Other depths are kept, and an RLE image
    // ends as a plain 4- or 8-bit one.
    if ((nBits == 16 || nBits == 32) && !WidenTo24(block, static_cast<size_t>(layout->nTableBytes), bMasks))
        return loadReadError;
    TakeOwn(std::move(block));
    return loadOk;
}
