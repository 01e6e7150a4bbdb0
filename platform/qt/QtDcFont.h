#pragma once
// The Qt font that writes a context's font on a device, and how wide it is drawn.

#include "platform/DcFont.h"

#include <QFont>

class QPaintDevice;

// The size by cell or em (logical units are the font's pixels), weight, slant, underline and
// strikeout; a face of the font's family, or of its pitch, where the named face is missing.
QFont MakeQtFont(const CDcFont& font, const QFont& base, QPaintDevice& device);
