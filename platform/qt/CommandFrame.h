#pragma once
// A main window whose menus, tool bars, bar controls and status panes carry command ids: each command
// is an action whose object name is its id, run along the frame's route of command targets; the first
// target with a handler runs it, and only while its update handler leaves it enabled. The derived
// frame gives the route, and says where its commands' pictures, prompts and tooltips come from.

#include "platform/qt/CmdTarget.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class QAction;
class QIcon;
class QLabel;
class QMenu;

// The status-bar prompt and the tooltip of a command, from the string of its id in the string table:
// "prompt\ntip", or a prompt alone; both empty for an id without a string.
struct CCommandTips {
    QString m_strStatus;
    QString m_strTip;
};
CCommandTips CommandTips(uint32_t nID);

class CCommandFrame : public QMainWindow, public CCmdTarget {
public:
    CCommandFrame();

    // The action of a command, made on first use; its object name is the id. The action runs the
    // command through DispatchCommand.
    QAction* CommandAction(uint32_t nID);
    QAction* AddCommand(uint32_t nID, const QString& strText, const QKeySequence& shortcut = {});
    // Where the commands' pictures and tips come from (nullptr: none): the actions made so far and
    // those made later take them.
    using CommandIconSource = QIcon (*)(uint32_t nID);
    using CommandTipsSource = CCommandTips (*)(uint32_t nID);
    void SetCommandLook(CommandIconSource pfnIcon, CommandTipsSource pfnTips);
    // A menu of the menu bar whose commands are brought up to date when it opens.
    QMenu* AddMenu(const QString& strTitle);
    // A pane of the status bar right of the message pane, sized for the text given; its text comes
    // from the update handlers of its id (empty when none gives one). Its object name is the id.
    QLabel* AddIndicator(uint32_t nID, const QString& strSizingText);
    // A control of a dialog bar that carries a command id (its object name): the update handlers of
    // the id enable it, and check it when it is a checkable button; a button's click runs the
    // command. Several controls may share an id with each other and with an action.
    void AddBarControl(uint32_t nID, QWidget* pControl);

    // Runs the command along the route; false when it is disabled or no target handles it.
    bool DispatchCommand(uint32_t nID);
    // The command's state as the update handlers along the route give it.
    CCmdUI QueryCommand(uint32_t nID);
    // Brings the state of every command action up to date (done whenever the event loop goes idle).
    void UpdateCommandUI();

protected:
    // The targets a command goes to, first to last.
    virtual std::vector<CCmdTarget*> CommandRoute() = 0;
    // Every command action made so far, by id.
    const std::unordered_map<uint32_t, QAction*>& CommandActions() const { return m_actions; }
    static bool DispatchAlong(uint32_t nID, const std::vector<CCmdTarget*>& route);

private:
    std::unordered_map<uint32_t, QAction*> m_actions;
    void ApplyLook(uint32_t nID, QAction& action) const;

    CommandIconSource m_pfnIcon = nullptr;
    CommandTipsSource m_pfnTips = nullptr;
    std::vector<std::pair<uint32_t, QLabel*>> m_indicators;
    std::vector<std::pair<uint32_t, QPointer<QWidget>>> m_barControls;
};
