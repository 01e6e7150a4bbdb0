// Documents whose image record the reader cannot take: the load fails as a format error, and opening
// one shows the message for damaged contents.
#include "document/KELMORNDoc.h"
#include "document/tests/DocFileFixture.h"
#include "document/tests/FakeDocumentHost.h"
#include "model/ImageObject.h"
#include "raster/ColorImage.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Width and height must each fit in one byte, since PixelBlockOffset spells them as the low byte
// of a dword.
constexpr int32_t kWidth = 37;
constexpr int32_t kHeight = 3;

class DocImageRecordTest : public DocFileFixture {
protected:
    // A document holding one 37 x 3 colour picture.
    std::vector<uint8_t> DocumentBytes() {
        auto pImage = std::make_unique<CColorImage>();
        EXPECT_TRUE(pImage->Create(kWidth, kHeight, nullptr, 0, false, false, 0, false, 0));
        const std::vector<uint8_t> rows(size_t(pImage->RowStride()) * kHeight, 0x3C);
        EXPECT_EQ(pImage->AppendRows(rows.data(), kHeight), kHeight);
        // All three rows go in before the picture is ended and handed to the object.
        pImage->EndPutRows(true);
        auto pObject = std::make_unique<CImageObject>();
        pObject->m_dWidth = 37.0;
        pObject->m_dHeight = 3.0;
        pObject->m_nResolution = 25;
        pObject->m_ptFrame = {CPointD{0, 0}, CPointD{37, 0}, CPointD{37, 3}, CPointD{0, 3}};
        pObject->m_pImage = std::move(pImage);
        CDocContents contents;
        contents.m_page.m_objects.push_back(std::move(pObject));
        return SavedBytes(contents);
    }

    CFakeDocumentHost m_host;
};

// Where the picture's pixel block starts: width, height, bit count and colour count, as written.
size_t PixelBlockOffset(const std::vector<uint8_t>& bytes) {
    // Numbers are stored low byte first: width in bytes 0 to 3, height in 4 to 7, a two-byte bit
    // count at 8 and the colour count in 10 to 13. The test's cases patch at these offsets.
    const uint8_t header[] = {kWidth, 0, 0, 0, kHeight, 0, 0, 0, 24, 0, 0, 0, 0, 0};
    const auto found = std::search(bytes.begin(), bytes.end(), std::begin(header), std::end(header));
    EXPECT_NE(found, bytes.end());
    return size_t(found - bytes.begin());
}

// Where the value of the object's type field count (tag 0x408, one dword) lies.
size_t TypeFieldCountOffset(const std::vector<uint8_t>& bytes) {
    // Stored low byte first, the tag 0x408 appears as 08 04. The offset returned is just past the
    // four bytes searched for, on the value itself.
    const uint8_t tag[] = {0x08, 0x04, 0x03, 0x01};
    const auto found = std::search(bytes.begin(), bytes.end(), std::begin(tag), std::end(tag));
    EXPECT_NE(found, bytes.end());
    return size_t(found - bytes.begin()) + sizeof tag;
}

// Overwrites four bytes that must already exist, low byte first: 300, or 0x12C, becomes 2C 01 00
// 00.
void PutDword(std::vector<uint8_t>& bytes, size_t nOffset, uint32_t nValue) {
    for (size_t i = 0; i < 4; ++i)
        bytes[nOffset + i] = uint8_t(nValue >> (8 * i));
}

} // namespace

TEST_F(DocImageRecordTest, RecordsTheReaderCannotTakeFailAsAFormatErrorWithItsMessage) {
    const std::vector<uint8_t> good = DocumentBytes();
    // The untouched document has to load, which ties the later failures to the patched fields.
    ASSERT_EQ(LoadBytes(good), DocLoadResult::loaded);
    ASSERT_EQ(m_loaded->m_page.m_objects.size(), 1u);
    const size_t nBlock = PixelBlockOffset(good);
    // The 16-bit case writes the width back unchanged, so the bit count is what differs. A palette
    // of 300 is more than 8 bits can number (256), and 2^30 rows of 37 three-byte pixels would
    // need over 100 GB.
    const struct {
        const char* pszName;
        size_t nOffset;
        uint32_t nValue;
        uint32_t nBitCount; // replaces the 24 when not 0
    } cases[] = {
        {"palette of 300", nBlock + 10, 300, 8},
        {"16 bits", nBlock, kWidth, 16},
        {"width 0", nBlock, 0, 0},
        {"height 2^30", nBlock + 4, uint32_t(1) << 30, 0},
        {"type count 9", TypeFieldCountOffset(good), 9, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = good;
        PutDword(bytes, c.nOffset, c.nValue);
        // The new bit counts are below 256, so the low byte is enough; the high one is 0 already.
        if (c.nBitCount != 0)
            bytes[nBlock + 8] = uint8_t(c.nBitCount);
        // LoadBytes leaves crafted.zvd in the scratch folder, where the document below opens it,
        // so this call must come first.
        EXPECT_EQ(LoadBytes(bytes, "crafted.zvd"), DocLoadResult::formatError) << c.pszName;
        CKELMORNDoc doc(m_host);
        // The answer must be waiting before the open, which shows its message before it returns.
        m_host.m_prompter.QueueAnswer(IDOK);
        EXPECT_FALSE(doc.OnOpenDocument(m_dir.File("crafted.zvd"))) << c.pszName;
        ASSERT_FALSE(m_host.ShownIds().empty()) << c.pszName;
        // One host serves all the cases, so the id to compare is the newest.
        EXPECT_EQ(m_host.ShownIds().back(), 1619u) << c.pszName;
        EXPECT_TRUE(doc.m_page.m_objects.empty()) << c.pszName;
    }
}
