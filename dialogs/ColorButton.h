#pragma once
// A swatch button that shows a solid colour, a two-colour gradient or "none".

#include "platform/DeviceContext.h"

#include <QPushButton>
#include <cstdint>

class CColorButton : public QPushButton {
public:
    enum Kind { kindNone = 0, kindSolid = 1, kindGradient = 2 };

    explicit CColorButton(QWidget* pParent = nullptr);

    // Both repaint only when a value changes.
    void SetFill(int nKind, uint32_t crColor);
    void SetGradient(int nGradientKind, uint32_t crFirst, uint32_t crSecond);

    int GetKind() const { return m_nKind; }
    uint32_t GetColor() const { return m_crColor; }

    // The swatch as the button shows it in the rectangle, with the face colour when disabled; the
    // context's state is kept.
    void PaintSwatch(CDeviceContext& dc, const CDeviceRect& rect) const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int m_nKind = kindNone;
    uint32_t m_crColor = 0;
    int m_nGradientKind = 0;
    uint32_t m_crFirst = 0xFFFFFF;
    uint32_t m_crSecond = 0xFFFFFF;
};
