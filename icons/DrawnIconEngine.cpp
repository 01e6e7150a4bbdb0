/*
 * Renders an SVG into pixmaps on demand and keeps them in Qt's global pixmap cache. Painting and
 * measuring both go through pixmap(), so they agree on the picture, and the file is parsed only
 * when the cache has no match.
 */
#include "icons/DrawnIconEngine.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

CDrawnIconEngine::CDrawnIconEngine(QString strPath) : m_strPath(std::move(strPath)) {}

QSvgRenderer& CDrawnIconEngine::Drawing() {
    if (!m_pDrawing)
        m_pDrawing = std::make_shared<QSvgRenderer>(m_strPath);
    return *m_pDrawing;
}

void CDrawnIconEngine::paint(QPainter* pPainter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    // A 24 by 24 rectangle on a device of ratio 2 asks for 48 by 48 pixels, which keeps the
    // picture sharp.
    QSize pixmapSize = rect.size();
    if (pPainter->device())
        pixmapSize *= pPainter->device()->devicePixelRatio();
    pPainter->drawPixmap(rect, pixmap(pixmapSize, mode, state));
}

QSize CDrawnIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return pixmap(size, mode, state).size();
}

QPixmap CDrawnIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) {
    // The state is left out of the key because it does not change the picture.
    const QString strKey = QStringLiteral("drawn:%1:%2x%3:%4")
                               .arg(m_strPath)
                               .arg(size.width())
                               .arg(size.height())
                               .arg(static_cast<int>(mode));
    QPixmap picture;
    if (QPixmapCache::find(strKey, &picture))
        return picture;
    QSvgRenderer& drawing = Drawing();
    if (!drawing.isValid())
        return {};
    QSize drawnSize = drawing.defaultSize();
    // A square drawing asked for at 32 by 20 becomes 20 by 20. A 0 by 0 size would scale to the
    // full size asked for, so it is left for the check below.
    if (!drawnSize.isNull())
        drawnSize.scale(size, Qt::KeepAspectRatio);
    if (drawnSize.isEmpty())
        return {};
    QImage image(drawnSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels.
    image.fill(0);
    QPainter painter(&image);
    drawing.render(&painter);
    painter.end();
    picture = QPixmap::fromImage(image);
    // The style exists only under a QApplication; without one, every mode gets the normal look.
    if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        const QPixmap look = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        if (!look.isNull())
            picture = look;
    }
    QPixmapCache::insert(strKey, picture);
    return picture;
}

// Answered without reading the drawing: a drawing compiled into the program is a picture.
bool CDrawnIconEngine::isNull() {
    return m_pDrawing ? !m_pDrawing->isValid() : !QFile::exists(m_strPath);
}

QString CDrawnIconEngine::key() const {
    return QStringLiteral("drawn");
}

// A copy made before the first reading parses the file for itself.
QIconEngine* CDrawnIconEngine::clone() const {
    return new CDrawnIconEngine(*this);
}
