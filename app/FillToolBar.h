/*
 * Declares a bar that shows one fill at a time in a swatch.
 */
#pragma once

#include "app/FrameToolBar.h"

#include <cstdint>

class CColorButton;

// The fill of the selection and Fill Settings.
class CFillToolBar : public CFrameToolBar {
public:
    static constexpr int kBarId = 108;
    static constexpr uint32_t ID_FILL_COLOR = 41600;

    explicit CFillToolBar(CMdiFrame& frame);

    void SetFill(int nFillKind, uint32_t crFill, uint32_t crFirst, uint32_t crSecond, int nGradientKind);
    void ClearControls();

    CColorButton& FillSwatch() const { return *m_pFill; }

private:
    // Made in the constructor as a child of the bar, so Qt deletes it.
    CColorButton* m_pFill;
};
