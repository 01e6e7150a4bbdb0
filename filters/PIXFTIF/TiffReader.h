#pragma once
// Reading a TIFF page strip by strip, uncompressed or PackBits, and moving on to the next page.

#include "filters/PIXFTIF/TiffFile.h"
#include "filters/PIXFTIF/TiffPage.h"
#include "filters/frame/ByteReader.h"
#include "filters/frame/FilterContext.h"

#include <memory>
#include <optional>

class CTiffReader : public CFilterContext {
public:
    void ParseHeader(FilterFileInfo& info) override;
    void PrepareRead() override;
    void ReadRow(uint8_t* pRow) override;
    void NewPage(FilterFileInfo& next) override;
    bool KeepsRequestedPage() const override { return true; }

private:
    void OpenNextStrip();

    std::optional<CTiffFile> m_file;
    TiffPage m_page;
    uint32_t m_nStrip = 0;    // the next strip to open
    uint32_t m_nRowsLeft = 0; // in the open strip; 0 when none is open
    std::unique_ptr<CByteReader> m_pCoded;
};
