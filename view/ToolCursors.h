#pragma once
// The editing view's cursors 3000 to 3015: 32 x 32 pictures in black with a white rim on a
// transparent ground, drawn here from a few strokes each, with their hot spots.

#include <QCursor>
#include <cstdint>

// An id without a picture gives the arrow.
const QCursor& ToolCursor(uint32_t nId);
// The picture alone, for tests and for the cursor above.
QImage ToolCursorImage(uint32_t nId);
