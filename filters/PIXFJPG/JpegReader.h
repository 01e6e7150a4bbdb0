#pragma once
// Reading a JPEG file: the header at open, then rows as the decoder delivers them.

#include "filters/frame/FilterContext.h"
#include "filters/jpeg/JpegDecoder.h"
#include "filters/jpeg/JpegFrame.h"

#include <memory>

class CJpegReader : public CFilterContext {
public:
    void ParseHeader(FilterFileInfo& info) override;
    void PrepareRead() override;
    void ReadRow(uint8_t* pRow) override;

private:
    JpegFrame m_frame;
    std::unique_ptr<CJpegDecoder> m_pDecoder;
};
