/*
 * Collects records as little-endian bytes and wraps them in a header and an end record when asked
 * for the whole metafile. The methods that add a record lay out its body as 32-bit words and end
 * in Record, which puts type and size before it and counts it. Records play in the order of the
 * calls, so an object has to be created before it is selected. Offsets inside a body count from
 * the start of the record, which is why 8 bytes for type and size are added wherever one is
 * computed. Values are written as given, without checks, so a test can also build records that
 * contradict themselves.
 */
#pragma once
// Small enhanced metafiles for the tests, record by record, with the header made to fit.

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CEmfBuilder {
public:
    using Points = std::vector<std::pair<int32_t, int32_t>>;

    // Bounds, frame and handle count go into the header as set here; none is worked out from the
    // records, so a picture using handles beyond the default 8 has to raise the count itself.
    CEmfBuilder& Bounds(int32_t l, int32_t t, int32_t r, int32_t b) {
        m_bounds = {l, t, r, b};
        return *this;
    }
    CEmfBuilder& Frame(int32_t l, int32_t t, int32_t r, int32_t b) {
        m_frame = {l, t, r, b};
        return *this;
    }
    CEmfBuilder& Handles(uint16_t n) {
        m_nHandles = n;
        return *this;
    }
    // The record holds the width as a point; its y is left 0.
    CEmfBuilder& Pen(uint32_t nHandle, int32_t nStyle, int32_t nWidth, uint32_t crColor) {
        return Record(38,
                      {nHandle, static_cast<uint32_t>(nStyle), static_cast<uint32_t>(nWidth), 0, crColor});
    }
    // A handle with the top bit set, such as 0x80000008 for the null pen, names a stock object and
    // needs no create record.
    CEmfBuilder& Select(uint32_t nHandle) { return Record(37, {nHandle}); }
    CEmfBuilder& Delete(uint32_t nHandle) { return Record(40, {nHandle}); }
    CEmfBuilder& Pair(uint32_t nType, int32_t x, int32_t y) {
        return Record(nType, {static_cast<uint32_t>(x), static_cast<uint32_t>(y)});
    }
    // POLYLINE16 (87), POLYGON16 (86), POLYLINETO16 (89): bounds, count, points of two i16.
    CEmfBuilder& Poly16(uint32_t nType, const Points& points) {
        std::vector<uint32_t> body{0, 0, 0, 0, static_cast<uint32_t>(points.size())};
        // Going through uint16_t drops the sign extension, which would otherwise overwrite y: (-1,
        // 2) packs to 0x0002FFFF. Coordinates beyond 16 bits lose their high bits.
        for (const auto& [x, y] : points)
            body.push_back(static_cast<uint16_t>(x) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
        return Record(nType, body);
    }
    // POLYLINE (4), POLYGON (3): points of two i32.
    CEmfBuilder& Poly32(uint32_t nType, const Points& points) {
        std::vector<uint32_t> body{0, 0, 0, 0, static_cast<uint32_t>(points.size())};
        for (const auto& [x, y] : points)
            body.insert(body.end(), {static_cast<uint32_t>(x), static_cast<uint32_t>(y)});
        return Record(nType, body);
    }
    // POLYPOLYGON16 (91) and the like; the counts as given, the points of all figures after them.
    CEmfBuilder& PolyPoly16(uint32_t nType, const std::vector<uint32_t>& counts, uint32_t nTotal,
                            const Points& points) {
        // nTotal is written as passed and not summed from the counts, so the two may disagree.
        std::vector<uint32_t> body{0, 0, 0, 0, static_cast<uint32_t>(counts.size()), nTotal};
        body.insert(body.end(), counts.begin(), counts.end());
        for (const auto& [x, y] : points)
            body.push_back(static_cast<uint16_t>(x) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
        return Record(nType, body);
    }
    // STRETCHDIBITS (81) of a packed bitmap: its info header, colour table and rows as words; the
    // rectangles as x, y, width, height.
    struct CDib {
        int32_t nWidth = 0;
        int32_t nHeight = 0; // negative: stored top-down
        uint16_t nBitCount = 0;
        uint32_t nCompression = 0;
        std::vector<uint32_t> table;
        // Each row must already be padded to whole words by the caller.
        std::vector<uint32_t> rows;
        std::array<int32_t, 4> source{};
        std::array<int32_t, 4> dest{};
        uint32_t nRop = 0x00CC0020; // SRCCOPY
    };
    CEmfBuilder& StretchDib(const CDib& dib) {
        // The colour table, or the masks of a bit-field bitmap, counts as part of the info: two
        // entries give 40 + 8 = 48 bytes, and the rows then start at 80 + 48 = 128.
        const auto nInfoSize = static_cast<uint32_t>(40 + 4 * dib.table.size());
        std::vector<uint32_t> body{
            0, 0, 0, 0, static_cast<uint32_t>(dib.dest[0]), static_cast<uint32_t>(dib.dest[1])};
        for (int32_t v : dib.source)
            body.push_back(static_cast<uint32_t>(v));
        // The fixed part is 18 words, 72 bytes, and 8 more for type and size put the info header
        // at 80. A word added to or taken from it moves that offset. The destination is split: its
        // corner comes before the source, its size after the raster operation.
        body.insert(body.end(),
                    {80, nInfoSize, 80 + nInfoSize, static_cast<uint32_t>(4 * dib.rows.size()), 0, dib.nRop,
                     static_cast<uint32_t>(dib.dest[2]), static_cast<uint32_t>(dib.dest[3])});
        // The third word from the end of these ten fields' tail, the colours used, takes the
        // table's length; the image size stays 0.
        body.insert(body.end(), {40, static_cast<uint32_t>(dib.nWidth), static_cast<uint32_t>(dib.nHeight),
                                 1u | static_cast<uint32_t>(dib.nBitCount) << 16, dib.nCompression, 0, 0, 0,
                                 static_cast<uint32_t>(dib.table.size()), 0});
        body.insert(body.end(), dib.table.begin(), dib.table.end());
        body.insert(body.end(), dib.rows.begin(), dib.rows.end());
        return Record(81, body);
    }
    // A text entry of EXTTEXTOUT or POLYTEXTOUT. Single-byte records take the low byte of each unit.
    struct CText {
        int32_t x = 0;
        int32_t y = 0;
        std::u16string text{};
        uint32_t nOptions = 0;
        std::array<int32_t, 4> clip{5, 6, 70, 80};
        std::vector<int32_t> dx{}; // empty: no offset to them
    };
    // EXTTEXTOUTW (84) or A (83), in the graphics mode given (1 compatible, 2 advanced).
    CEmfBuilder& ExtTextOut(const CText& text, bool bWide = true, uint32_t nGraphicsMode = 1) {
        return Texts(bWide ? 84 : 83, {text}, bWide, nGraphicsMode, false);
    }
    // POLYTEXTOUTW (97) or A (96).
    CEmfBuilder& PolyTextOut(const std::vector<CText>& texts, bool bWide = true) {
        return Texts(bWide ? 97 : 96, texts, bWide, 1, true);
    }
    // EXTCREATEFONTINDIRECTW (82): the LOGFONT.
    struct CLogFont {
        int32_t nHeight = 16;
        int32_t nWidth = 0;
        int32_t nEscapement = 0;
        int32_t nOrientation = 0;
        int32_t nWeight = 400;
        uint8_t bItalic = 0, bUnderline = 0, bStrikeOut = 0, nCharSet = 1;
        uint8_t nPitchAndFamily = 0;
        std::u16string face{};
    };
    CEmfBuilder& Font(uint32_t nHandle, const CLogFont& font) {
        std::vector<uint32_t> body{nHandle,
                                   static_cast<uint32_t>(font.nHeight),
                                   static_cast<uint32_t>(font.nWidth),
                                   static_cast<uint32_t>(font.nEscapement),
                                   static_cast<uint32_t>(font.nOrientation),
                                   static_cast<uint32_t>(font.nWeight),
                                   Bytes4(font.bItalic, font.bUnderline, font.bStrikeOut, font.nCharSet),
                                   Bytes4(0, 0, 0, font.nPitchAndFamily)};
        std::u16string padded(font.face);
        // The face name is a fixed field of 32 units. A shorter name is filled with zeros, a
        // longer one is cut, and one of 32 or more has no terminating zero.
        padded.resize(32, u'\0');
        AppendUnits(body, padded, true);
        return Record(82, body);
    }
    CEmfBuilder& Record(uint32_t nType, const std::vector<uint32_t>& body) {
        Put(m_records, nType);
        // The size covers type and size themselves. As bodies are whole words, it is a multiple of
        // four, as the format requires.
        Put(m_records, static_cast<uint32_t>(8 + 4 * body.size()));
        for (const uint32_t v : body)
            Put(m_records, v);
        ++m_nRecords;
        return *this;
    }

    // Builds the file anew from the current state and changes nothing, so a test may take the
    // bytes, add more records and take them again.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> eof;
        Put(eof, 14);
        Put(eof, 20);
        // No palette entries, and the record's size of 20 repeated as its last word.
        for (const uint32_t v : {0u, 16u, 20u})
            Put(eof, v);
        std::vector<uint8_t> out;
        Put(out, 1);
        Put(out, 88);
        for (const int32_t v : m_bounds)
            Put(out, static_cast<uint32_t>(v));
        for (const int32_t v : m_frame)
            Put(out, static_cast<uint32_t>(v));
        Put(out, 0x464D4520);
        Put(out, 0x10000);
        Put(out, static_cast<uint32_t>(88 + m_records.size() + eof.size()));
        // The header and the end record count too, but never pass through Record.
        Put(out, m_nRecords + 2);
        Put(out, m_nHandles); // and the reserved half
        // The last four values are the reference device: 2880 pixels over 254 mm each way. The
        // default frame of 2540 hundredths of a millimetre is 25.4 mm, which makes 288 pixels.
        for (const uint32_t v : {0u, 0u, 0u, 2880u, 2880u, 254u, 254u})
            Put(out, v);
        out.insert(out.end(), m_records.begin(), m_records.end());
        out.insert(out.end(), eof.begin(), eof.end());
        return out;
    }

private:
    static uint32_t Bytes4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
        return a | uint32_t{b} << 8 | uint32_t{c} << 16 | uint32_t{d} << 24;
    }
    // The units as 16 or 8 bits each, padded to whole words.
    static void AppendUnits(std::vector<uint32_t>& body, std::u16string_view units, bool bWide) {
        std::vector<uint8_t> bytes;
        for (const char16_t u : units) {
            bytes.push_back(static_cast<uint8_t>(u));
            if (bWide)
                bytes.push_back(static_cast<uint8_t>(u >> 8));
        }
        // Rounds up to the next multiple of four: three wide units take 6 bytes and become 8,
        // three narrow ones become 4.
        bytes.resize((bytes.size() + 3) / 4 * 4, 0);
        for (size_t i = 0; i < bytes.size(); i += 4)
            body.push_back(Bytes4(bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]));
    }
    CEmfBuilder& Texts(uint32_t nType, const std::vector<CText>& texts, bool bWide, uint32_t nGraphicsMode,
                       bool bPoly) {
        std::vector<uint32_t> body{0, 0, 0, 0, nGraphicsMode, 0, 0};
        if (bPoly)
            body.push_back(static_cast<uint32_t>(texts.size()));
        const size_t nFirstEntry = body.size();
        // Room for all entries, ten words each, is made before any string is added, so that the
        // strings and offsets follow the last entry.
        body.resize(nFirstEntry + 10 * texts.size());
        for (size_t k = 0; k < texts.size(); ++k) {
            const CText& t = texts[k];
            // For a single entry the body holds 7 + 10 words here, so the string starts at 8 + 68
            // = 76.
            const auto nStringAt = static_cast<uint32_t>(8 + 4 * body.size());
            AppendUnits(body, t.text, bWide);
            const auto nDxAt = t.dx.empty() ? 0u : static_cast<uint32_t>(8 + 4 * body.size());
            for (const int32_t v : t.dx)
                body.push_back(static_cast<uint32_t>(v));
            // Taken only after the string and the dx values are in: appending may reallocate the
            // body and would leave an earlier pointer dangling.
            uint32_t* pEntry = &body[nFirstEntry + 10 * k];
            const uint32_t entry[10] = {static_cast<uint32_t>(t.x),
                                        static_cast<uint32_t>(t.y),
                                        static_cast<uint32_t>(t.text.size()),
                                        nStringAt,
                                        t.nOptions,
                                        static_cast<uint32_t>(t.clip[0]),
                                        static_cast<uint32_t>(t.clip[1]),
                                        static_cast<uint32_t>(t.clip[2]),
                                        static_cast<uint32_t>(t.clip[3]),
                                        nDxAt};
            std::copy(std::begin(entry), std::end(entry), pEntry);
        }
        return Record(nType, body);
    }
    static void Put(std::vector<uint8_t>& out, uint32_t v) {
        // Shifting the bytes out low first gives the same file whatever the byte order of the
        // host.
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

    std::array<int32_t, 4> m_bounds{0, 0, 288, 288};
    std::array<int32_t, 4> m_frame{0, 0, 2540, 2540};
    uint16_t m_nHandles = 8;
    // Counts the records added through Record only.
    uint32_t m_nRecords = 0;
    std::vector<uint8_t> m_records;
};
