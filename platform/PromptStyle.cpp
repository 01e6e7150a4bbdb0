/*
 * Maps a prompt's button set to the ids it shows, the one that Enter presses and the string ids of
 * the labels. The default button follows from the order in ButtonIds.
 */
#include "platform/PromptStyle.h"

#include <array>

std::span<const int> ButtonIds(PromptButtons buttons) {
    // The arrays must be static: the returned span only points at them and is used after the call.
    static constexpr std::array kOk{IDOK};
    static constexpr std::array kOkCancel{IDOK, IDCANCEL};
    static constexpr std::array kYesNo{IDYES, IDNO};
    static constexpr std::array kYesNoCancel{IDYES, IDNO, IDCANCEL};
    static constexpr std::array kRetryCancel{IDRETRY, IDCANCEL};
    static constexpr std::array kAbortRetryIgnore{IDABORT, IDRETRY, IDIGNORE};
    switch (buttons) {
    case PromptButtons::ok:
        return kOk;
    case PromptButtons::okCancel:
        return kOkCancel;
    case PromptButtons::yesNo:
    case PromptButtons::yesNoDefaultNo:
        return kYesNo;
    case PromptButtons::yesNoCancel:
        return kYesNoCancel;
    case PromptButtons::retryCancel:
        return kRetryCancel;
    case PromptButtons::abortRetryIgnore:
        return kAbortRetryIgnore;
    }
    return {};
}

int DefaultButtonId(PromptButtons buttons) {
    // The first button shown is the default; yesNoDefaultNo shows the same pair as yesNo and
    // differs only here.
    return buttons == PromptButtons::yesNoDefaultNo ? IDNO : ButtonIds(buttons).front();
}

uint32_t ButtonLabelId(int buttonId) {
    switch (buttonId) {
    case IDOK:
        return 1127;
    case IDCANCEL:
    case IDABORT:
        return 1131;
    case IDYES:
        return 1129;
    case IDNO:
        return 1130;
    case IDRETRY:
        return 1132;
    case IDIGNORE:
        return 1133;
    }
    return 0;
}
