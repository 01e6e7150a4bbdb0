#pragma once
// The peer of the polyline page's drawing: its polylines in device pixels, as the page maps them at
// a scale, drawn straight with QPainter and the pen the page draws them with.

#include "bench/PolylinePage.h"
#include "platform/qt/QtPen.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <vector>

struct CPolylinePeer {
    std::vector<QPolygon> polylines;
    QPen pen;

    // The page's polylines through its DocToDevice at dScale from the origin, unturned.
    static CPolylinePeer OfPage(CDrawPage& page, double dScale) {
        page.m_dScale = dScale;
        page.m_ptOrigin = {0, 0};
        page.m_nRotation = 0;
        page.m_bMirror = false;
        CPolylinePeer made;
        for (const auto& pObject : page.m_objects) {
            const auto& polyline = static_cast<const CPolylineObject&>(*pObject);
            QPolygon points;
            for (const CPolyVertex& v : polyline.m_vertices) {
                const CDevicePoint pt = page.DocToDevice(v.Point());
                points.append(QPoint(pt.x, pt.y));
            }
            made.polylines.push_back(std::move(points));
        }
        made.pen = ToQPen(CPen::Solid(1, page.m_objects.front()->m_crPen));
        return made;
    }

    void Draw(QPainter& painter) const {
        painter.setPen(pen);
        for (const QPolygon& polyline : polylines)
            painter.drawPolyline(polyline);
    }
};
