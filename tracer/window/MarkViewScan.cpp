// The tracing view's scanner commands: the source list, and an image from the source's window that
// becomes the source image.

#include "platform/scanner/qt/QtScanUi.h"
#include "tracer/window/MarkNames.h"
#include "tracer/window/MarkView.h"
#include "tracer/window/TwainSource.h"

namespace mark {

void CMarkView::SelectSourceCommand() {
    CQtScanUi ui(window());
    CTwainSource twain(*m_context.m_pScanner, ui, m_context.m_prompter);
    if (!m_context.m_bTwainReady || !twain.OpenManagerAndSelect())
        m_context.m_prompter.MessageBox("Kein Twain-Treiber vorhanden.", PromptButtons::ok, PromptIcon::none);
}

void CMarkView::AcquireCommand() {
    if (!ConfirmDiscard(Discard::loading))
        return;
    std::vector<uint8_t> block;
    {
        CQtScanUi ui(window());
        CTwainSource twain(*m_context.m_pScanner, ui, m_context.m_prompter);
        if (!twain.Acquire(block))
            return;
    }
    ClearAll();
    m_host.ShowImageButtons(true);
    // A scanned one-bit picture keeps its colours as they came.
    if (m_conversion.m_source.Attach(block) != CDIB::attachOk) {
        m_conversion.m_source.Free();
        m_context.m_prompter.MessageBox("Laden fehlgeschlagen wegen zu wenig Speicher.", PromptButtons::ok,
                                        PromptIcon::none);
        return;
    }
    SetMode(true, true);
    const CDeviceSize doc = GetDocSize();
    ApplyZoom(100, ZoomMode::fixed, CPointD{doc.cx / 2.0, doc.cy / 2.0});
    SetTitle(std::string(kImageTitle));
}

} // namespace mark
