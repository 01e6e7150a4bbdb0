#pragma once
// Reading a TIFF page strip by strip, uncompressed, PackBits, CCITT or JPEG, and moving on to the next
// page.

#include "filters/PIXFTIF/TiffFile.h"
#include "filters/PIXFTIF/TiffPage.h"
#include "filters/bilevel/CcittDecoder.h"
#include "filters/bilevel/CodedBytes.h"
#include "filters/frame/ByteReader.h"
#include "filters/frame/FilterContext.h"
#include "filters/jpeg/JpegDecoder.h"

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
    void OpenJpegStrip(uint32_t nOffset);
    void UsePage(const TiffPage& page);

    std::optional<CTiffFile> m_file;
    TiffPage m_page;
    uint32_t m_nStrip = 0;    // the next strip to open
    uint32_t m_nRowsLeft = 0; // in the open strip; 0 when none is open
    std::unique_ptr<CByteReader> m_pCoded;
    std::unique_ptr<ICodedBytes> m_pStripBytes; // the coded bytes, in the page's bit order
    std::unique_ptr<CCcittDecoder> m_pCcitt;
    std::unique_ptr<CJpegDecoder> m_pJpeg; // from the first strip of a JPEG page on
};
