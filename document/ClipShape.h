#pragma once
// Which objects can become an image's clip outline: closed figures only, so that the outline
// bounds an area of the picture.

class CDrawObject;
class CDrawPage;

// Rectangles, rounded rectangles and circles always; polylines, splines and ellipses when closed.
bool IsClipShape(const CDrawObject& object);
// The first object of the page that is one; nullptr when none is.
CDrawObject* FindClipShape(const CDrawPage& page);
