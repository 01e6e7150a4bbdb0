#pragma once
// A placed picture larger than the page shrinks to it, keeping its proportions: first to the page's
// width, then to its height.

struct CPageFit {
    double m_dWidth;
    double m_dHeight;
};

inline CPageFit FitToPage(double w, double h, double dPageWidth, double dPageHeight) {
    if (dPageWidth < w && w > 0.0) {
        h *= dPageWidth / w;
        w = dPageWidth;
    }
    if (dPageHeight < h && h > 0.0) {
        w *= dPageHeight / h;
        h = dPageHeight;
    }
    return {w, h};
}
