#pragma once

class CDeviceContext;
class CDrawPage;
class CDrawSelection;
class CJobSettings;

// One printed page of a print-and-cut job: the design at the printer's resolution and the output
// scale, placed by the print layout on printer page nPageIndex (from 0), with the registration marks
// of that page and, with bFeedStrip (the main frame's "InSide Message Print" option), the feed
// strip. Cut lines print only when the print settings ask for them. A page the layout does not
// have prints nothing.
void RenderPrintPage(CDeviceContext& dc, CDrawPage& page, CDrawSelection& selection, const CJobSettings& job,
                     int nPageIndex, bool bFeedStrip);
