/*
 * Scales micrometres to millimetres and flips y against the page's top.
 */
#include "view/PointerPosition.h"

#include <algorithm>

CPointD DocUnitsToModel(CDevicePoint ptDoc, double dPageMinX, double dPageMaxY) {
    return {ptDoc.x * 0.001 + std::min(dPageMinX, 0.0), dPageMaxY - ptDoc.y * 0.001};
}
