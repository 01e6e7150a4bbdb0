#pragma once
// The open dialog of the Metafile command, run on its record: Windows and enhanced metafiles,
// several at once. It opens in the record's folder on the record's filter; OK stores the chosen
// files, the first one's folder and the filter back, Cancel changes nothing.

#include "dialogs/HelpFileDialog.h"

#include <memory>
#include <string>
#include <vector>

struct CMetafileFileChoice {
    std::string m_strFolder;
    int m_nFilterIndex = 0; // 0 Windows metafiles, 1 enhanced ones
    std::vector<std::string> m_paths;
};

// The dialog, set up for the record but not shown.
std::unique_ptr<CHelpFileDialog> NewMetafileFileDialog(const CMetafileFileChoice& choice, QWidget* pParent,
                                                       CPrompter& prompter);
// What an accepted dialog stores in the record.
void TakeMetafileFileChoice(const CHelpFileDialog& dialog, CMetafileFileChoice& choice);
// True when files were chosen.
bool RunMetafileFileDialog(CMetafileFileChoice& choice, QWidget* pParent, CPrompter& prompter);
