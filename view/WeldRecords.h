#pragma once
// The drawing objects that take part in a weld, the outline records made of them for the welding
// module, and the polylines made of the records it returns.

#include "welding/WeldRecordBlock.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDrawObject;
class CDrawSelection;
class CPolylineObject;
class CTextObject;

// The selected working copies of the kinds that have an outline (all but images, metafiles and the
// internal kinds), in selection order.
std::vector<CDrawObject*> WeldSourceObjects(const CDrawSelection& selection);
// Whether the object is of a kind that takes part.
bool IsWeldSourceKind(const CDrawObject& object);

// Lines give a line record; texts one record per contour; the others one record of their outline
// points when they have at least two. Returns the number of records added.
int32_t BuildWeldRecords(CWeldRecordBlock& block, const std::vector<CDrawObject*>& objects);
int32_t TextWeldRecords(CTextObject& text, CWeldRecordBlock& block);

// One open polyline per outline record of the block, its vertices the record's points.
std::vector<std::unique_ptr<CPolylineObject>> WeldRecordsToObjects(int32_t nRecords, const void* pBlock);
