/*
 * Checks that a placed metafile keeps its picture through saving, loading and copying, and that a
 * malformed record is refused without leaving an object on the page. The fixture saves a page to a
 * temporary file and returns the raw bytes, or writes given bytes there and reads them into a
 * page. Good records come from the real writer, bad ones from MetafileRecord. Once pens are
 * switched off, GetBits differs from GetPicture, and that changed form has to survive both a
 * reload and a copy.
 */
#include "model/MetafileObject.h"

#include "common/NotSupportedException.h"
#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "model/tests/RecordBytes.h"
#include "platform/HeadlessProgressSink.h"
#include "platform/MemoryByteSink.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The picture is borrowed from the metafile exchange tests, so the byte count 348 used below
// depends on that file.
std::vector<uint8_t> CutPicture() {
    return ReadFileBytes(std::string(VOLTARI_TEST_DATA_DIR) +
                         "/../../../exchange/metafile/tests/data/cut.emf");
}

std::unique_ptr<CMetafileObject> Placed(const std::vector<uint8_t>& bytes) {
    auto pObject = std::make_unique<CMetafileObject>();
    // Positions and sizes are fractions that a double holds exactly, so the tests can compare them
    // with EXPECT_EQ.
    pObject->m_ptPosition = {10, 20};
    pObject->m_size = {50.5, 25.25};
    pObject->m_pMetaFile = std::make_unique<CMetaFileDC>();
    EXPECT_TRUE(pObject->m_pMetaFile->SetBits(bytes));
    return pObject;
}

class MetafileObjectTest : public ::testing::Test {
protected:
    std::vector<uint8_t> Save(const CDrawPage& page) {
        CDocFile file;
        EXPECT_TRUE(file.Open(m_strPath, CDocFile::modeCreate | CDocFile::modeWrite));
        page.WriteObjects(file, m_progress);
        file.Close();
        return ReadFileBytes(m_strPath);
    }
    // An exception from ReadObjects passes through to the caller, which the test of bad records
    // relies on.
    void Load(const std::vector<uint8_t>& bytes, CDrawPage& page) {
        WriteFileBytes(m_strPath, bytes);
        CDocFile file;
        ASSERT_TRUE(file.Open(m_strPath, CDocFile::modeRead));
        page.ReadObjects(file, m_progress);
    }

    CTempDir m_dir;
    const std::string m_strPath = m_dir.File("objects.bin");
    CHeadlessProgressSink m_progress;
};

// A stored metafile record after the object list header, with the type fields given.
CRecordBytes MetafileRecord(uint32_t nTypeFields, int32_t nByteCount, const std::vector<uint8_t>& bytes) {
    // The field count and the byte count are written as given and not checked against what
    // follows, so a caller can make them disagree with the data. With 5 and the true size the
    // record loads.
    CRecordBytes record;
    record.ObjectList(1)
        .ObjectStart(otMetafile)
        .TypeFieldCount(nTypeFields)
        .PointField(0x40A, 1, 2)
        .PointField(0x450, 3, 4)
        .DwordField(0x451, 1)
        .Dword(static_cast<uint32_t>(nByteCount));
    for (const uint8_t b : bytes)
        record.Raw({b});
    return record.DwordField(0x452, 1);
}

} // namespace

TEST_F(MetafileObjectTest, ThePictureIsStoredByteForByteAndComesBack) {
    const std::vector<uint8_t> picture = CutPicture();
    ASSERT_EQ(picture.size(), 348u);
    CDrawPage page;
    page.m_objects.push_back(Placed(picture));
    const std::vector<uint8_t> stored = Save(page);
    // Saving must not alter the page: a second save gives the same bytes.
    EXPECT_EQ(stored, Save(page));
    CDrawPage loaded;
    Load(stored, loaded);
    ASSERT_EQ(loaded.m_objects.size(), 1u);
    // The cast to a reference throws if the loaded object is of another type, which fails the
    // test.
    const auto& object = dynamic_cast<const CMetafileObject&>(*loaded.m_objects[0]);
    EXPECT_EQ(object.m_ptPosition.x, 10.0);
    EXPECT_EQ(object.m_size.y, 25.25);
    ASSERT_TRUE(object.m_pMetaFile);
    EXPECT_EQ(object.m_pMetaFile->GetPicture(), picture);
    EXPECT_EQ(Save(loaded), stored);
}

TEST_F(MetafileObjectTest, SwitchedOffPensStayOffAfterSavingAndReopening) {
    CDrawPage page;
    page.m_objects.push_back(Placed(CutPicture()));
    auto& placed = dynamic_cast<CMetafileObject&>(*page.m_objects[0]);
    // The second stroke's pen, as a placement switches off a cut line.
    placed.m_pMetaFile->SuppressPens({-1, -1.0, 0.0, 0xFAF9FA, 0});
    const std::vector<uint8_t> played = placed.m_pMetaFile->GetBits();
    // Guards the final comparison: had no pen matched, the bytes would be equal and the reload
    // would prove nothing.
    ASSERT_NE(played, placed.m_pMetaFile->GetPicture());
    CDrawPage loaded;
    Load(Save(page), loaded);
    ASSERT_EQ(loaded.m_objects.size(), 1u);
    const auto& reopened = dynamic_cast<const CMetafileObject&>(*loaded.m_objects[0]);
    ASSERT_TRUE(reopened.m_pMetaFile);
    EXPECT_EQ(reopened.m_pMetaFile->GetBits(), played);
}

TEST_F(MetafileObjectTest, BadRecordsFailTheLoad) {
    const std::vector<uint8_t> picture = CutPicture();
    std::vector<uint8_t> notAPicture = picture;
    // Changes one byte and keeps the length, so the byte count stays right and only the content is
    // refused.
    notAPicture[40] = 'X';
    const struct {
        const char* pszWhat;
        CRecordBytes record;
    } cases[] = {
        {"a type field count of 4", MetafileRecord(4, 348, picture)},
        {"a negative byte count", MetafileRecord(5, -1, picture)},
        {"a byte count beyond the file", MetafileRecord(5, 100000, picture)},
        {"bytes that make no picture", MetafileRecord(5, 348, notAPicture)},
    };
    for (const auto& c : cases) {
        CDrawPage page;
        EXPECT_THROW(Load(c.record.Get(), page), CNotSupportedException) << c.pszWhat;
        EXPECT_TRUE(page.m_objects.empty()) << c.pszWhat;
    }
    // The counterpart to the cases: the same builder with the right values loads, so each failure
    // above comes from the one value that was changed.
    CDrawPage page;
    Load(MetafileRecord(5, 348, picture).Get(), page);
    EXPECT_EQ(page.m_objects.size(), 1u);
}

TEST_F(MetafileObjectTest, APictureIsNeverCutAndItsCopyOutlivesIt) {
    auto pSource = Placed(CutPicture());
    // Even with output switched on, Plot reports success and writes nothing to the sink.
    pSource->m_bOutput = true;
    EXPECT_FALSE(pSource->CanBeCut());
    CDrawPage page;
    CMemoryByteSink sink;
    EXPECT_TRUE(pSource->Plot(sink, page, -1));
    EXPECT_EQ(sink.GetWriteCount(), 0u);

    // Switched-off pens travel with the copy.
    pSource->m_pMetaFile->SuppressPens({-1, -1.0, 0.0, 0xFFFFFFFF, 0});
    const std::vector<uint8_t> suppressed = pSource->m_pMetaFile->GetBits();
    CMetafileObject copy;
    // The offset is added to the position, 10 + 1 and 20 + 2, while the size stays as it was.
    copy.CopyShape(*pSource, {1, 2});
    // The source is destroyed before the copy is examined, so the copy must own its picture.
    pSource.reset();
    EXPECT_EQ(copy.m_ptPosition.x, 11.0);
    EXPECT_EQ(copy.m_ptPosition.y, 22.0);
    EXPECT_EQ(copy.m_size.x, 50.5);
    ASSERT_TRUE(copy.m_pMetaFile);
    // What the source returned from GetBits is the copy's own picture: the switched-off pens are
    // part of it now.
    EXPECT_EQ(copy.m_pMetaFile->GetPicture(), suppressed);
    copy.RecalcBounds();
    // Position plus size: 11 + 50.5 and 22 + 25.25.
    EXPECT_EQ(copy.m_rcBounds.maxX, 61.5);
    EXPECT_EQ(copy.m_rcBounds.maxY, 47.25);
}
