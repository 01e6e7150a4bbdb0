#pragma once
// The main window's placement as the settings keep it: "flags,show,minX,minY,maxX,maxY,left,top,
// right,bottom". Only a text of exactly these ten whole numbers is taken.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QMainWindow;

namespace mark {

struct CWindowsPosition {
    static constexpr uint32_t kRestoreToMaximized = 2;
    static constexpr uint32_t kShowNormal = 1;
    static constexpr uint32_t kShowMinimized = 2;
    static constexpr uint32_t kShowMaximized = 3;

    static std::optional<CWindowsPosition> Parse(std::string_view text);
    std::string Format() const;

    // The window as it stands: a maximised one keeps its flag to come back maximised.
    static CWindowsPosition Of(const QMainWindow& window);
    // Gives the window its normal rectangle, kept on the screens, and shows it as the placement
    // says; a minimised window comes back normal, or maximised when it was so before.
    void ShowWindow(QMainWindow& window) const;

    uint32_t m_nFlags = 0;
    uint32_t m_nShowCmd = kShowNormal;
    int32_t m_nMinX = -1;
    int32_t m_nMinY = -1;
    int32_t m_nMaxX = -1;
    int32_t m_nMaxY = -1;
    int32_t m_nLeft = 0;
    int32_t m_nTop = 0;
    int32_t m_nRight = 0;
    int32_t m_nBottom = 0;

    bool operator==(const CWindowsPosition&) const = default;
};

} // namespace mark
