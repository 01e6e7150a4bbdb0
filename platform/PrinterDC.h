#pragma once
// A device context on a printer, with the calls of a print job: a document of pages that goes to
// the printer at EndDoc, or nowhere after AbortDoc.

#include "platform/DeviceContext.h"
#include "platform/PrintPageMetrics.h"

#include <string>

class CPrinterDC {
public:
    virtual ~CPrinterDC() = default;

    virtual CPrintPageMetrics GetMetrics() const = 0;

    virtual bool StartDoc(const std::string& strTitle) = 0;
    // The surface of the pages; only between a successful StartDoc and EndDoc or AbortDoc. Its
    // technology is the printer's.
    virtual CDeviceContext& GetDC() = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    // False when the printer did not take the document.
    virtual bool EndDoc() = 0;
    virtual void AbortDoc() = 0;
};
