/*
 * Shows two shared messages through the prompter: a database error with its own caption, and the
 * read-only warning, whose true result stops the caller's command.
 */
#include "library-viewer/window/ViewerContext.h"

#include "library-viewer/ViewerTexts.h"

void ShowDatabaseError(CPrompter& prompter, const CDatabaseError& error) {
    prompter.MessageBox(error.BoxText(), error.m_strCaption, PromptButtons::ok, PromptIcon::stop);
}

bool RefusedAsReadOnly(const CViewerContext& context) {
    if (!context.m_bReadOnlyLibrary)
        return false;
    context.m_prompter.MessageBox(kReadOnlyWarning, kWarningCaption, PromptButtons::ok,
                                  PromptIcon::exclamation);
    return true;
}
