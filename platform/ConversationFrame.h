#pragma once
// The frames of a conversation between two programs over a local socket: a connect with its
// service and topic, pokes, advise starts and stops, advise data, and the reply to each. On the
// wire a frame is its body's length (little-endian 32 bits) and the body: the kind (8 bits), a value
// (32 bits: a format, or a reply's result), the name and the topic (each 16 bits of length and
// the bytes) and the data, which runs to the body's end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class ConversationKind : uint8_t {
    connect = 1,
    connectReply = 2,
    poke = 3,
    pokeReply = 4,
    adviseStart = 5,
    adviseStartReply = 6,
    adviseStop = 7,
    adviseStopReply = 8,
    adviseData = 9,
    adviseDataReply = 10,
};

struct CConversationFrame {
    ConversationKind m_nKind = ConversationKind::connect;
    // The format of a poke, an advise or advise data; the result of a reply.
    uint32_t m_nValue = 0;
    // The service of a connect, else the item.
    std::string m_strName;
    // The topic of a connect.
    std::string m_strTopic;
    std::vector<uint8_t> m_data;

    bool operator==(const CConversationFrame&) const = default;
};

// A whole frame, its length word included, is never larger.
inline constexpr size_t kMaxConversationFrameBytes = 64 * 1024;

// The frame's bytes; nothing when it would be larger than a frame may be.
std::optional<std::vector<uint8_t>> EncodeConversationFrame(const CConversationFrame& frame);

// Takes the bytes of a stream as they come and gives its frames in order. A frame that announces
// more than the limit or whose body does not hold what it says breaks the stream for good.
class CConversationFrameReader {
public:
    enum class Status { frame, needMore, broken };

    void Append(std::span<const uint8_t> bytes);
    Status Next(CConversationFrame& frame);

private:
    std::vector<uint8_t> m_buffer;
    size_t m_nRead = 0;
    bool m_bBroken = false;
};
