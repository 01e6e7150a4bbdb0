/*
 * Draws a grid cell from its model roles in layers: background, then thumbnail, then caption. A
 * cell with a thumbnail path gives up the top of its text rectangle to the picture. Pictures go
 * through Qt's application-wide pixmap cache under their path, so repainting need not read the
 * file again.
 */
#include "library-viewer/window/ShapeCellDelegate.h"

#include "library-viewer/GridCells.h"

#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>

namespace {

QPixmap Thumbnail(const QString& strPath) {
    QPixmap pixmap;
    // A picture that fails to load is not cached: the result is null and the next paint tries the
    // file again.
    if (!QPixmapCache::find(strPath, &pixmap) && pixmap.load(strPath))
        QPixmapCache::insert(strPath, pixmap);
    return pixmap;
}

// The size attribute of the caption's FONT element; 0 for a plain text.
int CaptionPointSize(const QString& strText) {
    static const QRegularExpression size(R"re(<FONT size="(\d+)">)re");
    const QRegularExpressionMatch match = size.match(strText);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

void CShapeCellDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    pPainter->save();
    pPainter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QBrush>());
    const QString strText = index.data(Qt::DisplayRole).toString();
    QRect textRect = option.rect;
    if (const QString strPath = index.data(kThumbnailRole).toString(); !strPath.isEmpty()) {
        const QPixmap picture = Thumbnail(strPath);
        // Three quarters of the shorter side: a cell of 120 by 100 gives a square of 75.
        const int nSide = std::min(option.rect.width(), option.rect.height()) * 3 / 4;
        if (!picture.isNull()) {
            const QPixmap scaled =
                picture.scaled(nSide, nSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            pPainter->drawPixmap(option.rect.left() + (option.rect.width() - scaled.width()) / 2,
                                 option.rect.top() + 2, scaled);
        }
        // The text moves down even if the picture could not be loaded, so captions in cells of
        // equal size stay in line.
        textRect.setTop(option.rect.top() + nSide + 2);
    }
    if (!strText.isEmpty()) {
        QFont font = option.font;
        // A caption without a size yields 0 and keeps the cell's own font.
        if (const int nPoints = CaptionPointSize(strText))
            font.setPointSize(nPoints);
        pPainter->setFont(font);
        pPainter->setPen(Qt::black);
        const Qt::Alignment align(index.data(Qt::TextAlignmentRole).toInt());
        // A name wider than its cell ends in an ellipsis rather than in the next cell.
        const QString strName = QFontMetrics(font).elidedText(
            QString::fromStdString(GetCellName(strText.toStdString())), Qt::ElideRight, textRect.width());
        pPainter->drawText(textRect, static_cast<int>(align), strName);
    }
    pPainter->restore();
}
