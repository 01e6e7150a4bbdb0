#pragma once

#include "app/FrameToolBar.h"

#include <cstdint>

class CColorButton;
class CLineStyleButton;
class QLineEdit;

// The line of the selection: its style, width and colour, and Line Settings.
class CLineToolBar : public CFrameToolBar {
public:
    static constexpr int kBarId = 107;
    static constexpr uint32_t ID_LINE_TYPE = 41400;
    static constexpr uint32_t ID_LINE_WIDTH = 41401;
    static constexpr uint32_t ID_LINE_COLOR = 41402;

    explicit CLineToolBar(CMdiFrame& frame);

    // Width in tenths of a millimetre, shown for solid lines only in the unit (0 mm, 1 inch).
    void SetLine(int nType, int nWidth, uint32_t crColor, int nUnit);
    void ClearControls();

    CLineStyleButton& StyleButton() const { return *m_pStyle; }
    QLineEdit& WidthField() const { return *m_pWidth; }
    CColorButton& ColorSwatch() const { return *m_pColor; }

private:
    CLineStyleButton* m_pStyle;
    QLineEdit* m_pWidth;
    CColorButton* m_pColor;
};
