#pragma once
// The base of the main frame's bars: a dockable bar named by its id, with its caption from the
// string table and a row of the frame's command actions, so that bar and menus share each state.

#include <QToolBar>
#include <cstdint>
#include <initializer_list>

class CMdiFrame;

class CFrameToolBar : public QToolBar {
public:
    // 0 in a button table is a separator.
    static constexpr uint32_t kSeparator = 0;

    CFrameToolBar(CMdiFrame& frame, int nBarId, uint32_t nCaptionId);

    CMdiFrame& Frame() const { return m_frame; }

protected:
    // The command's action, whose picture and tips the frame gave it.
    QAction* AddCommandButton(uint32_t nID);
    void AddButtons(std::initializer_list<uint32_t> commands);
    // A control in place of a button, named by the button's command id, with the command's tips.
    QAction* AddPlaceholder(QWidget* pControl, uint32_t nID);

private:
    CMdiFrame& m_frame;
};
