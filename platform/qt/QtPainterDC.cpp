/*
 * Draws a device context's lines, figures, text and bitmaps through a QPainter, on an image or
 * another paint device. The setters keep each choice in m_state and, where the painter needs it at
 * once, pass it on; the rest is read while drawing. Figures reach AddFigure, which paints them or,
 * between BeginPath and EndPath, gathers them in m_path for a later fill, stroke or clip to use
 * up. Clips are combined as paths in device coordinates and kept within the meta clip. SaveDC and
 * RestoreDC move the painter's stack and m_saved together, so the two must stay level.
 */
#include "platform/qt/QtPainterDC.h"

#include "platform/ColorRef.h"
#include "platform/qt/InvertedLine.h"
#include "platform/qt/QtDcFont.h"
#include "platform/qt/QtPen.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainterPathStroker>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QRegion>
#include <QTransform>
#include <QVector>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

// Runs as an argument of the delegated constructor, so an image of another format is refused
// before a painter is opened on it.
QImage& CheckedImage(QImage& image) {
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied) {
        throw std::invalid_argument("raster operations need a 32-bit RGB or premultiplied ARGB image");
    }
    return image;
}

QTransform ToQTransform(const CWorldTransform& xf) {
    return QTransform(xf.m11, xf.m12, xf.m21, xf.m22, xf.dx, xf.dy);
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The two xor modes undo themselves when the same thing is drawn twice: a channel of 0x0F under a
// pen of 0x3C becomes 0x33, and 0x33 under the same pen becomes 0x0F again.
QPainter::CompositionMode ToCompositionMode(CDeviceContext::RasterOp rop) {
    switch (rop) {
    case CDeviceContext::RasterOp::notXorPen:
        return QPainter::RasterOp_NotSourceXorDestination;
    case CDeviceContext::RasterOp::xorPen:
        return QPainter::RasterOp_SourceXorDestination;
    case CDeviceContext::RasterOp::notDest:
        return QPainter::RasterOp_NotDestination;
    case CDeviceContext::RasterOp::copyPen:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

QPoint ToQPoint(CDevicePoint pt) {
    return QPoint(pt.x, pt.y);
}

// Needs at least one point, as front() of an empty span is undefined; callers check their counts
// first.
QPainterPath OpenFigure(std::span<const CDevicePoint> points) {
    QPainterPath figure(ToQPoint(points.front()));
    for (const CDevicePoint& pt : points.subspan(1)) {
        figure.lineTo(ToQPoint(pt));
    }
    return figure;
}

// Built from two corners, so that Qt takes the width and height in doubles, where 32-bit edges
// cannot overflow.
QRectF OutlineRectF(const CDeviceRect& rect) {
    const CDeviceRect box = rect.OutlineBox();
    return QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom));
}

// Where the ray from the box's centre through the point meets the ellipse, as the angle in degrees
// that Qt's arcs take (the ellipse's parameter, counter-clockwise on the screen).
double EllipseAngle(const QRectF& box, CDevicePoint pt) {
    const QPointF centre = box.center();
    // Each offset is multiplied by the other side, which undoes the ellipse's stretching. In a box
    // 200 wide and 100 high, the top right corner lies 100 across and 50 up from the centre:
    // atan2(50 * 200, 100 * 100) is 45 degrees, although the ray itself rises at about 27.
    const double angle = std::atan2((centre.y() - pt.y) * box.width(), (pt.x - centre.x()) * box.height());
    return angle * 180.0 / std::numbers::pi;
}

} // namespace

CQtPainterDC::CQtPainterDC(QImage& image)
    : CQtPainterDC(CheckedImage(image), CDeviceCaps::Technology::image) {
    // DrawInvertedLines writes into the image directly and needs this pointer to do so.
    m_pImage = &image;
}

CQtPainterDC::CQtPainterDC(QPaintDevice& device, CDeviceCaps::Technology technology)
    : m_device(device), m_technology(technology), m_painter(&device) {
    // QPainter reports a failed start only through isActive(), so it is asked here before any
    // setting is made.
    if (!m_painter.isActive()) {
        throw std::invalid_argument("the device cannot be painted on");
    }
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    // The painter takes up the state's initial pen, brush and raster operation, so that the two
    // agree before the first setter is called.
    m_painter.setPen(ToQPen(m_state.m_pen));
    ApplyBrush();
    ApplyRasterOp();
}

// The device or image must live until here, since the painter works on it up to this point.
CQtPainterDC::~CQtPainterDC() {
    m_painter.end();
}

CDeviceCaps CQtPainterDC::GetDeviceCaps() const {
    return {m_technology, m_device.logicalDpiX(), m_device.logicalDpiY(), m_device.width(),
            m_device.height()};
}

void CQtPainterDC::SetPen(const CPen& pen) {
    m_state.m_pen = pen;
    m_painter.setPen(ToQPen(pen));
}

void CQtPainterDC::SetBrush(const CBrush& brush) {
    m_state.m_brush = brush;
    ApplyBrush();
}

// Makes the brush anew from the whole state and the world transform. A setter that changes
// something the brush may depend on has to call this afterwards; RestoreDC need not, because the
// painter's own restore brings its brush back.
void CQtPainterDC::ApplyBrush() {
    m_painter.setBrush(m_brushMaker.Make(m_state, m_painter.worldTransform()));
}

void CQtPainterDC::SetBkMode(BkMode mode) {
    // Nothing goes to the painter yet: HasPenGaps, PaintFigure and BeginText read the mode when
    // they draw.
    m_state.m_bkMode = mode;
}

void CQtPainterDC::SetBkColor(uint32_t crColor) {
    m_state.m_crBk = crColor;
    ApplyBrush();
}

void CQtPainterDC::SetBrushOrigin(CDevicePoint ptDevice) {
    m_state.m_ptBrushOrigin = ptDevice;
    ApplyBrush();
}

// In opaque mode the gaps of a styled pen are painted in the background colour; in transparent
// mode they are left alone.
bool CQtPainterDC::HasPenGaps() const {
    return m_state.m_bkMode == BkMode::opaque && IsStyledPen(m_state.m_pen);
}

// Paints in layers from the bottom up: the background behind a hatch, the fill, the gaps of the
// outline, then the outline. Changing the order would let a lower layer cover a higher one.
void CQtPainterDC::PaintFigure(const QPainterPath& figure, bool bFill, bool bStroke) {
    if (bFill && m_state.m_bkMode == BkMode::opaque && m_state.m_brush.IsHatched())
        m_painter.fillPath(figure, ToQColor(m_state.m_crBk));
    // fillPath leaves the pen out, where drawPath would outline the figure as well.
    if (!bStroke) {
        m_painter.fillPath(figure, m_painter.brush());
        return;
    }
    if (!HasPenGaps()) {
        if (bFill)
            m_painter.drawPath(figure);
        else
            m_painter.strokePath(figure, m_painter.pen());
        return;
    }
    // The outline goes over the fill, its gaps in the background colour.
    if (bFill)
        m_painter.fillPath(figure, m_painter.brush());
    // The gap pen goes first, so that the dashes of the real pen land on top of it.
    m_painter.strokePath(figure, GapPen(m_painter.pen(), m_state.m_crBk));
    m_painter.strokePath(figure, m_painter.pen());
}

void CQtPainterDC::SetRasterOp(RasterOp rop) {
    m_state.m_rop = rop;
    ApplyRasterOp();
}

void CQtPainterDC::ApplyRasterOp() {
    m_painter.setCompositionMode(ToCompositionMode(m_state.m_rop));
}

void CQtPainterDC::SetPolyFillMode(PolyFillMode mode) {
    // Only stored: FillRule reads it when a figure is painted or a path closed, so a change
    // between building a path and filling it still counts.
    m_state.m_fillMode = mode;
}

Qt::FillRule CQtPainterDC::FillRule() const {
    return m_state.m_fillMode == PolyFillMode::winding ? Qt::WindingFill : Qt::OddEvenFill;
}

bool CQtPainterDC::SetFont(const CDcFont& font) {
    m_painter.setFont(MakeQtFont(font, m_painter.font(), m_device));
    // The stored copy is needed beside the painter's font, as the text's escapement and character
    // turn are read from it when text is drawn.
    m_state.m_font = font;
    return true;
}

void CQtPainterDC::SetTextColor(uint32_t crColor) {
    m_state.m_crText = crColor;
    ApplyBrush();
}

// The painter saves its pen, brush, font, transform and clip; the pushed record holds what the
// painter does not know, such as the unfinished path and the meta clip.
int CQtPainterDC::SaveDC() {
    m_painter.save();
    return m_saved.Push({m_state, m_path, m_metaClip, m_bOwnClip});
}

bool CQtPainterDC::RestoreDC(int nSavedDC) {
    const int nDrop = m_saved.LevelsToDrop(nSavedDC);
    // Zero levels means there is nothing to restore, and the call leaves before either stack is
    // touched.
    if (nDrop == 0) {
        return false;
    }
    // Each level was one save() of the painter, so going back two levels takes two restores; one
    // too few would leave the painter with the settings of a different level than m_state.
    for (int i = 0; i < nDrop; ++i) {
        m_painter.restore();
    }
    CSaved saved = *m_saved.Restore(nSavedDC);
    m_state = saved.m_state;
    m_path = std::move(saved.m_path);
    m_metaClip = std::move(saved.m_metaClip);
    m_bOwnClip = saved.m_bOwnClip;
    return true;
}

void CQtPainterDC::MoveTo(int32_t x, int32_t y) {
    m_state.m_ptCurrent = {x, y};
    // A move to where the figure already ends keeps it open, so that figures drawn on from the
    // current position stay one figure that a close can close.
    if (m_state.IsBuildingPath() &&
        (m_path.elementCount() == 0 || m_path.currentPosition() != QPointF(x, y))) {
        // An empty path reports (0, 0) as its position, which is why its element count is tested
        // as well; otherwise a first move to (0, 0) would add nothing.
        m_path.moveTo(x, y);
    }
}

// Outside a path the line is drawn at once: the gaps first, then straight into the pixels if
// DrawInvertedLines takes it, else by the painter. Inside a path it is only added to m_path.
// Either way the current position ends at the new point.
void CQtPainterDC::LineTo(int32_t x, int32_t y) {
    const QPoint from = ToQPoint(m_state.m_ptCurrent);
    m_state.m_ptCurrent = {x, y};
    if (!m_state.IsBuildingPath()) {
        if (HasPenGaps()) {
            QPainterPath line(from);
            line.lineTo(x, y);
            m_painter.strokePath(line, GapPen(m_painter.pen(), m_state.m_crBk));
        }
        const std::array<CDevicePoint, 2> line{CDevicePoint{from.x(), from.y()}, CDevicePoint{x, y}};
        // The count of 2 describes a single open figure, which is one line. False means that the
        // painter has to draw it.
        if (!DrawInvertedLines(line, std::array<uint32_t, 1>{2}, false))
            m_painter.drawLine(from, QPoint(x, y));
        return;
    }
    // A line continues the figure that ends at the current position, or starts one there.
    if (m_path.elementCount() == 0 || m_path.currentPosition() != QPointF(from)) {
        m_path.moveTo(from);
    }
    m_path.lineTo(x, y);
}

// Sends a figure one of three ways: an open one that starts where the path being built ends is
// joined to it, another one is added to the path as a figure of its own, and outside a path the
// figure is painted at once.
void CQtPainterDC::AddFigure(QPainterPath figure, bool bFilled) {
    if (m_state.IsBuildingPath() && !bFilled && m_path.elementCount() > 0 &&
        m_path.currentPosition() == figure.elementAt(0)) {
        // An open figure from where the path ends continues its figure, unless that was closed.
        for (int i = 1; i < figure.elementCount(); ++i) {
            // The loop begins at 1 because element 0 is the point the two figures share.
            const QPainterPath::Element element = figure.elementAt(i);
            if (element.isLineTo()) {
                m_path.lineTo(element);
            } else if (element.isCurveTo()) {
                // A curve takes three elements, two control points and the end. Read at i = 1 it
                // uses 1, 2 and 3; adding 2 here and 1 in the loop goes on at 4.
                m_path.cubicTo(element, figure.elementAt(i + 1), figure.elementAt(i + 2));
                i += 2;
            }
        }
    } else if (m_state.IsBuildingPath()) {
        m_path.addPath(figure);
    } else if (bFilled) {
        // Only a figure painted now takes its fill rule here; one gathered in the path gets it
        // later from ClosedPath.
        figure.setFillRule(FillRule());
        PaintFigure(figure, true, true);
    } else {
        PaintFigure(figure, false, true);
    }
}

// Neither reads nor moves the current position, unlike LineTo.
bool CQtPainterDC::Polyline(std::span<const CDevicePoint> points) {
    if (!IsPolylineCount(points.size())) {
        return false;
    }
    if (!DrawInvertedLines(points, std::array{static_cast<uint32_t>(points.size())}, false))
        AddFigure(OpenFigure(points), false);
    return true;
}

// Writes the lines straight into the image and returns true, or returns false to have the caller
// draw them through the painter. The counts split the points into figures, each taking up where
// the last one ended, and bClose adds the line back to a figure's first point.
bool CQtPainterDC::DrawInvertedLines(std::span<const CDevicePoint> points, std::span<const uint32_t> counts,
                                     bool bClose) {
    const CPen& pen = m_state.m_pen;
    // A direct write knows nothing of clips, transforms, wide or styled pens, or paths, so each of
    // these goes to the painter, as does plain copying.
    if (!m_pImage || m_state.IsBuildingPath() || m_state.m_rop == RasterOp::copyPen ||
        pen.m_style != CPen::Style::solid || pen.m_nWidth > 1 || pen.m_bGeometric ||
        m_painter.hasClipping() || !m_painter.deviceTransform().isIdentity() ||
        !TakesInvertedLines(*m_pImage))
        return false;
    // Each figure's lines, from the point at i to the next one.
    const auto forEachLine = [&](auto visit) {
        size_t nFirst = 0;
        for (const uint32_t nCount : counts) {
            // Four points make four lines when closed, the last from point 3 to point (3 + 1) % 4
            // = 0, and three when open. A count of 0 in an open figure would wrap round in this
            // unsigned subtraction, so counts must be at least 1.
            const size_t nLines = nCount - (bClose ? 0 : 1);
            for (size_t i = 0; i < nLines; ++i)
                if (!visit(points[nFirst + i], points[nFirst + (i + 1) % nCount]))
                    return false;
            nFirst += nCount;
        }
        return true;
    };
    // One line too long for the walk leaves them all to the painter.
    if (!forEachLine([](const CDevicePoint& a, const CDevicePoint& b) {
            // The steps are the longer of the two distances: 40 for a line from (0, 0) to (30,
            // -40). They are taken in 64 bits, as two 32-bit coordinates can lie further apart
            // than an int holds. Every line is measured before one is drawn, because lines already
            // inverted would be inverted back when the painter drew the whole set again.
            return std::max(std::abs(int64_t{b.x} - a.x), std::abs(int64_t{b.y} - a.y)) <=
                   kMaxInvertedLineSteps;
        }))
        return false;
    return forEachLine([&](const CDevicePoint& a, const CDevicePoint& b) {
        return DrawInvertedLine(*m_pImage, ToQPoint(a), ToQPoint(b), m_state.m_rop, pen.m_crColor);
    });
}

bool CQtPainterDC::Polygon(std::span<const CDevicePoint> points) {
    if (!IsPolylineCount(points.size())) {
        return false;
    }
    QPainterPath figure = OpenFigure(points);
    figure.closeSubpath();
    AddFigure(std::move(figure), true);
    return true;
}

bool CQtPainterDC::PolyPolygon(std::span<const CDevicePoint> points, std::span<const uint32_t> counts) {
    if (!IsPolyPolygonShape(points.size(), counts)) {
        return false;
    }
    // Unfilled outlines may go straight into the pixels.
    if (m_state.m_brush.m_style == CBrush::Style::null && DrawInvertedLines(points, counts, true))
        return true;
    // All figures go into one path, so that the fill rule works across them: under the odd-even
    // rule a ring inside another becomes a hole, which separate fills could not give.
    QPainterPath figure;
    for (const uint32_t nCount : counts) {
        figure.addPath(OpenFigure(points.first(nCount)));
        figure.closeSubpath();
        // Moves on to the next figure's points: with counts of 4 and 3, the first takes points 0
        // to 3 and the second 4 to 6.
        points = points.subspan(nCount);
    }
    AddFigure(std::move(figure), true);
    return true;
}

bool CQtPainterDC::PolyBezier(std::span<const CDevicePoint> points) {
    if (!IsPolyBezierCount(points.size())) {
        return false;
    }
    QPainterPath figure(ToQPoint(points.front()));
    // After the starting point each curve takes three more, so 7 points give curves at i = 1 and i
    // = 4. The bound adds to i instead of subtracting from the unsigned size, which could wrap
    // round.
    for (size_t i = 1; i + 2 < points.size(); i += 3) {
        figure.cubicTo(ToQPoint(points[i]), ToQPoint(points[i + 1]), ToQPoint(points[i + 2]));
    }
    AddFigure(std::move(figure), false);
    return true;
}

void CQtPainterDC::Rectangle(const CDeviceRect& rect) {
    QPainterPath figure;
    figure.addRect(OutlineRectF(rect));
    AddFigure(std::move(figure), true);
}

void CQtPainterDC::Ellipse(const CDeviceRect& rect) {
    QPainterPath figure;
    figure.addEllipse(OutlineRectF(rect));
    AddFigure(std::move(figure), true);
}

void CQtPainterDC::Arc(const CDeviceRect& rect, CDevicePoint ptStart, CDevicePoint ptEnd) {
    const QRectF box = OutlineRectF(rect);
    const double startAngle = EllipseAngle(box, ptStart);
    // Always counter-clockwise from start to end. From 170 to -170 degrees the difference is -340,
    // and adding 360 gives the 20 degrees between them. Equal angles give 0, which becomes 360,
    // the whole ellipse.
    double sweep = std::fmod(EllipseAngle(box, ptEnd) - startAngle, 360.0);
    if (sweep <= 0.0) {
        sweep += 360.0;
    }
    QPainterPath figure;
    // Without this move arcTo would first draw a line from the empty path's position, (0, 0), to
    // the start of the arc.
    figure.arcMoveTo(box, startAngle);
    figure.arcTo(box, startAngle, sweep);
    AddFigure(std::move(figure), false);
}

// Drops whatever an earlier path had gathered; the current position stays, and the first line
// starts from it.
void CQtPainterDC::BeginPath() {
    m_state.m_pathPhase = CDcState::PathPhase::building;
    m_path.clear();
}

bool CQtPainterDC::EndPath() {
    return m_state.EndPath();
}

void CQtPainterDC::AbortPath() {
    m_state.m_pathPhase = CDcState::PathPhase::none;
    m_path.clear();
}

// Copies the path with each of its figures closed, as a fill or clip takes them. m_path itself is
// left alone, so that a stroke can still draw open figures as open.
QPainterPath CQtPainterDC::ClosedPath() const {
    QPainterPath closed;
    closed.setFillRule(FillRule());
    for (int i = 0; i < m_path.elementCount(); ++i) {
        const QPainterPath::Element element = m_path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            // A move ends the figure before it, so that one is closed here; for the first move
            // there is nothing to close. The last figure has no move after it and is closed below
            // the loop.
            closed.closeSubpath();
            closed.moveTo(element);
            break;
        case QPainterPath::LineToElement:
            closed.lineTo(element);
            break;
        case QPainterPath::CurveToElement:
            closed.cubicTo(element, m_path.elementAt(i + 1), m_path.elementAt(i + 2));
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    closed.closeSubpath();
    return closed;
}

bool CQtPainterDC::FillPath() {
    if (!m_state.TakeClosedPath()) {
        return false;
    }
    PaintFigure(ClosedPath(), true, false);
    // The path is used up by painting it; another fill or stroke needs a new one.
    m_path.clear();
    return true;
}

bool CQtPainterDC::StrokePath() {
    if (!m_state.TakeClosedPath()) {
        return false;
    }
    // Takes m_path rather than ClosedPath, so that open figures get no closing line.
    // StrokeAndFillPath does outline the closing lines.
    PaintFigure(m_path, false, true);
    m_path.clear();
    return true;
}

bool CQtPainterDC::StrokeAndFillPath() {
    if (!m_state.TakeClosedPath()) {
        return false;
    }
    PaintFigure(ClosedPath(), true, true);
    m_path.clear();
    return true;
}

bool CQtPainterDC::SelectClipPath() {
    return SelectClipPath(ClipMode::intersect);
}

bool CQtPainterDC::SelectClipPath(ClipMode mode) {
    if (!m_state.TakeClosedPath()) {
        return false;
    }
    // The path is in logical units while CombineClip works on the device, so it is mapped first.
    CombineClip(m_painter.worldTransform().map(ClosedPath()), mode);
    m_path.clear();
    return true;
}

// Gives the bounds in device pixels and leaves the path in place. The pen's width is not counted.
std::optional<CDeviceRect> CQtPainterDC::GetPathBounds() const {
    if (m_state.m_pathPhase != CDcState::PathPhase::closed || m_path.elementCount() == 0) {
        return std::nullopt;
    }
    const QRectF box = ToQTransform(m_state.m_transform).map(m_path).boundingRect();
    return CDeviceRect::Enclosing(box.left(), box.top(), box.right(), box.bottom());
}

void CQtPainterDC::IntersectClipRect(const CDeviceRect& rect) {
    // Marks the clip as the context's own, without which OffsetClip would leave it where it is.
    m_bOwnClip = true;
    const CDeviceRect r = rect.Normalized();
    m_painter.setClipRect(QRect(QPoint(r.left, r.top), QSize(r.right - r.left, r.bottom - r.top)),
                          Qt::IntersectClip);
}

void CQtPainterDC::ExcludeClipRect(const CDeviceRect& rect) {
    const CDeviceRect r = rect.Normalized();
    QPainterPath excluded;
    excluded.addRect(QRectF(r.left, r.top, double(r.right) - r.left, double(r.bottom) - r.top));
    // The rectangle is mapped as a path, since under a rotation it is no longer an upright
    // rectangle on the device.
    SetDeviceClip(DeviceClip().subtracted(m_painter.worldTransform().map(excluded)));
    m_bOwnClip = true;
}

void CQtPainterDC::SetPixel(int32_t x, int32_t y, uint32_t crColor) {
    const CDevicePoint pt{x, y};
    SetPixels({&pt, 1}, crColor);
}

void CQtPainterDC::SetPixels(std::span<const CDevicePoint> points, uint32_t crColor) {
    // The points are drawn under no transform by a one-pixel pen that copies, so each lands on the
    // device pixel its logical point maps into.
    const QTransform world = m_painter.worldTransform();
    const QPainter::CompositionMode mode = m_painter.compositionMode();
    const QPen pen = m_painter.pen();
    std::vector<QPoint> devicePoints;
    devicePoints.reserve(points.size());
    for (const CDevicePoint& pt : points) {
        const QPointF at = world.map(QPointF(pt.x, pt.y));
        // floor keeps points left of or above the origin in their own pixel: -0.5 belongs to pixel
        // -1, but a plain conversion to int would give 0.
        devicePoints.emplace_back(int(std::floor(at.x())), int(std::floor(at.y())));
    }
    // From here to the end the painter's transform, mode and pen are borrowed; the last three
    // lines put them back, since m_state is not told of the change.
    m_painter.setWorldTransform(QTransform());
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.setPen(QPen(ToQColor(crColor), 0));
    m_painter.drawPoints(devicePoints.data(), int(devicePoints.size()));
    m_painter.setPen(pen);
    m_painter.setCompositionMode(mode);
    m_painter.setWorldTransform(world);
}

// Goes back to the meta clip where there is one; only without it does clipping end altogether.
void CQtPainterDC::ResetClip() {
    m_bOwnClip = false;
    if (m_metaClip)
        SetDeviceClip(*m_metaClip);
    else
        m_painter.setClipping(false);
}

// Makes the present clip the floor that later clips are cut to. It no longer counts as the
// context's own, so OffsetClip will not move it.
void CQtPainterDC::SetMetaClip() {
    m_metaClip = DeviceClip();
    m_bOwnClip = false;
}

// clipPath() answers in logical units, hence the mapping to the device. With no clip set the whole
// surface stands in, so that there is an area to subtract from or unite with.
QPainterPath CQtPainterDC::DeviceClip() const {
    if (m_painter.hasClipping())
        return m_painter.worldTransform().map(m_painter.clipPath());
    return SurfaceArea();
}

QPainterPath CQtPainterDC::SurfaceArea() const {
    QPainterPath whole;
    whole.addRect(QRectF(0, 0, m_device.width(), m_device.height()));
    return whole;
}

// The transform is put aside while the clip is set, as the painter would otherwise map a path that
// is already in device coordinates a second time.
void CQtPainterDC::SetDeviceClip(const QPainterPath& clip) {
    const QTransform world = m_painter.worldTransform();
    m_painter.setWorldTransform(QTransform());
    m_painter.setClipPath(clip, Qt::ReplaceClip);
    m_painter.setWorldTransform(world);
}

CDeviceSize CQtPainterDC::GetTextExtent(std::string_view text) const {
    const QFontMetrics metrics(m_painter.font(), &m_device);
    return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

// Saves the painter and leaves it saved: the caller must call restore() after drawing, which also
// takes away the clip, colours and turn set here.
void CQtPainterDC::BeginText(int32_t x, int32_t y, const CDeviceRect* pClip) {
    m_painter.save();
    // Clipped before the translation and rotation below, because the rectangle is given in the
    // context's units and not relative to the text.
    if (pClip) {
        const CDeviceRect r = pClip->Normalized();
        m_painter.setClipRect(QRect(QPoint(r.left, r.top), QSize(r.right - r.left, r.bottom - r.top)),
                              Qt::IntersectClip);
    }
    m_painter.setPen(QPen(ToQColor(m_state.m_crText)));
    m_painter.setBackgroundMode(m_state.m_bkMode == BkMode::opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter.setBackground(ToQColor(m_state.m_crBk));
    // Moving first and turning second makes the text turn about its own point and not about the
    // origin.
    m_painter.translate(x, y);
    // Escapements turn counter-clockwise on the screen, whose y axis points down.
    m_painter.rotate(-m_state.m_font.m_nEscapement / 10.0);
}

void CQtPainterDC::TextOut(int32_t x, int32_t y, std::string_view text, const CDeviceRect* pClip) {
    // Characters turned on their own are written one by one.
    if (m_state.m_font.m_nCharTurn != 0) {
        TextOutWithAdvances(x, y, text, {}, pClip);
        return;
    }
    BeginText(x, y, pClip);
    const QFontMetricsF metrics(m_painter.font(), &m_device);
    // y is the top of the line but drawText wants the baseline, so the ascent is added: with an
    // ascent of 12, text at y = 100 has its baseline at 112.
    m_painter.drawText(QPointF(0.0, metrics.ascent()), ToQString(text));
    m_painter.restore();
}

CDcTextMetrics CQtPainterDC::GetTextMetrics() const {
    const QFontMetrics metrics(m_painter.font(), &m_device);
    return {metrics.ascent(), metrics.descent(), metrics.ascent() + metrics.descent()};
}

// One advance for each character, not for each byte: the text becomes UCS-4 first, so a character
// of several UTF-8 bytes counts once. Each is measured alone and rounded, 7.6 giving 8, so their
// sum can differ from the width of the text as a whole.
std::vector<int32_t> CQtPainterDC::GetCharAdvances(std::string_view text) const {
    const QFontMetricsF metrics(m_painter.font(), &m_device);
    std::vector<int32_t> advances;
    for (const char32_t c : ToQString(text).toUcs4())
        advances.push_back(
            static_cast<int32_t>(std::lround(metrics.horizontalAdvance(QString::fromUcs4(&c, 1)))));
    return advances;
}

void CQtPainterDC::TextOutWithAdvances(int32_t x, int32_t y, std::string_view text,
                                       std::span<const CTextAdvance> advances, const CDeviceRect* pClip) {
    // Split into characters the same way as in the loop below, so own[i] belongs to the same
    // character. It serves those beyond the end of the given advances, which is all of them when
    // TextOut passes none.
    const std::vector<int32_t> own = GetCharAdvances(text);
    BeginText(x, y, pClip);
    const QFontMetricsF metrics(m_painter.font(), &m_device);
    const QFont lined = m_painter.font();
    // The characters are drawn without lines, since a line under each turned character would turn
    // with it; the original font still tells which lines to draw at the end.
    QFont plain(lined);
    plain.setUnderline(false);
    plain.setStrikeOut(false);
    m_painter.setFont(plain);
    // From the first character's point on the baseline, up being against the screen's y.
    QPointF at(0.0, metrics.ascent());
    size_t i = 0;
    for (const char32_t c : ToQString(text).toUcs4()) {
        m_painter.save();
        m_painter.translate(at);
        // Turns the character about its own point on the baseline. The restore afterwards keeps
        // the turn out of the way to the next character.
        m_painter.rotate(-m_state.m_font.m_nCharTurn / 10.0);
        m_painter.drawText(QPointF(), QString::fromUcs4(&c, 1));
        m_painter.restore();
        const CTextAdvance step = i < advances.size() ? advances[i] : CTextAdvance{own[i], 0};
        // From (0, 12), a step of 10 along and 3 up leads to (10, 9).
        at += QPointF(step.nAlong, -step.nUp);
        ++i;
    }
    // The lines run along the whole text, not character by character.
    const double dLine = std::max(1.0, metrics.lineWidth());
    const QColor colour = ToQColor(m_state.m_crText);
    // By now at.x() is the sum of the steps along, so the line is as long as the text was set, not
    // as long as the font would make it.
    if (lined.underline())
        m_painter.fillRect(QRectF(0.0, metrics.ascent() + metrics.underlinePos(), at.x(), dLine), colour);
    if (lined.strikeOut())
        m_painter.fillRect(QRectF(0.0, metrics.ascent() - metrics.strikeOutPos(), at.x(), dLine), colour);
    m_painter.restore(); // with the font, lines and all
}

bool CQtPainterDC::SetWorldTransform(const CWorldTransform& xform) {
    // A transform without an inverse is refused and the old one stays, since FlattenPath and
    // WidenPath have to map back from the device.
    if (!xform.IsInvertible()) {
        return false;
    }
    m_state.m_transform = xform;
    m_painter.setWorldTransform(ToQTransform(xform));
    ApplyBrush();
    return true;
}

namespace {

QImage::Format QtFormatOf(CDeviceBitmap::Format format) {
    switch (format) {
    case CDeviceBitmap::Format::bgr24:
        return QImage::Format_BGR888;
    case CDeviceBitmap::Format::mono1:
        return QImage::Format_Mono;
    case CDeviceBitmap::Format::indexed8:
        return QImage::Format_Indexed8;
    case CDeviceBitmap::Format::bgrx32:
        break;
    }
    return QImage::Format_RGB32;
}

// The source rectangle of the bitmap as a 32-bit image, top row first: opaque, or with the 32-bit
// form's fourth byte as its premultiplied alpha.
QImage SourcePixels(const CDeviceBitmap& bitmap, const CDeviceRect& rcSource, bool bKeepAlpha = false) {
    // Wraps the caller's bits without copying them, so they must stay valid until the copy below
    // has been made.
    const QImage whole(bitmap.m_pBits, bitmap.m_nWidth, bitmap.m_nHeight, bitmap.m_nStride,
                       QtFormatOf(bitmap.m_format));
    QImage view = whole;
    if (CDeviceBitmap::IsIndexed(bitmap.m_format)) {
        // Indexes past a short table read as black.
        QList<QRgb> table(CDeviceBitmap::TableSize(bitmap.m_format), qRgb(0, 0, 0));
        for (int32_t i = 0; i < bitmap.m_nColorCount; ++i) {
            // Entries are four bytes long, with blue first, then green and red; the fourth is
            // ignored.
            const uint8_t* entry = bitmap.m_pColorTable + 4 * i;
            table[i] = qRgb(entry[2], entry[1], entry[0]);
        }
        view.setColorTable(table);
    }
    // In a bottom-up bitmap picture row p lies in memory row height - 1 - p. At a height of 100,
    // picture rows 10 to 29 are memory rows 70 to 89, so the copy starts at 100 - 30 = 70 and is
    // flipped at the end.
    const int32_t nTop = bitmap.m_bBottomUp ? bitmap.m_nHeight - rcSource.bottom : rcSource.top;
    const QRect source(QPoint(rcSource.left, nTop),
                       QSize(rcSource.right - rcSource.left, rcSource.bottom - rcSource.top));
    // A 32-bit source already has this format, so its fourth byte comes through unchanged for the
    // loop below to keep or overwrite.
    QImage pixels = view.copy(source).convertToFormat(QImage::Format_RGB32);
    const int nWidth = pixels.width();
    for (int y = 0; y < pixels.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        // Unless it is kept, the fourth byte is unused, not alpha. A kept one bounds the colours,
        // as premultiplied pixels must.
        if (!bKeepAlpha) {
            for (int x = 0; x < nWidth; ++x)
                row[x] |= 0xFF000000u;
            continue;
        }
        for (int x = 0; x < nWidth; ++x) {
            const QRgb v = row[x];
            const int a = qAlpha(v);
            // With an alpha of 128, a red of 200 is brought down to 128.
            row[x] = qRgba(std::min(qRed(v), a), std::min(qGreen(v), a), std::min(qBlue(v), a), a);
        }
    }
    if (bKeepAlpha) {
        // Changes only how the pixels are read. A conversion from RGB32 would treat them as opaque
        // and lose the alpha just kept.
        pixels.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return bitmap.m_bBottomUp ? pixels.mirrored(false, true) : pixels;
}

} // namespace

void CQtPainterDC::DrawSource(QImage pixels, const CDeviceRect& rcDest) {
    // A destination whose edges are swapped asks for a mirrored picture: from left 100 to right 50
    // the pixels are flipped and drawn over 50 to 100. This has to be noted before Normalized()
    // puts the edges in order.
    const bool bMirrorX = rcDest.right < rcDest.left;
    const bool bMirrorY = rcDest.bottom < rcDest.top;
    if (bMirrorX || bMirrorY) {
        pixels = pixels.mirrored(bMirrorX, bMirrorY);
    }
    const CDeviceRect dest = rcDest.Normalized();
    // Bitmaps are not subject to the pen's raster operation, so it is set aside for this one
    // drawing and put back from m_state.
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.drawImage(
        QRect(QPoint(dest.left, dest.top), QSize(dest.right - dest.left, dest.bottom - dest.top)), pixels);
    ApplyRasterOp();
}

bool CQtPainterDC::StretchBitmap(const CDeviceBitmap& bitmap, const CDeviceRect& rcSource,
                                 const CDeviceRect& rcDest, SourceOp op) {
    if (!bitmap.CanStretch(rcSource, rcDest)) {
        return false;
    }
    QImage pixels = SourcePixels(bitmap, rcSource);
    if (op == SourceOp::invertedCopy) {
        pixels.invertPixels();
    }
    DrawSource(std::move(pixels), rcDest);
    return true;
}

bool CQtPainterDC::AlphaBlendBitmap(const CDeviceBitmap& bitmap, const CDeviceRect& rcSource,
                                    const CDeviceRect& rcDest, uint8_t nConstantAlpha, bool bPerPixelAlpha) {
    if (!bitmap.CanAlphaBlend(rcSource, rcDest, bPerPixelAlpha)) {
        return false;
    }
    const qreal opacity = m_painter.opacity();
    // The opacity multiplies with the alpha of the pixels: 255 leaves them as they are, and 0
    // draws nothing visible.
    m_painter.setOpacity(nConstantAlpha / 255.0);
    DrawSource(SourcePixels(bitmap, rcSource, bPerPixelAlpha), rcDest);
    m_painter.setOpacity(opacity);
    return true;
}

bool CQtPainterDC::CloseFigure() {
    if (!m_state.IsBuildingPath()) {
        return false;
    }
    m_path.closeSubpath();
    return true;
}

bool CQtPainterDC::FlattenPath() {
    if (m_state.m_pathPhase != CDcState::PathPhase::closed) {
        return false;
    }
    // Flattened on the device, where the curves show, and taken back into logical units.
    const QTransform toDevice = ToQTransform(m_state.m_transform);
    // The inverse exists because SetWorldTransform refuses a transform that has none.
    const QTransform toLogical = toDevice.inverted();
    QPainterPath flat;
    for (const QPolygonF& polygon : m_path.toSubpathPolygons(toDevice)) {
        if (polygon.isEmpty()) {
            continue;
        }
        flat.moveTo(toLogical.map(polygon.front()));
        for (qsizetype i = 1; i < polygon.size(); ++i) {
            flat.lineTo(toLogical.map(polygon[i]));
        }
        // toSubpathPolygons shows a closed figure only by repeating its first point at the end.
        // Closing it again keeps a later stroke joining the ends instead of capping them.
        if (polygon.size() > 2 && polygon.isClosed()) {
            flat.closeSubpath();
        }
    }
    m_path = flat;
    return true;
}

bool CQtPainterDC::WidenPath() {
    if (m_state.m_pathPhase != CDcState::PathPhase::closed) {
        return false;
    }
    const QTransform toDevice = ToQTransform(m_state.m_transform);
    const QPen pen = ToQPen(m_state.m_pen);
    // A pen that draws nothing has no outline, so the path ends up empty and the call still
    // succeeds.
    if (pen.style() == Qt::NoPen) {
        m_path.clear();
        return true;
    }
    QPainterPathStroker stroker;
    // A pen of width 0 still gives an outline one device pixel wide.
    stroker.setWidth(std::max(1.0, pen.widthF()));
    stroker.setCapStyle(pen.capStyle());
    stroker.setJoinStyle(pen.joinStyle());
    if (pen.style() == Qt::CustomDashLine) {
        stroker.setDashPattern(pen.dashPattern());
    }
    // Simplified, the outline has no edges that cross, so either fill mode fills all of it.
    m_path = toDevice.inverted().map(stroker.createStroke(toDevice.map(m_path)).simplified());
    return true;
}

// The largest area a clip may cover: the meta clip, or the whole surface without one.
QPainterPath CQtPainterDC::ClipFloor() const {
    return m_metaClip ? *m_metaClip : SurfaceArea();
}

// Takes the area in device coordinates and joins it to the present clip, which is the whole
// surface if none was set.
void CQtPainterDC::CombineClip(const QPainterPath& area, ClipMode mode) {
    const QPainterPath clip = DeviceClip();
    QPainterPath combined;
    switch (mode) {
    case ClipMode::intersect:
        combined = clip.intersected(area);
        break;
    case ClipMode::unite:
        combined = clip.united(area);
        break;
    case ClipMode::exclusiveOr:
        // What only one of the two covers: along one axis, a clip of 0 to 10 and an area of 6 to
        // 15 leave 0 to 6 and 10 to 15.
        combined = clip.subtracted(area).united(area.subtracted(clip));
        break;
    case ClipMode::subtract:
        combined = clip.subtracted(area);
        break;
    case ClipMode::replace:
        combined = area;
        break;
    }
    // Uniting or replacing can reach beyond the meta clip, so the result is cut back to it.
    SetDeviceClip(combined.intersected(ClipFloor()));
    m_bOwnClip = true;
}

namespace {

QPainterPath RectsPath(std::span<const CDeviceRect> rects) {
    QPainterPath path;
    // Where rectangles overlap, the odd-even rule would leave a hole; all are normalized and wind
    // the same way, so the winding rule fills the overlap.
    path.setFillRule(Qt::WindingFill);
    for (const CDeviceRect& rect : rects) {
        const CDeviceRect r = rect.Normalized();
        path.addRect(QRectF(r.left, r.top, double(r.right) - r.left, double(r.bottom) - r.top));
    }
    return path;
}

} // namespace

void CQtPainterDC::SelectClipRegion(std::span<const CDeviceRect> rects, ClipMode mode) {
    // No rectangles at all means no clip of its own when replacing. In the other modes they stand
    // for an empty area, and intersecting with that hides everything.
    if (mode == ClipMode::replace && rects.empty()) {
        ResetClip();
        return;
    }
    // United first as a region of disjoint bands, so that overlapping rectangles combine as one
    // area; held to a range whose sizes Qt's integer rectangles can take.
    static constexpr int32_t kReach = 1 << 28;
    QRegion united;
    for (const CDeviceRect& rect : rects) {
        const CDeviceRect r = rect.Normalized();
        const auto held = [](int32_t v) { return std::clamp(v, -kReach, kReach); };
        // A QRect made from two points includes both corners, hence the 1 taken off: edges 10 and
        // 20 give pixels 10 to 19. A rectangle with equal edges comes out empty and adds nothing.
        united += QRect(QPoint(held(r.left), held(r.top)), QPoint(held(r.right) - 1, held(r.bottom) - 1));
    }
    QPainterPath area;
    area.addRegion(united);
    CombineClip(m_painter.worldTransform().map(area), mode);
}

void CQtPainterDC::OffsetClip(int32_t dx, int32_t dy) {
    // A meta clip or an unclipped surface does not move.
    if (!m_bOwnClip) {
        return;
    }
    const QTransform& world = m_painter.worldTransform();
    // Subtracting the mapped origin leaves out the transform's own shift: at a scale of 2, a dx of
    // 5 moves the clip by 10 pixels wherever the origin lies.
    const QPointF delta = world.map(QPointF(dx, dy)) - world.map(QPointF(0, 0));
    SetDeviceClip(DeviceClip().translated(delta).intersected(ClipFloor()));
}

void CQtPainterDC::FillRegion(std::span<const CDeviceRect> rects, const CBrush& brush) {
    const CBrush held = m_state.m_brush;
    // The brush goes through m_state and not just to the painter, because PaintFigure looks there
    // for a hatch that needs its background; the former brush is selected again afterwards.
    SetBrush(brush);
    PaintFigure(RectsPath(rects), true, false);
    SetBrush(held);
}
