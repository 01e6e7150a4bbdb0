/*
 * Checks copy, paste and cut between a document and a clipboard that is passed around as a
 * selection. Before a test's body runs, the set-up has copied two of four objects, shifted so that
 * their common corner is at the origin, with the shift kept in m_ptPasteOffset. Pasting into the
 * same document adds that shift back, while a new document starts at (10, 10). PasteClipboard does
 * nothing until m_selection.m_bEditsPending is set, so the tests set it by hand.
 */
#include "document/tests/EditFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

CRectD BoxOf(const CDrawSelection& set) {
    // The box starts inside out, so the first object replaces all four sides. An empty set returns
    // it unchanged, with the minimum above the maximum.
    CRectD box{1e9, 1e9, -1e9, -1e9};
    for (const auto& pObject : set.m_objects) {
        box.minX = std::min(box.minX, pObject->m_rcBounds.minX);
        box.minY = std::min(box.minY, pObject->m_rcBounds.minY);
        box.maxX = std::max(box.maxX, pObject->m_rcBounds.maxX);
        box.maxY = std::max(box.maxY, pObject->m_rcBounds.maxY);
    }
    return box;
}

class ClipboardTest : public EditFixture {
protected:
    void SetUp() override {
        AddRow(m_doc, 3);
        AddRect(m_doc.m_page, 30.0, 40.0, 10.0, 10.0, 3);
        // The row gives objects 0 to 2 and the rectangle is object 3. Objects 1 and 3 span (20, 0)
        // to (40, 50), which the copy shifts by (-20, 0) to (0, 0) and (20, 50).
        Select(m_doc, {1, 3});
        ASSERT_TRUE(m_doc.CopySelection(m_clipboard));
    }
};

} // namespace

TEST_F(ClipboardTest, TheClipboardHoldsTheSelectionFromTheOrigin) {
    ASSERT_EQ(m_clipboard.m_objects.size(), 2u);
    const CRectD box = BoxOf(m_clipboard);
    EXPECT_EQ(box.minX, 0.0);
    EXPECT_EQ(box.minY, 0.0);
    EXPECT_EQ(box.maxX, 20.0);
    EXPECT_EQ(box.maxY, 50.0);
    for (const auto& pObject : m_clipboard.m_objects) {
        EXPECT_FALSE(pObject->m_bSelected);
        EXPECT_EQ(pObject->m_nSourceIndex, -1);
    }
    EXPECT_EQ(m_doc.m_ptPasteOffset.x, 20.0);
    EXPECT_EQ(m_doc.m_ptPasteOffset.y, 0.0);
    EXPECT_FALSE(m_doc.IsModified()); // a copy changes nothing
}

TEST_F(ClipboardTest, PasteIntoTheSameDocumentLandsOnTheCopiedObjects) {
    // Nothing happens unless the view has marked the selection.
    EXPECT_FALSE(m_doc.PasteClipboard(m_clipboard));
    EXPECT_EQ(m_doc.m_page.m_objects.size(), 4u);

    m_doc.m_selection.m_bEditsPending = true;
    ASSERT_TRUE(m_doc.PasteClipboard(m_clipboard));
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 6u);
    // Pasted objects are appended in clipboard order, so 4 is the copy of 1 and 5 the copy of 3.
    for (const auto& [nPasted, nCopied] : {std::pair{4, 1}, std::pair{5, 3}}) {
        const CRectD& pasted = m_doc.m_page.m_objects[nPasted]->m_rcBounds;
        const CRectD& copied = m_doc.m_page.m_objects[nCopied]->m_rcBounds;
        EXPECT_EQ(pasted.minX, copied.minX);
        EXPECT_EQ(pasted.minY, copied.minY);
        EXPECT_EQ(pasted.maxX, copied.maxX);
        EXPECT_EQ(pasted.maxY, copied.maxY);
    }
    // The pasted objects join the selection that was there.
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(1, 3, 4, 5));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_clipboard.m_objects.size(), 2u);

    // Undo takes the pasted objects away again.
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(m_doc.m_page.m_objects.size(), 4u);
    ASSERT_TRUE(m_doc.Redo());
    EXPECT_EQ(m_doc.m_page.m_objects.size(), 6u);
}

TEST_F(ClipboardTest, PasteIntoANewDocumentStartsAtTenTen) {
    CKELMORNDoc other(m_host);
    other.m_selection.m_bEditsPending = true;
    ASSERT_TRUE(other.PasteClipboard(m_clipboard));
    ASSERT_EQ(other.m_page.m_objects.size(), 2u);
    CDrawSelection pasted;
    // BoxOf takes a selection, so the page's objects are moved into one. That leaves null pointers
    // on the page, and later checks must not touch its objects.
    for (auto& pObject : other.m_page.m_objects)
        pasted.m_objects.push_back(std::move(pObject));
    const CRectD box = BoxOf(pasted);
    EXPECT_EQ(box.minX, 10.0);
    EXPECT_EQ(box.minY, 10.0);
    EXPECT_EQ(other.m_layers.GetCount(), 1u); // layer "0" came with them
}

TEST_F(ClipboardTest, CutEmptiesTheSelectionIntoTheClipboard) {
    // The new selection replaces the one from the set-up, and the cut replaces the two objects
    // already on the clipboard.
    Select(m_doc, {0});
    ASSERT_TRUE(m_doc.CutSelection(m_clipboard));
    EXPECT_EQ(Labels(m_doc.m_page), (std::vector<uint32_t>{1, 2, 3}));
    ASSERT_EQ(m_clipboard.m_objects.size(), 1u);
    EXPECT_EQ(m_clipboard.m_objects[0]->m_crPen, 0u);
    EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
}
