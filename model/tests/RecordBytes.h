#pragma once
// Builds stored bytes field by field, for planting drawing records that a writer would never make.

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <vector>

class CRecordBytes {
public:
    CRecordBytes& Tag(uint16_t tag, uint8_t type, uint8_t count) {
        return Raw({static_cast<uint8_t>(tag), static_cast<uint8_t>(tag >> 8), type, count});
    }
    CRecordBytes& Dword(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    CRecordBytes& Double(double v) {
        const auto u = std::bit_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            m_bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    CRecordBytes& Raw(std::initializer_list<uint8_t> bytes) {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    CRecordBytes& DwordField(uint16_t tag, uint32_t v) { return Tag(tag, 3, 1).Dword(v); }
    CRecordBytes& PointField(uint16_t tag, double x, double y) { return Tag(tag, 4, 2).Double(x).Double(y); }
    // The object list header with its four points at their defaults.
    CRecordBytes& ObjectList(uint32_t nObjects) {
        Tag(0x300, 0, 5).DwordField(0x301, nObjects);
        return PointField(0x302, 0, 0)
            .PointField(0x303, 297, 210)
            .PointField(0x304, 0, 0)
            .PointField(0x305, 0, 0);
    }
    // The start of an object record: its group header, the type code and the layer index. The group
    // counts nExtraCommon more common fields, which the caller adds before TypeFieldCount.
    CRecordBytes& ObjectStart(uint32_t nType, uint8_t nExtraCommon = 0) {
        return Tag(0x400, 0, static_cast<uint8_t>(3 + nExtraCommon))
            .DwordField(0x401, nType)
            .DwordField(0x402, 0);
    }
    CRecordBytes& TypeFieldCount(uint32_t nTypeFields) { return DwordField(0x408, nTypeFields); }

    const std::vector<uint8_t>& Get() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};
