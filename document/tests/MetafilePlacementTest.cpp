/*
 * Places enhanced metafiles on a document page and checks the outcome: the picture object, a
 * polyline for each stroke of a cut pen, their common group and the colour rows of the job
 * settings. Reader turns the bytes into a CMetaFileDC, which is handed to Place with a point in
 * millimetres, and the tests then read the page of the fixture's document. The cases cover a
 * picture kept at its own size, one too wide for the page, and the refusals.
 */
#include "document/MetafilePlacement.h"

#include "document/KELMORNDoc.h"
#include "document/tests/DocFileFixture.h"
#include "document/tests/FakeDocumentHost.h"
#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "model/MetafileObject.h"
#include "model/PolylineObject.h"

#include <gtest/gtest.h>

namespace {

// Red sits in the low byte: 192 is 0x0000C0 for solid strokes and 49152 is 0x00C000 for dashed
// ones. With all four values at 0xFFFFFFFF no polylines are made.
const MetafileDisplayColors kDefaultColors{192, 49152, 0xFFFFFFFF, 0xFFFFFFFF};

std::unique_ptr<CMetaFileDC> Reader(std::vector<uint8_t> bytes) {
    auto pReader = std::make_unique<CMetaFileDC>();
    // ASSERT needs a function returning void, so bad bytes fail the test here but the reader is
    // still returned.
    EXPECT_TRUE(pReader->SetBits(std::move(bytes)));
    return pReader;
}

class MetafilePlacementTest : public DocFileFixture {
protected:
    MetafilePlacementTest() {
        m_doc.m_jobSettings.m_output.m_dDocWidth = 297;
        m_doc.m_jobSettings.m_output.m_dDocHeight = 210;
    }
    const std::vector<uint8_t> m_cut = ReadFileBytes(VOLTARI_METAFILE_FIXTURES "/cut.emf");
    // Stays above m_doc, which is constructed with it: members are built in the order of
    // declaration.
    CFakeDocumentHost m_host;
    CKELMORNDoc m_doc{m_host};
};

void ExpectVertices(const CPolylineObject& polyline, const std::vector<CPointD>& want) {
    // Leaves only this helper, before the loop could index past a shorter vertex list.
    ASSERT_EQ(polyline.m_vertices.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        // The expected values are rounded to four decimals, so they may be off by 0.00005.
        EXPECT_NEAR(polyline.m_vertices[i].x, want[i].x, 1e-4) << i;
        EXPECT_NEAR(polyline.m_vertices[i].y, want[i].y, 1e-4) << i;
    }
}

} // namespace

TEST_F(MetafilePlacementTest, TheCutPensBecomeGroupedPolylinesAndSwitchOffInThePicture) {
    // The byte offsets 100 and 184 below hold for this exact file.
    ASSERT_EQ(m_cut.size(), 348u);
    ASSERT_TRUE(CMetafilePlacement(m_doc, kDefaultColors).Place(Reader(m_cut), {10, 20}));
    const auto& objects = m_doc.m_page.m_objects;
    ASSERT_EQ(objects.size(), 3u);
    const auto& picture = dynamic_cast<const CMetafileObject&>(*objects[0]);
    EXPECT_NEAR(picture.m_size.x, 25.4, 1e-12);
    EXPECT_EQ(picture.m_crPen, 0xFFFFFFu);
    std::vector<size_t> changed;
    const std::vector<uint8_t>& stored = picture.m_pMetaFile->GetPicture();
    ASSERT_EQ(stored.size(), m_cut.size());
    for (size_t i = 0; i < stored.size(); ++i)
        if (stored[i] != m_cut[i])
            changed.push_back(i);
    // One byte for each of the two pens; the rest of the stored picture equals the input.
    EXPECT_EQ(changed, (std::vector<size_t>{100, 184}));

    const auto& solid = dynamic_cast<const CPolylineObject&>(*objects[1]);
    EXPECT_EQ(solid.m_crPen, 0x0000C0u);
    EXPECT_FALSE(solid.IsClosed());
    // The given point is the lower left corner and y runs upwards, so the picture's top lies at 20
    // + 25.4 = 45.4. The stroke runs along three sides of a rectangle and must stay open.
    ExpectVertices(solid, {{10, 45.4}, {18.8194, 45.4}, {18.8194, 40.9903}, {10, 40.9903}});
    const auto& dashed = dynamic_cast<const CPolylineObject&>(*objects[2]);
    EXPECT_EQ(dashed.m_crPen, 0x00C000u);
    ExpectVertices(dashed, {{10.8819, 44.5181}, {15.2917, 44.5181}, {15.2917, 41.8722}});
    ASSERT_EQ(m_doc.m_groups.GetCount(), 1u);
    EXPECT_EQ(m_doc.m_groups.GetAt(0).GetIndices(), (std::vector<int32_t>{0, 1, 2}));

    const auto& rows = m_doc.m_jobSettings.m_cutLines.m_colorRows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].m_strName, "RGB(192,   0,   0)");
    EXPECT_EQ(rows[0].m_nLineKind, 0);
    EXPECT_EQ(rows[1].m_strName, "RGB(  0, 192,   0)");
    EXPECT_EQ(rows[1].m_nLineKind, 1);
    EXPECT_TRUE(m_doc.IsModified());

    // A single undo takes back the picture and both polylines.
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
}

TEST_F(MetafilePlacementTest, WithoutDisplayColoursThePictureComesAloneAndUngrouped) {
    ASSERT_TRUE(CMetafilePlacement(m_doc, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF})
                    .Place(Reader(m_cut), {0, 0}));
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 1u);
    EXPECT_EQ(m_doc.m_groups.GetCount(), 0u);
    // Without polylines to replace them, the pens stay as they were, byte for byte.
    EXPECT_EQ(dynamic_cast<const CMetafileObject&>(*m_doc.m_page.m_objects[0]).m_pMetaFile->GetPicture(),
              m_cut);
}

TEST_F(MetafilePlacementTest, AWidePictureIsFittedAndItsStrokesTakeItsScale) {
    m_doc.m_jobSettings.m_output.m_dDocWidth = 200;
    m_doc.m_jobSettings.m_output.m_dDocHeight = 50;
    // 500 x 100 mm, about 0.0882 mm a unit, one stroke of the solid cut pen.
    const std::vector<uint8_t> wide = CEmfBuilder()
                                          .Bounds(0, 0, 5669, 1134)
                                          .Frame(0, 0, 50000, 10000)
                                          .Pen(1, 0, 1, 0xFAFAF9)
                                          .Select(1)
                                          .Poly16(87, {{0, 0}, {1134, 0}, {1134, 567}})
                                          .Bytes();
    ASSERT_TRUE(CMetafilePlacement(m_doc, kDefaultColors).Place(Reader(wide), {5, 5}));
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 2u);
    const auto& picture = dynamic_cast<const CMetafileObject&>(*m_doc.m_page.m_objects[0]);
    // The smaller ratio wins: 200 / 500 = 0.4 against 50 / 100 = 0.5, which gives 200 x 40 mm. The
    // placing point does not reduce the room.
    EXPECT_NEAR(picture.m_size.x, 200.0, 1e-9);
    EXPECT_NEAR(picture.m_size.y, 40.0, 1e-9);
    const double dUnit = 500.0 / 5669.0 * 0.4;
    // Each axis has its own unit, 500 / 5669 across and 100 / 1134 down; mixing them up would
    // shift the last y by about 0.0035 mm, well over the tolerance. The top is 5 + 40 = 45.
    ExpectVertices(dynamic_cast<const CPolylineObject&>(*m_doc.m_page.m_objects[1]),
                   {{5, 45}, {5 + 1134 * dUnit, 45}, {5 + 1134 * dUnit, 45 - 567 * 100.0 / 1134.0 * 0.4}});
}

TEST_F(MetafilePlacementTest, NothingIsPlacedOverASelectionOrWithoutAPicture) {
    ASSERT_TRUE(CMetafilePlacement(m_doc, kDefaultColors).Place(Reader(m_cut), {0, 0}));
    m_doc.m_page.m_objects[0]->m_bSelected = true;
    m_doc.CommitSelectionEdits(true);
    ASSERT_FALSE(m_doc.m_selection.m_objects.empty());
    EXPECT_FALSE(CMetafilePlacement(m_doc, kDefaultColors).Place(Reader(m_cut), {0, 0}));
    // The selection has to go first, or it could be the cause of the next two refusals.
    m_doc.DeselectAll();
    EXPECT_FALSE(CMetafilePlacement(m_doc, kDefaultColors).Place(std::make_unique<CMetaFileDC>(), {0, 0}));
    EXPECT_FALSE(CMetafilePlacement(m_doc, kDefaultColors).Place(nullptr, {0, 0}));
    EXPECT_EQ(m_doc.m_page.m_objects.size(), 3u);
}

TEST_F(MetafilePlacementTest, TheLineOnlyConversionDeletesThePictures) {
    ASSERT_TRUE(CMetafilePlacement(m_doc, kDefaultColors).Place(Reader(m_cut), {0, 0}));
    ASSERT_TRUE(m_doc.KeepLinesOnly());
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 2u);
    for (const auto& pObject : m_doc.m_page.m_objects)
        EXPECT_NE(pObject->GetType(), otMetafile);
}
