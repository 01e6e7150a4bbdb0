#pragma once
// The brush choice under the brush button: four cells showing the brushes, the current one on
// grey. The first click picks the cell under it (or none, outside the cells) and closes the popup;
// leaving the cells closes it too.

#include <QDialog>
#include <QRect>

namespace mark {

class CBrushSizeDlg : public QDialog {
public:
    static constexpr int kWidth = 100;
    static constexpr int kHeight = 28;
    static constexpr int kCellSize = 24;
    // The strip of the four cells, in the popup's pixels.
    static constexpr QRect kCells{1, 1, 4 * kCellSize, kCellSize};

    explicit CBrushSizeDlg(QWidget* pParent = nullptr);

    // Where the popup opens against the button's rectangle, inside the screen's free area: below
    // right of the button's corner, or to the left and above where it would pass the edges.
    static QPoint PopupPosition(const QRect& rcAnchor, const QRect& rcScreen);

    int exec() override;

    QRect m_rcAnchor; // the button's rectangle on the screen
    int m_nSelected = 0;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
};

} // namespace mark
