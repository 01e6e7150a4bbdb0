#include "platform/qt/QtPen.h"

#include "platform/ColorRef.h"

#include <QList>
#include <algorithm>
#include <numeric>

QColor ToQColor(uint32_t cr) {
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

namespace {

// The dash patterns of geometric pens, in multiples of the width.
QList<qreal> GeometricDashes(const CPen& pen) {
    switch (pen.m_style) {
    case CPen::Style::dash:
        return {3, 1};
    case CPen::Style::dot:
    case CPen::Style::alternate:
        return {1, 1};
    case CPen::Style::dashDot:
        return {3, 1, 1, 1};
    case CPen::Style::dashDotDot:
        return {3, 1, 1, 1, 1, 1};
    case CPen::Style::user:
    case CPen::Style::solid:
    case CPen::Style::null:
        break;
    }
    return {};
}

// The dash patterns of one-pixel pens, in pixels.
QList<qreal> PixelDashes(const CPen& pen) {
    switch (pen.m_style) {
    case CPen::Style::dash:
        return {18, 6};
    case CPen::Style::dot:
        return {3, 3};
    case CPen::Style::dashDot:
        return {9, 6, 3, 6};
    case CPen::Style::dashDotDot:
        return {9, 3, 3, 3, 3, 3};
    case CPen::Style::alternate:
        return {1, 1};
    case CPen::Style::user:
    case CPen::Style::solid:
    case CPen::Style::null:
        break;
    }
    return {};
}

// The user's lengths in units of the width; an odd count repeats, so dashes and gaps swap roles on
// the second round as the style asks. No pattern when it has no length at all.
QList<qreal> UserDashes(const CPen& pen, qreal dUnit) {
    QList<qreal> dashes;
    for (int32_t nLength : pen.m_dashes)
        dashes.push_back(std::max(0, nLength) / dUnit);
    if (dashes.size() % 2 == 1)
        dashes.append(QList<qreal>(dashes));
    if (std::accumulate(dashes.begin(), dashes.end(), qreal(0)) <= 0)
        return {};
    return dashes;
}

Qt::PenCapStyle ToQCap(CPen::Cap cap) {
    switch (cap) {
    case CPen::Cap::square:
        return Qt::SquareCap;
    case CPen::Cap::flat:
        return Qt::FlatCap;
    case CPen::Cap::round:
        break;
    }
    return Qt::RoundCap;
}

Qt::PenJoinStyle ToQJoin(CPen::Join join) {
    switch (join) {
    case CPen::Join::bevel:
        return Qt::BevelJoin;
    case CPen::Join::miter:
        // Beveled beyond the limit, as the picture expects, where a plain Qt miter is cut short.
        return Qt::SvgMiterJoin;
    case CPen::Join::round:
        break;
    }
    return Qt::RoundJoin;
}

} // namespace

bool IsStyledPen(const CPen& pen) {
    if (pen.m_style == CPen::Style::solid || pen.m_style == CPen::Style::null)
        return false;
    return pen.m_nWidth <= 1 || pen.m_bGeometric;
}

QPen ToQPen(const CPen& pen) {
    if (pen.m_style == CPen::Style::null) {
        return QPen(Qt::NoPen);
    }
    QPen qpen(ToQColor(pen.m_crColor));
    qpen.setCosmetic(true);
    if (pen.m_nWidth > 1) {
        // Qt refuses wider pens and would draw them one pixel wide; this one covers as much of
        // any surface near its line.
        constexpr int32_t kWidestQtPen = (1 << 15) - 1;
        qpen.setWidth(std::min(pen.m_nWidth, kWidestQtPen));
        if (!pen.m_bGeometric) {
            qpen.setCapStyle(Qt::RoundCap);
            qpen.setJoinStyle(Qt::RoundJoin);
            return qpen;
        }
        qpen.setCapStyle(ToQCap(pen.m_cap));
        qpen.setJoinStyle(ToQJoin(pen.m_join));
        qpen.setMiterLimit(pen.m_fMiterLimit);
        const QList<qreal> dashes =
            pen.m_style == CPen::Style::user ? UserDashes(pen, pen.m_nWidth) : GeometricDashes(pen);
        if (!dashes.isEmpty())
            qpen.setDashPattern(dashes);
        return qpen;
    }
    // A one-pixel line that leaves out its end point.
    qpen.setWidth(0);
    qpen.setCapStyle(Qt::FlatCap);
    qpen.setJoinStyle(Qt::MiterJoin);
    const QList<qreal> dashes = pen.m_style == CPen::Style::user ? UserDashes(pen, 1) : PixelDashes(pen);
    if (!dashes.isEmpty())
        qpen.setDashPattern(dashes);
    return qpen;
}

QPen GapPen(const QPen& pen, uint32_t crColor) {
    QPen gaps(pen);
    gaps.setStyle(Qt::SolidLine);
    gaps.setColor(ToQColor(crColor));
    return gaps;
}
