/*
 * Fits a picture into a box by arithmetic alone, needing no item, and takes an item's file name
 * from its path.
 */
#include "view/BrowseItem.h"

#include <cmath>
#include <filesystem>

namespace {

double UsableExtent(double d) {
    return std::isfinite(d) && d > 0 ? d : 1.0;
}

} // namespace

void CBrowseItem::FitRect(CDeviceRect& rcFit, double& dScale, CDeviceSize box, double w, double h) {
    w = UsableExtent(w);
    h = UsableExtent(h);
    const CDeviceSize given = box;
    const double dRatio = w / h;
    const double dBoxRatio = double(box.cx) / double(box.cy);
    // A picture of 200 by 50 is wider in shape than a box of 100 by 50: cy becomes 25, the scale
    // 0.5, and centring puts the rectangle from 12 to 37 vertically.
    if (dRatio > dBoxRatio)
        box.cy = static_cast<int32_t>(box.cx / dRatio);
    else if (dBoxRatio > dRatio)
        box.cx = static_cast<int32_t>(box.cy * dRatio);
    // A very narrow picture can truncate cx to 0, and the scale then comes from the height: 1 by
    // 1000 in a box of 100 by 100 gives 0.1.
    dScale = box.cx > 0 ? box.cx / w : box.cy / h;
    rcFit = {0, 0, static_cast<int32_t>(w * dScale), static_cast<int32_t>(h * dScale)};
    if (rcFit.right < given.cx) {
        const int32_t dx = (given.cx - rcFit.right) / 2;
        rcFit.left += dx;
        rcFit.right += dx;
    }
    if (rcFit.bottom < given.cy) {
        const int32_t dy = (given.cy - rcFit.bottom) / 2;
        rcFit.top += dy;
        rcFit.bottom += dy;
    }
    if (rcFit.right == rcFit.left)
        ++rcFit.right;
    if (rcFit.bottom == rcFit.top)
        ++rcFit.bottom;
}

std::string CBrowseItem::GetFileName() const {
    return std::filesystem::path(m_strPath).filename().string();
}
