/*
 * Decides by the object's type alone, except that an ellipse must also have bit 0 of m_nClosed
 * clear; null and other types give false.
 */
#include "document/PointEditing.h"

#include "model/EllipseObject.h"

bool CanEditPoints(const CDrawObject* pObject) {
    if (!pObject)
        return false;
    switch (pObject->GetType()) {
    case otPolyline:
    case otArc:
    case otSpline:
        return true;
    case otEllipse: {
        const auto* pEllipse = dynamic_cast<const CEllipseObject*>(pObject);
        return pEllipse && (pEllipse->m_nClosed & 1) == 0;
    }
    default:
        return false;
    }
}
