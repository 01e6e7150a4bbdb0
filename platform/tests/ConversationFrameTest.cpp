/*
 * Checks that frames survive encoding, splitting and decoding, and that malformed bytes stop the
 * reader for good. Encoded turns a frame into bytes; ReadAll feeds bytes to a fresh
 * CConversationFrameReader piece by piece and drains Next after each Append. The reader answers
 * frame while whole frames come out, needMore when the bytes run out, and broken when they cannot
 * be a frame. The fuzz test closes the loop by encoding again what the reader accepted.
 */
#include "platform/ConversationFrame.h"

#include <gtest/gtest.h>
#include <random>

namespace {

CConversationFrame Poke(std::vector<uint8_t> data) {
    return {ConversationKind::poke, 1, "TRACELOOM", "", std::move(data)};
}

// EXPECT, not ASSERT: a fatal gtest assertion cannot be used in a function that returns a value. A
// refused frame is recorded as a failure and gives no bytes.
std::vector<uint8_t> Encoded(const CConversationFrame& frame) {
    const auto bytes = EncodeConversationFrame(frame);
    EXPECT_TRUE(bytes);
    return bytes.value_or(std::vector<uint8_t>{});
}

// Every frame the bytes give, fed in pieces of the size; the reader's last status.
CConversationFrameReader::Status ReadAll(const std::vector<uint8_t>& bytes, size_t nPiece,
                                         std::vector<CConversationFrame>& frames) {
    CConversationFrameReader reader;
    CConversationFrameReader::Status status = CConversationFrameReader::Status::needMore;
    // nPiece must be above zero or the loop never advances. Empty input returns needMore without
    // asking the reader.
    for (size_t nAt = 0; nAt < bytes.size(); nAt += nPiece) {
        reader.Append(std::span(bytes).subspan(nAt, std::min(nPiece, bytes.size() - nAt)));
        CConversationFrame frame;
        // One piece can complete several frames, so Next is called until it gives no more.
        while ((status = reader.Next(frame)) == CConversationFrameReader::Status::frame)
            frames.push_back(frame);
        if (status == CConversationFrameReader::Status::broken)
            break;
    }
    return status;
}

} // namespace

TEST(ConversationFrame, TheWireFormIsLengthKindValueNamesAndData) {
    const std::vector<uint8_t> bytes =
        Encoded({ConversationKind::connect, 0x01020304, "AB", "C", std::vector<uint8_t>{0xEE}});
    // 13 counts what follows the length word: kind 1, value 4, the two name lengths 4, "AB" 2, "C"
    // 1 and data 1. Numbers are little-endian, so 0x01020304 is written 4, 3, 2, 1.
    const std::vector<uint8_t> expected = {13, 0, 0, 0, 1, 4, 3, 2, 1, 2, 0, 'A', 'B', 1, 0, 'C', 0xEE};
    EXPECT_EQ(bytes, expected);
}

TEST(ConversationFrame, FramesComeBackWholeAndInOrderHoweverTheBytesArrive) {
    // The 300 data bytes make a body of 318, which needs the second byte of the length word; the
    // last frame has no names and no data.
    const std::vector<CConversationFrame> sent = {
        {ConversationKind::connect, 0, "TRACELOOM", "TRACELOOM", {}},
        Poke({'/', 'T', 0}),
        {ConversationKind::adviseData, 1, "TRACELOOM", "", std::vector<uint8_t>(300, 'x')},
        {ConversationKind::adviseDataReply, 1, "", "", {}},
    };
    std::vector<uint8_t> stream;
    for (const CConversationFrame& frame : sent) {
        const std::vector<uint8_t> bytes = Encoded(frame);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    // Pieces of 1 and 3 split the length word itself; the whole stream at once makes one Append
    // deliver four frames.
    for (const size_t nPiece : {size_t{1}, size_t{3}, size_t{17}, stream.size()}) {
        std::vector<CConversationFrame> received;
        EXPECT_EQ(ReadAll(stream, nPiece, received), CConversationFrameReader::Status::needMore) << nPiece;
        EXPECT_EQ(received, sent) << nPiece;
    }
}

TEST(ConversationFrame, TheLimitHoldsOnBothSides) {
    // The length word takes 4, kind, value and the two name lengths take 9, and the letters of
    // TRACELOOM take 9.
    const size_t nLargestData = kMaxConversationFrameBytes - 4 - 9 - 9;
    const auto largest = EncodeConversationFrame(Poke(std::vector<uint8_t>(nLargestData, 1)));
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->size(), kMaxConversationFrameBytes);
    EXPECT_FALSE(EncodeConversationFrame(Poke(std::vector<uint8_t>(nLargestData + 1, 1))));
    std::vector<CConversationFrame> received;
    EXPECT_EQ(ReadAll(*largest, 4096, received), CConversationFrameReader::Status::needMore);
    EXPECT_EQ(received.size(), 1u);

    // A length over the limit breaks the stream before its body arrives, and for good.
    std::vector<uint8_t> tooLong = *largest;
    // Byte 0 is the low byte of the length, so the claimed body grows to one byte over the limit.
    // This needs a low byte below 0xFF, which would otherwise wrap to 0.
    tooLong[0] = static_cast<uint8_t>(tooLong[0] + 1);
    received.clear();
    CConversationFrameReader reader;
    reader.Append(std::span(tooLong).first(4));
    CConversationFrame frame;
    EXPECT_EQ(reader.Next(frame), CConversationFrameReader::Status::broken);
    reader.Append(*largest);
    EXPECT_EQ(reader.Next(frame), CConversationFrameReader::Status::broken);
}

TEST(ConversationFrame, BodiesThatDoNotHoldWhatTheySayBreakTheStream) {
    // In the fourth row a name of 2 takes 'A' and the next 0, which leaves one byte for the
    // two-byte topic length. In the last row the topic claims 5 bytes and 2 remain.
    const std::vector<std::vector<uint8_t>> broken = {
        {5, 0, 0, 0, 1, 0, 0, 0, 0},                        // shorter than kind, value and name lengths
        {9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},            // kind 0
        {9, 0, 0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0},           // kind 11
        {10, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 'A', 0, 0},      // the name runs into the topic's length
        {11, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 5, 0, 'A', 'B'}, // the topic runs past the body
    };
    for (const std::vector<uint8_t>& bytes : broken) {
        std::vector<CConversationFrame> received;
        EXPECT_EQ(ReadAll(bytes, bytes.size(), received), CConversationFrameReader::Status::broken)
            << int(bytes[0]);
        EXPECT_TRUE(received.empty());
    }
}

// Mutated streams of valid frames: every frame read is one the encoder can write again, and the
// reader never reads past what it was given (the sanitizers watch).
TEST(ConversationFrame, FuzzedStreamsGiveSoundFramesOrBreak) {
    // The fixed seed makes each run mutate the same way, so a failure can be repeated.
    std::mt19937 rng(61121);
    std::vector<uint8_t> seed;
    for (const CConversationFrame& frame :
         {CConversationFrame{ConversationKind::connect, 0, "TRACELOOM", "TRACELOOM", {}}, Poke({'/', 0}),
          CConversationFrame{ConversationKind::adviseData, 1, "TRACELOOM", "",
                             std::vector<uint8_t>(40, 'p')}}) {
        const std::vector<uint8_t> bytes = Encoded(frame);
        seed.insert(seed.end(), bytes.begin(), bytes.end());
    }
    int nBroken = 0;
    for (int i = 0; i < 5000; ++i) {
        std::vector<uint8_t> bytes = seed;
        // One to six bytes change, about a third of them to 0xFF, which makes huge lengths likely
        // where it hits a length field.
        for (int k = 0, n = 1 + int(rng() % 6); k < n; ++k)
            bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng() % 3 == 0 ? 0xFF : rng());
        // About one stream in four is also cut short, possibly to nothing, so that input ending
        // inside a frame is covered.
        if (rng() % 4 == 0)
            bytes.resize(rng() % bytes.size());
        std::vector<CConversationFrame> received;
        if (ReadAll(bytes, 1 + rng() % 20, received) == CConversationFrameReader::Status::broken)
            ++nBroken;
        // Frames read before a break count too: what the reader accepted must be within the
        // encoder's own rules.
        for (const CConversationFrame& frame : received)
            ASSERT_TRUE(EncodeConversationFrame(frame));
    }
    // Without a single broken stream the loop would not have exercised the reader's refusals.
    EXPECT_GT(nBroken, 0);
}
