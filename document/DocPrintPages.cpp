/*
 * Passes one page of the document to the print renderer, provided the surface belongs to a
 * printer.
 */
#include "document/DocPrintPages.h"

#include "common/RaisedFlag.h"
#include "document/KELMORNDoc.h"
#include "output/PrintPageRenderer.h"
#include "platform/DeviceContext.h"

void CDocPrintPages::DrawPage(CDeviceContext& dc, int nPageIndex) {
    if (dc.GetDeviceCaps().m_technology != CDeviceCaps::Technology::printer)
        return;
    // Raised after the device check, so other surfaces leave it untouched.
    const CRaisedFlag printing(m_doc.m_bPrinting);
    RenderPrintPage(dc, m_doc.m_page, m_doc.m_selection, m_doc.m_jobSettings, nPageIndex, m_bFeedStrip);
}
