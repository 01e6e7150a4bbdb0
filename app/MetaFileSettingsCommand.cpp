/*
 * Lets the user edit the metafile colours and custom colours of a settings block in a modal dialog
 * that works on its own members, so cancelling returns false and leaves the block unchanged.
 */
#include "app/MetaFileSettingsCommand.h"

#include "app/FrameSettings.h"
#include "dialogs/MetaFileSettingDlg.h"

#include <algorithm>

bool RunMetaFileSettings(QWidget* pParent, CFrameSettings& settings) {
    CMetaFileSettingDlg dialog(pParent);
    dialog.m_colors = settings.m_metaFileColors;
    std::transform(settings.m_customColors.begin(), settings.m_customColors.end(),
                   dialog.m_customColors.begin(), [](int crColor) { return uint32_t(crColor); });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings.m_metaFileColors = dialog.m_colors;
    // The casts keep the bits both ways: a stored -1 reaches the dialog as 4294967295 and comes
    // back as -1.
    std::transform(dialog.m_customColors.begin(), dialog.m_customColors.end(),
                   settings.m_customColors.begin(), [](uint32_t crColor) { return int(crColor); });
    return true;
}
