/*
 * Turns a stored type code into an empty object of the matching shape class with one stateless
 * switch.
 */
#include "model/DrawObjectFactory.h"

#include "model/ArcObject.h"
#include "model/CircleObject.h"
#include "model/EllipseObject.h"
#include "model/ImageObject.h"
#include "model/LineObject.h"
#include "model/MetafileObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/RoundRectObject.h"
#include "model/SplineObject.h"
#include "model/TextObject.h"

// The type code has to be read before the object exists, which is why CDrawObject::Read starts
// after it. The caller owns the result and must test it for null first.
std::unique_ptr<CDrawObject> CreateDrawObject(int32_t nType) {
    switch (nType) {
    case otLine:
        return std::make_unique<CLineObject>();
    case otPolyline:
        return std::make_unique<CPolylineObject>();
    case otArc:
        return std::make_unique<CArcObject>();
    case otCircle:
        return std::make_unique<CCircleObject>();
    case otEllipse:
        return std::make_unique<CEllipseObject>();
    case otSpline:
        return std::make_unique<CSplineObject>();
    case otText:
        return std::make_unique<CTextObject>();
    case otRect:
        return std::make_unique<CRectObject>();
    case otImage:
        return std::make_unique<CImageObject>();
    case otRoundRect:
        return std::make_unique<CRoundRectObject>();
    case otMetafile:
        return std::make_unique<CMetafileObject>();
    // Codes 11 and 12 end here along with negative or unknown ones such as 13; a new stored type
    // needs its own case above.
    default:
        return nullptr;
    }
}
