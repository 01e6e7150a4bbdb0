#include "model/DrawObjectFactory.h"

#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/TextObject.h"

std::unique_ptr<CDrawObject> CreateDrawObject(int32_t nType) {
    switch (nType) {
    case otLine:
        return std::make_unique<CLineObject>();
    case otPolyline:
        return std::make_unique<CPolylineObject>();
    case otText:
        return std::make_unique<CTextObject>();
    case otRect:
        return std::make_unique<CRectObject>();
    default:
        return nullptr;
    }
}
