#pragma once
// JPEG pages (compression 6) made around a stream of the reference encoder: its header and scan header
// become the interchange stream, its entropy data the strips, and the tables of segments taken out of
// the header move into the directory.

#include "filters/PIXFTIF/tests/TiffBuilder.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

class CJpegTiff {
public:
    // A stream from SOI to EOI, with one scan.
    explicit CJpegTiff(const Bytes& stream) : m_segments{{0xD8, Bytes{0xFF, 0xD8}}} {
        size_t nAt = 2;
        for (;;) {
            const uint8_t nMarker = stream.at(nAt + 1);
            const size_t nLength = 2 + ((stream.at(nAt + 2) << 8) | stream.at(nAt + 3));
            m_segments.emplace_back(nMarker,
                                    Bytes(stream.begin() + At(nAt), stream.begin() + At(nAt + nLength)));
            nAt += nLength;
            if (nMarker == 0xDA) {
                break;
            }
        }
        m_data.assign(stream.begin() + At(nAt), stream.end() - 2);
    }

    // Takes the header's segments of the marker out; the tables of DQT and DHT go into the directory.
    CJpegTiff& Without(uint8_t nMarker) {
        m_dropped.insert(nMarker);
        return *this;
    }
    // The table each component's entry names (tag 519, 520 or 521): by default 0 for the first
    // component and 1 for the others, as the encoder assigns them.
    CJpegTiff& TablesNamed(uint16_t nTag, std::vector<unsigned> ids) {
        m_tableIds[nTag] = std::move(ids);
        return *this;
    }
    // One strip per restart interval, without the restart markers, of this many rows each.
    CJpegTiff& StripsAtRestarts(uint32_t nRowsPerStrip) {
        m_nRowsPerStrip = nRowsPerStrip;
        return *this;
    }
    // Each later strip opens with a copy of the scan header.
    CJpegTiff& ScanHeaderInEveryStrip() {
        m_bScanHeaderInEveryStrip = true;
        return *this;
    }
    // Bytes put into the header right after SOI, as they are.
    CJpegTiff& Inserted(const Bytes& bytes) {
        m_segments.insert(m_segments.begin() + 1, {0x00, bytes});
        return *this;
    }
    CJpegTiff& WithoutField(uint16_t nTag) {
        m_removedFields.insert(nTag);
        return *this;
    }
    // Adds a field, or replaces the one of its tag.
    CJpegTiff& Field(TiffField field) {
        m_fields.push_back(std::move(field));
        return *this;
    }

    TiffDirectory Directory() const {
        Bytes bytes;
        for (const auto& [nMarker, segment] : m_segments) {
            if (nMarker != 0xDA && m_dropped.count(nMarker) == 0) {
                bytes.insert(bytes.end(), segment.begin(), segment.end());
            }
        }
        const Bytes& scan = m_segments.back().second;
        const std::vector<Bytes> strips = Strips();
        std::vector<uint32_t> stripOffsets;
        uint32_t nStreamLength = 0;
        for (size_t i = 0; i < strips.size(); ++i) {
            stripOffsets.push_back(static_cast<uint32_t>(bytes.size()));
            if (i == 0 || m_bScanHeaderInEveryStrip) {
                bytes.insert(bytes.end(), scan.begin(), scan.end());
            }
            if (i == 0) {
                nStreamLength = static_cast<uint32_t>(bytes.size());
            }
            bytes.insert(bytes.end(), strips[i].begin(), strips[i].end());
        }
        bytes.insert(bytes.end(), {0xFF, 0xD9});

        const Bytes& frame = FrameSegment();
        const uint32_t nComponents = frame.at(9);
        const uint32_t nHeight = (frame[5] << 8) | frame[6];
        const uint32_t nWidth = (frame[7] << 8) | frame[8];
        std::vector<TiffField> fields{Long(256, nWidth),
                                      Long(257, nHeight),
                                      nComponents == 3 ? Short(258, {8, 8, 8}) : Short(258, {8}),
                                      Short(259, {6}),
                                      Short(262, {nComponents == 3 ? 2u : 1u}),
                                      InStrip(273, stripOffsets),
                                      Short(277, {nComponents}),
                                      Short(512, {1}),
                                      InStrip(513, {0}),
                                      Long(514, nStreamLength)};
        if (m_nRowsPerStrip != 0) {
            fields.push_back(Long(278, m_nRowsPerStrip));
        }
        for (const auto& [nMarker, nTag] :
             {std::pair{0xDB, 519}, std::pair{0xC4, 520}, std::pair{0xC4, 521}}) {
            if (m_dropped.count(static_cast<uint8_t>(nMarker)) != 0) {
                fields.push_back(TableField(static_cast<uint16_t>(nTag), nComponents, bytes));
            }
        }
        std::erase_if(fields, [&](const TiffField& f) { return m_removedFields.count(f.nTag) != 0; });
        for (const TiffField& field : m_fields) {
            std::erase_if(fields, [&](const TiffField& f) { return f.nTag == field.nTag; });
            fields.push_back(field);
        }
        return TiffDirectory{fields, bytes, false};
    }

    Bytes File() const { return BuildTiff({Directory()}); }

private:
    static std::ptrdiff_t At(size_t n) { return static_cast<std::ptrdiff_t>(n); }

    // SOF0, or the SOF2 of a progressive stream.
    const Bytes& FrameSegment() const {
        return std::find_if(m_segments.begin(), m_segments.end(),
                            [](const auto& s) { return s.first == 0xC0 || s.first == 0xC2; })
            ->second;
    }

    // The entropy data of each strip: all of it, or the pieces between restart markers.
    std::vector<Bytes> Strips() const {
        if (m_nRowsPerStrip == 0) {
            return {m_data};
        }
        std::vector<Bytes> strips(1);
        for (size_t i = 0; i < m_data.size(); ++i) {
            if (m_data[i] == 0xFF && i + 1 < m_data.size() && m_data[i + 1] >= 0xD0 &&
                m_data[i + 1] <= 0xD7) {
                strips.emplace_back();
                ++i;
            } else {
                strips.back().push_back(m_data[i]);
            }
        }
        return strips;
    }

    // Tables of one kind, as the dropped segments held them: 64 bytes for quantisation (tag 519), else
    // 16 code counts and the symbols of class DC (520) or AC (521).
    std::map<unsigned, Bytes> Tables(uint16_t nTag) const {
        std::map<unsigned, Bytes> tables;
        for (const auto& [nMarker, segment] : m_segments) {
            if ((nTag == 519) != (nMarker == 0xDB) || (nMarker != 0xDB && nMarker != 0xC4)) {
                continue;
            }
            for (size_t nAt = 4; nAt < segment.size();) {
                const unsigned nClassAndId = segment[nAt];
                size_t nBytes = 64;
                if (nMarker == 0xC4) {
                    nBytes = 16;
                    for (size_t i = 1; i <= 16; ++i) {
                        nBytes += segment[nAt + i];
                    }
                }
                const bool bWanted = nMarker == 0xDB || (nClassAndId >> 4) == (nTag == 520 ? 0u : 1u);
                if (bWanted) {
                    tables[nClassAndId & 15] =
                        Bytes(segment.begin() + At(nAt + 1), segment.begin() + At(nAt + 1 + nBytes));
                }
                nAt += 1 + nBytes;
            }
        }
        return tables;
    }

    // Appends the tables to the bytes and names one per component.
    TiffField TableField(uint16_t nTag, uint32_t nComponents, Bytes& bytes) const {
        std::map<unsigned, uint32_t> offsets;
        for (const auto& [nId, table] : Tables(nTag)) {
            offsets[nId] = static_cast<uint32_t>(bytes.size());
            bytes.insert(bytes.end(), table.begin(), table.end());
        }
        std::vector<unsigned> ids =
            nComponents == 3 ? std::vector<unsigned>{0, 1, 1} : std::vector<unsigned>{0};
        if (m_tableIds.count(nTag) != 0) {
            ids = m_tableIds.at(nTag);
        }
        std::vector<uint32_t> named;
        for (const unsigned nId : ids) {
            named.push_back(offsets.at(nId));
        }
        return InStrip(nTag, named);
    }

    std::vector<std::pair<uint8_t, Bytes>> m_segments; // SOI, then the segments up to and with SOS
    Bytes m_data;                                      // the entropy data, without EOI
    std::set<uint8_t> m_dropped;
    std::map<uint16_t, std::vector<unsigned>> m_tableIds;
    uint32_t m_nRowsPerStrip = 0;
    bool m_bScanHeaderInEveryStrip = false;
    std::vector<TiffField> m_fields;
    std::set<uint16_t> m_removedFields;
};
