#pragma once
// The open dialog of the insert-file command, run on its record: it opens in the record's folder
// on the filter after the record's index, and OK stores the choice back; Cancel changes nothing.

#include "dialogs/HelpFileDialog.h"
#include "exchange/InsertFileInfo.h"

#include <memory>

// The dialog, set up for the record but not shown.
std::unique_ptr<CHelpFileDialog> NewInsertFileDialog(const CInsertFileInfo& info, QWidget* pParent,
                                                     CPrompter& prompter);
// What an accepted dialog stores in the record: path, folder and filter index.
void TakeInsertFileChoice(const CHelpFileDialog& dialog, CInsertFileInfo& info);
// True when a file was chosen.
bool RunInsertFileDialog(CInsertFileInfo& info, QWidget* pParent, CPrompter& prompter);
