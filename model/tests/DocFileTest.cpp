/*
 * Checks the binary file layer that the records are built on: field headers, little-endian values,
 * strings, position and scrambling. Tests either write through CDocFile and inspect the raw bytes
 * on disk, or place raw bytes there and read them through CDocFile, so a mistake shared by writer
 * and reader cannot hide. The file carries no layout of its own, so reads have to follow the order
 * of the writes. Failures arrive as exceptions: CNotSupportedException for truncated data and
 * refused counts, CFileException for a file that is not there.
 */
#include "model/DocFile.h"

#include "common/FileException.h"
#include "common/NotSupportedException.h"
#include "model/FieldType.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

class DocFileTest : public ::testing::Test {
protected:
    void OpenForWriting(CDocFile& file) {
        ASSERT_TRUE(file.Open(m_strPath, CDocFile::modeCreate | CDocFile::modeWrite));
    }
    void OpenForReading(CDocFile& file) { ASSERT_TRUE(file.Open(m_strPath, CDocFile::modeRead)); }

    // Declared first because m_strPath is initialised from it.
    CTempDir m_dir;
    const std::string m_strPath = m_dir.File("doc.bin");
};

} // namespace

TEST_F(DocFileTest, FieldHeaderIsTagTypeCount) {
    CDocFile out;
    OpenForWriting(out);
    out.WriteTag(0x203, ftDword, 1);
    out.Close();
    // The tag takes two bytes, low byte first, then type and count take one each: 0x203 becomes 03
    // 02.
    EXPECT_EQ(ReadFileBytes(m_strPath), (std::vector<uint8_t>{0x03, 0x02, 0x03, 0x01}));

    CDocFile in;
    OpenForReading(in);
    uint16_t tag = 0;
    uint8_t type = 0, count = 0;
    in.ReadTag(tag, type, count);
    EXPECT_EQ(tag, 0x203);
    EXPECT_EQ(type, ftDword);
    EXPECT_EQ(count, 1);
    in.Close();
}

TEST_F(DocFileTest, ValuesAreLittleEndianAndReadBack) {
    CDocFile out;
    OpenForWriting(out);
    // Arguments wider than the field lose their upper bits: 0x1FE is stored as FE and 0x1ABCD as
    // CD AB.
    out.WriteByte(0x1FE);
    out.WriteWord(0x1ABCD);
    out.WriteDword(uint32_t{0xF1020304});
    out.WriteDword(int32_t{-2});
    out.WriteDouble(-1.5);
    // Stored as its three characters alone, with neither length nor terminator, so the reader has
    // to be given the same length.
    out.WriteFixedString("Cut", 3);
    out.WriteBytes("\x00\xFF", 2);
    out.Close();
    EXPECT_EQ(ReadFileBytes(m_strPath),
              (std::vector<uint8_t>{0xFE,                                       // byte
                                    0xCD, 0xAB,                                 // word
                                    0x04, 0x03, 0x02, 0xF1,                     // dword
                                    0xFE, 0xFF, 0xFF, 0xFF,                     // -2
                                    0,    0,    0,    0,    0,   0, 0xF8, 0xBF, // -1.5
                                    'C',  'u',  't',  0x00, 0xFF}));

    CDocFile in;
    OpenForReading(in);
    int nByte = 0, nWord = 0;
    uint32_t nUnsigned = 0;
    int32_t nSigned = 0;
    double d = 0;
    std::string s;
    uint8_t raw[2] = {};
    in.ReadByte(nByte);
    in.ReadWord(nWord);
    in.ReadDword(nUnsigned);
    in.ReadDword(nSigned);
    in.ReadDouble(d);
    in.ReadFixedString(s, 3);
    in.ReadBytes(raw, 2);
    EXPECT_EQ(nByte, 0xFE) << "zero-extended";
    EXPECT_EQ(nWord, 0xABCD) << "zero-extended";
    EXPECT_EQ(nUnsigned, 0xF1020304u);
    EXPECT_EQ(nSigned, -2);
    EXPECT_EQ(d, -1.5);
    EXPECT_EQ(s, "Cut");
    EXPECT_EQ(raw[0], 0x00);
    EXPECT_EQ(raw[1], 0xFF);
    EXPECT_FALSE(in.HasMoreData());
    in.Close();
}

TEST_F(DocFileTest, EveryReadHelperRaisesNotSupportedOnATruncatedFile) {
    // nNeeded is the exact number of bytes the helper consumes; the file's size is worked out from
    // it.
    struct Case {
        const char* pszHelper;
        size_t nNeeded;
        std::function<void(CDocFile&)> read;
    };
    const Case cases[] = {
        {"ReadTag", 4,
         [](CDocFile& f) {
             uint16_t t;
             uint8_t y, c;
             f.ReadTag(t, y, c);
         }},
        {"ReadByte", 1,
         [](CDocFile& f) {
             int v;
             f.ReadByte(v);
         }},
        {"ReadWord", 2,
         [](CDocFile& f) {
             int v;
             f.ReadWord(v);
         }},
        {"ReadDword unsigned", 4,
         [](CDocFile& f) {
             uint32_t v;
             f.ReadDword(v);
         }},
        {"ReadDword signed", 4,
         [](CDocFile& f) {
             int32_t v;
             f.ReadDword(v);
         }},
        {"ReadDouble", 8,
         [](CDocFile& f) {
             double v;
             f.ReadDouble(v);
         }},
        {"ReadFixedString", 200,
         [](CDocFile& f) {
             std::string s;
             f.ReadFixedString(s, 200);
         }},
        {"ReadBytes", 3 * CDocFile::kBufferSize,
         [](CDocFile& f) {
             std::vector<uint8_t> v(3 * CDocFile::kBufferSize);
             f.ReadBytes(v.data(), v.size());
         }},
    };
    for (const Case& c : cases) {
        // One byte short, after a field that did arrive whole.
        std::vector<uint8_t> bytes(4 + c.nNeeded - 1, 0x41);
        // For ReadTag this makes 7 bytes: the first dword takes 4 and leaves 3 where 4 are needed.
        // The request of three buffer sizes covers a read that runs short only after several
        // buffers.
        WriteFileBytes(m_strPath, bytes);
        CDocFile in;
        OpenForReading(in);
        uint32_t nFirst = 0;
        in.ReadDword(nFirst);
        EXPECT_THROW(c.read(in), CNotSupportedException) << c.pszHelper;
        // A failed read must not leave the file in a state where a repeated call seems to succeed.
        EXPECT_THROW(c.read(in), CNotSupportedException) << c.pszHelper << " at the end of the file";
        in.Abort();
    }
}

TEST_F(DocFileTest, ReadingAnUnopenedFileIsAMissingFile) {
    CDocFile in;
    // The result of Open is ignored on purpose: the failure has to surface at the first read, with
    // its cause.
    in.Open(m_dir.File("missing.ZVD"), CDocFile::modeRead);
    uint16_t tag;
    uint8_t type, count;
    // Caught by hand, since EXPECT_THROW would check the type but not m_cause.
    try {
        in.ReadTag(tag, type, count);
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
}

// The count is a single byte in the header, so 256 would be stored as 0 and the reader would lose
// its place.
TEST_F(DocFileTest, CountsAbove255AreRefused) {
    const std::string s256(256, 'n');
    CDocFile out;
    OpenForWriting(out);
    EXPECT_THROW(out.WriteTag(0x201, ftString, 256), CNotSupportedException);
    EXPECT_THROW(out.WriteFixedString(s256, 256), CNotSupportedException);
    EXPECT_THROW(out.WriteFixedString("abc", 4), CNotSupportedException) << "beyond the string";
    out.Close();
    EXPECT_TRUE(ReadFileBytes(m_strPath).empty()) << "a refused field writes nothing";

    // The same object is opened again after Close, now with 255, the largest count that fits.
    OpenForWriting(out);
    out.WriteTag(0x201, ftString, 255);
    out.WriteFixedString(s256, 255);
    out.Close();
    CDocFile in;
    OpenForReading(in);
    uint16_t tag;
    uint8_t type, count;
    std::string s;
    in.ReadTag(tag, type, count);
    in.ReadFixedString(s, count);
    EXPECT_EQ(s, s256.substr(0, 255));
    in.Close();
}

TEST_F(DocFileTest, FixedStringEndsAtItsFirstNul) {
    WriteFileBytes(m_strPath, {'a', 'b', 0, 'c', 'x'});
    CDocFile in;
    OpenForReading(in);
    std::string s = "previous";
    // A length of zero consumes nothing but still clears what the string held before.
    in.ReadFixedString(s, 0);
    EXPECT_EQ(s, "");
    // Takes a, b, NUL and c from the file but keeps only the part before the NUL; the next read
    // therefore starts at x.
    in.ReadFixedString(s, 4);
    EXPECT_EQ(s, "ab");
    in.ReadFixedString(s, 1);
    EXPECT_EQ(s, "x") << "all four bytes were consumed";
    in.Close();
}

TEST_F(DocFileTest, HasMoreDataLeavesThePositionAlone) {
    WriteFileBytes(m_strPath, {1, 2});
    CDocFile in;
    OpenForReading(in);
    int v = 0;
    EXPECT_TRUE(in.HasMoreData());
    // Looking ahead must not move the position, or the ReadByte after it would skip a byte.
    EXPECT_EQ(in.GetPosition(), 0u);
    in.ReadByte(v);
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(in.HasMoreData());
    in.ReadByte(v);
    EXPECT_EQ(v, 2);
    EXPECT_FALSE(in.HasMoreData());
    EXPECT_EQ(in.GetPosition(), 2u);
    in.Close();
}

TEST_F(DocFileTest, ScramblingRoundTripsWithoutTouchingTheCallersBytes) {
    // Longer than one buffer, so the scrambled block has to cross a buffer boundary.
    std::vector<uint8_t> plain(CDocFile::kBufferSize + 4321);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>(i * 7);
    const auto plainCopy = plain;

    CDocFile out;
    OpenForWriting(out);
    out.WriteBytes("HEAD", 4); // the plain part before scrambling starts
    out.m_bScramble = true;
    out.WriteTag(0x203, ftDword, 1);
    out.WriteDword(uint32_t{0x00FF8040});
    out.WriteBytes(plain.data(), plain.size());
    out.Close();
    EXPECT_FALSE(out.m_bScramble) << "Close switches scrambling off";
    EXPECT_EQ(plain, plainCopy);

    const auto disk = ReadFileBytes(m_strPath);
    // Four plain bytes, then a four-byte field header and a four-byte dword, then the block.
    ASSERT_EQ(disk.size(), 4 + 8 + plain.size());
    EXPECT_EQ(std::string(disk.begin(), disk.begin() + 4), "HEAD");
    std::vector<uint8_t> expected = {0x03, 0x02, 0x03, 0x01, 0x40, 0x80, 0xFF, 0x00};
    expected.insert(expected.end(), plain.begin(), plain.end());
    std::vector<uint8_t> scrambled(disk.begin() + 4, disk.end());
    for (size_t i = 0; i < scrambled.size(); ++i)
        ASSERT_NE(scrambled[i], expected[i]) << "byte " << i << " stored plain";
    // Applying the scrambling a second time restores the plain bytes, so one function serves both
    // directions.
    CDocFile::ScrambleBytes(scrambled.data(), scrambled.size());
    EXPECT_EQ(scrambled, expected);

    CDocFile in;
    OpenForReading(in);
    char head[4];
    in.ReadBytes(head, 4);
    // Must be switched on at the offset where the writer did so, after the four plain bytes; any
    // earlier and the head would come back garbled.
    in.m_bScramble = true;
    uint16_t tag;
    uint8_t type, count;
    uint32_t nValue = 0;
    in.ReadTag(tag, type, count);
    in.ReadDword(nValue);
    EXPECT_EQ(tag, 0x203);
    EXPECT_EQ(nValue, 0x00FF8040u);
    std::vector<uint8_t> back(plain.size());
    in.ReadBytes(back.data(), back.size());
    EXPECT_EQ(back, plain);
    in.Abort();
    EXPECT_FALSE(in.m_bScramble) << "Abort switches scrambling off";
}
