/*
 * Fills the bar with buttons for the frame's shared command actions.
 */
#include "app/EditToolBar.h"

CEditToolBar::CEditToolBar(CMdiFrame& frame) : CFrameToolBar(frame, kBarId, 674) {
    AddButtons({41002, 40407, 40408, 40409, 40411, 40412, kSeparator, 40418, 40419});
}
