// The editing view's part of the start-up conversion, and the Group command it sends.
#include "model/MetafileObject.h"
#include "view/EditCommands.h"
#include "view/tests/ViewFixture.h"

namespace {

const std::string kCutWmf = VOLTARI_METAFILE_FIXTURES "/cut.wmf";
// Two slots hold a colour and two hold 0xFFFFFFFF, which yields no strokes.
const MetafileDisplayColors kTwoRows{192, 49152, 0xFFFFFFFF, 0xFFFFFFFF};

class MetafileConvert : public ViewTest {
protected:
    // Returns the first metafile in page order, or null when there is none. The page keeps
    // ownership, so the pointer must not be used after the objects change.
    const CDrawObject* Picture() const {
        for (const auto& pObject : m_doc.m_page.m_objects)
            if (pObject->GetType() == otMetafile)
                return pObject.get();
        return nullptr;
    }
};

} // namespace

TEST_F(MetafileConvert, ThePictureStartsAtThePagesTopLeftWithItsCutLinesGrouped) {
    ASSERT_TRUE(m_pView->ConvertMetafile(kCutWmf, kTwoRows, false));
    // Placing the converted objects does not count as a change to the document.
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_pView->m_bSelectionActive);
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 3u); // the picture and the strokes of two cut-line pens
    const CDrawObject* pPicture = Picture();
    ASSERT_TRUE(pPicture);
    EXPECT_NEAR(pPicture->m_rcBounds.minX, 0.0, 1e-9);
    // Page y grows upwards, so the top edge is maxY and must meet the page's upper extent.
    EXPECT_NEAR(pPicture->m_rcBounds.maxY, m_doc.m_page.m_ptExtMax.y, 1e-9);
    EXPECT_NEAR(pPicture->m_rcBounds.maxY - pPicture->m_rcBounds.minY, 50.8, 1e-9);
    for (const auto& pObject : m_doc.m_page.m_objects)
        EXPECT_EQ(pObject->m_nGroupId, m_doc.m_page.m_objects.front()->m_nGroupId);

    // One group already: Group has nothing to join until it is taken apart.
    EXPECT_FALSE(IsEnabled(ID_EDIT_GROUP));
    m_doc.m_selection.m_bEditsPending = true; // as the Ungroup command does
    ASSERT_TRUE(m_doc.UngroupSelection());
    EXPECT_TRUE(IsEnabled(ID_EDIT_GROUP));
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_EDIT_GROUP));
    EXPECT_TRUE(m_pView->m_bSelectionActive);
    EXPECT_FALSE(IsEnabled(ID_EDIT_GROUP));
    EXPECT_FALSE(m_doc.CanGroupSelection(true));
}

TEST_F(MetafileConvert, LineOnlyDropsThePictureAndABadFilePlacesNothing) {
    ASSERT_TRUE(m_pView->ConvertMetafile(kCutWmf, kTwoRows, true));
    EXPECT_EQ(Picture(), nullptr);
    EXPECT_EQ(m_doc.m_page.m_objects.size(), 2u);

    // A second document with an empty page lets one check at the end cover both failed calls.
    CFakeDocumentHost host;
    CKELMORNDoc doc(host);
    CKELMORNView view(doc);
    // The script exists and can be read, but it is not a metafile.
    EXPECT_FALSE(view.ConvertMetafile(VOLTARI_METAFILE_FIXTURES "/make_wmf.py", kTwoRows, false));
    // The file is good here, but with line only and no colour there is neither a picture nor a
    // stroke to place.
    EXPECT_FALSE(view.ConvertMetafile(kCutWmf, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, true));
    EXPECT_TRUE(doc.m_page.m_objects.empty());
}
