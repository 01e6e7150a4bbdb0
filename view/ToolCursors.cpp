/*
 * Draws the cursors from code in two stages. Picture turns an id into a hot spot and lists of
 * polygons on a 32-pixel grid, and Paint draws those lists twice into a transparent image, first
 * in wide white and then in thin black. ToolCursor does this on the first request for an id and
 * afterwards answers from its map. The map has no lock and the cursors are made from pixmaps, so
 * ToolCursor belongs on the GUI thread.
 */
#include "view/ToolCursors.h"

#include "view/HandleCursors.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr int kSide = 32;

struct CCursorPicture {
    QPoint m_ptHot;
    std::vector<QPolygon> m_strokes; // open lines
    std::vector<QPolygon> m_filled;  // black shapes
    std::vector<QPolygon> m_hollow;  // white shapes with a black outline
};

// A line with a filled head at each end that is asked for.
void AddArrow(CCursorPicture& picture, QPoint a, QPoint b, bool bHeadAtA, bool bHeadAtB) {
    picture.m_strokes.push_back(QPolygon({a, b}));
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double dLength = std::hypot(dx, dy);
    const double ux = dx / dLength;
    const double uy = dy / dLength;
    // (sx, sy) is the unit vector pointing out through the tip. The base lies 4 pixels back from
    // the tip and reaches 3 pixels to each side: a line from (17, 4) to (17, 0) gets the corners
    // (20, 4) and (14, 4).
    const auto head = [&](QPoint tip, double sx, double sy) {
        const QPointF base(tip.x() - sx * 4.0, tip.y() - sy * 4.0);
        picture.m_filled.push_back(QPolygon({tip, QPointF(base.x() - sy * 3.0, base.y() + sx * 3.0).toPoint(),
                                             QPointF(base.x() + sy * 3.0, base.y() - sx * 3.0).toPoint()}));
    };
    // The direction is reversed here so that this head points away from b.
    if (bHeadAtA)
        head(a, -ux, -uy);
    if (bHeadAtB)
        head(b, ux, uy);
}

QPolygon ArrowOutline() {
    return QPolygon({{0, 0}, {0, 20}, {5, 15}, {9, 23}, {12, 22}, {8, 14}, {15, 14}});
}

// dy moves the whole hand. The pan cursor uses -2, which lifts the palm's lower edge from 28 to 26
// and makes room for the arrow that starts at 27.
void AddHand(CCursorPicture& picture, int dy) {
    picture.m_hollow.push_back(QPolygon({{10, 14 + dy},
                                         {24, 14 + dy},
                                         {24, 24 + dy},
                                         {20, 28 + dy},
                                         {13, 28 + dy},
                                         {7, 20 + dy},
                                         {9, 18 + dy},
                                         {10, 19 + dy}}));
    // Five strokes rise from the palm's upper edge at 14, the outer two to 9 and the inner three
    // to 6.
    for (const int x : {11, 14, 17, 20, 23})
        picture.m_strokes.push_back(QPolygon({{x, 14 + dy}, {x, (x == 11 || x == 23 ? 9 : 6) + dy}}));
}

CCursorPicture Picture(uint32_t nId) {
    CCursorPicture picture;
    // The middle of the grid, for the shapes below that set no hot spot of their own.
    picture.m_ptHot = {15, 15};
    switch (nId) {
    case curSelect:
        picture.m_ptHot = {0, 0};
        picture.m_hollow.push_back(ArrowOutline());
        break;
    case curEditPoint:
        picture.m_ptHot = {0, 0};
        picture.m_filled.push_back(ArrowOutline());
        break;
    // Both show the arrow with a horizontal stroke at its lower right; 3012 adds the upright one,
    // which turns the minus into a plus.
    case 3012:
    case 3013:
        picture.m_ptHot = {0, 0};
        picture.m_hollow.push_back(ArrowOutline());
        picture.m_strokes.push_back(QPolygon({{18, 25}, {28, 25}}));
        if (nId == 3012)
            picture.m_strokes.push_back(QPolygon({{23, 20}, {23, 30}}));
        break;
    case curCrosshair:
        picture.m_ptHot = {10, 10};
        picture.m_strokes.push_back(QPolygon({{10, 0}, {10, 20}}));
        picture.m_strokes.push_back(QPolygon({{0, 10}, {20, 10}}));
        break;
    case curMove:
        picture.m_ptHot = {17, 19};
        AddHand(picture, 0);
        break;
    case curPan:
        picture.m_ptHot = {17, 18};
        AddHand(picture, -2);
        AddArrow(picture, {17, 4}, {17, 0}, false, true);
        AddArrow(picture, {17, 27}, {17, 31}, false, true);
        AddArrow(picture, {5, 18}, {1, 18}, false, true);
        AddArrow(picture, {27, 18}, {31, 18}, false, true);
        break;
    case curRotate: {
        QPolygon upper;
        QPolygon lower;
        // Nine points from 30 to 150 degrees in steps of 15, on a circle of radius 10 about (15,
        // 15). The sine is subtracted for the upper arc because y grows downwards, and the lower
        // arc is the upper one turned by half a circle. The upper arc runs from (24, 10) to (6,
        // 10).
        for (int k = 0; k <= 8; ++k) {
            const double t = (30.0 + k * 15.0) * std::acos(-1.0) / 180.0;
            upper << QPointF(15 + 10 * std::cos(t), 15 - 10 * std::sin(t)).toPoint();
            lower << QPointF(15 - 10 * std::cos(t), 15 + 10 * std::sin(t)).toPoint();
        }
        picture.m_strokes.push_back(upper);
        picture.m_strokes.push_back(lower);
        // The last two points give the head the direction in which the arc ends: for the upper arc
        // from (8, 8) to (6, 10). Rounding leaves them apart, as AddArrow needs.
        AddArrow(picture, upper[upper.size() - 2], upper.back(), false, true);
        AddArrow(picture, lower[lower.size() - 2], lower.back(), false, true);
        picture.m_filled.push_back(QPolygon({{14, 14}, {16, 14}, {16, 16}, {14, 16}}));
        break;
    }
    case curPointMove:
    case curNodeMove:
        AddArrow(picture, {15, 3}, {15, 27}, true, true);
        AddArrow(picture, {3, 15}, {27, 15}, true, true);
        break;
    case curReshape:
    case curNodeReshape:
        AddArrow(picture, {5, 5}, {25, 25}, true, true);
        AddArrow(picture, {5, 25}, {25, 5}, true, true);
        break;
    case curSizeHorizontal:
        picture.m_ptHot = {15, 23};
        AddArrow(picture, {3, 23}, {27, 23}, true, true);
        break;
    case curSizeVertical:
        picture.m_ptHot = {7, 18};
        AddArrow(picture, {7, 6}, {7, 30}, true, true);
        break;
    case curSizeRising:
        picture.m_ptHot = {11, 20};
        AddArrow(picture, {2, 29}, {20, 11}, true, true);
        break;
    case curSizeFalling:
        picture.m_ptHot = {11, 20};
        AddArrow(picture, {2, 11}, {20, 29}, true, true);
        break;
    // An id not listed leaves all lists empty, which the callers test with IsEmpty.
    default:
        break;
    }
    return picture;
}

// White first, a pixel wider, so that every black stroke keeps a rim on any ground.
void Paint(QPainter& painter, const CCursorPicture& picture, const QColor& color, int nWidth) {
    // With widths 3 and 1, one pixel of white stays on each side of a black stroke.
    painter.setPen(QPen(color, nWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Hollow shapes are filled with white in both passes, and only their outline takes the color.
    // They come first so that strokes and filled shapes lie on top of them.
    painter.setBrush(Qt::white);
    for (const QPolygon& shape : picture.m_hollow)
        painter.drawPolygon(shape);
    for (const QPolygon& stroke : picture.m_strokes)
        painter.drawPolyline(stroke);
    painter.setBrush(color);
    for (const QPolygon& shape : picture.m_filled)
        painter.drawPolygon(shape);
}

bool IsEmpty(const CCursorPicture& picture) {
    return picture.m_strokes.empty() && picture.m_filled.empty() && picture.m_hollow.empty();
}

} // namespace

QImage ToolCursorImage(uint32_t nId) {
    const CCursorPicture picture = Picture(nId);
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be cleared even when nothing is drawn.
    image.fill(Qt::transparent);
    if (IsEmpty(picture))
        return image;
    QPainter painter(&image);
    Paint(painter, picture, Qt::white, 3);
    Paint(painter, picture, Qt::black, 1);
    return image;
}

const QCursor& ToolCursor(uint32_t nId) {
    // Made once and kept to the end: a cursor must not outlive the application by a destructor.
    static auto* const pCursors = new std::map<uint32_t, QCursor>;
    // References handed out stay valid, because a std::map does not move its elements when others
    // are added.
    std::map<uint32_t, QCursor>& cursors = *pCursors;
    if (const auto it = cursors.find(nId); it != cursors.end())
        return it->second;
    const CCursorPicture picture = Picture(nId);
    // The arrow is stored as well, so an id without a picture is worked out only once.
    if (IsEmpty(picture))
        return cursors.emplace(nId, QCursor(Qt::ArrowCursor)).first->second;
    // The hot spot is passed explicitly; without it Qt would take the middle of the pixmap.
    return cursors
        .emplace(nId,
                 QCursor(QPixmap::fromImage(ToolCursorImage(nId)), picture.m_ptHot.x(), picture.m_ptHot.y()))
        .first->second;
}
