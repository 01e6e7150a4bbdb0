/*
 * Puts a colour button in the bar as a fill swatch, disabled until SetFill gives it a fill.
 * ClearControls only disables it again, so the colours last set are not reset here.
 */
#include "app/FillToolBar.h"

#include "app/ToolBarPictures.h"
#include "dialogs/ColorButton.h"

CFillToolBar::CFillToolBar(CMdiFrame& frame)
    : CFrameToolBar(frame, kBarId, 673), m_pFill(new CColorButton(this)) {
    m_pFill->setFixedSize(kToolButtonSize, kToolButtonSize);
    AddPlaceholder(m_pFill, ID_FILL_COLOR);
    addSeparator();
    AddCommandButton(40821);
    ClearControls();
}

void CFillToolBar::SetFill(int nFillKind, uint32_t crFill, uint32_t crFirst, uint32_t crSecond,
                           int nGradientKind) {
    m_pFill->SetGradient(nGradientKind, crFirst, crSecond);
    m_pFill->SetFill(nFillKind, crFill);
    m_pFill->setEnabled(true);
}

void CFillToolBar::ClearControls() {
    m_pFill->setEnabled(false);
}
