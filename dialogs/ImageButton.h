#pragma once
// A flat picture button: its picture centred, one colour of it see-through, and a raised frame
// while the pointer is over it.

#include <QAbstractButton>
#include <QImage>
#include <cstdint>

class CImageButton : public QAbstractButton {
public:
    static constexpr uint32_t kNoTransparentColor = 0xFF000000;

    explicit CImageButton(QWidget* pParent = nullptr);

    // With a colour whose top byte is 0 the pixels of that colour (0x00BBGGRR) show what lies behind.
    void LoadBitmap(const QImage& picture, uint32_t crTransparent);
    // Repaints only on a change.
    void SetHighlight(bool bHighlight);
    bool IsHighlighted() const { return m_bHighlight; }
    // The highlight follows a pointer at that position of the button's own coordinates.
    void TrackPointer(const QPoint& pos);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    QImage m_picture;
    bool m_bHighlight = false;
};
