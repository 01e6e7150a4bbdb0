/*
 * Checks the descriptor reads, moves and buffered byte reading against a temporary file in which a
 * byte's value tells its offset modulo 256, so a value read back shows where the read took place.
 * Each test makes its own file, whose position carries over from one call to the next.
 */
#include "filters/frame/FilterIo.h"

#include "filters/frame/ByteReader.h"
#include "platform/tests/TempDir.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

// A file of the bytes 0, 1, 2, ... opened for reading.
class CountingFile {
public:
    explicit CountingFile(size_t nBytes) {
        const std::string strPath = m_dir.File("bytes.bin");
        std::ofstream out(strPath, std::ios::binary);
        for (size_t i = 0; i < nBytes; ++i) {
            out.put(static_cast<char>(i));
        }
        // Closed first, so that the buffered bytes are in the file before it is opened for
        // reading.
        out.close();
        m_fd = open(strPath.c_str(), O_RDONLY);
    }
    ~CountingFile() { close(m_fd); }
    int Fd() const { return m_fd; }

private:
    CTempDir m_dir;
    int m_fd = -1;
};

TEST(FilterIo, ReadExactlySucceedsOnlyWithEveryByte) {
    CountingFile file(10);
    uint8_t buffer[8] = {};
    EXPECT_TRUE(ReadExactly(file.Fd(), buffer, 6));
    EXPECT_EQ(buffer[5], 5);
    EXPECT_FALSE(ReadExactly(file.Fd(), buffer, 6)) << "only four are left";
    // Length 3 at offset 7 ends exactly at byte 10; one byte more has to fail.
    EXPECT_TRUE(ReadExactlyAt(file.Fd(), buffer, 3, 7));
    EXPECT_EQ(buffer[0], 7);
    EXPECT_FALSE(ReadExactlyAt(file.Fd(), buffer, 4, 7));
}

TEST(FilterIo, SkipAndSeekMoveThePositionAndReportIt) {
    CountingFile file(300);
    uint64_t nPosition = 0;
    EXPECT_TRUE(Seek(file.Fd(), 100, SEEK_SET, &nPosition));
    EXPECT_EQ(nPosition, 100u);
    EXPECT_TRUE(Skip(file.Fd(), 50));
    EXPECT_FALSE(Skip(file.Fd(), -1));
    uint8_t byte = 0;
    // 100 from the seek plus 50 skipped; the refused skip must not have moved the position.
    ASSERT_TRUE(ReadExactly(file.Fd(), &byte, 1));
    EXPECT_EQ(byte, 150);
    EXPECT_TRUE(Seek(file.Fd(), 0, SEEK_END, &nPosition));
    EXPECT_EQ(nPosition, 300u);
    // Offsets past 2 GB are one move on this system.
    EXPECT_TRUE(Seek(file.Fd(), 3000000000u, SEEK_SET, &nPosition));
    EXPECT_EQ(nPosition, 3000000000u);
}

TEST(ByteReader, RefillsAcrossItsBufferAndAddsNothingAtTheEnd) {
    CountingFile file(10);
    // Ten is no multiple of 4, so the last refill is a short one.
    CByteReader reader(file.Fd(), 4);
    std::vector<uint8_t> taken;
    uint8_t byte = 0;
    while (reader.Take(byte)) {
        taken.push_back(byte);
    }
    EXPECT_EQ(taken, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(reader.Take(byte)) << "still at the end";
}

} // namespace
