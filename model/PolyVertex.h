#pragma once

#include "common/PointD.h"

#include <cstdint>

// One vertex of a polyline. The bulge is tan(theta / 4) of the arc from this vertex to the next,
// theta its included angle: 0 straight, positive counter-clockwise, negative clockwise.
struct CPolyVertex {
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0;
    int32_t nNodeMark = 0;    // node editing: 0 on the grabbed vertex, 1 on the others
    int32_t nSegmentMark = 0; // 1 on the vertex that starts the grabbed segment

    CPointD Point() const { return {x, y}; }
};

// The position and bulge of the source; the target's marks stay, as the node editing set them.
inline void CopyVertexPosition(CPolyVertex& target, const CPolyVertex& source) {
    target.x = source.x;
    target.y = source.y;
    target.bulge = source.bulge;
}
