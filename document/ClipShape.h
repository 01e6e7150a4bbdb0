#pragma once
// Which objects can become an image's clip outline: closed figures with an area, so that the
// outline bounds a part of the picture.

class CDrawObject;
class CDrawPage;

// Rectangles, rounded rectangles and circles, and polylines, splines and ellipses when closed, whose
// bounding box has a width and a height.
bool IsClipShape(const CDrawObject& object);
// The first object of the page that is one; nullptr when none is.
CDrawObject* FindClipShape(const CDrawPage& page);
