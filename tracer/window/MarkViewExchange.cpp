// The tracing view's side of the exchange with the design program: the image it sent becomes the
// source image, and "Einfügen beim Verlassen" hands the outline back and ends the program.

#include "platform/WholeFile.h"
#include "platform/qt/CmdUI.h"
#include "tracer/ResultFile.h"
#include "tracer/window/MarkExchange.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/MarkNames.h"
#include "tracer/window/MarkView.h"

namespace mark {

void CMarkView::RegisterExchangeCommands() {
    OnCommand(ID_INSERT_AND_EXIT, [this] { InsertAndExit(); });
    OnUpdateCommand(ID_INSERT_AND_EXIT, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(m_conversion.m_pOutline && m_context.m_pExchange &&
                     m_context.m_pExchange->IsAwaitingResult());
    });
}

void CMarkView::ReceiveImage(std::vector<uint8_t> block) {
    ClearAll();
    // A block the holder refuses as it stands (a compressed one) is read as a BMP file.
    if (m_conversion.m_source.Attach(block) != CDIB::attachOk && DecodeViaTempFile(block) != 1)
        m_conversion.m_source.Free();
    m_host.ShowImageButtons(true);
    SetMode(true, true);
    const CDeviceSize doc = GetDocSize();
    ApplyZoom(100, ZoomMode::fixed, CPointD{doc.cx / 2.0, doc.cy / 2.0});
    SetTitle(std::string(kImageTitle));
}

void CMarkView::InsertAndExit() {
    CMarkExchange* pExchange = m_context.m_pExchange;
    // Before the design program's advise has started, the path would have nowhere to go.
    if (!m_conversion.m_pOutline || !pExchange || !pExchange->IsAwaitingResult() ||
        !ConfirmDiscard(Discard::leaving))
        return;
    m_bModified = false;
    const std::filesystem::path file = m_context.m_folders.m_dataFolder / ResultFile::kName;
    const std::string strPath = file.string();
    if (strPath.size() > CMarkExchange::kMaxResultPath ||
        !WriteWholeFileSafely(file, ResultFile::Format(*m_conversion.m_pOutline, m_conversion.m_nMargin,
                                                       m_conversion.m_binary, m_nBaseDpi))) {
        m_context.m_prompter.MessageBox("Erzeugung der Datei fehlgeschlagen", PromptButtons::ok,
                                        PromptIcon::none);
        return;
    }
    pExchange->SendResultPath(strPath);
    window()->close();
}

} // namespace mark
