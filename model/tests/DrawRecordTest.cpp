/*
 * Checks the tagged records in which a page stores its objects. Save writes a page to a temporary
 * file and returns the bytes; Load writes bytes to that same file and reads a page from them. Some
 * tests send a page through both and compare fields, tag order and bytes. Others build records by
 * hand to try older fields, damaged objects and damaged lists, where the load must throw and the
 * page keep only what was read whole before.
 */
#include "common/NotSupportedException.h"
#include "common/UserAbort.h"
#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/tests/RecordBytes.h"
#include "platform/HeadlessProgressSink.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every common field away from its default, and the transient flags set as a view would leave them.
void SetCommonFields(CDrawObject& o, int nSeed) {
    // The seed differs for each object of a page, so values that end up in the wrong object show
    // in the fields that use it.
    o.m_nLayerIndex = 3 + nSeed;
    o.m_nColorIndex = 17 + nSeed;
    o.m_crPen = 0x123456u + static_cast<uint32_t>(nSeed);
    o.m_bOutput = true;
    o.m_bReverse = true;
    o.m_bDeleted = true;
    o.m_nLineStyle = CDrawObject::lsDashDot;
    o.m_nLineWidth = 7 + nSeed;
    o.m_crFill = 0x0A0B0C;
    o.m_nFillMode = CDrawObject::fmGradient;
    o.m_nGradientKind = 1;
    o.m_crGradientFirst = 0x010203;
    o.m_crGradientSecond = 0x040506;
    o.m_nGradientA = 12;
    o.m_nGradientB = 88;
    o.m_dGradientAngle = 33.25;
    o.m_ptFrame = {CPointD{1.5, -2.5}, CPointD{3.25, 4.0}, CPointD{-5.0, 6.125}, CPointD{7.0, -8.0}};
    o.m_dRotation = 12.5 + nSeed;
    o.m_nGroupId = 4 + nSeed;
    // These three are view state and must not survive a load, so they start as true here and
    // ExpectCommonFields wants them false.
    o.m_bSelected = true;
    o.m_bRotateHandles = true;
    o.m_bShowNodes = true;
}

void ExpectCommonFields(const CDrawObject& o, const CDrawObject& expected) {
    EXPECT_EQ(o.m_nLayerIndex, expected.m_nLayerIndex);
    EXPECT_EQ(o.m_nColorIndex, expected.m_nColorIndex);
    EXPECT_EQ(o.m_crPen, expected.m_crPen);
    EXPECT_EQ(o.m_bOutput, expected.m_bOutput);
    EXPECT_EQ(o.m_bReverse, expected.m_bReverse);
    EXPECT_EQ(o.m_bDeleted, expected.m_bDeleted);
    EXPECT_EQ(o.m_nLineStyle, expected.m_nLineStyle);
    EXPECT_EQ(o.m_nLineWidth, expected.m_nLineWidth);
    EXPECT_EQ(o.m_crFill, expected.m_crFill);
    EXPECT_EQ(o.m_nFillMode, expected.m_nFillMode);
    EXPECT_EQ(o.m_nGradientKind, expected.m_nGradientKind);
    EXPECT_EQ(o.m_crGradientFirst, expected.m_crGradientFirst);
    EXPECT_EQ(o.m_crGradientSecond, expected.m_crGradientSecond);
    EXPECT_EQ(o.m_nGradientA, expected.m_nGradientA);
    EXPECT_EQ(o.m_nGradientB, expected.m_nGradientB);
    // Doubles are compared exactly, since a stored double must come back unchanged.
    EXPECT_EQ(o.m_dGradientAngle, expected.m_dGradientAngle);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(o.m_ptFrame[i].x, expected.m_ptFrame[i].x);
        EXPECT_EQ(o.m_ptFrame[i].y, expected.m_ptFrame[i].y);
    }
    EXPECT_EQ(o.m_dRotation, expected.m_dRotation);
    EXPECT_EQ(o.m_nGroupId, expected.m_nGroupId);
    // Compared with false, not with the expected object, where SetCommonFields has set them.
    EXPECT_FALSE(o.m_bSelected);
    EXPECT_FALSE(o.m_bRotateHandles);
    EXPECT_FALSE(o.m_bShowNodes);
}

// The tag sequence of a stored stream, each field skipped by its stored type and count.
std::vector<uint16_t> TagsOf(const std::vector<uint8_t>& bytes) {
    std::vector<uint16_t> tags;
    size_t i = 0;
    // Fewer than four bytes at the end can't hold a field header and are ignored.
    while (i + 4 <= bytes.size()) {
        const uint16_t tag = static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8);
        const uint8_t type = bytes[i + 2];
        const uint8_t count = bytes[i + 3];
        tags.push_back(tag);
        // Bytes per element, indexed by the stored type. Type 0 is a group and has size 0, so its
        // count of members isn't skipped and the loop goes on with the first member.
        static constexpr size_t kSize[] = {0, 1, 2, 4, 8, 1};
        i += 4 + (type < 6 ? kSize[type] : 0) * count;
    }
    return tags;
}

class DrawRecordTest : public ::testing::Test {
protected:
    // The abort flag is global. Left set by the abort test, it would cancel the loads of tests
    // that run later in the same process.
    void TearDown() override { g_bUserAbort = 0; }

    std::vector<uint8_t> Save(const CDrawPage& page) {
        CDocFile file;
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and don't
        // compile in a function that returns one.
        EXPECT_TRUE(file.Open(m_strPath, CDocFile::modeCreate | CDocFile::modeWrite));
        page.WriteObjects(file, m_progress);
        // Closed before the bytes are read back, so that the file is complete on disk.
        file.Close();
        return ReadFileBytes(m_strPath);
    }
    // An exception from ReadObjects passes through to the caller, which the tests of bad records
    // rely on. If the file can't be opened, the ASSERT only leaves this function; the caller
    // carries on with an unread page.
    void Load(const std::vector<uint8_t>& bytes, CDrawPage& page) {
        WriteFileBytes(m_strPath, bytes);
        CDocFile file;
        ASSERT_TRUE(file.Open(m_strPath, CDocFile::modeRead));
        page.ReadObjects(file, m_progress);
    }

    // Must stay declared before m_strPath, whose initialiser uses it; members are initialised in
    // the order of their declaration.
    CTempDir m_dir;
    const std::string m_strPath = m_dir.File("objects.bin");
    CHeadlessProgressSink m_progress;
};

TEST_F(DrawRecordTest, EveryStoredFieldRoundTrips) {
    CDrawPage page;
    page.m_ptExtMin = {-1.5, -2.5};
    page.m_ptExtMax = {400.25, 300.5};
    page.m_ptLimMin = {-3.0, -4.0};
    page.m_ptLimMax = {500.0, 600.0};
    auto pLine = std::make_unique<CLineObject>();
    SetCommonFields(*pLine, 0);
    pLine->m_ptStart = {1.25, -2.5};
    pLine->m_ptEnd = {1e6, 3.0e-7};
    auto pRect = std::make_unique<CRectObject>();
    SetCommonFields(*pRect, 1);
    pRect->m_ptCorner = {CPointD{0, 0}, CPointD{10.5, 0.25}, CPointD{10, 20}, CPointD{-0.5, 19.75}};
    auto pPolyline = std::make_unique<CPolylineObject>();
    SetCommonFields(*pPolyline, 2);
    pPolyline->m_nFlags = 0x101; // closed, and a bit the model does not use, kept as it is
    pPolyline->m_vertices = {{0, 0, 1.0, 1, 1}, {2, 0, -0.5, 0, 0}, {2, 3, 0, 0, 0}};
    // Taken before the pointers are moved into the page. Moving a unique_ptr leaves the object
    // where it is, so these references hold as long as the page keeps its objects.
    const CLineObject& line = *pLine;
    const CRectObject& rect = *pRect;
    const CPolylineObject& polyline = *pPolyline;
    page.m_objects.push_back(std::move(pLine));
    page.m_objects.push_back(std::move(pRect));
    page.m_objects.push_back(std::move(pPolyline));
    const std::vector<uint8_t> bytes = Save(page);

    CDrawPage loaded;
    Load(bytes, loaded);
    EXPECT_EQ(loaded.m_ptExtMin.x, -1.5);
    EXPECT_EQ(loaded.m_ptExtMin.y, -2.5);
    EXPECT_EQ(loaded.m_ptExtMax.x, 400.25);
    EXPECT_EQ(loaded.m_ptLimMin.y, -4.0);
    EXPECT_EQ(loaded.m_ptLimMax.x, 500.0);
    ASSERT_EQ(loaded.m_objects.size(), 3u);

    // A cast to a reference throws std::bad_cast if the loaded object has another type, so a wrong
    // type or order fails the test here.
    const auto& line2 = dynamic_cast<const CLineObject&>(*loaded.m_objects[0]);
    ExpectCommonFields(line2, line);
    EXPECT_EQ(line2.m_ptStart.x, 1.25);
    EXPECT_EQ(line2.m_ptStart.y, -2.5);
    EXPECT_EQ(line2.m_ptEnd.x, 1e6);
    EXPECT_EQ(line2.m_ptEnd.y, 3.0e-7);

    const auto& rect2 = dynamic_cast<const CRectObject&>(*loaded.m_objects[1]);
    ExpectCommonFields(rect2, rect);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rect2.m_ptCorner[i].x, rect.m_ptCorner[i].x);
        EXPECT_EQ(rect2.m_ptCorner[i].y, rect.m_ptCorner[i].y);
    }

    const auto& polyline2 = dynamic_cast<const CPolylineObject&>(*loaded.m_objects[2]);
    ExpectCommonFields(polyline2, polyline);
    EXPECT_EQ(polyline2.m_nFlags, 0x101);
    ASSERT_EQ(polyline2.m_vertices.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(polyline2.m_vertices[i].x, polyline.m_vertices[i].x);
        EXPECT_EQ(polyline2.m_vertices[i].y, polyline.m_vertices[i].y);
        EXPECT_EQ(polyline2.m_vertices[i].bulge, polyline.m_vertices[i].bulge);
        EXPECT_EQ(polyline2.m_vertices[i].nNodeMark, 0) << "marks are not stored";
    }

    // Also covers what isn't compared one by one above, such as m_ptExtMax.y and m_ptLimMin.x: a
    // value lost in loading would change the second file.
    EXPECT_EQ(Save(loaded), bytes) << "written again, byte for byte";
}

TEST_F(DrawRecordTest, RecordsHoldTheirFieldsInOrder) {
    CDrawPage page;
    page.m_objects.push_back(std::make_unique<CLineObject>());
    auto pPolyline = std::make_unique<CPolylineObject>();
    // Two default vertices, so the vertex tag 0x40C must appear twice.
    pPolyline->m_vertices.resize(2);
    page.m_objects.push_back(std::move(pPolyline));
    page.m_objects.push_back(std::make_unique<CRectObject>());
    const std::vector<uint8_t> bytes = Save(page);

    // The part shared by all object types: the group tag 0x400 and its 24 members, from the type
    // code 0x401 to the number of type fields 0x408. The order is part of the format and isn't
    // sorted by tag.
    const std::vector<uint16_t> common = {0x400, 0x401, 0x402, 0x403, 0x404, 0x520, 0x406, 0x407, 0x500,
                                          0x501, 0x510, 0x512, 0x513, 0x514, 0x515, 0x516, 0x517, 0x518,
                                          0x440, 0x441, 0x442, 0x443, 0x444, 0x521, 0x408};
    std::vector<uint16_t> expected = {0x300, 0x301, 0x302, 0x303, 0x304, 0x305};
    expected.insert(expected.end(), common.begin(), common.end());
    // The line's two points. The rectangle uses the same tag for its four corners, so only the
    // type code tells how many to expect.
    expected.insert(expected.end(), {0x40A, 0x40A});
    expected.insert(expected.end(), common.begin(), common.end());
    // The polyline's own fields: 0x40B holds the number of vertices, followed by one 0x40C for
    // each.
    expected.insert(expected.end(), {0x416, 0x40B, 0x40C, 0x40C});
    expected.insert(expected.end(), common.begin(), common.end());
    expected.insert(expected.end(), {0x40A, 0x40A, 0x40A, 0x40A});
    EXPECT_EQ(TagsOf(bytes), expected);

    // The object list counts its five fields, each object group 24.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4),
              (std::vector<uint8_t>{0x00, 0x03, 0x00, 5}));
    // Steps over the list's group header (4 bytes), the object count (4 + 4) and four points of 4
    // + 2 * 8 bytes each: 92 bytes in all.
    const size_t nFirstObject = 4 + 8 + 4 * 20;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + nFirstObject, bytes.begin() + nFirstObject + 4),
              (std::vector<uint8_t>{0x00, 0x04, 0x00, 24}));
}

TEST_F(DrawRecordTest, EmptyListKeepsItsPoints) {
    CDrawPage page;
    page.m_ptExtMin = {-7, -8};
    page.m_ptLimMax = {9, 10};
    CDrawPage loaded;
    // With no objects the four points are still written, so the page's extents and limits come
    // back.
    Load(Save(page), loaded);
    EXPECT_TRUE(loaded.m_objects.empty());
    EXPECT_EQ(loaded.m_ptExtMin.x, -7);
    EXPECT_EQ(loaded.m_ptExtMin.y, -8);
    EXPECT_EQ(loaded.m_ptLimMax.x, 9);
    EXPECT_EQ(loaded.m_ptLimMax.y, 10);
}

TEST_F(DrawRecordTest, LegacyFillFieldSetsTheFillMode) {
    // The older field 0x511 has the opposite sense: 0 must load as fill mode 1, and 1 as fill mode
    // 0.
    for (const auto& [nLegacy, nFillMode] : {std::pair{0, 1}, std::pair{1, 0}}) {
        CRecordBytes bytes;
        bytes.ObjectList(1).ObjectStart(otLine, 2);
        // Neither tag is written by Save any more, as the order test shows, but both must still be
        // accepted on reading. 0x405 comes first to show that the load gets past it to the next
        // field.
        bytes.Tag(0x405, 1, 1).Raw({0x77}).Tag(0x511, 1, 1).Raw({static_cast<uint8_t>(nLegacy)});
        bytes.TypeFieldCount(2).PointField(0x40A, 1, 2).PointField(0x40A, 3, 4);
        CDrawPage page;
        Load(bytes.Get(), page);
        ASSERT_EQ(page.m_objects.size(), 1u);
        EXPECT_EQ(page.m_objects[0]->m_nFillMode, nFillMode);
        EXPECT_EQ(page.m_objects[0]->m_nLineWidth, 1) << "a field not in the record keeps its default";
    }
}

TEST_F(DrawRecordTest, BadObjectFailsTheLoadAndIsDropped) {
    // Each case is the record of one object with a single thing wrong: a type that can't be
    // loaded, a tag out of place or unknown, a count that is wrong, negative or larger than the
    // file, or missing data. 0xFFFFFFFF and 0x80000000 are negative once read as int32_t.
    const struct {
        const char* pszName;
        CRecordBytes object;
    } cases[] = {
        {"placement frame", CRecordBytes().ObjectStart(otPlacement).TypeFieldCount(0)},
        {"trace result", CRecordBytes().ObjectStart(otTrace).TypeFieldCount(0)},
        {"a type not read yet", CRecordBytes().ObjectStart(otArc).TypeFieldCount(3)},
        {"unknown type", CRecordBytes().ObjectStart(99).TypeFieldCount(2)},
        {"negative type", CRecordBytes().ObjectStart(0xFFFFFFFF).TypeFieldCount(2)},
        {"unknown common tag", CRecordBytes().ObjectStart(otLine, 1).DwordField(0x409, 0).TypeFieldCount(2)},
        {"type code not first", CRecordBytes().Tag(0x400, 0, 24).DwordField(0x402, 0)},
        {"group without the type's field", CRecordBytes().Tag(0x400, 0, 1).DwordField(0x401, otLine)},
        {"wrong type field count", CRecordBytes().ObjectStart(otLine).TypeFieldCount(3)},
        {"type field count as a double", CRecordBytes().ObjectStart(otRect).Tag(0x408, 4, 1).Double(4)},
        {"polyline without vertices",
         CRecordBytes().ObjectStart(otPolyline).TypeFieldCount(2).DwordField(0x416, 0).DwordField(0x40B, 0)},
        {"polyline count beyond the file", CRecordBytes()
                                               .ObjectStart(otPolyline)
                                               .TypeFieldCount(2)
                                               .DwordField(0x416, 0)
                                               .DwordField(0x40B, 0x7FFFFFFF)
                                               .Tag(0x40C, 4, 3)
                                               .Double(0)
                                               .Double(0)
                                               .Double(0)},
        {"negative polyline count", CRecordBytes()
                                        .ObjectStart(otPolyline)
                                        .TypeFieldCount(2)
                                        .DwordField(0x416, 0)
                                        .DwordField(0x40B, 0x80000000)},
        {"cut short", CRecordBytes().ObjectStart(otLine).TypeFieldCount(2).PointField(0x40A, 1, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A good line first: it stays, the bad object after it is dropped.
        CRecordBytes bytes;
        // The list announces two objects, so the reader goes on from the line to the bad record
        // planted behind it.
        bytes.ObjectList(2)
            .ObjectStart(otLine)
            .TypeFieldCount(2)
            .PointField(0x40A, 1, 2)
            .PointField(0x40A, 3, 4);
        std::vector<uint8_t> planted = bytes.Get();
        // The two iterators come from separate Get() calls, so Get() has to return a reference to
        // one and the same vector.
        planted.insert(planted.end(), c.object.Get().begin(), c.object.Get().end());
        CDrawPage page;
        // A huge vertex count must end in this exception too, not in an attempt to allocate the
        // memory for it.
        EXPECT_THROW(Load(planted, page), CNotSupportedException);
        // The half-read object must not stay in the page, while the line read before it must.
        ASSERT_EQ(page.m_objects.size(), 1u);
        EXPECT_EQ(page.m_objects[0]->GetType(), otLine);
    }
}

TEST_F(DrawRecordTest, BadListFailsTheLoad) {
    // Faults in the list itself, before any object is read. The last case promises five fields in
    // its group header and holds only one.
    const struct {
        const char* pszName;
        CRecordBytes bytes;
    } cases[] = {
        {"unknown list tag", CRecordBytes().Tag(0x300, 0, 1).DwordField(0x306, 0)},
        {"object count beyond the file", CRecordBytes().ObjectList(0x7FFFFFFF)},
        {"negative object count", CRecordBytes().ObjectList(0xFFFFFFFF)},
        {"list cut short", CRecordBytes().Tag(0x300, 0, 5).DwordField(0x301, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CDrawPage page;
        EXPECT_THROW(Load(c.bytes.Get(), page), CNotSupportedException);
        // An object count of 0x7FFFFFFF or -1 must be refused before it leaves objects in the
        // page.
        EXPECT_TRUE(page.m_objects.empty());
    }
}

TEST_F(DrawRecordTest, UserAbortCancelsTheLoad) {
    CDrawPage page;
    page.m_objects.push_back(std::make_unique<CLineObject>());
    const std::vector<uint8_t> bytes = Save(page);
    // Set only after Save, so that the bytes come from a write that wasn't cancelled. TearDown
    // clears it again.
    g_bUserAbort = 1;
    CDrawPage loaded;
    // A cancelled load throws the same exception type as a damaged file, so a caller can't tell
    // the two apart by the type alone.
    EXPECT_THROW(Load(bytes, loaded), CNotSupportedException);
    EXPECT_TRUE(loaded.m_objects.empty());
}

} // namespace
