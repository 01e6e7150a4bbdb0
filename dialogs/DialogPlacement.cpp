#include "dialogs/DialogPlacement.h"

#include <algorithm>

namespace {

// One axis: grown to the minimum, off the near edge moved to it, off the far edge moved back (but
// not past the near edge) and then cut there.
void FitSpan(int& nLow, int& nHigh, int nMinimum, int nScreenLow, int nScreenHigh) {
    nHigh = std::max(nHigh, nLow + nMinimum);
    if (nLow < nScreenLow) {
        nHigh += nScreenLow - nLow;
        nLow = nScreenLow;
    }
    if (nHigh > nScreenHigh) {
        const int nShift = std::min(nHigh - nScreenHigh, nLow - nScreenLow);
        nLow -= nShift;
        nHigh -= nShift;
        nHigh = std::min(nHigh, nScreenHigh);
    }
}

} // namespace

QRect FitDialogPlacement(const QRect& saved, const QSize& designed, const QRect& screen) {
    int nLeft = saved.left();
    int nRight = saved.left() + saved.width();
    int nTop = saved.top();
    int nBottom = saved.top() + saved.height();
    FitSpan(nLeft, nRight, designed.width(), screen.left(), screen.left() + screen.width());
    FitSpan(nTop, nBottom, designed.height(), screen.top(), screen.top() + screen.height());
    return QRect(nLeft, nTop, nRight - nLeft, nBottom - nTop);
}
