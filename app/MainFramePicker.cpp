// The main frame's side of the template picker: it runs the picker over the Templates folder of the
// factory data with the rest of the program disabled, and keeps it in front while it runs.
#include "app/MainFrame.h"
#include "document/DocStringIds.h"
#include "platform/ProgramFolders.h"
#include "view/BrowseFrame4Template.h"

#include <QEvent>
#include <QEventLoop>

namespace {

constexpr uint32_t kIdsTemplatesTitle = 117;
constexpr uint32_t kIdsShapesTitle = 118;

} // namespace

CBrowseFrame4Template* CMainFrame::GetPicker() const {
    return m_pPicker;
}

std::string CMainFrame::RunPicker(bool bShapes) {
    std::string strResult;
    // The browsers and designs are children of this window and go with it.
    setEnabled(false);
    auto* pPicker =
        new CBrowseFrame4Template(m_profile, this, bShapes ? kIdsShapesTitle : kIdsTemplatesTitle,
                                  {bShapes ? kIdsConExtension : kIdsZvtExtension, kIdsYwsExtension});
    pPicker->SelectFolder(DataFolderOf(m_programFolder) / "Templates");
    pPicker->m_pResult = &strResult;
    QEventLoop loop;
    connect(pPicker, &QObject::destroyed, &loop, &QEventLoop::quit);
    pPicker->show();
    m_pPicker = pPicker;
    loop.exec();
    m_pPicker = nullptr;
    setEnabled(true);
    activateWindow();
    return strResult;
}

void CMainFrame::changeEvent(QEvent* pEvent) {
    CMdiFrame::changeEvent(pEvent);
    if (pEvent->type() == QEvent::ActivationChange && isActiveWindow() && m_pPicker) {
        m_pPicker->raise();
        m_pPicker->activateWindow();
    }
}
