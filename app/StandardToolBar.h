#pragma once

#include "app/FrameToolBar.h"

// The file, output, edit and zoom commands.
class CStandardToolBar : public CFrameToolBar {
public:
    static constexpr int kBarId = 59392;
    explicit CStandardToolBar(CMdiFrame& frame);
};
