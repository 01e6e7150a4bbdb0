#pragma once
// What builds an item's thumbnail from its file during a scan; it runs on the scan's worker threads,
// one item on each at a time. The items render themselves; tests hold or count the rendering.

#include <string>

class CDxfBrowseItem;

class CThumbnailRenderer {
public:
    virtual ~CThumbnailRenderer() = default;

    // True when the file is read and drawn, and so listed.
    virtual bool Render(CDxfBrowseItem& item, const std::string& strPath, int nThumbSize) = 0;
};

// The items' own rendering.
class CItemRenderer : public CThumbnailRenderer {
public:
    bool Render(CDxfBrowseItem& item, const std::string& strPath, int nThumbSize) override;
};
