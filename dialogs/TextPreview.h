#pragma once
// The sample of the Text Settings dialog, drawn from the glyph outlines of the font the texts are
// made of, so that the preview shows the face as the cutter gets it.

#include "platform/DevicePoint.h"
#include "platform/GlyphOutline.h"

#include <string_view>
#include <vector>

class CCodePage;
class CTrueTypeFont;
class QImage;

// The closed polygons of a glyph in whole device units, y up from the base line: line points as
// they are, spline pieces flattened at a tolerance of a twentieth of the glyph's larger side (1 to
// 10 units).
std::vector<std::vector<CDevicePoint>> PreviewGlyphPolygons(const CGlyphOutline& outline);

// Fills the image (Format_RGB32) white and, with a font, draws the sample's characters with the
// top of the font's cell at (10, image height ÷ 8), each as one polygon set: filled black, or with
// bOutline in the default pen and brush, black lines round white. An underlined plain sample gets
// its bar.
void DrawTextPreview(QImage& image, const CTrueTypeFont* pFont, const CCodePage& codePage,
                     std::string_view sample, bool bOutline, bool bUnderline);
