#pragma once
// The main frame's placement in the profile's section "Frame": its normal rectangle in screen
// pixels and its show command, -9999 where unset.

#include "platform/ProfileStore.h"

class QMainWindow;

class CFramePlacement {
public:
    static constexpr int kUnset = -9999;
    static constexpr int kShowNormal = 1;
    static constexpr int kShowMinimized = 2;
    static constexpr int kShowMaximized = 3;

    void Load(const CProfileStore& store);
    bool Save(CProfileStore& store);

    // The placement of the window as it stands.
    static CFramePlacement Of(const QMainWindow& window);
    // Shows the window there: a saved minimised frame comes up normal; with nothing saved the
    // frame takes the screen's free area.
    void ShowWindow(QMainWindow& window) const;

    bool IsSet() const;
    // The saved rectangle moved and cut so that it lies in the area (the union of the screens).
    void ClampTo(int nAreaLeft, int nAreaTop, int nAreaRight, int nAreaBottom);

    int m_nLeft = kUnset;
    int m_nTop = kUnset;
    int m_nRight = kUnset;
    int m_nBottom = kUnset;
    int m_nShowCmd = kUnset;
};
