#pragma once
// What a prompt offers: its buttons and icon, the ids of the buttons it returns, and the string ids
// of the labels the buttons carry in this program.

#include <cstdint>
#include <span>

// yesNoDefaultNo: Yes and No with No as the default, for a question whose Yes goes on with
// something costly.
enum class PromptButtons { ok, okCancel, yesNo, yesNoDefaultNo, yesNoCancel, retryCancel, abortRetryIgnore };
enum class PromptIcon { none, exclamation, question, information, stop };

// The ids of the buttons, which a prompt (and a dialog) returns.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The button ids of a set, in the order the buttons are shown.
std::span<const int> ButtonIds(PromptButtons buttons);

// The id of the button that Enter presses.
int DefaultButtonId(PromptButtons buttons);

// The string id of a button's label: the buttons are relabelled, so that the retry button of a
// plotter prompt reads "&Continue" and its cancel button "&Abort". 0 for an id that is no button.
uint32_t ButtonLabelId(int buttonId);
