// The status bar's message pane follows the drawing tools step by step.
#include "common/StringTable.h"
#include "document/KELMORNDoc.h"
#include "view/KELMORNView.h"
#include "view/ToolHints.h"

#include <QMainWindow>
#include <QStatusBar>

namespace {

// Shows the message for the current mode, creation state and edit counter in the main window's
// status bar while the view is active, or the idle message when the tool has no hint.
constexpr uint32_t kIdleMessageId = 57345;

} // namespace

void CKELMORNView::ShowToolHint() {
    auto* pFrame = qobject_cast<QMainWindow*>(window());
    if (!pFrame || !m_bActive)
        return;
    const uint32_t nHintId = ToolHintId(m_doc.m_nToolMode, GetToolState() == ToolState::creating,
                                        m_doc.m_selection.m_nEditCounter);
    const QString strText = QString::fromStdString(LoadString(nHintId != 0 ? nHintId : kIdleMessageId));
    // A text already showing is not set again.
    if (pFrame->statusBar()->currentMessage() != strText)
        pFrame->statusBar()->showMessage(strText);
}
