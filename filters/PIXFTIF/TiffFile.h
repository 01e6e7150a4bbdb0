#pragma once
// A TIFF file's numbers in its byte order, and its directory entries with their values decoded by
// field type. Values of four bytes or fewer sit in the entry itself, larger ones at its offset.

#include <cstdint>
#include <string>

enum TiffType : uint16_t { tiffByte = 1, tiffAscii = 2, tiffShort = 3, tiffLong = 4, tiffRational = 5 };

struct TiffEntry {
    uint16_t nTag = 0;
    uint16_t nType = 0;
    uint32_t nCount = 0;
    uint64_t nValueAt = 0; // where the values are: in the entry, or at the offset it holds
};

class CTiffFile {
public:
    // Reads the file header; 103 when it is not a TIFF header.
    explicit CTiffFile(int fd);

    uint32_t FirstDirectory() const { return m_nFirstDirectory; }
    bool IsBigEndian() const { return m_bBigEndian; }
    int Descriptor() const { return m_fd; }

    // False when the bytes cannot be read.
    bool U16(uint64_t nAt, uint16_t& nValue) const;
    bool U32(uint64_t nAt, uint32_t& nValue) const;
    // Raise 103 when the bytes cannot be read.
    uint16_t U16(uint64_t nAt) const;
    uint32_t U32(uint64_t nAt) const;

    TiffEntry Entry(uint64_t nAt) const;
    // Value i of an entry as a number: BYTE, SHORT and LONG as they are, RATIONAL as its integer
    // quotient (0 when either part is 0); other types 0.
    uint32_t Value(const TiffEntry& entry, uint32_t i = 0) const;
    // The bytes of an ASCII entry, at most nMax - 1 of them, up to the first NUL.
    std::string Text(const TiffEntry& entry, size_t nMax) const;

    static unsigned TypeSize(uint16_t nType);

private:
    int m_fd;
    bool m_bBigEndian = false;
    uint32_t m_nFirstDirectory = 0;
};
