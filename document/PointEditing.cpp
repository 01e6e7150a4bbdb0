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
    case otEllipse:
        return (static_cast<const CEllipseObject*>(pObject)->m_nClosed & 1) == 0;
    default:
        return false;
    }
}
