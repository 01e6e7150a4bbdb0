/*
 * Turns conversation frames into bytes and back. EncodeConversationFrame writes the fields in the
 * order in which DecodeBody reads them, so a change to one needs the same change in the other.
 * CConversationFrameReader gathers stream bytes through Append; the caller then repeats Next until
 * it stops returning a frame, since one Append may complete several. After a refused frame the
 * reader stays broken: Append drops its bytes and Next reports nothing else.
 */
#include "platform/ConversationFrame.h"

#include <limits>

namespace {

constexpr size_t kLengthBytes = 4;
// Kind, value and the two name lengths.
constexpr size_t kFixedBodyBytes = 1 + 4 + 2 + 2;

void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t GetU32(const uint8_t* p) {
    // The top byte is widened to unsigned first: as an int, a byte of 0x80 or more would be
    // shifted into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t GetU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool IsKnownKind(uint8_t nKind) {
    // Holds while the kinds are numbered without gaps; a kind added after adviseDataReply is
    // refused until the upper bound moves.
    return nKind >= static_cast<uint8_t>(ConversationKind::connect) &&
           nKind <= static_cast<uint8_t>(ConversationKind::adviseDataReply);
}

// Reads a name of 16 bits of length at the position, which moves past it.
bool TakeName(std::span<const uint8_t> body, size_t& nPos, std::string& strName) {
    // Both checks compare with the bytes left, which keeps nPos within the body, so the
    // subtraction cannot wrap.
    if (body.size() - nPos < 2)
        return false;
    const size_t nLength = GetU16(body.data() + nPos);
    nPos += 2;
    if (body.size() - nPos < nLength)
        return false;
    strName.assign(reinterpret_cast<const char*>(body.data() + nPos), nLength);
    nPos += nLength;
    return true;
}

// Fills the frame field by field, so after a false it may hold part of the refused body.
bool DecodeBody(std::span<const uint8_t> body, CConversationFrame& frame) {
    if (body.size() < kFixedBodyBytes || !IsKnownKind(body[0]))
        return false;
    frame.m_nKind = static_cast<ConversationKind>(body[0]);
    frame.m_nValue = GetU32(body.data() + 1);
    size_t nPos = 5;
    if (!TakeName(body, nPos, frame.m_strName) || !TakeName(body, nPos, frame.m_strTopic))
        return false;
    frame.m_data.assign(body.begin() + static_cast<std::ptrdiff_t>(nPos), body.end());
    return true;
}

} // namespace

std::optional<std::vector<uint8_t>> EncodeConversationFrame(const CConversationFrame& frame) {
    // For the name AB, the topic C and no data this is 9 + 3 = 12: the length word says 12 and the
    // whole frame takes 16 bytes.
    const size_t nBody =
        kFixedBodyBytes + frame.m_strName.size() + frame.m_strTopic.size() + frame.m_data.size();
    if (frame.m_strName.size() > std::numeric_limits<uint16_t>::max() ||
        frame.m_strTopic.size() > std::numeric_limits<uint16_t>::max() ||
        nBody > kMaxConversationFrameBytes - kLengthBytes)
        return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(kLengthBytes + nBody);
    PutU32(out, static_cast<uint32_t>(nBody));
    out.push_back(static_cast<uint8_t>(frame.m_nKind));
    PutU32(out, frame.m_nValue);
    PutU16(out, static_cast<uint16_t>(frame.m_strName.size()));
    out.insert(out.end(), frame.m_strName.begin(), frame.m_strName.end());
    PutU16(out, static_cast<uint16_t>(frame.m_strTopic.size()));
    out.insert(out.end(), frame.m_strTopic.begin(), frame.m_strTopic.end());
    out.insert(out.end(), frame.m_data.begin(), frame.m_data.end());
    return out;
}

void CConversationFrameReader::Append(std::span<const uint8_t> bytes) {
    if (m_bBroken)
        return;
    // What was read already goes before the buffer grows.
    if (m_nRead > 0) {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_nRead));
        m_nRead = 0;
    }
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

CConversationFrameReader::Status CConversationFrameReader::Next(CConversationFrame& frame) {
    if (m_bBroken)
        return Status::broken;
    const std::span<const uint8_t> unread = std::span(m_buffer).subspan(m_nRead);
    if (unread.size() < kLengthBytes)
        return Status::needMore;
    const size_t nBody = GetU32(unread.data());
    // Tested before the wait for the body, so a length beyond the limit is refused as soon as its
    // four bytes are there.
    if (nBody > kMaxConversationFrameBytes - kLengthBytes) {
        m_bBroken = true;
        return Status::broken;
    }
    if (unread.size() - kLengthBytes < nBody)
        return Status::needMore;
    if (!DecodeBody(unread.subspan(kLengthBytes, nBody), frame)) {
        m_bBroken = true;
        return Status::broken;
    }
    // Only the read mark moves here; the next Append removes the bytes.
    m_nRead += kLengthBytes + nBody;
    return Status::frame;
}
