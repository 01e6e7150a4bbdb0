#pragma once
// The viewer's four settings in the user's profile (section "Vistrel"), and the date of the last
// update check in the update component's profile.

#include "platform/ProfileStore.h"

#include <optional>
#include <string>

struct CViewerSettings {
    int m_nImageSize = 0; // index of the size list: 0 Small, 1 Medium, 2 Large; other values choose none
    int m_nImageView = 0; // 0 "Table View", 1 "List View"
    std::string m_strLastFolder;
    bool m_bExpandSubFolders = true;
};

struct CSettingsRead {
    CViewerSettings m_settings;
    // The registry warning's text when a stored value was unreadable; the settings are then the
    // fault's values (0, 0, empty, false).
    std::optional<std::string> m_warning;
};

CSettingsRead ReadViewerSettings(const CProfileStore& profile);
bool WriteViewerSettings(CProfileStore& profile, const CViewerSettings& settings);

inline constexpr const char* kForcedUpdateDate = "12/30/1899";
bool ResetLastUpdateDate(CProfileStore& updateProfile);
