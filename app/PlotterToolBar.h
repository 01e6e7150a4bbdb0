#pragma once
// The Zevo bar: one wide picture button for the plotter's web site. It docks only at the bottom,
// cannot be dragged, and keeps its button at the right end of the bottom row: it is that row's last
// bar, which the frame stretches to the row's end, and a spacer fills it up to the button.

#include "app/FrameToolBar.h"

class CImageButton;

class CPlotterToolBar : public CFrameToolBar {
public:
    static constexpr int kBarId = 110;
    static constexpr uint32_t ID_WEB_PLOTTER = 41212;

    explicit CPlotterToolBar(CMdiFrame& frame);

    CImageButton& PictureButton() const { return *m_pButton; }

private:
    CImageButton* m_pButton;
};
