/*
 * Reads JPEG header segments into a JpegFrame and checks that the frame can be decoded.
 * ReadJpegMarkers finds the segments with CSegmentReader, hands their payloads to the parsers
 * through the bounds-checked CPayload and stops after SOS, where the coded data starts.
 * CompleteJpegFrame is a separate step, so that tables from elsewhere can be added in between with
 * the Define functions. ParseJpegHeader does both for a plain file, and JpegScanDataStart repeats
 * the scan check for a strip.
 */
#include "filters/jpeg/JpegMarkerParser.h"

#include "filters/frame/ByteReader.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"
#include "filters/jpeg/ExifResolution.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint8_t kSof0 = 0xC0;
constexpr uint8_t kDht = 0xC4;
constexpr uint8_t kDac = 0xCC;
constexpr uint8_t kSoi = 0xD8;
constexpr uint8_t kEoi = 0xD9;
constexpr uint8_t kSos = 0xDA;
constexpr uint8_t kDqt = 0xDB;
constexpr uint8_t kDri = 0xDD;
constexpr uint8_t kDhp = 0xDE;
constexpr uint8_t kExp = 0xDF;
constexpr uint8_t kApp0 = 0xE0;
constexpr uint8_t kApp1 = 0xE1;
constexpr size_t kBufferSize = 65536;

// 0xC4 and 0xC8 lie among the frame markers but start no frame. A 0xC8 segment in a file is
// therefore skipped by its length, while IsRefusedInTiff turns it down in a TIFF page.
bool IsOtherProcess(uint8_t nMarker) {
    const bool bOtherFrame = nMarker >= 0xC1 && nMarker <= 0xCF && nMarker != kDht && nMarker != 0xC8;
    return bOtherFrame || nMarker == kDac || nMarker == kDhp || nMarker == kExp;
}

// Markers that a TIFF page's stream may not hold before its scan: the length-less ones, JPG and the
// JPGn extensions.
bool IsRefusedInTiff(uint8_t nMarker) {
    return nMarker <= 0xBF || nMarker == 0xC8 || (nMarker >= 0xD0 && nMarker <= kSoi) ||
           (nMarker >= 0xF0 && nMarker <= 0xFD);
}

bool HasNoLength(uint8_t nMarker) {
    return nMarker == 0x01 || (nMarker >= 0xD0 && nMarker <= kSoi);
}

// The segments of a stream from its offset on, counting the bytes taken.
class CSegmentReader {
public:
    // The count starts at nStart, so Position() gives an offset in the file, not in the stream.
    CSegmentReader(int fd, uint64_t nStart) : m_bytes(fd, kBufferSize), m_nPosition(nStart) {
        FilterRequire(lseek(fd, static_cast<off_t>(nStart), SEEK_SET) >= 0, FLT_ERR_FORMAT);
    }

    uint8_t Byte() {
        uint8_t byte = 0;
        // The end of the file is a format error, which also ends the searching loops of
        // NextMarker.
        FilterRequire(m_bytes.Take(byte), FLT_ERR_FORMAT);
        ++m_nPosition;
        return byte;
    }

    // Bytes up to a 0xFF are passed, and so are fill bytes 0xFF before the marker code. A 0x00 after
    // the 0xFF is data passed too, unless the stream cannot hold data there.
    uint8_t NextMarker(bool bZeroIsData = true) {
        // The bytes 12 FF FF D8 give 0xD8: the 12 is passed over and the second FF is fill.
        for (;;) {
            while (Byte() != 0xFF) {
            }
            uint8_t nCode = 0xFF;
            while (nCode == 0xFF) {
                nCode = Byte();
            }
            if (nCode == 0x00 && bZeroIsData) {
                continue;
            }
            FilterRequire(nCode == 0x01 || nCode == 0x02 || nCode >= 0xC0, FLT_ERR_FORMAT);
            return nCode;
        }
    }

    std::vector<uint8_t> Payload() {
        const unsigned nLength = (Byte() << 8) | Byte();
        // The length counts its own two bytes, so 2 means an empty payload, and anything less
        // would wrap the subtraction below.
        FilterRequire(nLength >= 2, FLT_ERR_FORMAT);
        std::vector<uint8_t> payload(nLength - 2);
        for (uint8_t& byte : payload) {
            byte = Byte();
        }
        return payload;
    }

    uint64_t Position() const { return m_nPosition; }

private:
    CByteReader m_bytes;
    uint64_t m_nPosition;
};

// Reads a segment's payload front to back; reading past its end is malformed structure.
class CPayload {
public:
    // Holds a reference, so the vector must outlive it. The parsers take a CPayload by value and
    // move their own read position.
    explicit CPayload(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool AtEnd() const { return m_nAt == m_bytes.size(); }
    size_t Left() const { return m_bytes.size() - m_nAt; }
    uint8_t U8() {
        FilterRequire(m_nAt < m_bytes.size(), FLT_ERR_FORMAT);
        return m_bytes[m_nAt++];
    }
    uint16_t U16() {
        const unsigned nHigh = U8();
        return static_cast<uint16_t>((nHigh << 8) | U8());
    }
    const uint8_t* Take(size_t nBytes) {
        // Comparing with what is left, instead of adding nBytes to m_nAt, cannot overflow.
        FilterRequire(nBytes <= Left(), FLT_ERR_FORMAT);
        const uint8_t* p = m_bytes.data() + m_nAt;
        m_nAt += nBytes;
        return p;
    }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_nAt = 0;
};

void ParseFrame(CPayload payload, JpegFrame& frame) {
    FilterRequire(payload.U8() == 8, FLT_ERR_FORMAT);
    frame.nHeight = payload.U16();
    frame.nWidth = payload.U16();
    const unsigned nComponents = payload.U8();
    FilterRequire(nComponents == 1 || nComponents == 3, FLT_ERR_FORMAT);
    FilterRequire(frame.nWidth != 0 && frame.nHeight != 0, FLT_ERR_FORMAT);
    frame.components.assign(nComponents, JpegComponent{});
    for (JpegComponent& component : frame.components) {
        component.nId = payload.U8();
        const uint8_t nSampling = payload.U8();
        component.nH = nSampling >> 4;
        component.nV = nSampling & 15;
        component.nQuantTable = payload.U8();
        // A factor of 0 would make CheckSampling divide by zero, and a table number above 3 would
        // index past the frame's four tables.
        FilterRequire(component.nH >= 1 && component.nH <= 4 && component.nV >= 1 && component.nV <= 4,
                      FLT_ERR_FORMAT);
        FilterRequire(component.nQuantTable <= 3, FLT_ERR_FORMAT);
    }
    // The components must use up the payload exactly: 6 + 3 * 3 = 15 bytes when there are three.
    FilterRequire(payload.AtEnd(), FLT_ERR_FORMAT);
}

void ParseHuffmanTables(CPayload payload, JpegFrame& frame) {
    // One segment may hold several tables, each a class and number, 16 counts and as many symbols
    // as they add up to. A first byte of 0x11 means AC table 1.
    while (!payload.AtEnd()) {
        const uint8_t nClassAndId = payload.U8();
        const unsigned nClass = nClassAndId >> 4;
        const unsigned nId = nClassAndId & 15;
        FilterRequire(nClass <= 1 && nId <= 3, FLT_ERR_FORMAT);
        std::array<uint8_t, 16> counts{};
        unsigned nSymbols = 0;
        for (uint8_t& nCount : counts) {
            nCount = payload.U8();
            nSymbols += nCount;
        }
        DefineJpegHuffmanTable(frame, nClass, nId, counts, payload.Take(nSymbols));
    }
}

void ParseQuantisationTables(CPayload payload, JpegFrame& frame) {
    while (!payload.AtEnd()) {
        const uint8_t nPrecisionAndId = payload.U8();
        const unsigned nId = nPrecisionAndId & 3;
        if ((nPrecisionAndId >> 4) == 0) {
            DefineJpegQuantisationTable(frame, nId, payload.Take(64));
            continue;
        }
        for (size_t i = 0; i < 64; ++i) {
            frame.quantisation[nId][kZigzagToNatural[i]] = payload.U16();
        }
        frame.quantisationDefined[nId] = true;
    }
}

void ParseScan(CPayload payload, JpegFrame& frame) {
    const unsigned nComponents = payload.U8();
    FilterRequire(nComponents >= 1 && nComponents <= 4, FLT_ERR_FORMAT);
    // JpegScanDataStart passes a frame that may already have a scan order, which would otherwise
    // grow.
    frame.scanOrder.clear();
    for (unsigned i = 0; i < nComponents; ++i) {
        const uint8_t nId = payload.U8();
        const uint8_t nTables = payload.U8();
        size_t nIndex = 0;
        while (nIndex < frame.components.size() && frame.components[nIndex].nId != nId) {
            ++nIndex;
        }
        FilterRequire(nIndex < frame.components.size(), FLT_ERR_FORMAT);
        JpegComponent& component = frame.components[nIndex];
        component.nDcTable = nTables >> 4;
        component.nAcTable = nTables & 15;
        FilterRequire(component.nDcTable <= 2 && component.nAcTable <= 2, FLT_ERR_FORMAT);
        frame.scanOrder.push_back(nIndex);
    }
    payload.Take(3); // spectral selection and approximation: always the whole of one baseline scan
}

void CheckScan(const JpegFrame& frame) {
    for (const size_t nIndex : frame.scanOrder) {
        const JpegComponent& component = frame.components[nIndex];
        FilterRequire(frame.dcTables[component.nDcTable].bDefined &&
                          frame.acTables[component.nAcTable].bDefined,
                      FLT_ERR_FORMAT);
    }
    // A scan of only some of the components leaves the others for scans that are not decoded.
    FilterRequire(frame.scanOrder.size() == frame.components.size(), FLT_ERR_UNSUPPORTED);
}

// Sampling factors whose ratios are whole numbers; one component is always one block per MCU.
void CheckSampling(JpegFrame& frame) {
    // Left at 2 x 2, a lone component's factors would make McusPerRow and McuRows count MCUs of 16
    // pixels instead of 8.
    if (frame.components.size() == 1) {
        frame.components[0].nH = 1;
        frame.components[0].nV = 1;
    }
    frame.nHMax = 1;
    frame.nVMax = 1;
    for (const JpegComponent& component : frame.components) {
        frame.nHMax = std::max<unsigned>(frame.nHMax, component.nH);
        frame.nVMax = std::max<unsigned>(frame.nVMax, component.nV);
        FilterRequire(frame.quantisationDefined[component.nQuantTable], FLT_ERR_FORMAT);
    }
    // This needs the final maxima, hence the second loop. Factors of 2 and 1 pass; 3 and 2 do not,
    // as 3 % 2 is 1.
    for (const JpegComponent& component : frame.components) {
        FilterRequire(frame.nHMax % component.nH == 0 && frame.nVMax % component.nV == 0,
                      FLT_ERR_UNSUPPORTED);
    }
}

// The JFIF density in dots per inch: dots per centimetre are converted, an aspect ratio kept as given.
void ReadJfifResolution(CPayload payload, JpegMarkers& markers) {
    payload.Take(5 + 2); // identifier, version
    const uint8_t nUnits = payload.U8();
    const uint16_t nDensity = payload.U16();
    // 118 dots per centimetre give 118 * 254 / 100 = 299, rounded down. Only the horizontal
    // density is read.
    markers.resolution = nUnits == 2 ? nDensity * 254 / 100 : nDensity;
    markers.bAspectRatioOnly = nUnits == 0;
}

bool StartsWith(const std::vector<uint8_t>& payload, const char* pszText, size_t nLength) {
    // The explicit length lets the text contain zero bytes: the callers also compare the zero
    // after JFIF and the two after Exif.
    return payload.size() >= nLength && std::memcmp(payload.data(), pszText, nLength) == 0;
}

} // namespace

JpegMarkers ReadJpegMarkers(int fd, uint64_t nStart, JpegContainer container, JpegFrame& frame) {
    const bool bTiff = container == JpegContainer::tiff;
    CSegmentReader reader(fd, nStart);
    // Other markers ahead of the first SOI are ignored; a stream without an SOI runs into the end
    // of the file and fails in Byte.
    while (reader.NextMarker() != kSoi) {
    }
    JpegMarkers markers;
    bool bFrameSeen = false;
    for (;;) {
        const uint8_t nMarker = reader.NextMarker(!bTiff);
        FilterRequire(nMarker != kEoi, FLT_ERR_FORMAT);
        FilterRequire(!bTiff || !IsRefusedInTiff(nMarker), FLT_ERR_FORMAT);
        FilterRequire(!IsOtherProcess(nMarker) && !(bTiff && nMarker == kApp1), FLT_ERR_UNSUPPORTED);
        // In a file, stray restart markers and a further SOI are passed over here; reading a
        // length after them would take the bytes that follow for one.
        if (HasNoLength(nMarker)) {
            continue;
        }
        const std::vector<uint8_t> payload = reader.Payload();
        switch (nMarker) {
        case kSof0:
            ParseFrame(CPayload(payload), frame);
            bFrameSeen = true;
            break;
        case kDht:
            ParseHuffmanTables(CPayload(payload), frame);
            markers.bHuffmanTables = true;
            break;
        case kDqt:
            ParseQuantisationTables(CPayload(payload), frame);
            markers.bQuantisationTables = true;
            break;
        case kDri:
            frame.nRestartInterval = CPayload(payload).U16();
            markers.bRestartInterval = true;
            break;
        case kApp0:
            if (StartsWith(payload, "JFIF", 5)) {
                ReadJfifResolution(CPayload(payload), markers);
            }
            break;
        case kApp1:
            if (StartsWith(payload, "Exif\0", 6)) {
                markers.resolution = ExifResolution(payload.data() + 6, payload.size() - 6);
                markers.bAspectRatioOnly = false;
            }
            break;
        default:
            break; // DNL, other APPn, COM and the rest carry nothing needed here
        }
        // Tested outside the switch because a break in there would leave only the switch, not the
        // loop.
        if (nMarker == kSos) {
            FilterRequire(bFrameSeen, FLT_ERR_FORMAT);
            ParseScan(CPayload(payload), frame);
            break;
        }
    }
    frame.nDataStart = reader.Position();
    return markers;
}

// nId must be 0 to 3, as it indexes the frame's four tables; a class other than 0 selects the AC
// set.
void DefineJpegHuffmanTable(JpegFrame& frame, unsigned nClass, unsigned nId,
                            const std::array<uint8_t, 16>& counts, const uint8_t* pSymbols) {
    const unsigned nSymbols = std::accumulate(counts.begin(), counts.end(), 0u);
    FilterRequire(nSymbols <= 256, FLT_ERR_FORMAT);
    // A DC symbol is a bit count, so values above 15 are refused. AC symbols use the upper four
    // bits for a zero run and skip this loop.
    for (unsigned i = 0; nClass == 0 && i < nSymbols; ++i) {
        FilterRequire(pSymbols[i] <= 15, FLT_ERR_FORMAT);
    }
    JpegDecodeTable& table = nClass == 0 ? frame.dcTables[nId] : frame.acTables[nId];
    FilterRequire(BuildDecodeTable(counts, pSymbols, table), FLT_ERR_FORMAT);
}

void DefineJpegQuantisationTable(JpegFrame& frame, unsigned nId, const uint8_t* pZigzag) {
    for (size_t i = 0; i < 64; ++i) {
        frame.quantisation[nId][kZigzagToNatural[i]] = pZigzag[i];
    }
    frame.quantisationDefined[nId] = true;
}

// Call this after ReadJpegMarkers and after any Define calls, since it refuses a frame that names
// a table not yet defined.
void CompleteJpegFrame(JpegFrame& frame) {
    CheckScan(frame);
    CheckSampling(frame);
}

void ParseJpegHeader(int fd, JpegFrame& frame, FilterFileInfo& info) {
    const JpegMarkers markers = ReadJpegMarkers(fd, 0, JpegContainer::file, frame);
    CompleteJpegFrame(frame);

    info.width = frame.nWidth;
    info.height = frame.nHeight;
    info.pageCount = 1;
    // Without a resolution the dpi is 1; a density of 40000 is cut to 32767 to fit the signed 16
    // bits.
    info.dpi = static_cast<int16_t>(std::min<int32_t>(markers.resolution.value_or(1), INT16_MAX));
    if (frame.components.size() == 1) {
        info.bitsPerPixel = 8;
        for (int i = 0; i < 256; ++i) {
            const auto nGrey = static_cast<uint8_t>(i);
            info.palette[i] = FilterRgbQuad{nGrey, nGrey, nGrey, 0};
        }
    } else {
        info.bitsPerPixel = 24;
    }
}

uint64_t JpegScanDataStart(int fd, uint64_t nAt, const JpegFrame& frame, bool bRequired) {
    uint8_t head[4] = {};
    if (!ReadExactlyAt(fd, head, 2, nAt)) {
        FilterRequire(!bRequired, FLT_ERR_READ);
        return nAt;
    }
    // With bRequired false, a strip that does not open with SOS is taken as coded data from its
    // first byte.
    if (head[0] != 0xFF || head[1] != kSos) {
        FilterRequire(!bRequired, FLT_ERR_FORMAT);
        return nAt;
    }
    // Once SOS is seen, a segment cut short is a format error even where the segment was optional.
    FilterRequire(ReadExactlyAt(fd, head + 2, 2, nAt + 2), FLT_ERR_FORMAT);
    const size_t nLength = (size_t{head[2]} << 8) | head[3];
    FilterRequire(nLength >= 2, FLT_ERR_FORMAT);
    std::vector<uint8_t> payload(nLength - 2);
    FilterRequire(ReadExactlyAt(fd, payload.data(), payload.size(), nAt + 4), FLT_ERR_FORMAT);
    // ParseScan writes the scan order and table numbers, so it works on a copy and the caller's
    // frame stays as it was.
    JpegFrame scanned = frame;
    ParseScan(CPayload(payload), scanned);
    CheckScan(scanned);
    // For three components the length is 2 + 1 + 6 + 3 = 12, so the data starts 14 bytes after
    // nAt.
    return nAt + 2 + nLength;
}
