/*
 * Passes each prompt on to the wrapped prompter, after settling its icon and, where the caller
 * gave none, its caption. The boxes made at the end are a prompter that can be wrapped in this
 * way.
 */
#include "tracer/window/MarkPrompter.h"

#include "platform/qt/QtPrompter.h"
#include "tracer/window/MarkNames.h"

namespace mark {

PromptIcon CMarkPrompter::IconFor(PromptButtons buttons, PromptIcon icon) {
    if (icon != PromptIcon::none)
        return icon;
    switch (buttons) {
    case PromptButtons::ok:
    case PromptButtons::okCancel:
    case PromptButtons::yesNo:
    case PromptButtons::yesNoDefaultNo:
    case PromptButtons::yesNoCancel:
        return PromptIcon::exclamation;
    // These two sets keep no icon: yesNo without an icon becomes the exclamation mark, retryCancel
    // without one stays as it is.
    case PromptButtons::retryCancel:
    case PromptButtons::abortRetryIgnore:
        break;
    }
    return icon;
}

// The string id goes unused; only the text reaches the box.
int CMarkPrompter::Prompt(const std::string& text, std::optional<uint32_t>, PromptButtons buttons,
                          PromptIcon icon) {
    return m_boxes.MessageBox(text, std::string(kAppName), buttons, IconFor(buttons, icon));
}

int CMarkPrompter::PromptCaptioned(const std::string& text, const std::string& caption, PromptButtons buttons,
                                   PromptIcon icon) {
    return m_boxes.MessageBox(text, caption, buttons, IconFor(buttons, icon));
}

std::unique_ptr<CPrompter> MarkMessageBoxes() {
    return std::make_unique<CQtPrompter>(
        std::string(kAppName),
        std::map<int, std::string>{{IDOK, "OK"}, {IDCANCEL, "Abbrechen"}, {IDYES, "&Ja"}, {IDNO, "&Nein"}});
}

} // namespace mark
