#pragma once
// File New as the user gives it: the new design's Document Settings come up and are taken with OK.

#include "dialogs/DocSettingDlg.h"
#include "dialogs/tests/ModalAnswer.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/MdiFrame.h"

inline bool NewDesign(CMdiFrame& frame) {
    AnswerModalDialog(
        CDocSettingDlg::kDialogId, [](QDialog&) {}, true);
    return frame.DispatchCommand(ID_FILE_NEW);
}
