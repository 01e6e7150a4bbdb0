/*
 * Opens help pages from the data folder and reports a page that could not be shown. The F1 handler
 * turns the focused control into an id, which ShowContextHelp passes as the anchor in the hints
 * page.
 */
#include "dialogs/ContextHelp.h"

#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "platform/ProgramFolders.h"
#include "platform/Prompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/HelpPage.h"

#include <QKeyEvent>
#include <filesystem>

namespace {

constexpr uint32_t kHintsFileId = 650;
constexpr uint32_t kHelpNotFoundId = 652;

} // namespace

bool OpenHelpPage(uint32_t nFileNameId, std::optional<int> anchor, CPrompter& prompter) {
    // The file name itself comes from the string table, so a language's texts can name another
    // file.
    const std::filesystem::path file =
        DataFolderOf(GetSettingsContext().m_programFolder) / LoadString(nFileNameId);
    if (ShowHelpPage(file, anchor ? std::optional<uint32_t>(uint32_t(*anchor)) : std::nullopt))
        return true;
    prompter.MessageBoxIdArgs(kHelpNotFoundId, {file.string()}, PromptButtons::ok, PromptIcon::exclamation);
    return false;
}

void ShowContextHelp(int nControlId, CPrompter& prompter) {
    OpenHelpPage(kHintsFileId, nControlId, prompter);
}

bool OnContextHelpKey(const QKeyEvent& event, const QWidget& dialog, CPrompter& prompter) {
    if (event.key() != Qt::Key_F1)
        return false;
    const QWidget* pFocus = dialog.focusWidget();
    // Without a focused control the anchor is 0.
    ShowContextHelp(pFocus ? ControlIdOf(*pFocus) : 0, prompter);
    // The key counts as handled even when the page could not be opened.
    return true;
}
