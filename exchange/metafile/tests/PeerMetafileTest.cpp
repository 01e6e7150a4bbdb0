// Pictures that Inkscape exported (tests/data/peers, made by make_peers.sh), read against a plain
// struct reader of their records (metafile_records.py).

#include "exchange/metafile/MetaFileDC.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// Both tests take the pictures and the reader script from this one folder.
const std::string kPeers = std::string(VOLTARI_TEST_DATA_DIR) + "/peers";

// The reader's output and exit status.
int RunRecords(const std::vector<std::string>& files, std::string& strOutput) {
    // The script's error text goes into the same string as its output, so an assertion that prints
    // strOutput also shows why the reader gave up. The verdict itself is the exit status, and the
    // tests expect 0 for agreement.
    const CToolRun run = RunTool(ToolArgs("/usr/bin/python3", kPeers + "/metafile_records.py", files),
                                 {.m_bErrorsInOutput = true});
    strOutput = run.m_strOutput;
    return run.m_nExitCode;
}

// Criteria meant to let every pen through, so the extraction counts below depend on the kind of
// shape alone.
const CMetaPenCriteria kAnyPen{-1, -1.0, 0.0, 0xFFFFFFFF, 0};

} // namespace

TEST(PeerMetafile, AnEnhancedPictureOfInkscapeReadsAsItsHeaderSaysAndItsPensCutNothing) {
    CMetaFileDC dc;
    ASSERT_EQ(dc.Load(kPeers + "/inkscape.emf"), 0);
    std::string strOutput;
    ASSERT_EQ(RunRecords({kPeers + "/inkscape.emf"}, strOutput), 0) << strOutput;
    std::istringstream lines(strOutput);
    std::string strWord;
    std::array<int32_t, 12> header{};
    // The reader's output has to start with the word "header" and twelve integers: bounds in 0 to
    // 3, frame in 4 to 7, device pixels in 8 and 9, millimetres in 10 and 11. The array starts
    // zeroed, so numbers that are not there compare as 0.
    lines >> strWord;
    ASSERT_EQ(strWord, "header");
    for (int32_t& v : header)
        lines >> v;
    CDeviceRect bounds;
    CDeviceRect frame;
    CDeviceSize pixels;
    CDeviceSize mm;
    dc.GetBounds(bounds);
    dc.GetFrame(frame);
    dc.GetDeviceSize(&pixels, &mm);
    EXPECT_EQ(bounds, (CDeviceRect{header[0], header[1], header[2], header[3]}));
    EXPECT_EQ(frame, (CDeviceRect{header[4], header[5], header[6], header[7]}));
    EXPECT_EQ(pixels, (CDeviceSize{header[8], header[9]}));
    EXPECT_EQ(mm, (CDeviceSize{header[10], header[11]}));
    // Its pens come from EXTCREATEPEN, which marks no cut line.
    for (const int nKind : {0, 1, 2, 3, 4})
        EXPECT_EQ(dc.ExtractPolylines(nKind, kAnyPen), 0) << nKind;
}

TEST(PeerMetafile, EveryDrawingRecordOfInkscapesWindowsPictureIsInItsConversion) {
    CMetaFileDC dc;
    ASSERT_EQ(dc.Load(kPeers + "/inkscape.wmf"), 0);
    const CTempDir dir;
    const std::string strConverted = dir.File("converted.emf");
    const std::vector<uint8_t>& bits = dc.GetBits();
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the reader opens the file.
    std::ofstream(strConverted, std::ios::binary)
        .write(reinterpret_cast<const char*>(bits.data()), static_cast<std::streamsize>(bits.size()));
    std::string strOutput;
    // Given two files, the reader compares the records of the first with those of the second and
    // reports a difference through its exit status.
    EXPECT_EQ(RunRecords({kPeers + "/inkscape.wmf", strConverted}, strOutput), 0) << strOutput;
    EXPECT_EQ(dc.ExtractPolylines(CMetaFileDC::mkPolyline, kAnyPen), 2);
    EXPECT_EQ(dc.ExtractPolylines(CMetaFileDC::mkPolygon, kAnyPen), 2);

    // The reader notices a conversion that lost a record.
    std::vector<uint8_t> damaged = bits;
    // Walks the records by their headers, a four-byte type and then a four-byte size, both
    // little-endian. The size is put together from its two low bytes: 0x1C and 0x01 give 0x011C,
    // or 284 bytes to the next record.
    for (size_t nAt = 0; nAt + 8 <= damaged.size();) {
        const uint32_t nSize = damaged[nAt + 4] | damaged[nAt + 5] << 8;
        if (damaged[nAt] == 87) { // the first POLYLINE16 becomes a record nobody reads
            // Only the type changes. The record keeps its size, so the ones after it are still
            // found at their places.
            damaged[nAt] = 70;
            break;
        }
        nAt += nSize;
    }
    // Opening the same path again truncates it, so the damaged bytes replace the good conversion.
    std::ofstream(strConverted, std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
    // Shows that the 0 expected above means something: the same reader must fail once a single
    // polyline is gone.
    EXPECT_NE(RunRecords({kPeers + "/inkscape.wmf", strConverted}, strOutput), 0);
}
