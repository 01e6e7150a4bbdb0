#pragma once
// The thumbnail item of a stored document or template: read by the document loader, drawn with the
// document's registration marks.

#include "view/DxfBrowseItem.h"

class CDocBrowseItem : public CDxfBrowseItem {
public:
    bool LoadContents(CReadingWindow& window) override;
    // A document without drawing objects is not listed.
    bool RenderThumbnail(CDeviceContext& dc, int nWidth, int nHeight) override;
};
