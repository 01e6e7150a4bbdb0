#pragma once
// One step of the stored cut order: an object of the drawing page, cut forwards or backwards.

#include <cstdint>

class CDocFile;

class CPathPoint {
public:
    // Fields the group lacks keep their values. The contour is not stored.
    void Read(CDocFile& file);
    void Write(CDocFile& file) const;

    bool operator==(const CPathPoint&) const = default;

    int32_t m_nObject = 0;   // index in the drawing page's object array
    int32_t m_nContour = -1; // -1 the whole object, else the contour of a text object
    int32_t m_bReversed = 0; // cut backwards
    int32_t m_bJoined = 0;   // starts where the previous point ended: no move
};
