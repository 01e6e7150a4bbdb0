/*
 * Packs a copy-data record into one message and unpacks it again, both by the same eight-byte
 * header. With identifier 7 and a block of three bytes the message has 11 bytes, and its second
 * word holds 3.
 */
#include "platform/CopyData.h"

namespace {

void PutWord(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t GetWord(std::span<const uint8_t> bytes) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | bytes[static_cast<size_t>(i)];
    return value;
}

} // namespace

std::vector<uint8_t> EncodeCopyData(const CCopyData& record) {
    std::vector<uint8_t> message;
    message.reserve(kCopyDataHeaderBytes + record.m_data.size());
    PutWord(message, record.m_nDataId);
    PutWord(message, static_cast<uint32_t>(record.m_data.size()));
    message.insert(message.end(), record.m_data.begin(), record.m_data.end());
    return message;
}

std::optional<CCopyData> DecodeCopyData(std::span<const uint8_t> message) {
    if (message.size() < kCopyDataHeaderBytes)
        return std::nullopt;
    const uint32_t size = GetWord(message.subspan(4, 4));
    // The size must match exactly, so a truncated message and one with trailing bytes are both
    // refused; a bare header with size 0 gives an empty block.
    if (size > kMaxCopyDataBytes || message.size() != kCopyDataHeaderBytes + size)
        return std::nullopt;
    const std::span<const uint8_t> block = message.subspan(kCopyDataHeaderBytes);
    return CCopyData{GetWord(message.first(4)), std::vector<uint8_t>(block.begin(), block.end())};
}
