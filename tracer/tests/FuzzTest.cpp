// Mutated and truncated files through the BMP reader, the data file reader, the data file preview
// and the Photo CD reader: each is loaded or refused, and the sanitizers watch for anything else.

#include "platform/RecordingDC.h"
#include "platform/ScriptedPrompter.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"
#include "tracer/DataFile.h"
#include "tracer/Dib.h"
#include "tracer/Pcd.h"
#include "tracer/tests/MonoPicture.h"

#include <gtest/gtest.h>
#include <random>

namespace {

const std::string kData = VOLTARI_TEST_DATA_DIR;

// Applies one kind of damage to a copy, so the seed stays usable for the next round. All choices
// come from the caller's generator, so an added or removed draw changes every later file of that
// test.
std::vector<uint8_t> Mutated(const std::vector<uint8_t>& seed, std::mt19937& rng) {
    std::vector<uint8_t> bytes = seed;
    switch (rng() % 4) {
    case 0: // cut short
        // The modulus is one more than the size, so lengths from 0 up to the untouched file can
        // occur.
        bytes.resize(rng() % (bytes.size() + 1));
        break;
    case 1: // a few bytes anywhere
        // The number of changes, 1 to 4, is drawn once before the loop. The empty check keeps the
        // modulus from being zero.
        for (int i = 0, n = 1 + static_cast<int>(rng() % 4); i < n && !bytes.empty(); ++i)
            bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
        break;
    case 2: // a header field set to an extreme
        // Shorter files pass through unchanged. The start is at most 59 and so lies inside the
        // file, and the inner bound stops the run at the end: with 61 bytes and a start of 59, two
        // bytes are set.
        if (bytes.size() > 60) {
            const size_t nAt = rng() % 60;
            const uint8_t v = rng() % 2 ? 0xFF : 0x00;
            for (size_t k = nAt; k < std::min(bytes.size(), nAt + 4); ++k)
                bytes[k] = v;
        }
        break;
    default: // bytes of the body in the header's place
        // The target starts at 14 to 53 and ends by 73, inside a file of at least 81 bytes. The
        // source starts at 61 or later, always behind the target's start, so a forward copy is
        // valid even where the two overlap.
        if (bytes.size() > 80)
            std::copy(bytes.end() - 20, bytes.end(),
                      bytes.begin() + 14 + static_cast<std::ptrdiff_t>(rng() % 40));
        break;
    }
    return bytes;
}

} // namespace

TEST(Fuzz, BmpReaderLoadsOrRefuses) {
    // A fixed seed yields the same sequence of files on every run, so a failing round can be
    // repeated.
    std::mt19937 rng(20261219);
    CTempDir dir;
    const std::string strPath = dir.File("fuzz.bmp");
    int nLoaded = 0, nRefused = 0;
    for (const char* pszName : {"rgb24", "rle8", "rle4", "mono1", "os2", "bf565", "sq"}) {
        const auto seed = ReadFileBytes(kData + "/" + pszName + ".bmp");
        for (int i = 0; i < 300; ++i) {
            WriteFileBytes(strPath, Mutated(seed, rng));
            CDIB dib;
            const int nResult = dib.LoadBmpFile(strPath);
            ASSERT_TRUE(nResult == CDIB::loadOk || nResult == CDIB::loadNoMemory ||
                        nResult == CDIB::loadNotSupported || nResult == CDIB::loadReadError);
            if (nResult != CDIB::loadOk) {
                // A refusal must not leave a half-loaded image behind.
                EXPECT_TRUE(dib.IsEmpty());
                ++nRefused;
                continue;
            }
            ++nLoaded;
            // A loaded image is whole: its corners can be read.
            const int32_t w = dib.GetWidth() - 1, h = dib.GetHeight() - 1;
            // The sum is not compared with anything; the reads themselves are the test, since a
            // sanitizer reports one that falls outside the block.
            uint32_t nSum = dib.GetPixel(0, 0) + dib.GetPixel(w, 0) + dib.GetPixel(0, h) + dib.GetPixel(w, h);
            // 40 header bytes plus the rows are a lower bound, as a colour table may add more.
            // Widening before the multiplication keeps a large stride times height from
            // overflowing.
            EXPECT_GE(static_cast<int64_t>(dib.GetSize()),
                      40 + static_cast<int64_t>(dib.GetStride()) * dib.GetHeight());
            (void)nSum;
        }
    }
    // Both outcomes must occur, or the loop would have exercised just one side of the reader.
    EXPECT_GT(nLoaded, 0);
    EXPECT_GT(nRefused, 0);
}

TEST(Fuzz, DataFileReaderLoadsOrRefuses) {
    std::mt19937 rng(1219);
    CDIB image =
        MonoImage(24, 20, [](int x, int y) { return (x - 12) * (x - 12) + (y - 10) * (y - 10) < 40; });
    std::vector<uint8_t> types = {0x0E, 0x14, 0x24, 0x04, 0x18, 0x28, 0x08};
    std::vector<CPathPoint> points = {{3, 3}, {9, 1}, {12, 8}, {15, 15}, {15, 15}, {3, 3}, {3, 3}};
    const COtlObj outline(24, 20, std::move(types), std::move(points));
    // One seed carries an image and the other has none, so the damage reaches both layouts.
    const std::vector<std::vector<uint8_t>> seeds = {DataFile::Encode(outline, &image, 2),
                                                     DataFile::Encode(outline, nullptr, 0)};
    CTempDir dir;
    const std::string strPath = dir.File("fuzz.ZMK");
    int nLoaded = 0, nRefused = 0;
    for (const auto& seed : seeds) {
        for (int i = 0; i < 1000; ++i) {
            std::vector<uint8_t> bytes = seed;
            // Mutations past the header text, so that most files get as far as the counts.
            const size_t nAt = 28 + rng() % (bytes.size() - 28);
            // The position is at least 28 and below the size, which requires seeds longer than 28
            // bytes. A cut therefore drops at least one byte, and the run of 0xFF stops at the end
            // of the file.
            switch (rng() % 3) {
            case 0:
                bytes.resize(nAt);
                break;
            case 1:
                bytes[nAt] = static_cast<uint8_t>(rng());
                break;
            default:
                for (size_t k = nAt; k < std::min(bytes.size(), nAt + 4); ++k)
                    bytes[k] = 0xFF;
                break;
            }
            WriteFileBytes(strPath, bytes);
            CScriptedPrompter prompter;
            // The answer has to be waiting before the read, in case a refusal shows a message. A
            // new prompter for each file makes Shown() count this read alone, and a successful one
            // must have shown nothing.
            prompter.QueueAnswer(IDOK);
            CDataFileContent content;
            const auto result = DataFile::Read(strPath, content, prompter);
            if (result == DataFile::ReadResult::ok) {
                ++nLoaded;
                EXPECT_EQ(prompter.Shown().size(), 0u);
                // Types and points are parallel arrays, so a mismatch would make later index
                // arithmetic read past the shorter one.
                EXPECT_EQ(content.outline.GetTypes().size(), content.outline.GetPoints().size());
            } else {
                ASSERT_EQ(result, DataFile::ReadResult::refused);
                ++nRefused;
            }
        }
    }
    EXPECT_GT(nLoaded, 0);
    EXPECT_GT(nRefused, 0);
}

TEST(Fuzz, DataFilePreviewReadsAnOutlineOrNothing) {
    std::mt19937 rng(1129);
    std::vector<uint8_t> types = {0x0E, 0x14, 0x24, 0x04, 0x18, 0x28, 0x08};
    std::vector<CPathPoint> points = {{3, 3}, {9, 1}, {12, 8}, {15, 15}, {15, 15}, {3, 3}, {3, 3}};
    const COtlObj outline(24, 20, std::move(types), std::move(points));
    const std::vector<uint8_t> withHeader = DataFile::Encode(outline, nullptr, 0);
    // The same bytes without their first 30 make a second seed, so the preview reader meets both
    // forms.
    const std::vector<uint8_t> withoutHeader(withHeader.begin() + 30, withHeader.end());
    CTempDir dir;
    const std::string strPath = dir.File("preview.ZMK");
    int nRead = 0, nNone = 0;
    for (const auto& seed : {withHeader, withoutHeader}) {
        for (int i = 0; i < 600; ++i) {
            WriteFileBytes(strPath, Mutated(seed, rng));
            const std::optional<COtlObj> read = DataFile::ReadPreviewOutline(strPath);
            // No outline is a valid answer here, not a failure.
            if (!read) {
                ++nNone;
                continue;
            }
            ++nRead;
            EXPECT_EQ(read->GetTypes().size(), read->GetPoints().size());
            EXPECT_GE(read->GetCanvasWidth(), 1);
            // Whatever entry types came, the preview can draw it.
            CRecordingDC dc;
            // Scaling by a half and shifting by 3 and 4 makes the drawing pass through a transform
            // that is not the identity.
            dc.SetWorldTransform({0.5, 0, 0, 0.5, 3, 4});
            read->Draw(dc, 0xFF0000, 0xFF0000);
        }
    }
    EXPECT_GT(nRead, 0);
    EXPECT_GT(nNone, 0);
}

TEST(Fuzz, PhotoCdReaderLoadsOrRefuses) {
    std::mt19937 rng(8128);
    // Room for one and a half bytes for each of 768 * 512 pixels, 589824 in all, behind the first
    // 0x30000, with 2048 to spare. Apart from the signature written below, the content is noise.
    std::vector<uint8_t> seed(0x30000 + 768 * 512 * 3 / 2 + 2048);
    for (uint8_t& b : seed)
        b = static_cast<uint8_t>(rng());
    std::copy_n("PCD_IPI", 7, seed.begin() + 2048);
    CTempDir dir;
    const std::string strPath = dir.File("fuzz.pcd");
    int nLoaded = 0, nRefused = 0;
    for (int i = 0; i < 200; ++i) {
        std::vector<uint8_t> bytes = seed;
        switch (rng() % 3) {
        case 0:
            bytes.resize(rng() % (bytes.size() + 1));
            break;
        // Offsets run from 2040 to 4039, a range holding both the signature at 2048 and the byte
        // at 0xE02, which is 3586. Many rounds hit neither.
        case 1: // the signature and the orientation byte
            for (int k = 0; k < 3; ++k)
                bytes[2040 + rng() % 2000] = static_cast<uint8_t>(rng());
            break;
        default:
            // Changes one byte and leaves the signature whole, so the reader gets past that check.
            bytes[0xE02] = static_cast<uint8_t>(rng());
            break;
        }
        WriteFileBytes(strPath, bytes);
        std::vector<uint8_t> image;
        const int nResult = CPCD::Load(strPath, 3, 13, image);
        ASSERT_GE(nResult, CPCD::ok);
        ASSERT_LE(nResult, CPCD::other);
        if (nResult != CPCD::ok) {
            EXPECT_TRUE(image.empty());
            ++nRefused;
            continue;
        }
        ++nLoaded;
        CDIB dib;
        ASSERT_EQ(dib.Attach(image), CDIB::attachOk);
        // The product is compared, not each side, because a turned picture swaps 768 and 512.
        EXPECT_EQ(dib.GetWidth() * dib.GetHeight(), 768 * 512);
    }
    EXPECT_GT(nLoaded, 0);
    EXPECT_GT(nRefused, 0);
}
