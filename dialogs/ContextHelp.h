#pragma once
// The program's help pages in the desktop's browser: F1 on a control of a dialog that offers it opens
// the help page at the control's id, the Help menu opens the pages themselves.

#include <cstdint>
#include <optional>

class CPrompter;
class QKeyEvent;
class QWidget;

// The page named by the string of the id, from the factory data folder, at the anchor when one is
// given. The user is told which file is missing, or that it cannot be opened; false then.
bool OpenHelpPage(uint32_t nFileNameId, std::optional<int> anchor, CPrompter& prompter);

// The hints page at the control's id.
void ShowContextHelp(int nControlId, CPrompter& prompter);
// F1 in a dialog: the help at the id of the control with the focus. False for any other key.
bool OnContextHelpKey(const QKeyEvent& event, const QWidget& dialog, CPrompter& prompter);
