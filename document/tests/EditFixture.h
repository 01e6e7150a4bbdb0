#pragma once
// A document with a page of labelled rectangles for the editing tests, and the main frame's
// clipboard set that the tests own.

#include "document/KELMORNDoc.h"
#include "document/tests/DocFileFixture.h"
#include "document/tests/FakeDocumentHost.h"
#include "model/DrawObject.h"
#include "model/DrawSelection.h"
#include "model/RectObject.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

// A rectangle from (x, y) of the size; its pen colour is its label.
inline CRectObject& AddRect(CDrawPage& page, double x, double y, double w, double h, uint32_t nLabel) {
    auto pRect = std::make_unique<CRectObject>();
    pRect->m_ptCorner = {CPointD{x, y}, CPointD{x + w, y}, CPointD{x + w, y + h}, CPointD{x, y + h}};
    pRect->m_crPen = nLabel;
    pRect->m_strLayer = "0";
    pRect->RecalcBounds();
    pRect->ResetFrameFromBounds();
    CRectObject& rect = *pRect;
    page.m_objects.push_back(std::move(pRect));
    return rect;
}

// An object of a kind given by its type code and nothing else: the pictures, which take the turn
// handles from a selection, and the kinds without a copy of their own, which make a commit or a
// step fail half way.
class CStandInObject : public CDrawObject {
public:
    explicit CStandInObject(int32_t nType) : m_nType(nType) {}
    int32_t GetType() const override { return m_nType; }
    void RecalcBounds() override {}
    bool Draw(CDeviceContext&, CDrawPage&) override { return false; }
    bool Plot(CByteSink&, CDrawPage&, int) override { return true; }
    void SelectAllNodes(int32_t) override {}
    void CopyShape(const CDrawObject& source, const CPointD& offset) override { CopyFrom(source, offset); }

private:
    int32_t m_nType;
};

inline std::vector<uint32_t> Labels(const CDrawPage& page) {
    std::vector<uint32_t> labels;
    for (const auto& pObject : page.m_objects)
        labels.push_back(pObject->m_crPen);
    return labels;
}

inline std::vector<size_t> SelectedIndices(const CDrawPage& page) {
    std::vector<size_t> indices;
    for (size_t i = 0; i < page.m_objects.size(); ++i) {
        if (page.m_objects[i]->m_bSelected)
            indices.push_back(i);
    }
    return indices;
}

inline std::vector<int32_t> SourceIndices(const CDrawSelection& set) {
    std::vector<int32_t> indices;
    for (const auto& pObject : set.m_objects)
        indices.push_back(pObject->m_nSourceIndex);
    return indices;
}

class EditFixture : public DocFileFixture {
protected:
    // Rectangles 10 x 5 mm, 20 mm apart, labelled 0 ... n - 1.
    static void AddRow(CKELMORNDoc& doc, size_t nObjects) {
        for (size_t i = 0; i < nObjects; ++i)
            AddRect(doc.m_page, 20.0 * static_cast<double>(i), 0.0, 10.0, 5.0, static_cast<uint32_t>(i));
    }
    // Those objects end up selected, with their working copies, as after a selection.
    static void Select(CKELMORNDoc& doc, std::initializer_list<size_t> indices) {
        doc.DeselectAll();
        for (const size_t i : indices)
            doc.m_page.m_objects[i]->m_bSelected = true;
        doc.CommitSelectionEdits(true);
    }
    // The groups as lists of page indices.
    static std::vector<std::vector<int32_t>> Groups(const CKELMORNDoc& doc) {
        std::vector<std::vector<int32_t>> groups;
        for (size_t p = 0; p < doc.m_groups.GetCount(); ++p)
            groups.push_back(doc.m_groups.GetAt(p).GetIndices());
        return groups;
    }
    // Groups the objects (as the Group command would) without going through the selection.
    static void MakeGroup(CKELMORNDoc& doc, std::initializer_list<size_t> indices) {
        Select(doc, indices);
        doc.m_selection.m_bEditsPending = true;
        ASSERT_TRUE(doc.GroupSelection());
        doc.DeselectAll();
    }
    // Saves the document and opens the file in a fresh one.
    std::unique_ptr<CKELMORNDoc> Reloaded(CKELMORNDoc& doc) {
        const std::string strPath = m_dir.File("edited.zvd");
        EXPECT_TRUE(doc.OnSaveDocument(strPath));
        auto pLoaded = std::make_unique<CKELMORNDoc>(m_host);
        EXPECT_TRUE(pLoaded->OnOpenDocument(strPath));
        return pLoaded;
    }

    CFakeDocumentHost m_host;
    CKELMORNDoc m_doc{m_host};
    CDrawSelection m_clipboard; // the main frame's
};
