// The Edit and Output menus, the editing view's commands on the View menu with their keys, the
// context menu of the editing view, and the frame's side of the views: the clipboard and the attribute bars.
#include "app/FillToolBar.h"
#include "app/LineToolBar.h"
#include "app/MainFrame.h"
#include "common/SettingsContext.h"
#include "icons/IconSet.h"
#include "view/AttributeCommands.h"
#include "view/EditCommands.h"
#include "view/ImageTurnCommands.h"
#include "view/OutlineCommands.h"
#include "view/OutputCommands.h"
#include "view/TextSettingsCommands.h"

#include <QKeySequence>
#include <QMenu>
#include <QTimer>
#include <algorithm>

namespace {

// Commands of other menus that the context menu offers.
constexpr uint32_t ID_WELD_SHAPES = 40418;
// This command and the one above are also buttons on the editing bar.
constexpr uint32_t ID_OFFSET_SHAPES = 40419;

// Reads each key name into the list that setShortcuts takes. An empty list is allowed and leaves
// the command without a key.
QList<QKeySequence> Keys(std::initializer_list<const char*> keys) {
    QList<QKeySequence> sequences;
    for (const char* pszKey : keys)
        sequences.append(QKeySequence(QString::fromLatin1(pszKey)));
    return sequences;
}

} // namespace

// The local add makes a command, gives it its keys and appends it, so the order of the calls is
// the order on the menu. The part of a text after the tab is only what the menu shows; the keys
// that work are those in the list. Undo, for example, shows Ctrl+Z and also answers to
// Alt+Backspace.
void CMainFrame::CreateEditMenu() {
    QMenu* pEdit = AddMenu(QStringLiteral("&Edit"));
    const auto add = [this, pEdit](uint32_t nID, const char* pszText,
                                   std::initializer_list<const char*> keys) {
        QAction* pAction = AddCommand(nID, QString::fromUtf8(pszText));
        // setShortcuts replaces the action's whole list, so a key missing here does not work even
        // if the text names it.
        pAction->setShortcuts(Keys(keys));
        pEdit->addAction(pAction);
    };
    add(ID_EDIT_UNDO, "&Undo\tCtrl+Z", {"Ctrl+Z", "Alt+Backspace"});
    add(ID_EDIT_REDO, "&Redo\tCtrl+Y", {"Ctrl+Y"});
    pEdit->addSeparator();
    add(ID_EDIT_CUT, "Cu&t\tCtrl+X", {"Ctrl+X", "Shift+Del"});
    add(ID_EDIT_COPY, "&Copy\tCtrl+C", {"Ctrl+C", "Ctrl+Ins"});
    add(ID_EDIT_PASTE, "&Paste\tCtrl+V", {"Ctrl+V", "Shift+Ins"});
    add(ID_EDIT_DELETE, "&Delete\tDel", {"Del"});
    pEdit->addSeparator();
    add(ID_EDIT_BRING_TO_FRONT, "&Bring to Front\tShift+F", {"Shift+F"});
    add(ID_EDIT_SEND_TO_BACK, "&Send to Back\tShift+B", {"Shift+B"});
    add(ID_EDIT_GROUP, "&Group", {});
    add(ID_EDIT_UNGROUP, "U&ngroup", {});
    pEdit->addSeparator();
    add(ID_EDIT_MIRROR_HORIZONTAL, "&Horizontal Mirror", {});
    add(ID_EDIT_MIRROR_VERTICAL, "&Vertical Mirror", {});
    add(ID_EDIT_ROTATE_CCW, "Rotate 90\u00B0 CCW", {});
    add(ID_EDIT_ROTATE_180, "Rotate 180\u00B0", {});
    add(ID_EDIT_ROTATE_CW, "Rotate 90\u00B0 CW", {});
    add(ID_EDIT_CLIP_IMAGE, "C&lip Image", {});
    pEdit->addSeparator();
    add(ID_DRAW_SELECT, "&Select", {});
    add(ID_DRAW_EDIT_POINT, "E&dit Point", {});
    pEdit->addSeparator();
    add(ID_LINE_SETTINGS, "Li&ne Settings...", {});
    add(ID_FILL_SETTINGS, "&Fill Settings...", {});
    add(ID_POSITION_SETTINGS, "Position Settings...", {});
    add(ID_TEXT_SETTINGS, "Te&xt Settings...", {});
    add(ID_PRINT_TEXT_SETTINGS, "Print Text Settings...", {});
    add(ID_CUT_TEXT_SETTINGS, "Cut Text Settings...", {});
}

void CMainFrame::CreateOutputMenu() {
    QMenu* pOutput = AddMenu(QStringLiteral("&Output"));
    pOutput->addAction(AddCommand(ID_DOCUMENT_SETTINGS, QStringLiteral("&Document Settings...")));
    pOutput->addAction(AddCommand(ID_OUTPUT_SETTINGS, QStringLiteral("Outp&ut Settings...")));
    pOutput->addAction(AddCommand(ID_REG_MARK_SETTINGS, QStringLiteral("Registration M&ark Settings...")));
    pOutput->addSeparator();
    pOutput->addAction(AddCommand(ID_OUTPUT_PLOTTER, QStringLiteral("&Zevo...")));
    // The key goes in as an argument of its own; the same words after the tab are for show, so
    // both must change together.
    pOutput->addAction(AddCommand(ID_FILE_PRINT, QStringLiteral("&Print...\tCtrl+P"),
                                  QKeySequence(QStringLiteral("Ctrl+P"))));
    pOutput->addAction(AddCommand(ID_OUTPUT_PREVIEW, QStringLiteral("Pre&view")));
    pOutput->addAction(AddCommand(ID_CONTROLLER_VIEW, QStringLiteral("Controller View")));
    // A printer added or removed since the last look counts before the menu shows.
    connect(pOutput, &QMenu::aboutToShow, this, [this] {
        // The printer state is renewed first, because the command update after it is to see the
        // new state. In the other order the menu would open with the earlier one.
        RefreshPrinterReady(true);
        UpdateCommandUI();
    });
}

// Appends to a menu that the caller made, after whatever it already holds. The keys are given as
// in CreateEditMenu.
void CMainFrame::AddViewCommands(QMenu& viewMenu) {
    const auto add = [this, &viewMenu](uint32_t nID, const char* pszText,
                                       std::initializer_list<const char*> keys) {
        QAction* pAction = AddCommand(nID, QString::fromUtf8(pszText));
        pAction->setShortcuts(Keys(keys));
        viewMenu.addAction(pAction);
    };
    add(ID_VIEW_FIT, "&Fit\tF2", {"F2"});
    // Num+ in front of a key means the numeric keypad, so both the keypad's plus and the main one
    // zoom in. Zoom Out pairs its minus keys the same way.
    add(ID_VIEW_ZOOM_IN, "Zoom &In\t+", {"Num++", "+"});
    add(ID_VIEW_ZOOM_OUT, "Zoom &Out\t-", {"Num+-", "-"});
    add(ID_VIEW_HAND, "Mo&ve\tF3", {"F3"});
    viewMenu.addSeparator();
    add(ID_VIEW_REG_MARKS, "&Registration Marks", {});
    add(ID_VIEW_PRINT_AREA, "&Print Area", {});
    add(ID_VIEW_CUT_AREA, "&Cut Area", {});
    add(ID_VIEW_GRID, "View &Grid", {});
    add(ID_VIEW_SNAP, "Sn&ap to Grid", {});
    add(ID_VIEW_MESH, "View Mes&h", {});
    // F5 repaints; it has no menu entry of its own.
    QAction* pRedraw = CommandAction(ID_VIEW_REDRAW);
    pRedraw->setShortcut(QKeySequence(Qt::Key_F5));
    // A shortcut works only while its action belongs to a widget. No menu takes this one here, so
    // the frame itself does.
    addAction(pRedraw);
}

// Makes a new menu with actions of its own, not the frame's shared ones, so its items carry no
// shortcuts and do not follow later state changes. Build it just before it shows, as
// PopupContextMenu does. The two anchor menu ids give one anchor command and Cancel; another id
// gives the full editing menu. The caller owns the result and may delete it before the frame, its
// Qt parent.
std::unique_ptr<QMenu> CMainFrame::BuildContextMenu(uint32_t nMenuId) {
    auto pMenu = std::make_unique<QMenu>(this);
    const auto add = [this](QMenu& menu, uint32_t nID, const char* pszText) {
        QAction* pAction = menu.addAction(CommandIcon(nID), QString::fromUtf8(pszText));
        // The name is the command id in decimal, so an item can be found without its text.
        pAction->setObjectName(QString::number(nID));
        // Asked once, while the menu is built.
        pAction->setEnabled(QueryCommand(nID).m_bEnabled);
        // The id is captured by value, since add has long returned when the item is chosen.
        connect(pAction, &QAction::triggered, this, [this, nID] { DispatchCommand(nID); });
    };
    if (nMenuId == IDR_ADD_ANCHOR_MENU || nMenuId == IDR_DELETE_ANCHOR_MENU) {
        if (nMenuId == IDR_ADD_ANCHOR_MENU)
            add(*pMenu, ID_EDIT_ADD_ANCHOR, "&Add Anchor Point");
        else
            add(*pMenu, ID_EDIT_DELETE_ANCHOR, "&Delete Anchor Point");
        add(*pMenu, ID_EDIT_CANCEL, "&Cancel");
        return pMenu;
    }
    add(*pMenu, ID_VIEW_FIT, "&Fit");
    add(*pMenu, ID_VIEW_ZOOM_IN, "Zoom &In");
    add(*pMenu, ID_VIEW_ZOOM_OUT, "Zoom &Out");
    pMenu->addSeparator();
    add(*pMenu, ID_EDIT_CUT, "Cu&t");
    add(*pMenu, ID_EDIT_COPY, "&Copy");
    add(*pMenu, ID_EDIT_PASTE, "&Paste");
    add(*pMenu, ID_EDIT_DELETE, "&Delete");
    // The submenu belongs to pMenu and is deleted with it.
    QMenu* pMirror = pMenu->addMenu(QStringLiteral("&Mirror"));
    add(*pMirror, ID_EDIT_MIRROR_HORIZONTAL, "&Horizontal Mirror");
    add(*pMirror, ID_EDIT_MIRROR_VERTICAL, "&Vertical Mirror");
    pMenu->addSeparator();
    add(*pMenu, ID_EDIT_BRING_TO_FRONT, "&Bring to Front");
    add(*pMenu, ID_EDIT_SEND_TO_BACK, "&Send to Back");
    add(*pMenu, ID_EDIT_GROUP, "&Group");
    add(*pMenu, ID_EDIT_UNGROUP, "U&ngroup");
    pMenu->addSeparator();
    add(*pMenu, ID_GET_OUTLINE, "Get &Outline...");
    add(*pMenu, ID_WELD_SHAPES, "&Weld Shapes");
    add(*pMenu, ID_OFFSET_SHAPES, "O&ffset Shapes...");
    pMenu->addSeparator();
    add(*pMenu, ID_LINE_SETTINGS, "Li&ne Settings...");
    add(*pMenu, ID_FILL_SETTINGS, "&Fill Settings...");
    add(*pMenu, ID_TEXT_SETTINGS, "Te&xt Settings...");
    add(*pMenu, ID_POSITION_SETTINGS, "Position Settings...");
    return pMenu;
}

// Runs the command from the event loop, after the caller has returned, so it can be asked for in
// the middle of an event handler. The frame is the timer's context: a call still waiting when the
// frame is destroyed is dropped.
void CMainFrame::PostCommand(uint32_t nID) {
    QTimer::singleShot(0, this, [this, nID] { DispatchCommand(nID); });
}

// exec blocks until the menu closes, and the temporary pointer lives to the end of the statement,
// so the menu outlasts its own event loop. The command runs through the item's triggered signal;
// the action that exec returns is not needed.
void CMainFrame::PopupContextMenu(const QPoint& ptScreen, uint32_t nMenuId) {
    BuildContextMenu(nMenuId)->exec(ptScreen);
}

// The settings keep the colours as int, the form the profile exchange takes. Both arrays have 16
// entries, which matters because transform does not check the room at its target.
std::array<uint32_t, 16> CMainFrame::GetCustomColors() const {
    std::array<uint32_t, 16> colors{};
    std::ranges::transform(m_settings.m_customColors, colors.begin(),
                           [](int nColor) { return static_cast<uint32_t>(nColor); });
    return colors;
}

// The reverse of GetCustomColors: 0x00FFFFFF is stored as 16777215 and comes back unchanged. Only
// the settings in memory change; the profile gets the colours when the settings are saved.
void CMainFrame::SetCustomColors(const std::array<uint32_t, 16>& colors) {
    std::ranges::transform(colors, m_settings.m_customColors.begin(),
                           [](uint32_t crColor) { return static_cast<int>(crColor); });
}

// The unit goes along with every call, so the bar follows the settings context as it stands at
// that moment.
void CMainFrame::ShowLineAttributes(const CLineAttributes& line) {
    LineToolBar().SetLine(line.m_nStyle, line.m_nWidth, line.m_crColor, GetSettingsContext().m_nSettingUnit);
}

// The record's option goes in as the gradient kind, its start and end colours as first and second.
// The three colours share one type, so a swapped pair would still compile.
void CMainFrame::ShowFillAttributes(const CFillRecord& fill) {
    FillToolBar().SetFill(fill.m_nFillType, fill.m_crFill, fill.m_crStart, fill.m_crEnd, fill.m_nFillOption);
}
