/*
 * Turns the selected drawing objects into outline records for the welding module, and the records
 * it returns into polylines. WeldSourceObjects picks the objects, BuildWeldRecords adds their
 * records to a block, and WeldRecordsToObjects makes the way back. The record count travels beside
 * the block as a separate number, so it has to match what was added.
 */
#include "view/WeldRecords.h"

#include "model/DrawSelection.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/TextObject.h"

namespace {

std::vector<WeldRecordPoint> RecordPoints(const std::vector<CPointD>& points) {
    std::vector<WeldRecordPoint> recordPoints;
    recordPoints.reserve(points.size());
    for (const CPointD& pt : points)
        recordPoints.push_back({pt.x, pt.y});
    return recordPoints;
}

// Fewer than two points make no outline: nothing is added and 0 is returned, which keeps the
// caller's count in step with the block.
int32_t OutlineWeldRecord(const CDrawObject& object, CWeldRecordBlock& block) {
    std::vector<CPointD> points;
    object.AppendOutlinePoints(points);
    if (points.size() < 2)
        return 0;
    block.AddPolyline(RecordPoints(points));
    return 1;
}

} // namespace

// The range test relies on the order of the type enumerators: a kind inserted between otLine and
// otRect takes part at once.
bool IsWeldSourceKind(const CDrawObject& object) {
    const int32_t nType = object.GetType();
    return (nType >= otLine && nType <= otRect) || nType == otRoundRect;
}

// The pointers still belong to the selection and must not outlive its m_objects.
std::vector<CDrawObject*> WeldSourceObjects(const CDrawSelection& selection) {
    std::vector<CDrawObject*> objects;
    for (const auto& pObject : selection.m_objects) {
        if (pObject->m_bSelected && IsWeldSourceKind(*pObject))
            objects.push_back(pObject.get());
    }
    return objects;
}

int32_t TextWeldRecords(CTextObject& text, CWeldRecordBlock& block) {
    std::vector<std::vector<CPointD>> contours;
    text.GetContourLists(contours);
    for (const std::vector<CPointD>& contour : contours)
        block.AddPolyline(RecordPoints(contour));
    return static_cast<int32_t>(contours.size());
}

int32_t BuildWeldRecords(CWeldRecordBlock& block, const std::vector<CDrawObject*>& objects) {
    // A line, a text of three contours and an outline of one point give 1 + 3 + 0 = 4.
    int32_t nRecords = 0;
    for (CDrawObject* pObject : objects) {
        if (const auto* pLine = dynamic_cast<const CLineObject*>(pObject)) {
            block.AddLine({pLine->m_ptStart.x, pLine->m_ptStart.y}, {pLine->m_ptEnd.x, pLine->m_ptEnd.y});
            ++nRecords;
        } else if (auto* pText = dynamic_cast<CTextObject*>(pObject)) {
            nRecords += TextWeldRecords(*pText, block);
        } else if (IsWeldSourceKind(*pObject)) {
            nRecords += OutlineWeldRecord(*pObject, block);
        }
    }
    return nRecords;
}

// The coordinates are copied, so RunWelding can free the block once this returns.
std::vector<std::unique_ptr<CPolylineObject>> WeldRecordsToObjects(int32_t nRecords, const void* pBlock) {
    std::vector<std::unique_ptr<CPolylineObject>> objects;
    if (nRecords < 1 || pBlock == nullptr)
        return objects;
    for (const std::vector<WeldRecordPoint>& outline : ReadWeldOutlines(pBlock, nRecords).outlines) {
        auto pPolyline = std::make_unique<CPolylineObject>();
        pPolyline->m_vertices.resize(outline.size());
        for (size_t k = 0; k < outline.size(); ++k) {
            pPolyline->m_vertices[k].x = outline[k].x;
            pPolyline->m_vertices[k].y = outline[k].y;
        }
        objects.push_back(std::move(pPolyline));
    }
    return objects;
}
