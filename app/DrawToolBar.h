#pragma once

#include "app/FrameToolBar.h"

// The drawing tools, each button with its label beside the picture.
class CDrawToolBar : public CFrameToolBar {
public:
    static constexpr int kBarId = 106;
    explicit CDrawToolBar(CMdiFrame& frame);

    // The labels " Select ", " Edit Point ", ... in the bar's own font (the Japanese interface face
    // for language 1041); false when a label's command is not on the bar.
    bool SetupTextButtons(int nLanguageId);
};
