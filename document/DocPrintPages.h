#pragma once

#include "output/PrintPageSource.h"

class CKELMORNDoc;

// The pages of a document as a print job prints them. While a page is drawn the document's
// printing flag is raised, so that its views draw nothing in the meantime.
class CDocPrintPages : public CPrintPageSource {
public:
    // bFeedStrip: the main frame's "InSide Message Print" option.
    CDocPrintPages(CKELMORNDoc& doc, bool bFeedStrip) : m_doc(doc), m_bFeedStrip(bFeedStrip) {}

    // Draws only on a printer's surface.
    void DrawPage(CDeviceContext& dc, int nPageIndex) override;

private:
    CKELMORNDoc& m_doc;
    bool m_bFeedStrip;
};
