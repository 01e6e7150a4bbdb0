#pragma once
// The rows of a scan into the raster image of its pixel type: line art, grey, a palette or colour,
// made with the source's colours (white and black for line art) and filled row by row.

#include "platform/scanner/ScanRowSink.h"
#include "raster/RasterImage.h"

#include <memory>
#include <vector>

class CScanRasterSink : public CScanRowSink {
public:
    bool Begin(const CScanImageInfo& info) override;
    bool PutRow(const uint8_t* pRow) override;

    // Whether the image was made, so that it has rows to end.
    bool HasBegun() const { return m_bBegun; }

    std::unique_ptr<CRasterImage> m_pImage;

private:
    std::vector<uint8_t> m_row;
    bool m_bBegun = false;
};
