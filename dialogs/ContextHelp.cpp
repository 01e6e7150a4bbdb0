#include "dialogs/ContextHelp.h"

#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "platform/ProgramFolders.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <system_error>

namespace {

constexpr uint32_t kHintsFileId = 650;
constexpr uint32_t kHelpNotFoundId = 652;

} // namespace

bool OpenHelpPage(uint32_t nFileNameId, std::optional<int> anchor, CPrompter& prompter) {
    const std::filesystem::path file =
        DataFolderOf(GetSettingsContext().m_programFolder) / LoadString(nFileNameId);
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
    if (anchor)
        url.setFragment(QString::number(*anchor));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::error_code error;
    const bool bOpened = std::filesystem::is_regular_file(file, error) && QDesktopServices::openUrl(url);
    QApplication::restoreOverrideCursor();
    if (bOpened)
        return true;
    prompter.MessageBoxIdArgs(kHelpNotFoundId, {file.string()}, PromptButtons::ok, PromptIcon::exclamation);
    return false;
}

void ShowContextHelp(int nControlId, CPrompter& prompter) {
    OpenHelpPage(kHintsFileId, nControlId, prompter);
}
