#pragma once

#include "platform/file/BufferedFile.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The magic that writers copy into the first 16 bytes of a file header.
inline constexpr std::string_view g_strDocFileMagic = "QUORVANE PRT&CUT";

// The document file: the buffered file with the typed helpers of the tagged field stream.
// All values are little-endian. Every failure is an exception; a value cut short by the end of
// the file raises CNotSupportedException, so a truncated file fails its load like any bad record.
class CDocFile : public CBufferedFile {
public:
    static constexpr unsigned kMaxFieldCount = 255; // the count byte of a field header

    void ReadTag(uint16_t& tag, uint8_t& type, uint8_t& count) {
        uint8_t b[4];
        ReadExact(b, sizeof b);
        tag = static_cast<uint16_t>(b[0] | b[1] << 8);
        type = b[2];
        count = b[3];
    }
    void ReadByte(int& v) {
        uint8_t b;
        ReadExact(&b, 1);
        v = b;
    }
    void ReadWord(int& v) {
        uint8_t b[2];
        ReadExact(b, sizeof b);
        v = b[0] | b[1] << 8;
    }
    void ReadDword(uint32_t& v) {
        uint8_t b[4];
        ReadExact(b, sizeof b);
        v = LoadLE32(b);
    }
    void ReadDword(int32_t& v) {
        uint32_t u;
        ReadDword(u);
        v = static_cast<int32_t>(u);
    }
    void ReadDouble(double& v) {
        uint8_t b[8];
        ReadExact(b, sizeof b);
        v = std::bit_cast<double>(static_cast<uint64_t>(LoadLE32(b + 4)) << 32 | LoadLE32(b));
    }
    // The text ends at its first NUL byte, if it has one.
    void ReadFixedString(std::string& s, unsigned n);
    void ReadBytes(void* p, size_t n) { ReadExact(p, n); }
    // Leaves the logical position where it was.
    bool HasMoreData();

    // A count above 255 cannot be stored and is refused.
    void WriteTag(uint16_t tag, uint8_t type, unsigned count) {
        if (count > kMaxFieldCount)
            ThrowNotSupported();
        const uint8_t b[4] = {static_cast<uint8_t>(tag), static_cast<uint8_t>(tag >> 8), type,
                              static_cast<uint8_t>(count)};
        WriteBuffered(b, sizeof b, false);
    }
    void WriteByte(int v) {
        const auto b = static_cast<uint8_t>(v);
        WriteBuffered(&b, 1, false);
    }
    void WriteWord(int v) {
        const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        WriteBuffered(b, sizeof b, false);
    }
    void WriteDword(uint32_t v) {
        uint8_t b[4];
        StoreLE32(b, v);
        WriteBuffered(b, sizeof b, false);
    }
    void WriteDword(int32_t v) { WriteDword(static_cast<uint32_t>(v)); }
    void WriteDouble(double v) {
        const auto u = std::bit_cast<uint64_t>(v);
        uint8_t b[8];
        StoreLE32(b, static_cast<uint32_t>(u));
        StoreLE32(b + 4, static_cast<uint32_t>(u >> 32));
        WriteBuffered(b, sizeof b, false);
    }
    // Writes the first n bytes of s; n above 255 or beyond the end of s is refused.
    void WriteFixedString(const std::string& s, unsigned n);
    void WriteBytes(const void* p, size_t n) { WriteBuffered(p, n, false); }

    // Set by the output settings reader just before it rejects a stored paper size.
    bool m_bPaperSizeRejected = false;
    // Carry of the random filler between two header fills of a memory-card file.
    uint32_t m_nRandomCarry = 0;

private:
    [[noreturn]] static void ThrowNotSupported();

    void ReadExact(void* p, size_t n) {
        if (Read(p, n) != n)
            ThrowNotSupported();
    }
    static uint32_t LoadLE32(const uint8_t* b) {
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
               static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    }
    static void StoreLE32(uint8_t* b, uint32_t v) {
        b[0] = static_cast<uint8_t>(v);
        b[1] = static_cast<uint8_t>(v >> 8);
        b[2] = static_cast<uint8_t>(v >> 16);
        b[3] = static_cast<uint8_t>(v >> 24);
    }
};
