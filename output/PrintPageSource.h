#pragma once

class CDeviceContext;

// What a print job prints: its pages, each drawn when the printer asks for it.
class CPrintPageSource {
public:
    virtual ~CPrintPageSource() = default;

    // nPageIndex counts from 0.
    virtual void DrawPage(CDeviceContext& dc, int nPageIndex) = 0;
};
