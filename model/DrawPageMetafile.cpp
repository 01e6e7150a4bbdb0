// The page's drawing of placed pictures.

#include "exchange/metafile/EmfMapping.h"
#include "exchange/metafile/MetaFileDC.h"
#include "model/DrawPage.h"
#include "platform/DeviceContext.h"

#include <cmath>
#include <numbers>

namespace {

// The angle to 7 decimals, as the page compares angles.
bool IsZeroAngle(double dAngle) {
    return std::round(dAngle * 1e7) == 0.0;
}

} // namespace

int CDrawPage::DrawMetafile(CDeviceContext& dc, const CMetaFileDC& metafile, int32_t x, int32_t y,
                            int32_t nWidth, int32_t nHeight, double dAngle) {
    if (m_nRotation != 0 && m_nRotation != 180)
        return 0;
    if (m_bMirror)
        nWidth = -nWidth;
    const CDevicePoint corner = ToClip({x, y});
    // The box grows right and up from its lower-left corner; turned half round, from the other one.
    CDeviceRect target{corner.x, corner.y - nHeight, corner.x + nWidth, corner.y};
    if (m_nRotation == 180) {
        target = {corner.x - nWidth, corner.y, corner.x, corner.y + nHeight};
        dAngle += 180.0;
    }
    dAngle = std::fmod(dAngle, 360.0);
    if (dAngle < 0.0)
        dAngle += 360.0;
    if (!RectMeetsClip(target))
        return 0;
    const CWorldTransform previous = dc.GetWorldTransform();
    if (!IsZeroAngle(dAngle) || m_bMirror) {
        // Turned about the box's centre, which becomes the origin of the turn.
        const double cx = (static_cast<double>(target.left) + target.right) / 2.0;
        const double cy = (static_cast<double>(target.top) + target.bottom) / 2.0;
        const int32_t nCx = static_cast<int32_t>(std::lround(cx));
        const int32_t nCy = static_cast<int32_t>(std::lround(cy));
        target = {target.left - nCx, target.top - nCy, target.right - nCx, target.bottom - nCy};
        const double dRadians = (360.0 - dAngle) * std::numbers::pi / 180.0;
        const double c = std::cos(dRadians);
        const double s = std::sin(dRadians);
        const CWorldTransform turn{c, -s, s, c, double(nCx), double(nCy)};
        dc.SetWorldTransform(ComposeTransforms(turn, previous));
    }
    const int nSaved = dc.SaveDC();
    metafile.Play(dc, target);
    dc.RestoreDC(nSaved);
    dc.SetWorldTransform(previous);
    return 1;
}
