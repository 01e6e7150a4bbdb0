#pragma once
// Copies of drawing objects for the working copies, the undo records and the clipboard.

#include "common/PointD.h"

#include <memory>

class CDrawObject;
class CRectObject;

// A new empty object of the source's type; none for none and for the kinds that are never
// copied (placement frames, tracing results).
std::unique_ptr<CDrawObject> CreateSameType(const CDrawObject* pSource);
// Copies the source into the target moved by the offset and returns the target; none, leaving
// the target as it was, when either is missing, the source is of a kind that is never copied or
// the two differ in type.
CDrawObject* CopyDrawObject(CDrawObject* pTarget, const CDrawObject* pSource, const CPointD& offset);
// Both in one: a copy of the source moved by the offset, or none.
std::unique_ptr<CDrawObject> CloneDrawObject(const CDrawObject& source, const CPointD& offset = {0.0, 0.0});
// The multi-selection frame of a page or set, copied the same way.
std::unique_ptr<CRectObject> CloneFrame(const CRectObject& frame, const CPointD& offset = {0.0, 0.0});
