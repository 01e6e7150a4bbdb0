#pragma once
// Writing single-page and multipage TIFF files: one strip per page behind the area that the page's
// directory takes, the directory written when the page is finished. A multipage file's chain and page
// totals are completed at close.

#include "filters/PIXFTIF/TiffWriteLayout.h"
#include "filters/bilevel/CcittEncoder.h"
#include "filters/frame/FilterContext.h"
#include "filters/jpeg/JpegEncoder.h"

#include <memory>
#include <optional>
#include <vector>

class CTiffWriter : public CFilterContext {
public:
    void CheckWrite(const FilterFileInfo& info) override;
    void PrepareWrite() override;
    void WriteRow(const uint8_t* pRow) override;
    void NewPage(FilterFileInfo& next) override;
    void Finish() override;

private:
    struct WrittenPage {
        uint32_t nNextFieldAt;
        std::optional<uint32_t> pageTotalAt;
        uint32_t nEnd; // where the next page's directory goes
    };

    static TiffCoding CheckPage(const FilterFileInfo& info);
    void UsePage(const FilterFileInfo& info, const TiffCoding& coding);
    void WriteCoded(const std::vector<uint8_t>& bytes, int32_t nCode);
    void EndCoding();
    void FinishPage(bool bLast);
    void CompleteChain();

    TiffCoding m_coding;
    TiffPageKind m_kind = TiffPageKind::bilevel;
    bool m_bMultipageFile = false; // by the first page's code
    uint32_t m_nDirectoryAt = 8;
    std::vector<WrittenPage> m_written;
    std::unique_ptr<CCcittEncoder> m_pCcitt;
    std::unique_ptr<CJpegEncoder> m_pJpeg;
    bool m_bCodingEnded = false;
    std::vector<uint8_t> m_row;
    std::vector<uint8_t> m_coded;
};
