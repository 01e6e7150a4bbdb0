/*
 * Checks that the help page is there before handing it on, so a missing page ends in a message box
 * rather than in ShowHelpPage.
 */
#include "tracer/window/MarkHelp.h"

#include "platform/ProgramFolders.h"
#include "platform/Prompter.h"
#include "platform/qt/HelpPage.h"

#include <system_error>

namespace mark {

std::filesystem::path HelpFile(const std::filesystem::path& programFolder) {
    return DataFolderOf(programFolder) / "mark.html";
}

void ShowHelp(const std::filesystem::path& programFolder, std::optional<uint32_t> context,
              CPrompter& prompter) {
    const std::filesystem::path file = HelpFile(programFolder);
    std::error_code error;
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    if (!std::filesystem::is_regular_file(file, error)) {
        prompter.MessageBox("Not Exist Html Help File\n\n   File Path [ " + file.string() + " ]",
                            PromptButtons::ok, PromptIcon::none);
        return;
    }
    ShowHelpPage(file, context);
}

} // namespace mark
