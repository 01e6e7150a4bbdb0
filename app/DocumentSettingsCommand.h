#pragma once
// The Document Settings dialog as the document's settings runner asks for it.

struct CDocSettingValues;
class CPrompter;
class QWidget;

// Edits the values in the dialog; quiet, the dialog's choice of paper is made without a window.
// False when the user cancels.
bool RunDocSettingDialog(QWidget* pParent, CPrompter& prompter, CDocSettingValues& values);
