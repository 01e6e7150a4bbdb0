#pragma once
// The engine of one of our drawings as an icon. The SVG is read once, when a picture of it is first
// asked for, and every size and look is rendered from that one reading: the many commands of the
// menus and bars cost nothing at start-up until they are shown. The pictures are those Qt's own
// SVG icons give: the drawing scaled into the size asked, and the disabled and active looks
// derived from it by the style.

#include <QIconEngine>
#include <QSvgRenderer>
#include <memory>

class CDrawnIconEngine : public QIconEngine {
public:
    explicit CDrawnIconEngine(QString strPath);

    void paint(QPainter* pPainter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    QSvgRenderer& Drawing();

    QString m_strPath;
    std::shared_ptr<QSvgRenderer> m_pDrawing; // read at the first picture, shared by the copies
};
