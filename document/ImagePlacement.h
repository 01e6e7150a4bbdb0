#pragma once
// A loaded raster image put down on the document as an image object at its printed size (pixels
// at the image's resolution), fitted to the page, its lower-left corner at the chosen point, in
// one commit. What the image tool does once the pointer has chosen the place.

#include "common/PointD.h"

#include <cstdint>
#include <memory>

class CImageObject;
class CKELMORNDoc;
class CRasterImage;

// The object for the image: size from pixels and resolution (400 when 0), fitted to the page.
std::unique_ptr<CImageObject> MakeImageObject(const CKELMORNDoc& doc, std::unique_ptr<CRasterImage> pImage,
                                              int32_t nResolution, const CPointD& ptAt);

// False, and nothing placed, without an image, while a selection is held, or when the commit fails.
bool PlaceImage(CKELMORNDoc& doc, std::unique_ptr<CRasterImage> pImage, int32_t nResolution,
                const CPointD& ptAt);
