#pragma once
// The frame handle that an object's hit test marked.

#include "model/DrawObject.h"

#include <cstddef>
#include <optional>

struct CFrameHandle {
    int m_nIndex;
    bool m_bCorner;
};

// The first marked handle in the order of the corners, a corner before the side that starts at it.
inline std::optional<CFrameHandle> MarkedFrameHandle(const CDrawObject& object) {
    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<size_t>(i);
        if (object.m_nCornerMark[k] != 0)
            return CFrameHandle{i, true};
        if (object.m_nEdgeMark[k] != 0)
            return CFrameHandle{i, false};
    }
    return std::nullopt;
}
