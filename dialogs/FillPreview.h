#pragma once
// The Fill page's preview of a fill record: a square centred in the window, painted off screen.

#include "model/FillRecord.h"
#include "platform/DeviceContext.h"

#include <QWidget>

// The record's fill in the square: transparent as white with a red 3-pixel line from the lower left
// to the upper right, solid in its colour, gradient as the drawing model fills it.
void PaintFillPreview(CDeviceContext& dc, const CDeviceRect& square, const CFillRecord& fill);

class CFillPreview : public QWidget {
public:
    explicit CFillPreview(const CFillRecord& fill, QWidget* pParent = nullptr);

    // The largest square that fits the window less 8 pixels, centred.
    CDeviceRect PreviewSquare() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    const CFillRecord& m_fill;
};
