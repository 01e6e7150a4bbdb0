/*
 * Works out zoom percentages without keeping any state. FitZoom divides the client area by the
 * document's size and ignores the step table. NextZoom searches that ascending table, forwards to
 * zoom in and backwards to zoom out, so its first match is the nearest step.
 */
#include "tracer/window/MarkZoom.h"

#include <algorithm>
#include <iterator>

namespace mark {

namespace {

constexpr int32_t kMinBar = 16;

bool IsStep(int nStep, bool bImageMode) {
    return nStep >= (bImageMode ? 100 : 25) && !(bImageMode && nStep == 150);
}

} // namespace

CZoomChoice FitZoom(FitKind kind, int32_t nClientWidth, int32_t nClientHeight, int32_t nBarWidth,
                    int32_t nBarHeight, int64_t nDocWidth, int64_t nDocHeight) {
    const int64_t nWidth = nClientWidth - std::max(nBarWidth, kMinBar);
    const int64_t nHeight = nClientHeight - std::max(nBarHeight, kMinBar);
    // A client width of 1016 less 16 over a document 3000 wide gives 100 * 1000 / 3000 = 33. The
    // divisor of at least 1 covers an empty document.
    const int64_t fx = 100 * nWidth / std::max<int64_t>(nDocWidth, 1);
    const int64_t fy = 100 * nHeight / std::max<int64_t>(nDocHeight, 1);
    CZoomChoice choice{0, kind == FitKind::fit ? ZoomMode::fit : ZoomMode::opened};
    // A ratio of exactly 100 fails this test: the zoom still becomes 100, but the mode stays
    // opened.
    if (kind == FitKind::opening && fx > 100 && fy > 100)
        choice = {100, ZoomMode::fixed};
    else
        choice.m_nZoom = static_cast<int>(std::clamp<int64_t>(std::min(fx, fy), kZoomMin, kZoomMax));
    return choice;
}

std::optional<int> NextZoom(int nZoom, bool bIn, bool bImageMode) {
    if (bIn) {
        for (const int nStep : kZoomSteps)
            if (nStep > nZoom && IsStep(nStep, bImageMode))
                return nStep;
        return std::nullopt;
    }
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it < nZoom && IsStep(*it, bImageMode))
            return *it;
    return std::nullopt;
}

} // namespace mark
