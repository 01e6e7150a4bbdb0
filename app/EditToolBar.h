#pragma once

#include "app/FrameToolBar.h"

// Loading a file, turning, clipping, outlines, welding and offsets.
class CEditToolBar : public CFrameToolBar {
public:
    static constexpr int kBarId = 109;
    explicit CEditToolBar(CMdiFrame& frame);
};
