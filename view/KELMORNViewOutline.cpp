// Get Outline: the exchange with the tracing program. The selected image goes to the program in
// a shared block, the main window waits disabled while the user traces there, and the program's
// result path and its end come back as queued calls to this view.
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "document/WaitCursor.h"
#include "exchange/OutlineDib.h"
#include "model/ImageObject.h"
#include "platform/DetachedStart.h"
#include "platform/Prompter.h"
#include "platform/RuntimeFolder.h"
#include "platform/TracingLink.h"
#include "platform/qt/CmdUI.h"
#include "platform/qt/EventPump.h"
#include "view/KELMORNView.h"
#include "view/OutlineCommands.h"
#include "view/OutlineExchange.h"
#include "view/ViewHost.h"

#include <QDeadlineTimer>
#include <QWidget>
#include <algorithm>

namespace {

// Runs one exchange with the tracing program at a time, with its state held in m_pOutline.
// StartGetOutline prepares the image, disables the main window and has StartOutlineModule connect,
// hand over the image block's name and ask for results. The conversation's callbacks only queue
// OnOutlineResult and OnOutlineModuleClosed. After a successful start the window stays disabled
// until the latter enables it again.
const std::string kItem(kTracingName);
// A program that has just been started needs a moment before it listens.
constexpr int kStartWaitMs = 10000;
constexpr int kConnectRetryMs = 100;

std::vector<uint8_t> ZeroTerminated(const std::string& strText) {
    std::vector<uint8_t> bytes(strText.begin(), strText.end());
    bytes.push_back(0);
    return bytes;
}

} // namespace

void CKELMORNView::CreateOutlineCommands() {
    OnCommand(ID_GET_OUTLINE, [this] {
        AbandonPendingCreation();
        StartGetOutline();
        InvalidatePage();
    });
    OnUpdateCommand(ID_GET_OUTLINE, [this](CCmdUI& cmdUI) { cmdUI.Enable(!IsFrameIconic()); });
}

// Other objects in the selection do not count: one image among three lines gives 1. Two images
// give 0, and *ppImage is then left untouched.
size_t CKELMORNView::FindSingleSelectedImage(CImageObject** ppImage) const {
    CImageObject* pFound = nullptr;
    size_t nImages = 0;
    for (const auto& pObject : m_doc.m_selection.m_objects) {
        if (pObject->GetType() == otImage) {
            ++nImages;
            pFound = static_cast<CImageObject*>(pObject.get());
        }
    }
    if (nImages != 1)
        return 0;
    if (ppImage)
        *ppImage = pFound;
    return 1;
}

bool CKELMORNView::StartGetOutline() {
    CPrompter& prompter = m_doc.GetHost().GetPrompter();
    // An exchange still open is closed first, since the new one takes its place in m_pOutline.
    CloseOutlineModule();
    m_pOutline = std::make_unique<COutlineExchange>();
    CImageObject* pImage = nullptr;
    if (FindSingleSelectedImage(&pImage) == 1) {
        m_pOutline->m_bHasImage = true;
        // Built before the window is disabled, so a failure here has nothing to enable again.
        if (!BuildOutlineDib(*pImage, m_pOutline->m_dib)) {
            m_pOutline.reset();
            prompter.MessageBoxId(kIdsOutlineDibFailed, PromptButtons::ok, PromptIcon::exclamation);
            return false;
        }
    } else {
        EndMouseOperation();
    }
    // Nothing else may happen in the program while it waits for the tracing program.
    EnableMainWindow(false);
    // Every failure inside leaves the cleanup to this place: the exchange is closed and the window
    // enabled before the message appears.
    if (!StartOutlineModule(m_pOutline->m_bHasImage)) {
        CloseOutlineModule();
        EnableMainWindow(true);
        prompter.MessageBoxId(kIdsOutlineStartFailed, PromptButtons::ok, PromptIcon::exclamation);
        return false;
    }
    return true;
}

bool CKELMORNView::StartOutlineModule(bool bWithImage) {
    ReleaseImageBlock();
    const std::filesystem::path folder = UserRuntimeFolder(kTracingName);
    if (folder.empty())
        return false;
    // What a conversation that has ended queued is not for the next one.
    const uint64_t nSession = ++m_nOutlineSessions;
    // Steps are queued rather than called directly, because OnOutlineModuleClosed destroys the
    // conversation whose callback is still running. Qt also drops the queued call if the view is
    // gone by then.
    const auto later = [this, nSession](void (CKELMORNView::*pfnStep)()) {
        QMetaObject::invokeMethod(
            this,
            [this, nSession, pfnStep] {
                // A call queued in session 4 does nothing once session 5 has begun, even though
                // m_pOutline is set again.
                if (m_pOutline && m_nOutlineSessions == nSession)
                    (this->*pfnStep)();
            },
            Qt::QueuedConnection);
    };
    auto pConversation = std::make_unique<CConversationClient>();
    pConversation->m_onAdviseData = [this, later](const std::string& strItem, uint32_t nFormat,
                                                  const std::vector<uint8_t>& data) {
        if (strItem != kItem || nFormat != kTextFormat)
            return false;
        // The path ends at the first zero byte, or at the end of the data if there is none.
        const std::string strPath(data.begin(), std::find(data.begin(), data.end(), uint8_t{0}));
        // A longer path is refused rather than cut.
        if (strPath.size() > kMaxOutlineResultPath)
            return false;
        m_pOutline->m_strResultPath = strPath;
        later(&CKELMORNView::OnOutlineResult);
        return true;
    };
    pConversation->m_onDisconnected = [later] { later(&CKELMORNView::OnOutlineModuleClosed); };
    // A program already listening is used as it is. Only when no connection is made is one
    // started.
    if (!pConversation->ConnectAny(folder, kItem, kItem)) {
        QWidget* pMain = m_pHost ? m_pHost->MainWindow() : nullptr;
        const std::string strOwner = "/O" + std::to_string(pMain ? pMain->winId() : 0);
        if (StartDetached(m_outlineProgram, {strOwner}) != 0)
            return false;
        const QDeadlineTimer deadline(kStartWaitMs);
        // The predicate stays false, so each round handles events for the full 100 ms before it
        // tries again, which allows about a hundred tries in the 10 seconds.
        while (!pConversation->ConnectAny(folder, kItem, kItem)) {
            if (deadline.hasExpired())
                return false;
            PumpEventsUntil([] { return false; }, kConnectRetryMs);
        }
    }
    // Stored only once connected. On an earlier return the local pointer cleans up, and
    // IsOutlineModuleOpen stays false.
    m_pOutline->m_pConversation = std::move(pConversation);
    CConversationClient& conversation = *m_pOutline->m_pConversation;
    if (bWithImage) {
        // The block is kept in m_pOutline because the program receives only its name and opens it
        // by that. The name is sent before results are asked for.
        m_pOutline->m_pImageBlock = CSharedImageBlock::Create(m_pOutline->m_dib);
        if (!m_pOutline->m_pImageBlock ||
            conversation.Poke(kItem, kTextFormat, ZeroTerminated(m_pOutline->m_pImageBlock->Name())) !=
                ConversationReply::yes)
            return false;
    }
    return conversation.AdviseStart(kItem, kTextFormat) == ConversationReply::yes;
}

void CKELMORNView::OnOutlineResult() {
    if (!m_pOutline)
        return;
    const CWaitCursor wait(m_doc.GetHost());
    m_pOutline->m_dib.clear();
    if (m_pOutline->m_strResultPath.empty())
        return;
    // The image is looked for again: the selection's copies may have been renewed meanwhile.
    CImageObject* pImage = nullptr;
    // If the single image is gone by now, pImage stays null and the result is read as one without
    // an image.
    const bool bWithImage = m_pOutline->m_bHasImage && FindSingleSelectedImage(&pImage) == 1;
    ReadOutlineResult(pImage, bWithImage);
}

void CKELMORNView::OnOutlineModuleClosed() {
    EndOutlineModule();
    EnableMainWindow(true);
    if (QWidget* pMain = m_pHost ? m_pHost->MainWindow() : nullptr) {
        pMain->raise();
        pMain->activateWindow();
    }
}

void CKELMORNView::EndOutlineModule() {
    // Results are called off only while the connection stands. After the program has closed it,
    // only the closing remains.
    if (m_pOutline && m_pOutline->m_pConversation && m_pOutline->m_pConversation->IsConnected())
        m_pOutline->m_pConversation->AdviseStop(kItem, kTextFormat);
    CloseOutlineModule();
}

void CKELMORNView::CloseOutlineModule() {
    if (!m_pOutline)
        return;
    // The conversation goes before the image block, so the block outlasts the link through which
    // its name was given. Without an open exchange the method does nothing, so it may be called
    // repeatedly.
    m_pOutline->m_pConversation.reset();
    ReleaseImageBlock();
    m_pOutline.reset();
}

bool CKELMORNView::IsOutlineModuleOpen() const {
    return m_pOutline && m_pOutline->m_pConversation;
}

void CKELMORNView::ReleaseImageBlock() {
    if (m_pOutline)
        m_pOutline->m_pImageBlock.reset();
}

// Without a host or main window this does nothing, so callers need not test for either.
void CKELMORNView::EnableMainWindow(bool bEnable) {
    if (QWidget* pMain = m_pHost ? m_pHost->MainWindow() : nullptr)
        pMain->setEnabled(bEnable);
}
