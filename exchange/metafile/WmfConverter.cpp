#include "exchange/metafile/WmfConverter.h"

#include "exchange/metafile/EmfBytes.h"
#include "exchange/metafile/EmfRecordTypes.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
constexpr size_t kWmfHeaderSize = 18;
constexpr int32_t kDefaultPictureSize = 1000; // 0.01 mm, and logical units of the window
// The reference screen.
constexpr int32_t kScreenPixelsX = 1920;
constexpr int32_t kScreenPixelsY = 1440;
constexpr int32_t kScreenMmX = 508;
constexpr int32_t kScreenMmY = 381;
constexpr uint32_t kMmAnisotropic = 8;
// No record grows by more than this when it is converted (a TEXTOUT of no characters, from 12
// bytes to 76, grows most), so that the output's room is reserved once.
constexpr size_t kMostEmfBytesPerWmfByte = 7;
// The records of the mapping and the end, which no WMF record gives.
constexpr size_t kMappingBytes = 12 + 16 + 16 + 16 + 16 + 20;

// A length of the frame (0.01 mm) in pixels of the reference screen.
int32_t ScreenPixels(int32_t nHundredths, int32_t nPixels, int32_t nMillimetres) {
    return static_cast<int32_t>(
        std::lround(nHundredths * static_cast<double>(nPixels) / (nMillimetres * 100.0)));
}

// Little-endian fields written one by one into a record's body, whose room is already there.
class CBodyCursor {
public:
    explicit CBodyCursor(uint8_t* pBody) : m_pBody(pBody) {}
    // Each field's bytes are stored through a pointer taken before and the offset moved after, as
    // a byte store could otherwise change the cursor itself for all the compiler knows.
    void U8(uint8_t v) { m_pBody[m_nAt++] = v; }
    void U16(uint16_t v) {
        uint8_t* p = m_pBody + m_nAt;
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        m_nAt += 2;
    }
    void U32(uint32_t v) {
        uint8_t* p = m_pBody + m_nAt;
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        p[3] = static_cast<uint8_t>(v >> 24);
        m_nAt += 4;
    }
    // The n bytes of the input at the offset, as they are.
    void Bytes(const CEmfBytes& in, size_t nOffset, size_t n) {
        in.CopyTo(nOffset, n, m_pBody + m_nAt);
        m_nAt += n;
    }
    // Leaves the zeros up to the offset in the body.
    void SkipTo(size_t nAt) { m_nAt = nAt; }

private:
    uint8_t* m_pBody;
    size_t m_nAt = 0;
};

// The enhanced metafile as it is written, into one buffer: records, then the header that counts
// them.
class CEmfWriter {
public:
    // Room for the header, which Finish writes, and for nMostRecordBytes of records: with enough
    // room the buffer is neither moved nor grown while the records are written.
    explicit CEmfWriter(size_t nMostRecordBytes) { m_bytes.reserve(kHeaderBytes + nMostRecordBytes); }

    // Appends a record of nBody bytes, padded with zeros to whole 32-bit words, and gives the
    // cursor that fills in its body.
    CBodyCursor Begin(uint32_t nType, size_t nBody) {
        const size_t nPadded = (nBody + 3) / 4 * 4;
        const size_t nAt = m_nUsed;
        m_nUsed += 8 + nPadded;
        // The buffer is zeroed a stretch at a time ahead of the records, which leaves their padding.
        if (m_nUsed > m_bytes.size())
            m_bytes.resize(std::max(m_nUsed, std::min(m_bytes.size() + kStretch, m_bytes.capacity())));
        CBodyCursor record(m_bytes.data() + nAt);
        record.U32(nType);
        record.U32(static_cast<uint32_t>(8 + nPadded));
        ++m_nRecords;
        return CBodyCursor(m_bytes.data() + nAt + 8);
    }
    void Record(uint32_t nType, std::initializer_list<int64_t> fields) {
        CBodyCursor body = Begin(nType, 4 * fields.size());
        for (const int64_t v : fields)
            body.U32(static_cast<uint32_t>(v));
    }

    std::vector<uint8_t> Finish(int32_t nFrameWidth, int32_t nFrameHeight, uint16_t nHandles) {
        Record(emrEof, {0, 16, 20});
        m_bytes.resize(m_nUsed);
        const int32_t nBoundsRight = ScreenPixels(nFrameWidth, kScreenPixelsX, kScreenMmX);
        const int32_t nBoundsBottom = ScreenPixels(nFrameHeight, kScreenPixelsY, kScreenMmY);
        CBodyCursor header(m_bytes.data());
        header.U32(emrHeader);
        header.U32(kHeaderBytes);
        for (const int32_t v : {0, 0, nBoundsRight, nBoundsBottom, 0, 0, nFrameWidth, nFrameHeight})
            header.U32(static_cast<uint32_t>(v));
        header.U32(0x464D4520);
        header.U32(0x10000);
        header.U32(static_cast<uint32_t>(m_bytes.size()));
        header.U32(m_nRecords + 1);
        header.U32(nHandles); // and the reserved half
        for (const int32_t v : {0, 0, 0, kScreenPixelsX, kScreenPixelsY, kScreenMmX, kScreenMmY})
            header.U32(static_cast<uint32_t>(v));
        return std::move(m_bytes);
    }

    // Records that set up the mapping come first, after the header.
    static void MapOnto(CEmfWriter& out, int32_t nBoundsRight, int32_t nBoundsBottom) {
        out.Record(emrSetMapMode, {kMmAnisotropic});
        out.Record(emrSetViewportOrgEx, {0, 0});
        out.Record(emrSetViewportExtEx, {nBoundsRight, nBoundsBottom});
    }

private:
    static constexpr uint32_t kHeaderBytes = 88;
    static constexpr size_t kStretch = 65536;

    std::vector<uint8_t> m_bytes;
    size_t m_nUsed = kHeaderBytes; // the header's room comes first
    uint32_t m_nRecords = 0;
};

// WMF object slots: each new object takes the lowest free one. No slot below m_nLowestFree is
// free, so that a picture that creates and deletes one object after another finds it at once.
class CSlots {
public:
    explicit CSlots(size_t n) : m_used(n, 0) {}
    int Take() {
        while (m_nLowestFree < m_used.size() && m_used[m_nLowestFree] != 0)
            ++m_nLowestFree;
        if (m_nLowestFree == m_used.size())
            return -1;
        m_used[m_nLowestFree] = 1;
        return static_cast<int>(m_nLowestFree++);
    }
    bool Free(size_t k) {
        if (!IsUsed(k))
            return false;
        m_used[k] = 0;
        m_nLowestFree = std::min(m_nLowestFree, k);
        return true;
    }
    bool IsUsed(size_t k) const { return k < m_used.size() && m_used[k] != 0; }

private:
    std::vector<uint8_t> m_used;
    size_t m_nLowestFree = 0;
};

// The converter of one file's records.
class CWmfRecords {
public:
    CWmfRecords(const CEmfBytes& in, CEmfWriter& out, size_t nObjects)
        : m_in(in), m_out(out), m_slots(nObjects), m_fontCharSets(nObjects, -1) {}

    // False when a record is malformed beyond passing over.
    bool Convert(size_t nAt) {
        while (m_in.Has(nAt, 6)) {
            const uint64_t nSize = uint64_t{m_in.U32(nAt)} * 2;
            const uint16_t nFunction = m_in.U16(nAt + 4);
            if (nFunction == 0)
                return true; // META_EOF
            if (nSize < 6 || !m_in.Has(nAt, nSize))
                return false;
            Map(nFunction, nAt + 6, static_cast<size_t>(nSize - 6));
            nAt += static_cast<size_t>(nSize);
        }
        return true;
    }

private:
    int16_t P(size_t nParams, size_t k) const { return m_in.I16(nParams + 2 * k); }

    // Whether the parameters up to nEnd hold nCount x, y pairs at the offset.
    static bool HoldsPoints(size_t nAt, size_t nEnd, size_t nCount) {
        return nAt <= nEnd && nCount <= (nEnd - nAt) / 4;
    }

    // A poly record of 16-bit points: their bounds, the given counts and the nCountsEach 16-bit
    // counts at nCountsAt widened, then the points as they are.
    void MapPoints(uint32_t nType, size_t nPoints, size_t nCount, std::initializer_list<uint32_t> counts,
                   size_t nCountsAt, size_t nCountsEach) {
        // The bounds (left, top, right, bottom) of the points, 0 without points.
        int32_t l = 0;
        int32_t t = 0;
        int32_t r = 0;
        int32_t b = 0;
        for (size_t k = 0; k < nCount; ++k) {
            const int32_t x = m_in.I16(nPoints + 4 * k);
            const int32_t y = m_in.I16(nPoints + 4 * k + 2);
            l = k == 0 ? x : std::min(l, x);
            t = k == 0 ? y : std::min(t, y);
            r = k == 0 ? x : std::max(r, x);
            b = k == 0 ? y : std::max(b, y);
        }
        CBodyCursor body = m_out.Begin(nType, 16 + 4 * counts.size() + 4 * nCountsEach + 4 * nCount);
        for (const int32_t v : {l, t, r, b})
            body.U32(static_cast<uint32_t>(v));
        for (const uint32_t v : counts)
            body.U32(v);
        for (size_t k = 0; k < nCountsEach; ++k)
            body.U32(m_in.U16(nCountsAt + 2 * k));
        body.Bytes(m_in, nPoints, 4 * nCount);
    }

    void Map(uint16_t nFunction, size_t p, size_t nBytes) {
        auto has = [&](size_t nWords) { return nBytes >= 2 * nWords; };
        const size_t nEnd = p + nBytes;
        switch (nFunction) {
        case 0x0103: // SETMAPMODE
        case 0x0102: // SETBKMODE
        case 0x0104: // SETROP2
        case 0x0106: // SETPOLYFILLMODE
        case 0x0107: // SETSTRETCHBLTMODE
        case 0x012E: // SETTEXTALIGN
            if (has(1))
                m_out.Record(SimpleType(nFunction), {m_in.U16(p)});
            break;
        case 0x0201: // SETBKCOLOR
        case 0x0209: // SETTEXTCOLOR
            if (has(2))
                m_out.Record(nFunction == 0x0201 ? 25u : 24u, {m_in.U32(p)});
            break;
        case 0x020B: // SETWINDOWORG (y, x)
            if (has(2)) {
                m_nWinOrgX = P(p, 1);
                m_nWinOrgY = P(p, 0);
                m_out.Record(emrSetWindowOrgEx, {m_nWinOrgX, m_nWinOrgY});
            }
            break;
        case 0x0211: // OFFSETWINDOWORG (y, x)
            if (has(2)) {
                m_nWinOrgX += P(p, 1);
                m_nWinOrgY += P(p, 0);
                m_out.Record(emrSetWindowOrgEx, {m_nWinOrgX, m_nWinOrgY});
            }
            break;
        case 0x020C: // SETWINDOWEXT (y, x)
            if (has(2))
                m_out.Record(emrSetWindowExtEx, {P(p, 1), P(p, 0)});
            break;
        case 0x0410: // SCALEWINDOWEXT (yDenom, yNum, xDenom, xNum)
            if (has(4))
                m_out.Record(emrScaleWindowExtEx, {P(p, 3), P(p, 2), P(p, 1), P(p, 0)});
            break;
        case 0x0214: // MOVETO (y, x)
        case 0x0213: // LINETO
        case 0x0220: // OFFSETCLIPRGN
            if (has(2))
                m_out.Record(nFunction == 0x0214 ? 27u : nFunction == 0x0213 ? 54u : 26u, {P(p, 1), P(p, 0)});
            break;
        case 0x041F: // SETPIXEL (colour, y, x)
            if (has(4))
                m_out.Record(emrSetPixelV, {P(p, 3), P(p, 2), m_in.U32(p)});
            break;
        case 0x041B: // RECTANGLE (bottom, right, top, left)
        case 0x0418: // ELLIPSE
        case 0x0416: // INTERSECTCLIPRECT
        case 0x0415: // EXCLUDECLIPRECT
            if (has(4))
                m_out.Record(BoxType(nFunction), {P(p, 3), P(p, 2), P(p, 1), P(p, 0)});
            break;
        case 0x061C: // ROUNDRECT (height, width, bottom, right, top, left)
            if (has(6))
                m_out.Record(44, {P(p, 5), P(p, 4), P(p, 3), P(p, 2), P(p, 1), P(p, 0)});
            break;
        case 0x0817: // ARC (yEnd, xEnd, yStart, xStart, bottom, right, top, left)
        case 0x0830: // CHORD
        case 0x081A: // PIE
            if (has(8))
                m_out.Record(nFunction == 0x0817   ? 45u
                             : nFunction == 0x0830 ? 46u
                                                   : 47u,
                             {P(p, 7), P(p, 6), P(p, 5), P(p, 4), P(p, 3), P(p, 2), P(p, 1), P(p, 0)});
            break;
        case 0x001E: // SAVEDC
            m_out.Record(33, {});
            break;
        case 0x0127: // RESTOREDC
            if (has(1))
                m_out.Record(34, {P(p, 0)});
            break;
        case 0x0325: // POLYLINE
        case 0x0324: // POLYGON
            if (has(1) && HoldsPoints(p + 2, nEnd, m_in.U16(p)))
                MapPoints(nFunction == 0x0325 ? emrPolyline16 : emrPolygon16, p + 2, m_in.U16(p),
                          {m_in.U16(p)}, 0, 0);
            break;
        case 0x0538: // POLYPOLYGON (count, counts, points)
            MapPolyPolygon(p, nEnd);
            break;
        case 0x02FA: // CREATEPENINDIRECT (style, width x, width y, colour)
            if (const int nSlot = m_slots.Take(); nSlot >= 0 && has(5))
                m_out.Record(emrCreatePen, {nSlot + 1, m_in.U16(p), P(p, 1), 0, m_in.U32(p + 6)});
            break;
        case 0x02FC: // CREATEBRUSHINDIRECT (style, colour, hatch)
            if (const int nSlot = m_slots.Take(); nSlot >= 0 && has(4))
                m_out.Record(emrCreateBrushIndirect,
                             {nSlot + 1, m_in.U16(p), m_in.U32(p + 2), m_in.U16(p + 6)});
            break;
        case 0x02FB: // CREATEFONTINDIRECT
            MapFont(p, nBytes);
            break;
        case 0x0521: // TEXTOUT (count, string, y, x)
            if (has(1)) {
                const size_t nCount = static_cast<uint16_t>(P(p, 0));
                const size_t nPadded = (nCount + 1) / 2 * 2;
                if (nBytes >= 2 + nPadded + 4)
                    MapText(P(p + 2 + nPadded, 1), P(p + 2 + nPadded, 0), 0, nullptr, p + 2, nCount, 0, nEnd);
            }
            break;
        case 0x0A32: // EXTTEXTOUT (y, x, count, options, [rectangle], string, [dx])
            MapExtText(p, nEnd);
            break;
        case 0x0B41: // DIBSTRETCHBLT (rop, source h, w, y, x, destination h, w, y, x, bitmap)
            if (has(11))
                MapBitmap(p + 20, nEnd, m_in.U32(p), 0,
                          {P(p, 9), P(p, 8), P(p, 7), P(p, 6), P(p, 5), P(p, 4), P(p, 3), P(p, 2)});
            break;
        case 0x0F43: // STRETCHDIB (rop, usage, source h, w, y, x, destination h, w, y, x, bitmap)
            if (has(12))
                MapBitmap(p + 22, nEnd, m_in.U32(p), m_in.U16(p + 4),
                          {P(p, 10), P(p, 9), P(p, 8), P(p, 7), P(p, 6), P(p, 5), P(p, 4), P(p, 3)});
            break;
        case 0x0940: // DIBBITBLT (rop, source y, x, height, width, destination y, x, bitmap)
            if (has(9))
                MapBitmap(p + 16, nEnd, m_in.U32(p), 0,
                          {P(p, 7), P(p, 6), P(p, 5), P(p, 4), P(p, 3), P(p, 2), P(p, 5), P(p, 4)});
            break;
        case 0x00F7: // CREATEPALETTE
        case 0x06FF: // CREATEREGION
        case 0x01F9: // CREATEPATTERNBRUSH
        case 0x0142: // DIBCREATEPATTERNBRUSH
            // Objects the picture keeps no record of still take their slot.
            m_slots.Take();
            break;
        case 0x012D: // SELECTOBJECT
            if (has(1) && m_slots.IsUsed(m_in.U16(p))) {
                m_out.Record(emrSelectObject, {m_in.U16(p) + 1});
                if (const int nCharSet = m_fontCharSets[m_in.U16(p)]; nCharSet >= 0)
                    m_nCharSet = static_cast<uint8_t>(nCharSet);
            }
            break;
        case 0x01F0: // DELETEOBJECT
            if (has(1) && m_slots.Free(m_in.U16(p)))
                m_out.Record(emrDeleteObject, {m_in.U16(p) + 1});
            break;
        default:
            break; // escapes and what the picture does not keep
        }
    }

    // LOGFONT16 to EXTCREATEFONTINDIRECTW: the numbers widened, the face name through the font's
    // code page.
    void MapFont(size_t p, size_t nBytes) {
        const int nSlot = m_slots.Take();
        if (nSlot < 0 || nBytes < 18)
            return;
        std::u16string face = Widened(FaceName(p, nBytes), m_in.U8(p + 13));
        face.resize(32, u'\0');
        face[31] = u'\0';
        CBodyCursor body = m_out.Begin(82, 4 + 4 * 5 + 8 + 2 * face.size());
        body.U32(static_cast<uint32_t>(nSlot + 1));
        for (size_t k = 0; k < 5; ++k)
            body.U32(static_cast<uint32_t>(static_cast<int32_t>(P(p, k))));
        for (size_t k = 10; k < 18; ++k)
            body.U8(m_in.U8(p + k));
        for (const char16_t c : face)
            body.U16(c);
        m_fontCharSets[static_cast<size_t>(nSlot)] = m_in.U8(p + 13);
    }

    // The face name's bytes of a LOGFONT16, up to its end or the record's.
    std::string FaceName(size_t p, size_t nBytes) const {
        std::string strFace;
        for (size_t k = 18; k < std::min<size_t>(nBytes, 50) && m_in.U8(p + k) != 0; ++k)
            strFace.push_back(static_cast<char>(m_in.U8(p + k)));
        return strFace;
    }

    void MapExtText(size_t p, size_t nEnd) {
        if (!m_in.Has(p, 8) || p + 8 > nEnd)
            return;
        const int32_t y = P(p, 0);
        const int32_t x = P(p, 1);
        const size_t nCount = static_cast<uint16_t>(P(p, 2));
        const uint16_t nOptions = m_in.U16(p + 6);
        size_t nAt = p + 8;
        std::array<int32_t, 4> rect{};
        const bool bRect = (nOptions & 0x0006) != 0; // ETO_OPAQUE, ETO_CLIPPED
        if (bRect) {
            if (nAt + 8 > nEnd)
                return;
            rect = {P(nAt, 0), P(nAt, 1), P(nAt, 2), P(nAt, 3)};
            nAt += 8;
        }
        const size_t nPadded = (nCount + 1) / 2 * 2;
        if (nAt + nPadded > nEnd)
            return;
        const size_t nDx = nAt + nPadded;
        MapText(x, y, nOptions, bRect ? &rect : nullptr, nAt, nCount, nDx + 2 * nCount <= nEnd ? nDx : 0,
                nEnd);
    }

    // EXTTEXTOUTW of the bytes at nText: characters through the code page of the selected font,
    // their advances the sums of their bytes' advances when the record gives them (nDx not 0).
    void MapText(int32_t x, int32_t y, uint32_t nOptions, const std::array<int32_t, 4>* pRect, size_t nText,
                 size_t nCount, size_t nDx, size_t nEnd) {
        if (nText + nCount > nEnd)
            return;
        std::string text;
        for (size_t k = 0; k < nCount; ++k)
            text.push_back(static_cast<char>(m_in.U8(nText + k)));
        const CCodePage* pCodePage = CodePage(m_nCharSet);
        const std::vector<uint32_t> codes =
            pCodePage ? pCodePage->SplitCharacters(text) : std::vector<uint32_t>{};
        std::u16string chars;
        std::vector<int32_t> advances;
        size_t nByte = 0;
        for (const uint32_t nCode : codes) {
            const std::optional<char32_t> c = pCodePage->ToUnicode(nCode);
            chars.push_back(c && *c <= 0xFFFF ? static_cast<char16_t>(*c) : u'\uFFFD');
            const size_t nWidth = nCode > 0xFF ? 2 : 1;
            int32_t nAdvance = 0;
            for (size_t k = 0; k < nWidth && nDx != 0 && nByte + k < nCount; ++k)
                nAdvance += m_in.I16(nDx + 2 * (nByte + k));
            advances.push_back(nAdvance);
            nByte += nWidth;
        }
        const size_t nHead = 76;
        const size_t nStringBytes = (chars.size() * 2 + 3) / 4 * 4;
        CBodyCursor body = m_out.Begin(84, nHead - 8 + nStringBytes + (nDx != 0 ? 4 * advances.size() : 0));
        for (int k = 0; k < 4; ++k)
            body.U32(0); // bounds, not kept
        body.U32(1);     // GM_COMPATIBLE
        body.U32(0);
        body.U32(0);
        body.U32(static_cast<uint32_t>(x));
        body.U32(static_cast<uint32_t>(y));
        body.U32(static_cast<uint32_t>(chars.size()));
        body.U32(static_cast<uint32_t>(nHead));
        body.U32(nOptions);
        for (int k = 0; k < 4; ++k)
            body.U32(static_cast<uint32_t>(pRect ? (*pRect)[static_cast<size_t>(k)] : 0));
        body.U32(nDx != 0 ? static_cast<uint32_t>(nHead + nStringBytes) : 0);
        for (const char16_t c : chars)
            body.U16(c);
        body.SkipTo(nHead - 8 + nStringBytes);
        if (nDx != 0)
            for (const int32_t nAdvance : advances)
                body.U32(static_cast<uint32_t>(nAdvance));
    }

    // STRETCHDIBITS of the packed bitmap at nDib: its information with the colour table, then
    // the bits, both checked against the record. geometry: destination x, y, width, height, then
    // source x, y, width, height.
    void MapBitmap(size_t nDib, size_t nEnd, uint32_t nRop, uint32_t nUsage,
                   std::array<int32_t, 8> geometry) {
        if (nDib > nEnd || !m_in.Has(nDib, 4))
            return;
        const uint32_t nHeaderSize = m_in.U32(nDib);
        size_t nInfo = 0;
        if (nHeaderSize == 12 && nDib + 12 <= nEnd) {
            const uint16_t nBits = m_in.U16(nDib + 10);
            nInfo = 12 + (nBits <= 8 ? (size_t{1} << nBits) * (nUsage == 1 ? 2 : 3) : 0);
        } else if (nHeaderSize >= 40 && nDib + 40 <= nEnd) {
            const uint16_t nBits = m_in.U16(nDib + 14);
            const uint32_t nCompression = m_in.U32(nDib + 16);
            const uint32_t nUsed = m_in.U32(nDib + 32);
            const uint64_t nColors = nUsed != 0 ? nUsed : nBits <= 8 ? (uint64_t{1} << nBits) : 0;
            nInfo = static_cast<size_t>(
                std::min<uint64_t>(uint64_t{nHeaderSize} + (nHeaderSize == 40 && nCompression == 3 ? 12 : 0) +
                                       nColors * (nUsage == 1 ? 2 : 4),
                                   nEnd));
        }
        if (nInfo == 0 || nDib + nInfo > nEnd)
            return;
        const size_t nBitsSize = nEnd - nDib - nInfo;
        const size_t nInfoPadded = (nInfo + 3) / 4 * 4;
        CBodyCursor body = m_out.Begin(81, 72 + nInfoPadded + nBitsSize);
        for (int k = 0; k < 4; ++k)
            body.U32(0); // bounds, not kept
        for (const size_t k : {0u, 1u, 4u, 5u, 6u, 7u})
            body.U32(static_cast<uint32_t>(geometry[k]));
        body.U32(80);
        body.U32(static_cast<uint32_t>(nInfo));
        body.U32(static_cast<uint32_t>(80 + nInfoPadded));
        body.U32(static_cast<uint32_t>(nBitsSize));
        body.U32(nUsage);
        body.U32(nRop);
        body.U32(static_cast<uint32_t>(geometry[2]));
        body.U32(static_cast<uint32_t>(geometry[3]));
        body.Bytes(m_in, nDib, nInfo);
        body.SkipTo(72 + nInfoPadded);
        body.Bytes(m_in, nDib + nInfo, nBitsSize);
    }

    const CCodePage* CodePage(uint8_t nCharSet) {
        auto it = m_codePages.find(nCharSet);
        if (it == m_codePages.end())
            it = m_codePages.emplace(nCharSet, CCodePage::ForCharSet(nCharSet)).first;
        return it->second.get();
    }

    std::u16string Widened(const std::string& text, uint8_t nCharSet) {
        std::u16string out;
        if (const CCodePage* pCodePage = CodePage(nCharSet))
            for (const uint32_t nCode : pCodePage->SplitCharacters(text)) {
                const std::optional<char32_t> c = pCodePage->ToUnicode(nCode);
                out.push_back(c && *c <= 0xFFFF ? static_cast<char16_t>(*c) : u'\uFFFD');
            }
        return out;
    }

    void MapPolyPolygon(size_t p, size_t nEnd) {
        if (!m_in.Has(p, 2) || p + 2 > nEnd)
            return;
        const size_t nPolygons = m_in.U16(p);
        if (nPolygons > (nEnd - p - 2) / 2)
            return;
        size_t nTotal = 0;
        for (size_t k = 0; k < nPolygons; ++k)
            nTotal += m_in.U16(p + 2 + 2 * k);
        const size_t nPoints = p + 2 + 2 * nPolygons;
        if (HoldsPoints(nPoints, nEnd, nTotal))
            MapPoints(emrPolyPolygon16, nPoints, nTotal,
                      {static_cast<uint32_t>(nPolygons), static_cast<uint32_t>(nTotal)}, p + 2, nPolygons);
    }

    static uint32_t SimpleType(uint16_t nFunction) {
        switch (nFunction) {
        case 0x0103:
            return emrSetMapMode;
        case 0x0102:
            return 18; // SETBKMODE
        case 0x0104:
            return 20; // SETROP2
        case 0x0106:
            return 19; // SETPOLYFILLMODE
        case 0x0107:
            return 21; // SETSTRETCHBLTMODE
        default:
            return 22; // SETTEXTALIGN
        }
    }
    static uint32_t BoxType(uint16_t nFunction) {
        switch (nFunction) {
        case 0x041B:
            return 43; // RECTANGLE
        case 0x0418:
            return 42; // ELLIPSE
        case 0x0416:
            return 30; // INTERSECTCLIPRECT
        default:
            return 29; // EXCLUDECLIPRECT
        }
    }

    const CEmfBytes& m_in;
    CEmfWriter& m_out;
    CSlots m_slots;
    std::vector<int16_t> m_fontCharSets; // by slot, -1 where no font was ever made
    std::map<uint8_t, std::unique_ptr<CCodePage>> m_codePages;
    uint8_t m_nCharSet = 0; // of the selected font
    int32_t m_nWinOrgX = 0;
    int32_t m_nWinOrgY = 0;
};

} // namespace

std::optional<CConvertedWmf> ConvertWmfToEmf(std::string_view text) {
    const CEmfBytes in(text);
    CConvertedWmf converted;
    size_t nAt = 0;
    int32_t nFrameWidth = kDefaultPictureSize;
    int32_t nFrameHeight = kDefaultPictureSize;
    int32_t nWindowLeft = 0;
    int32_t nWindowTop = 0;
    int32_t nWindowWidth = kDefaultPictureSize;
    int32_t nWindowHeight = kDefaultPictureSize;
    if (in.Has(0, 4) && in.U32(0) == kPlaceableKey) {
        if (!in.Has(0, kPlaceableSize) || in.U16(14) == 0)
            return std::nullopt;
        const int32_t nInch = in.U16(14);
        nWindowLeft = in.I16(6);
        nWindowTop = in.I16(8);
        nWindowWidth = in.I16(10) - nWindowLeft;
        nWindowHeight = in.I16(12) - nWindowTop;
        nFrameWidth = static_cast<int32_t>(int64_t{nWindowWidth} * 2540 / nInch);
        nFrameHeight = static_cast<int32_t>(int64_t{nWindowHeight} * 2540 / nInch);
        converted.nUnitsPerInch = nInch;
        nAt = kPlaceableSize;
    }
    // The standard header: memory or disk metafile, nine words long.
    if (!in.Has(nAt, kWmfHeaderSize) || (in.U16(nAt) != 1 && in.U16(nAt) != 2) || in.U16(nAt + 2) != 9)
        return std::nullopt;
    const size_t nObjects = in.U16(nAt + 10);
    CEmfWriter out(kMostEmfBytesPerWmfByte * text.size() + kMappingBytes);
    CEmfWriter::MapOnto(out, ScreenPixels(nFrameWidth, kScreenPixelsX, kScreenMmX),
                        ScreenPixels(nFrameHeight, kScreenPixelsY, kScreenMmY));
    out.Record(emrSetWindowOrgEx, {nWindowLeft, nWindowTop});
    out.Record(emrSetWindowExtEx, {nWindowWidth, nWindowHeight});
    CWmfRecords records(in, out, nObjects);
    if (!records.Convert(nAt + kWmfHeaderSize))
        return std::nullopt;
    converted.emf =
        out.Finish(nFrameWidth, nFrameHeight, static_cast<uint16_t>(std::min<size_t>(nObjects + 1, 0xFFFF)));
    return converted;
}
