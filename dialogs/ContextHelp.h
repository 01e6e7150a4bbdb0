#pragma once
// F1 help: the program's help page opened at a control's id, for every dialog that offers it.

class CPrompter;

// The user is told when the help page is missing or cannot be opened.
void ShowContextHelp(int nControlId, CPrompter& prompter);
