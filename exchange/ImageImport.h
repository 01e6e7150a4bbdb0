#pragma once
// Reads the first page of a raster image file through the filter calls into a new raster image.
// Every way out closes the file and removes the progress bar; a failure names the message to show.

#include "exchange/ImageFileReader.h"
#include "exchange/ImageFormatList.h"
#include "raster/RasterImage.h"

#include <cstdint>
#include <memory>
#include <string>

class CProgressSink;

struct CImageImportOptions {
    int m_nPromote = 0;
    int m_nRapidView = 0;
    int32_t m_nDefaultResolution = 400; // for files that state none
    // A quiet read, as a preview makes: its own sink instead of the current one, and its own stop
    // flag instead of the process-wide abort flag, which it then neither clears nor reads.
    CProgressSink* m_pProgress = nullptr;
    const bool* m_pbStop = nullptr;
};

struct CImageImportResult {
    std::unique_ptr<CRasterImage> m_pImage; // null on failure
    int32_t m_nResolution = 0;              // dots per inch
    uint32_t m_nMessageId = 0;              // the message of a failure, 0 when none is to be shown
};

// The message for a failed open's error field.
uint32_t OpenErrorMessage(int32_t nError);

// Progress goes to the current progress sink with text 1206; Escape (the process-wide abort flag,
// cleared at the start) cancels before any block. The options may name a sink and a stop flag.
CImageImportResult ImportImageFile(const std::string& strPath, const CImageFormatList& formats,
                                   CImageFileReader& reader, const CImageImportOptions& options);
