/*
 * Fits a saved rectangle by treating its width and height as two independent spans with the same
 * steps.
 */
#include "dialogs/DialogPlacement.h"

#include "platform/SpanClamp.h"

#include <algorithm>

namespace {

// One axis: grown to the minimum, then kept on the screen.
void FitSpan(int& nLow, int& nHigh, int nMinimum, int nScreenLow, int nScreenHigh) {
    // The low edge stays: 100 to 400 with a minimum of 400 becomes 100 to 500.
    nHigh = std::max(nHigh, nLow + nMinimum);
    ClampSpan(nLow, nHigh, nScreenLow, nScreenHigh);
}

} // namespace

QRect FitDialogPlacement(const QRect& saved, const QSize& designed, const QRect& screen) {
    int nLeft = saved.left();
    // Computed from the width because QRect::right() is one less; the spans end just past the last
    // pixel.
    int nRight = saved.left() + saved.width();
    int nTop = saved.top();
    int nBottom = saved.top() + saved.height();
    FitSpan(nLeft, nRight, designed.width(), screen.left(), screen.left() + screen.width());
    FitSpan(nTop, nBottom, designed.height(), screen.top(), screen.top() + screen.height());
    return QRect(nLeft, nTop, nRight - nLeft, nBottom - nTop);
}
