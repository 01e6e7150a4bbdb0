#pragma once
// A copy-data message between two instances of a program: a data identifier and a block of bytes.
// On the wire: the identifier and the block's size as little-endian 32-bit words, then the block.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct CCopyData {
    uint32_t m_nDataId = 0;
    std::vector<uint8_t> m_data;
};

// The largest block a receiver takes; larger messages are dropped unread.
inline constexpr size_t kMaxCopyDataBytes = 4096;
inline constexpr size_t kCopyDataHeaderBytes = 8;

std::vector<uint8_t> EncodeCopyData(const CCopyData& record);
// The record of a message that holds exactly one whole record within the limit; nothing otherwise.
std::optional<CCopyData> DecodeCopyData(std::span<const uint8_t> message);
