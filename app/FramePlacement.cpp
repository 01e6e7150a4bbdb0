/*
 * Keeps a window's place between runs: Of takes it from the window, Save and Load move it through
 * the profile, and ShowWindow applies it. Loading and saving share one Exchange, so both use the
 * same keys. Right and Bottom lie one past the last pixel throughout.
 */
#include "app/FramePlacement.h"

#include "app/ProfileExchange.h"
#include "platform/SpanClamp.h"

#include <QMainWindow>
#include <QScreen>

namespace {

constexpr std::string_view kFrame = "Frame";

void Exchange(CProfileExchange& ex, CFramePlacement& placement) {
    ex.Int(kFrame, "Left", placement.m_nLeft, CFramePlacement::kUnset);
    ex.Int(kFrame, "Top", placement.m_nTop, CFramePlacement::kUnset);
    ex.Int(kFrame, "Right", placement.m_nRight, CFramePlacement::kUnset);
    ex.Int(kFrame, "Bottom", placement.m_nBottom, CFramePlacement::kUnset);
    ex.Int(kFrame, "ShowCmd", placement.m_nShowCmd, CFramePlacement::kUnset);
}

} // namespace

void CFramePlacement::Load(const CProfileStore& store) {
    CProfileExchange ex = CProfileExchange::Loading(store);
    Exchange(ex, *this);
}

bool CFramePlacement::Save(CProfileStore& store) {
    CProfileExchange ex = CProfileExchange::Saving(store);
    Exchange(ex, *this);
    return ex.AllWritten();
}

// A single missing value makes the whole placement unset, so a half-written section is not used.
bool CFramePlacement::IsSet() const {
    for (const int nValue : {m_nLeft, m_nTop, m_nRight, m_nBottom, m_nShowCmd})
        if (nValue == kUnset)
            return false;
    return true;
}

void CFramePlacement::ClampTo(int nAreaLeft, int nAreaTop, int nAreaRight, int nAreaBottom) {
    ClampSpan(m_nLeft, m_nRight, nAreaLeft, nAreaRight);
    ClampSpan(m_nTop, m_nBottom, nAreaTop, nAreaBottom);
}

CFramePlacement CFramePlacement::Of(const QMainWindow& window) {
    const QRect normal = window.normalGeometry();
    CFramePlacement placement;
    placement.m_nLeft = normal.left();
    placement.m_nTop = normal.top();
    // Not QRect::right(), which is one less. Left 100 and width 800 give 900 here, and ShowWindow
    // gets the width 800 back by subtraction.
    placement.m_nRight = normal.left() + normal.width();
    placement.m_nBottom = normal.top() + normal.height();
    placement.m_nShowCmd = window.isMinimized()   ? kShowMinimized
                           : window.isMaximized() ? kShowMaximized
                                                  : kShowNormal;
    return placement;
}

void CFramePlacement::ShowWindow(QMainWindow& window) const {
    if (!IsSet()) {
        if (const QScreen* pScreen = window.screen())
            window.setGeometry(pScreen->availableGeometry());
        window.show();
        return;
    }
    // Clamped in a copy, so the loaded values stay as they were.
    CFramePlacement placed = *this;
    if (const QScreen* pScreen = window.screen()) {
        const QRect area = pScreen->virtualGeometry();
        placed.ClampTo(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
    }
    // Set before maximizing too, so the window has this rectangle to return to when it is
    // restored.
    window.setGeometry(placed.m_nLeft, placed.m_nTop, placed.m_nRight - placed.m_nLeft,
                       placed.m_nBottom - placed.m_nTop);
    if (m_nShowCmd == kShowMaximized)
        window.showMaximized();
    else
        window.show();
}
