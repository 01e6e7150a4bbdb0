#pragma once
// Pointer positions between the view's document units (micrometres from the page's top-left, y
// downwards) and the model's millimetres (y upwards).

#include "common/PointD.h"
#include "platform/DevicePoint.h"

// dPageMinX and dPageMaxY are the drawing page's extents: a page that reaches left of 0 shifts x.
CPointD DocUnitsToModel(CDevicePoint ptDoc, double dPageMinX, double dPageMaxY);
