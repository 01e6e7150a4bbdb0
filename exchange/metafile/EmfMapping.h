#pragma once
// The mapping of a picture's logical units onto the device while it plays: the world transform,
// the page transform of the mapping mode (extents and origins on the picture's reference device)
// and the fit of the picture's frame into the target, composed with the context's own transform.

#include "platform/DeviceRect.h"
#include "platform/DeviceSize.h"
#include "platform/WorldTransform.h"

#include <cstdint>
#include <optional>

// The map that applies first, then second.
CWorldTransform ComposeTransforms(const CWorldTransform& first, const CWorldTransform& second);

class CEmfMapping {
public:
    enum MapMode : int32_t {
        mmText = 1,
        mmLoMetric = 2,
        mmHiMetric = 3,
        mmLoEnglish = 4,
        mmHiEnglish = 5,
        mmTwips = 6,
        mmIsotropic = 7,
        mmAnisotropic = 8,
    };
    struct CExtent {
        double cx = 1.0;
        double cy = 1.0;
    };

    // The frame (0.01 mm) in reference pixels fills the target, mirrored when the target runs
    // right to left or bottom to top; nothing when the frame or the reference device is empty.
    static std::optional<CWorldTransform> FitFrame(const CDeviceRect& frame, CDeviceSize devicePixels,
                                                   CDeviceSize deviceMillimetres, const CDeviceRect& target);

    CEmfMapping(CDeviceSize devicePixels, CDeviceSize deviceMillimetres)
        : m_devicePixels(devicePixels), m_deviceMillimetres(deviceMillimetres) {}

    // FALSE for a mode that is none of the eight.
    bool SetMapMode(int32_t nMode);
    // Extents count in the two scalable modes only; a zero extent is refused.
    bool SetWindowExt(double cx, double cy);
    bool SetViewportExt(double cx, double cy);
    void SetWindowOrg(double x, double y) { m_windowOrg = {x, y}; }
    void SetViewportOrg(double x, double y) { m_viewportOrg = {x, y}; }
    // The extents multiplied by num/den per axis; a zero denominator or result, or one beyond the
    // 32-bit range, is refused.
    bool ScaleWindowExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom);
    bool ScaleViewportExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom);
    // FALSE, changing nothing, for a transform that cannot be inverted or a mode out of range.
    bool SetWorld(const CWorldTransform& xform);
    bool ModifyWorld(const CWorldTransform& xform, uint32_t nMode);

    // Logical units to reference pixels.
    CWorldTransform PageTransform() const;
    CWorldTransform WorldThenPage() const { return ComposeTransforms(m_world, PageTransform()); }

private:
    struct CPointPair {
        double x = 0.0;
        double y = 0.0;
    };
    bool IsScalable() const { return m_nMode == mmIsotropic || m_nMode == mmAnisotropic; }
    static bool Scaled(CExtent& extent, int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom);

    CDeviceSize m_devicePixels;
    CDeviceSize m_deviceMillimetres;
    int32_t m_nMode = mmText;
    CExtent m_window;
    CExtent m_viewport;
    CPointPair m_windowOrg;
    CPointPair m_viewportOrg;
    CWorldTransform m_world;
};
