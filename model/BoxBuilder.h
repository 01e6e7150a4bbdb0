#pragma once

#include "common/PointD.h"
#include "common/RectD.h"

#include <algorithm>
#include <utility>

// Grows a bounding box point by point from the empty box of the drawing objects' walks (minimum
// 2147483647, maximum -2147483648), which a box that took no point leaves inverted.
class CBoxBuilder {
public:
    void Take(const CPointD& pt) {
        m_box.minX = std::min(m_box.minX, pt.x);
        m_box.minY = std::min(m_box.minY, pt.y);
        m_box.maxX = std::max(m_box.maxX, pt.x);
        m_box.maxY = std::max(m_box.maxY, pt.y);
    }
    void Take(const CRectD& box) {
        Take(CPointD{box.minX, box.minY});
        Take(CPointD{box.maxX, box.maxY});
    }
    // The box with each minimum above its maximum exchanged with it.
    CRectD Sorted() const {
        CRectD box = m_box;
        if (box.minX > box.maxX)
            std::swap(box.minX, box.maxX);
        if (box.minY > box.maxY)
            std::swap(box.minY, box.maxY);
        return box;
    }

private:
    CRectD m_box{2147483647.0, 2147483647.0, -2147483648.0, -2147483648.0};
};
