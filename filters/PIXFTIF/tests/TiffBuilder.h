/*
 * Assembles whole TIFF files in memory from lists of fields, without checking that they make sense
 * together, so a test can describe pages that contradict themselves. The field makers encode
 * values as little-endian bytes along with a type and a count, Image() joins them with the page's
 * bytes, and BuildTiff() lays out the file. Offsets into a page's bytes stay relative until
 * BuildTiff() knows where those bytes lie. The file holds the header, then the bytes of all pages,
 * then each directory behind its own longer values, chained in the order given.
 */
#pragma once
// Small little-endian TIFF files made directory by directory, for what no tool writes. Each directory
// brings its bytes (its strip, or whatever its fields point into); a field made by InStrip() holds
// offsets into them, such as the StripOffsets field made by Strip().

#include "filters/testing/FilterTestFiles.h"

#include <algorithm>
#include <string>

struct TiffField {
    uint16_t nTag;
    uint16_t nType;
    // Counts values, not bytes: three SHORTs have a count of 3 and fill six bytes.
    uint32_t nCount;
    Bytes values;  // little-endian
    bool bInStrip; // LONG values that are offsets into the directory's bytes
};

// Keeps the low 16 bits; anything above them is dropped silently.
inline void Append16(Bytes& bytes, uint32_t nValue) {
    bytes.insert(bytes.end(), {static_cast<uint8_t>(nValue), static_cast<uint8_t>(nValue >> 8)});
}

inline void Append32(Bytes& bytes, uint32_t nValue) {
    Append16(bytes, nValue & 0xFFFF);
    Append16(bytes, nValue >> 16);
}

inline TiffField Short(uint16_t nTag, std::initializer_list<uint32_t> values) {
    TiffField field{nTag, 3, static_cast<uint32_t>(values.size()), {}, false};
    for (const uint32_t nValue : values) {
        Append16(field.values, nValue);
    }
    return field;
}

inline TiffField Long(uint16_t nTag, uint32_t nValue) {
    TiffField field{nTag, 4, 1, {}, false};
    Append32(field.values, nValue);
    return field;
}

inline TiffField Rational(uint16_t nTag, uint32_t nNumerator, uint32_t nDenominator) {
    TiffField field{nTag, 5, 1, {}, false};
    Append32(field.values, nNumerator);
    Append32(field.values, nDenominator);
    return field;
}

inline TiffField Ascii(uint16_t nTag, const std::string& strText) {
    // The count takes in the closing zero: a two-letter text has count 3 and still fits into the
    // four bytes of its entry.
    TiffField field{nTag, 2, static_cast<uint32_t>(strText.size() + 1), Bytes(strText.begin(), strText.end()),
                    false};
    field.values.push_back(0);
    return field;
}

// LONG offsets into the directory's bytes.
inline TiffField InStrip(uint16_t nTag, const std::vector<uint32_t>& offsets) {
    TiffField field{nTag, 4, static_cast<uint32_t>(offsets.size()), {}, true};
    for (const uint32_t nOffset : offsets) {
        Append32(field.values, nOffset);
    }
    return field;
}

inline TiffField Strip() {
    return InStrip(273, {0});
}

struct TiffDirectory {
    std::vector<TiffField> fields;
    Bytes strip;
    // Makes the chain endless, but only on the last directory: if another follows, BuildTiff()
    // overwrites this link with that one's offset.
    bool bPointsToItself = false;
};

// A one-strip image of the given size and depth with these extra fields.
inline TiffDirectory Image(uint32_t nWidth, uint32_t nHeight, uint32_t nBits, std::vector<TiffField> extra,
                           Bytes strip) {
    TiffDirectory directory{{Long(256, nWidth), Long(257, nHeight), Strip()}, std::move(strip), false};
    directory.fields.push_back(nBits == 24 ? Short(258, {8, 8, 8}) : Short(258, {nBits}));
    if (nBits == 24) {
        directory.fields.push_back(Short(277, {3}));
    }
    // Nothing is replaced here: an extra field whose tag is already present becomes a second entry
    // of that tag.
    directory.fields.insert(directory.fields.end(), extra.begin(), extra.end());
    return directory;
}

inline Bytes BuildTiff(std::vector<TiffDirectory> directories) {
    Bytes file{'I', 'I', 42, 0, 0, 0, 0, 0};
    std::vector<uint32_t> stripOffsets;
    for (const TiffDirectory& directory : directories) {
        stripOffsets.push_back(static_cast<uint32_t>(file.size()));
        file.insert(file.end(), directory.strip.begin(), directory.strip.end());
    }
    // Where the next directory's offset has to be written: at first the header's slot at byte 4,
    // later the last four bytes of the directory before.
    size_t nNextSlot = 4;
    for (size_t d = 0; d < directories.size(); ++d) {
        TiffDirectory& directory = directories[d];
        // TIFF wants the entries in ascending order of tag, while callers add fields in any order.
        std::sort(directory.fields.begin(), directory.fields.end(),
                  [](const TiffField& a, const TiffField& b) { return a.nTag < b.nTag; });
        for (TiffField& field : directory.fields) {
            // Rebasing has to come before long values move out of the entry, because from then on
            // the field holds a file offset. If the first page has six bytes, the second page's
            // begin at 8 + 6 = 14, and its offset 0 becomes 14.
            for (size_t i = 0; field.bInStrip && i < field.values.size(); i += 4) {
                const uint32_t nAt = field.values[i] | (field.values[i + 1] << 8) |
                                     (field.values[i + 2] << 16) | (uint32_t{field.values[i + 3]} << 24);
                Bytes rebased;
                Append32(rebased, nAt + stripOffsets[d]);
                std::copy(rebased.begin(), rebased.end(),
                          field.values.begin() + static_cast<std::ptrdiff_t>(i));
            }
            if (field.values.size() > 4) {
                // Values and directories must begin at even offsets: a size of 17 grows to 18, an
                // even size stays.
                file.resize(file.size() + file.size() % 2);
                const uint32_t nAt = static_cast<uint32_t>(file.size());
                file.insert(file.end(), field.values.begin(), field.values.end());
                field.values.clear();
                Append32(field.values, nAt);
            }
            // Pads short values with zeros to the four bytes that an entry has; longer ones are a
            // four-byte offset by now.
            field.values.resize(4);
        }
        file.resize(file.size() + file.size() % 2);
        const uint32_t nDirectory = static_cast<uint32_t>(file.size());
        for (int i = 0; i < 4; ++i) {
            file[nNextSlot + i] = static_cast<uint8_t>(nDirectory >> (8 * i));
        }
        Append16(file, static_cast<uint32_t>(directory.fields.size()));
        for (const TiffField& field : directory.fields) {
            Append16(file, field.nTag);
            Append16(file, field.nType);
            Append32(file, field.nCount);
            file.insert(file.end(), field.values.begin(), field.values.end());
        }
        nNextSlot = file.size();
        Append32(file, directory.bPointsToItself ? nDirectory : 0);
    }
    return file;
}
