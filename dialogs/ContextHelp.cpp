#include "dialogs/ContextHelp.h"

#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "platform/Prompter.h"
#include "platform/qt/ControlId.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QString>
#include <QUrl>
#include <filesystem>

namespace {

constexpr uint32_t kHelpFileId = 650;
constexpr uint32_t kFileNotFoundId = 1618;

} // namespace

void ShowContextHelp(int nControlId, CPrompter& prompter) {
    const std::filesystem::path file = GetSettingsContext().m_programFolder / LoadString(kHelpFileId);
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
    url.setFragment(QString::number(nControlId));
    if (!std::filesystem::is_regular_file(file) || !QDesktopServices::openUrl(url))
        prompter.MessageBoxId(kFileNotFoundId, PromptButtons::ok, PromptIcon::exclamation);
}

bool OnContextHelpKey(const QKeyEvent& event, const QWidget& dialog, CPrompter& prompter) {
    if (event.key() != Qt::Key_F1)
        return false;
    const QWidget* pFocus = dialog.focusWidget();
    ShowContextHelp(pFocus ? ControlIdOf(*pFocus) : 0, prompter);
    return true;
}
