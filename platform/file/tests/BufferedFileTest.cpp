/*
 * Exercises CBufferedFile against real files in a temporary folder, with sizes chosen to fall just
 * before, on and just after a buffer boundary. The first group drives the block calls with the
 * default buffer and compares the logical position and the length with what is on disk. The second
 * group drives the byte-wise calls with a smaller buffer and checks the stored cause as well as
 * the data. Expected contents come from Pattern, which makes bytes taken from the wrong buffer
 * load visible.
 */
#include "platform/file/BufferedFile.h"

#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr size_t kBuf = CBufferedFile::kBufferSize;

// Bytes that do not repeat with the buffer size, so a misplaced copy shows.
std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> v(n);
    // The first two terms alone repeat every 65536 bytes, which divides both buffer sizes used
    // here. The shift by 17 breaks that: byte 0 is 0, byte 131072 is 1 and byte 1048576 is 8.
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(i ^ (i >> 8) ^ (i >> 17));
    return v;
}

// The range must lie inside v, since the iterators are not checked.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, size_t from, size_t n) {
    return {v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(from + n)};
}

class BufferedFileTest : public ::testing::Test {
protected:
    // Declared before m_strPath, whose initializer calls it; members are initialized in the order
    // of declaration.
    CTempDir m_dir;
    const std::string m_strPath = m_dir.File("data.bin");
};

} // namespace

TEST_F(BufferedFileTest, SeekBackOneLandsBeforeTheLogicalPosition) {
    const auto data = Pattern(3 * kBuf + 17);
    WriteFileBytes(m_strPath, data);
    // The lengths stop inside the first buffer, one byte short of its end, at its end, and in
    // later loads. The system offset runs ahead of the reader by the bytes read ahead, so a
    // relative seek must discount them: after 10 bytes the answer is 9, whatever was already
    // loaded.
    for (const size_t nRead : {size_t{10}, kBuf - 1, kBuf, kBuf + 5, 2 * kBuf + 3}) {
        CBufferedFile file;
        ASSERT_TRUE(file.Open(m_strPath, CBufferedFile::modeRead));
        std::vector<uint8_t> got(nRead);
        ASSERT_EQ(file.Read(got.data(), nRead), nRead);
        EXPECT_EQ(got, Slice(data, 0, nRead)) << nRead;
        EXPECT_EQ(file.GetPosition(), nRead);
        EXPECT_EQ(file.Seek(-1, CBufferedFile::current), nRead - 1);
        EXPECT_EQ(file.GetPosition(), nRead - 1);
        uint8_t b = 0;
        // Reading the byte again shows that the contents, and not only the reported position,
        // match the seek.
        ASSERT_EQ(file.Read(&b, 1), 1u);
        EXPECT_EQ(b, data[nRead - 1]) << nRead;
        file.Abort();
    }
}

TEST_F(BufferedFileTest, LargeReadsSpanRefillsAndStopAtTheEnd) {
    const auto data = Pattern(3 * kBuf);
    WriteFileBytes(m_strPath, data);
    CBufferedFile file;
    ASSERT_TRUE(file.Open(m_strPath, CBufferedFile::modeRead));
    std::vector<uint8_t> head(100);
    ASSERT_EQ(file.Read(head.data(), head.size()), head.size());
    // Starts 100 bytes into the buffer and takes two and a half buffers, so the copy has to join
    // what is left of one load with later data. It ends at 2621540.
    std::vector<uint8_t> big(2 * kBuf + kBuf / 2);
    ASSERT_EQ(file.Read(big.data(), big.size()), big.size());
    EXPECT_EQ(big, Slice(data, 100, big.size()));
    EXPECT_EQ(file.GetPosition(), 100 + big.size());

    std::vector<uint8_t> rest(kBuf);
    // 3145728 - 2621540 leaves 524188 bytes, fewer than the full buffer asked for next, so that
    // read must come back short.
    const size_t nLeft = data.size() - 100 - big.size();
    ASSERT_EQ(file.Read(rest.data(), rest.size()), nLeft);
    rest.resize(nLeft);
    EXPECT_EQ(rest, Slice(data, data.size() - nLeft, nLeft));
    EXPECT_EQ(file.GetPosition(), data.size());
    uint8_t b;
    EXPECT_EQ(file.Read(&b, 1), 0u);
    // Asked twice, because a read at the end must stay at 0 and must not move the position.
    EXPECT_EQ(file.Read(&b, 1), 0u);
    EXPECT_EQ(file.GetPosition(), data.size());
    file.Close();
}

TEST_F(BufferedFileTest, ReadEndingAtTheBufferEnd) {
    // One file ends with the buffer, the other goes on past it.
    for (const size_t nSize : {kBuf, kBuf + 1}) {
        const auto data = Pattern(nSize);
        WriteFileBytes(m_strPath, data);
        CBufferedFile file;
        ASSERT_TRUE(file.Open(m_strPath, CBufferedFile::modeRead));
        std::vector<uint8_t> got(kBuf);
        // The inline path in Read needs the count to be strictly less than what is buffered, so a
        // read that uses up the buffer exactly goes through ReadRefilling.
        ASSERT_EQ(file.Read(got.data(), kBuf), kBuf);
        EXPECT_EQ(file.GetPosition(), kBuf);
        uint8_t b = 0;
        // Expects 0 bytes for the file that ends with the buffer and 1 for the longer one.
        EXPECT_EQ(file.Read(&b, 1), nSize - kBuf);
        if (nSize > kBuf) {
            EXPECT_EQ(b, data[kBuf]);
        }
        EXPECT_EQ(file.GetPosition(), nSize);
        file.Close();
    }
}

TEST_F(BufferedFileTest, AbortDropsPendingWritesAndCloseWritesThem) {
    const auto data = Pattern(1000);
    {
        CBufferedFile file;
        ASSERT_TRUE(file.Open(m_strPath, CBufferedFile::modeCreate | CBufferedFile::modeWrite));
        file.WriteBuffered(data.data(), data.size(), false);
        file.Abort();
        // Opening with modeCreate has already made the file, and 1000 bytes do not fill the
        // buffer, so an empty file proves that nothing was written before or during Abort.
        EXPECT_TRUE(ReadFileBytes(m_strPath).empty());
    }
    {
        CBufferedFile file;
        ASSERT_TRUE(file.Open(m_strPath, CBufferedFile::modeCreate | CBufferedFile::modeWrite));
        file.WriteBuffered(data.data(), data.size(), false);
        EXPECT_TRUE(ReadFileBytes(m_strPath).empty()) << "held in the buffer until Close";
        file.Close();
        EXPECT_EQ(ReadFileBytes(m_strPath), data);
    }
}

TEST_F(BufferedFileTest, WritesAcrossTheBufferKeepOrderAndPosition) {
    const auto data = Pattern(2 * kBuf + 12345);
    CBufferedFile file;
    ASSERT_TRUE(file.Open(m_strPath, CBufferedFile::modeCreate | CBufferedFile::modeWrite));
    // Small pieces around a piece larger than the buffer.
    size_t nDone = 0;
    // The pieces add up to exactly two buffers: 7 + 1048579 + 1 + 1048565 = 2097152. The position
    // has to count bytes still waiting in the buffer, so it is checked after each piece.
    for (const size_t n : {size_t{7}, kBuf + 3, size_t{1}, kBuf - 11}) {
        file.WriteBuffered(data.data() + nDone, n, false);
        nDone += n;
        EXPECT_EQ(file.GetPosition(), nDone);
    }
    file.WriteBuffered(data.data() + nDone, 5, true);
    nDone += 5;
    EXPECT_EQ(ReadFileBytes(m_strPath).size(), nDone) << "flush-now writes at once";
    // The last 12340 bytes fit in the buffer and depend on Close to reach the disk.
    file.WriteBuffered(data.data() + nDone, data.size() - nDone, false);
    file.Close();
    EXPECT_EQ(ReadFileBytes(m_strPath), data);
}

TEST_F(BufferedFileTest, SeekEmptiesBothBuffers) {
    CBufferedFile file;
    ASSERT_TRUE(file.Open(m_strPath, CBufferedFile::modeCreate | CBufferedFile::modeReadWrite));
    file.WriteBuffered("abcdef", 6, false);
    // The six bytes are still pending here; unless Seek writes them first, the read below finds an
    // empty file.
    EXPECT_EQ(file.Seek(2, CBufferedFile::begin), 2u);
    char buf[3] = {};
    ASSERT_EQ(file.Read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "cde");
    // Six bytes long, less two, gives 4. Bytes read ahead must be dropped as well, or XY would
    // land at the wrong offset.
    EXPECT_EQ(file.Seek(-2, CBufferedFile::end), 4u);
    file.WriteBuffered("XY", 2, false);
    // This seek writes XY over "ef", so the file keeps its length of six.
    EXPECT_EQ(file.Seek(0, CBufferedFile::begin), 0u);
    char all[6] = {};
    ASSERT_EQ(file.Read(all, 6), 6u);
    EXPECT_EQ(std::string(all, 6), "abcdXY");
    file.Close();
}

// The position and length are kept by the file itself; after every kind of step they must agree
// with the logical position and with the length the system reports.
TEST_F(BufferedFileTest, PositionAndLengthFollowTheSystemFile) {
    const auto data = Pattern(3 * kBuf + 17);
    WriteFileBytes(m_strPath, data);
    CBufferedFile file;
    ASSERT_TRUE(file.Open(m_strPath, CBufferedFile::modeReadWrite));
    uint64_t nPos = 0;
    // Takes nPos by reference, so each call compares with the value at that moment. The length is
    // compared with the size on disk, because GetLength counts only writes that reached the system
    // and leaves out pending ones.
    const auto expect = [&](const char* pszStep) {
        EXPECT_EQ(file.GetPosition(), nPos) << pszStep;
        EXPECT_EQ(file.GetLength(), std::filesystem::file_size(m_strPath)) << pszStep;
    };
    std::vector<uint8_t> buf(2 * kBuf + 3);
    expect("opened");
    nPos += file.Read(buf.data(), 10);
    expect("short read");
    nPos += file.Read(buf.data(), kBuf);
    expect("read across the refill");
    // Back 5 from 1048586, which is 1048581 and still well inside the file.
    nPos = file.Seek(-5, CBufferedFile::current);
    EXPECT_EQ(nPos, 10 + kBuf - 5);
    // Overwrites existing bytes, so the position moves by 100 while the length stays the same.
    file.WriteBuffered(buf.data(), 100, false);
    nPos += 100;
    expect("write inside the file");
    nPos = file.Seek(0, CBufferedFile::end);
    EXPECT_EQ(nPos, data.size());
    // Three bytes more than two buffers, so at least part must reach the system at once. The
    // length then grows although some bytes may still be waiting.
    file.WriteBuffered(buf.data(), buf.size(), false);
    nPos += buf.size();
    expect("write past the end, partly flushed");
    EXPECT_GT(file.GetLength(), data.size());
    // Moving past the end does not lengthen the file; only the one-byte write below does, and it
    // leaves a gap of 10 bytes before it.
    nPos = file.Seek(10, CBufferedFile::end);
    expect("seek past the end");
    file.WriteBuffered(buf.data(), 1, true);
    ++nPos;
    expect("write after a gap");
    EXPECT_EQ(file.GetLength(), nPos);
    EXPECT_EQ(file.Read(buf.data(), 4), 0u);
    expect("read at the end");
    nPos = file.Seek(3, CBufferedFile::begin);
    nPos += file.Read(buf.data(), 4);
    expect("read after a seek");
    file.Close();

    // The same object is opened again, so the position and length kept from the earlier file must
    // start over at 0.
    ASSERT_TRUE(file.Open(m_strPath, CBufferedFile::modeCreate | CBufferedFile::modeWrite));
    nPos = 0;
    expect("emptied on opening");
    file.Close();
    EXPECT_FALSE(file.Open(m_dir.File("missing.bin"), CBufferedFile::modeRead));
    // The length is kept in the object, so this also checks that a failed open raises instead of
    // returning a leftover value.
    EXPECT_THROW(file.GetLength(), CFileException);
    EXPECT_THROW(file.GetPosition(), CFileException);
}

namespace {

constexpr uint32_t kByteBuf = 131072;

// Reads bytes until the end; the count of bytes and a check that they match.
size_t DrainBytes(CBufferedFile& file, const std::vector<uint8_t>& expected) {
    // SIZE_MAX stands for a wrong or surplus byte, and no test file has that size, so the caller's
    // comparison fails. The byte stays an int so that 255 is not taken for the -1 of the end.
    size_t n = 0;
    for (int b = file.GetByte(); b >= 0; b = file.GetByte()) {
        if (n >= expected.size() || b != expected[n])
            return SIZE_MAX;
        ++n;
    }
    return n;
}

} // namespace

TEST_F(BufferedFileTest, GetByteHandsOutEveryByteThenMinusOne) {
    // An empty file, one that ends with the buffer, and one that needs a second load for its last
    // 3 bytes.
    for (const size_t nSize : {size_t{0}, size_t{kByteBuf}, size_t{kByteBuf + 3}}) {
        const auto data = Pattern(nSize);
        WriteFileBytes(m_strPath, data);
        CBufferedFile file(kByteBuf);
        ASSERT_TRUE(file.OpenFile(m_strPath, CBufferedFile::modeRead));
        ASSERT_TRUE(file.BeginBuffering(false));
        EXPECT_EQ(DrainBytes(file, data), nSize);
        EXPECT_EQ(file.GetByte(), -1);
        // GetByte returns -1 for a failure too; the cause of none shows that this was the plain
        // end.
        EXPECT_EQ(file.GetCause(), CFileException::none);
    }
}

TEST_F(BufferedFileTest, FlushBufferPutsTheFileBehindTheLastByteHandedOut) {
    const auto data = Pattern(3 * kByteBuf);
    WriteFileBytes(m_strPath, data);
    CBufferedFile file(kByteBuf);
    ASSERT_TRUE(file.OpenFile(m_strPath, CBufferedFile::modeRead));
    std::vector<uint8_t> head(kByteBuf);
    // The block read takes exactly one buffer, so byte access has to go on at 131072 and not at
    // the start of the file.
    ASSERT_EQ(file.ReadBlock(head.data(), head.size()), head.size());
    ASSERT_TRUE(file.BeginBuffering(false));
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(file.GetByte(), data[kByteBuf + i]);
    ASSERT_TRUE(file.EndBuffering());
    // Ten bytes were handed out, so the position is 131082 however many were read ahead, and the
    // next block read starts there.
    EXPECT_EQ(file.GetPosition(), kByteBuf + 10);
    uint8_t b = 0;
    ASSERT_EQ(file.ReadBlock(&b, 1), 1u);
    EXPECT_EQ(b, data[kByteBuf + 10]);
}

TEST_F(BufferedFileTest, ByteAccessOutsideItsModeFailsWithTheGenericCause) {
    WriteFileBytes(m_strPath, Pattern(16));
    struct Case {
        const char* pszName;
        int nMode; // -1 none, 0 reading, 1 writing
        // A plain function pointer is enough because the lambdas below capture nothing.
        bool (*pfnMisuse)(CBufferedFile&);
    };
    const Case cases[] = {
        {"GetByteWithoutBuffer", -1, [](CBufferedFile& f) { return f.GetByte() >= 0; }},
        {"PutByteWithoutBuffer", -1, [](CBufferedFile& f) { return f.PutByte(1); }},
        {"FlushWithoutBuffer", -1, [](CBufferedFile& f) { return f.FlushBuffer(); }},
        {"GetByteWhileWriting", 1, [](CBufferedFile& f) { return f.GetByte() >= 0; }},
        {"PutByteWhileReading", 0, [](CBufferedFile& f) { return f.PutByte(1); }},
    };
    for (const Case& c : cases) {
        CBufferedFile file(kByteBuf);
        ASSERT_TRUE(file.OpenFile(m_strPath, CBufferedFile::modeReadWrite));
        if (c.nMode >= 0) {
            ASSERT_TRUE(file.BeginBuffering(c.nMode == 1));
        }
        EXPECT_FALSE(c.pfnMisuse(file)) << c.pszName;
        EXPECT_EQ(file.GetCause(), CFileException::generic) << c.pszName;
        // A refused call must not use up or add a byte, so the position stays at the start.
        EXPECT_EQ(file.GetPosition(), 0u) << c.pszName;
    }
}

TEST_F(BufferedFileTest, SecondBeginBufferingFailsAndKeepsTheFirstMode) {
    WriteFileBytes(m_strPath, Pattern(4));
    CBufferedFile file(kByteBuf);
    ASSERT_TRUE(file.OpenFile(m_strPath, CBufferedFile::modeRead));
    ASSERT_TRUE(file.BeginBuffering(false));
    EXPECT_FALSE(file.BeginBuffering(true));
    // The refused request was for writing; a correct first byte shows that reading mode is still
    // in force.
    EXPECT_EQ(file.GetByte(), Pattern(4)[0]);
}

TEST_F(BufferedFileTest, FailuresOfTheByteFaceLeaveTheirCause) {
    CBufferedFile file(kByteBuf);
    EXPECT_FALSE(file.OpenFile(m_dir.File("missing.bin"), CBufferedFile::modeRead));
    EXPECT_EQ(file.GetCause(), CFileException::fileNotFound);

    // A folder opens for reading but refuses every read.
    ASSERT_TRUE(file.OpenFile(m_dir.Path().string(), CBufferedFile::modeRead));
    uint8_t b = 0;
    EXPECT_EQ(file.ReadBlock(&b, 1), 0u);
    // Only some cause is required here, not a particular one; a return of 0 alone would look like
    // the end of the file.
    EXPECT_NE(file.GetCause(), CFileException::none);
}

TEST_F(BufferedFileTest, PutBytesReachTheFileInOrder) {
    // Five bytes more than the buffer holds, so PutByte has to empty it on the way, and the
    // remainder is left for EndBuffering.
    const auto data = Pattern(kByteBuf + 5);
    {
        CBufferedFile file(kByteBuf);
        ASSERT_TRUE(file.OpenFile(m_strPath, CBufferedFile::modeCreate | CBufferedFile::modeWrite));
        ASSERT_TRUE(file.BeginBuffering(true));
        for (uint8_t b : data)
            ASSERT_TRUE(file.PutByte(b));
        ASSERT_TRUE(file.EndBuffering());
        file.Close();
    }
    EXPECT_EQ(ReadFileBytes(m_strPath), data);
}
