#pragma once
// What the image and metafile tools share for the picture they put down: its place, which the
// pointer moves by its lower-left corner, and its attributes.

#include "common/PointD.h"

class CDrawObject;
struct CFillRecord;

// The picture's lower-left corner at the point, its frame upright round its size. Only image and
// metafile objects have a place; others are left as they are.
void PlacePictureAt(CDrawObject& picture, const CPointD& ptAt);

// A picture has neither outline nor fill; the other fill values are the given ones.
void SetPictureAttributes(CDrawObject& picture, const CFillRecord& fill);
