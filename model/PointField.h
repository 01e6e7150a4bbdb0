#pragma once
// The point value of the drawing records: two doubles, x then y.

#include "common/PointD.h"
#include "model/DocFile.h"
#include "model/FieldType.h"

#include <cstdint>

inline void ReadPoint(CDocFile& file, CPointD& pt) {
    file.ReadDouble(pt.x);
    file.ReadDouble(pt.y);
}

inline void WritePointField(CDocFile& file, uint16_t tag, const CPointD& pt) {
    file.WriteTag(tag, ftDouble, 2);
    file.WriteDouble(pt.x);
    file.WriteDouble(pt.y);
}
