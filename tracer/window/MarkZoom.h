#pragma once
// The zoom of the tracing view: the steps of the zoom menu and tool, and fitting a document into
// the window.

#include <cstdint>
#include <optional>

namespace mark {

inline constexpr int kZoomSteps[] = {25, 50, 75, 100, 150, 200, 300, 400, 600, 800};
inline constexpr int kZoomMin = 10;
inline constexpr int kZoomMax = 800;

enum class ZoomMode { fixed = 0, fit = 3, opened = 4 };
enum class FitKind { fit = 3, opening = 4 };

struct CZoomChoice {
    int m_nZoom;
    ZoomMode m_mode;
};

// The client size less a scroll bar's thickness (at least 16) each way, against the document: the
// smaller ratio, held to 10 ... 800 %; when opening, a document that fits both ways shows at 100 %.
CZoomChoice FitZoom(FitKind kind, int32_t nClientWidth, int32_t nClientHeight, int32_t nBarWidth,
                    int32_t nBarHeight, int64_t nDocWidth, int64_t nDocHeight);

// The next step of the zoom tool; nothing at the end. Editing the image goes no lower than 100 %
// and has no 150 %.
std::optional<int> NextZoom(int nZoom, bool bIn, bool bImageMode);

} // namespace mark
