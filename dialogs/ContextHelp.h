#pragma once
// F1 help: the program's help page opened at a control's id, for every dialog that offers it.

class CPrompter;
class QKeyEvent;
class QWidget;

// The user is told when the help page is missing or cannot be opened.
void ShowContextHelp(int nControlId, CPrompter& prompter);
// F1 in a dialog: the help at the id of the control with the focus. False for any other key.
bool OnContextHelpKey(const QKeyEvent& event, const QWidget& dialog, CPrompter& prompter);
