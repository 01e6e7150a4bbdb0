// The multi-document frame's own commands: the Window menu's arrangements, the switch to the next
// child frame, the child frames listed by number, and Exit.
#include "platform/qt/CommandIds.h"
#include "platform/qt/MdiFrame.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <algorithm>
#include <vector>

void CMdiFrame::CreateWindowCommands() {
    // Goes through closeEvent, so Exit asks the same questions as the window's own close button.
    OnCommand(ID_APP_EXIT, [this] { close(); });
    // Counts the children at each update, so the commands follow frames that open and close later.
    const auto anyChild = [this](CCmdUI& cmdUI) { cmdUI.Enable(!ChildFrames().isEmpty()); };
    OnCommand(ID_WINDOW_CASCADE, [this] { m_pMdiArea->cascadeSubWindows(); });
    OnUpdateCommand(ID_WINDOW_CASCADE, anyChild);
    // The orientation is the axis along which the frames are stacked, hence Qt::Vertical for
    // horizontal tiles.
    OnCommand(ID_WINDOW_TILE_HORZ, [this] { TileChildren(Qt::Vertical); });
    OnUpdateCommand(ID_WINDOW_TILE_HORZ, anyChild);
    OnCommand(ID_WINDOW_TILE_VERT, [this] { TileChildren(Qt::Horizontal); });
    OnUpdateCommand(ID_WINDOW_TILE_VERT, anyChild);
    OnCommand(ID_WINDOW_ARRANGE, [this] { ArrangeIcons(); });
    OnUpdateCommand(ID_WINDOW_ARRANGE, anyChild);
    OnCommand(ID_NEXT_WINDOW, [this] { m_pMdiArea->activateNextSubWindow(); });
    OnUpdateCommand(ID_NEXT_WINDOW, [this](CCmdUI& cmdUI) { cmdUI.Enable(ChildFrames().size() > 1); });
}

// Registers commands only for positions that have none yet, and keeps them when children close.
// With three registered, a count of two adds nothing and a count of four adds index 3. A handler
// holds a position, not a pointer, so it acts on whichever child is at that position when it runs.
void CMdiFrame::CreateChildFrameCommands(int nCount) {
    for (; m_nChildFrameCommands < nCount; ++m_nChildFrameCommands) {
        const int nIndex = m_nChildFrameCommands;
        const uint32_t nID = ID_FIRST_MDICHILD + uint32_t(nIndex);
        OnCommand(nID, [this, nIndex] {
            QMdiSubWindow* pChild = ChildFrames().value(nIndex);
            if (pChild->isMinimized())
                pChild->showNormal();
            m_pMdiArea->setActiveSubWindow(pChild);
        });
        OnUpdateCommand(nID, [this, nIndex](CCmdUI& cmdUI) {
            const QList<QMdiSubWindow*> children = ChildFrames();
            cmdUI.Enable(nIndex < children.size());
            // The bound is tested before the index is used, because a command can outlive the
            // child frame it once stood for.
            cmdUI.SetCheck(nIndex < children.size() && children[nIndex] == m_pMdiArea->activeSubWindow());
        });
    }
}

QMenu* CMdiFrame::AddWindowMenu(const QString& strTitle) {
    QMenu* pMenu = AddMenu(strTitle);
    pMenu->addAction(AddCommand(ID_WINDOW_CASCADE, QStringLiteral("&Cascade")));
    pMenu->addAction(AddCommand(ID_WINDOW_TILE_HORZ, QStringLiteral("Tile &Horizontally")));
    pMenu->addAction(AddCommand(ID_WINDOW_TILE_VERT, QStringLiteral("Tile &Vertically")));
    pMenu->addAction(AddCommand(ID_WINDOW_ARRANGE, QStringLiteral("&Arrange Icons")));
    QAction* pNext = AddCommand(ID_NEXT_WINDOW, QStringLiteral("&Next Window"));
    // Both keys trigger the command; Qt shows the first one beside the menu entry.
    pNext->setShortcuts({QKeySequence(QStringLiteral("Ctrl+F6")), QKeySequence(QStringLiteral("Ctrl+Tab"))});
    pMenu->addAction(pNext);
    QAction* pListStart = pMenu->addSeparator();
    // The list is rebuilt each time the menu opens, so closed frames, new ones and changed titles
    // need no tracking in between.
    connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu, pListStart] {
        const QList<QAction*> actions = pMenu->actions();
        // Removes what the last opening added after the separator. The loop walks a copy of the
        // action list, so removal does not disturb it, and removeAction leaves the actions
        // themselves alive for reuse.
        for (auto it = std::find(actions.begin(), actions.end(), pListStart) + 1; it != actions.end(); ++it)
            pMenu->removeAction(*it);
        const QList<QMdiSubWindow*> children = ChildFrames();
        pListStart->setVisible(!children.isEmpty());
        for (int i = 0; i < children.size(); ++i) {
            QAction* pAction = CommandAction(ID_FIRST_MDICHILD + uint32_t(i));
            // Only the first nine entries get a digit as mnemonic: index 0 gives "&1 ", index 9
            // gives plain "10 ".
            const QString strNumber =
                i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("%1 ").arg(i + 1);
            // A title's own ampersand is no mnemonic.
            pAction->setText(
                strNumber +
                QString(children[i]->windowTitle()).replace(QLatin1Char('&'), QStringLiteral("&&")));
            pMenu->addAction(pAction);
        }
        // Comes last, so that enabling and check marks match the entries just listed.
        UpdateCommandUI();
    });
    return pMenu;
}

void CMdiFrame::TileChildren(Qt::Orientation orientation) {
    std::vector<QMdiSubWindow*> children;
    for (QMdiSubWindow* pChild : ChildFrames())
        if (pChild->isVisible() && !pChild->isMinimized())
            children.push_back(pChild);
    // Also keeps nCount from being zero in the divisions below.
    if (children.empty())
        return;
    const QSize area = m_pMdiArea->viewport()->size();
    const int nCount = static_cast<int>(children.size());
    const int nSpan = orientation == Qt::Vertical ? area.height() : area.width();
    for (int i = 0; i < nCount; ++i) {
        // The last one takes what the division leaves over.
        const int nStart = nSpan * i / nCount;
        // Each end is the next frame's start, so rounding leaves neither gap nor overlap. A span
        // of 100 over three frames gives lengths 33, 33 and 34, and the last end is always the
        // full span.
        const int nEnd = nSpan * (i + 1) / nCount;
        QMdiSubWindow* pChild = children[static_cast<size_t>(i)];
        // A maximised frame is restored first, so that the geometry is applied to its normal
        // state.
        if (pChild->isMaximized())
            pChild->showNormal();
        pChild->setGeometry(orientation == Qt::Vertical ? QRect(0, nStart, area.width(), nEnd - nStart)
                                                        : QRect(nStart, 0, nEnd - nStart, area.height()));
    }
}

void CMdiFrame::ArrangeIcons() {
    int x = 0;
    const int nBottom = m_pMdiArea->viewport()->height();
    for (QMdiSubWindow* pChild : ChildFrames()) {
        if (!pChild->isMinimized())
            continue;
        // The icons' lower edges rest on the viewport's bottom, in creation order. Two icons 160
        // wide land at x 0 and 160.
        pChild->move(x, nBottom - pChild->height());
        x += pChild->width();
    }
}
