/*
 * Hands the rendering to the item, with one size for both of Load's size arguments.
 */
#include "view/ThumbnailRenderer.h"

#include "view/DxfBrowseItem.h"

bool CItemRenderer::Render(CDxfBrowseItem& item, const std::string& strPath, int nThumbSize) {
    return item.Load(strPath, nThumbSize, nThumbSize);
}
