// The Draw menu of the main frame: the drawing tools, which the active editing view runs.
#include "app/MainFrame.h"
#include "view/ToolCommands.h"

#include <QMenu>

void CMainFrame::CreateDrawMenu() {
    QMenu* pDraw = AddMenu(QStringLiteral("&Draw"));
    for (const CToolCommand& command : kToolCommands)
        pDraw->addAction(AddCommand(command.m_nID, QString::fromUtf8(command.m_pszMenuText)));
    pDraw->addSeparator();
    for (const CToolCommand& command : kTextToolCommands)
        if (command.m_nID != ID_INSERT_TEXT)
            pDraw->addAction(AddCommand(command.m_nID, QString::fromUtf8(command.m_pszMenuText)));
}
