/*
 * Carries the viewer's settings between the profile and CViewerSettings. Reading has three
 * outcomes: defaults when nothing is stored, the stored values, or the fault's values with a
 * warning. Writing stores the flag as "1" or "0", the form that reading expects.
 */
#include "library-viewer/ViewerSettings.h"

#include <charconv>

namespace {

constexpr const char* kSection = "Vistrel";

// The number must fill the whole text: "2" and "-1" pass, while "2x", " 2" and a value too large
// for int give nothing. No range of list indexes is checked here.
std::optional<int> WholeNumber(const std::string& strText) {
    int nValue = 0;
    const auto [pEnd, error] = std::from_chars(strText.data(), strText.data() + strText.size(), nValue);
    if (error != std::errc() || pEnd != strText.data() + strText.size() || strText.empty())
        return std::nullopt;
    return nValue;
}

} // namespace

CSettingsRead ReadViewerSettings(const CProfileStore& profile) {
    CSettingsRead read;
    const auto value = [&](const char* pszKey) {
        return profile.ReadValue(ProfileScope::user, kSection, pszKey);
    };
    const std::optional<std::string> size = value("ImageSize");
    const std::optional<std::string> view = value("ImageView");
    const std::optional<std::string> folder = value("LastFolder");
    const std::optional<std::string> expand = value("ExpandSubFolders");
    // Without any value the settings were never written: the defaults hold, without a warning.
    if (!size && !view && !folder && !expand)
        return read;
    CViewerSettings& settings = read.m_settings;
    struct CNumber {
        const char* m_pszKey;
        const std::optional<std::string>& m_text;
        int& m_nTarget;
    };
    for (const CNumber& number : {CNumber{"ImageSize", size, settings.m_nImageSize},
                                  CNumber{"ImageView", view, settings.m_nImageView}}) {
        // Once one of the four values exists, a missing number counts as invalid too: a stored
        // LastFolder without ImageSize gives the warning.
        const std::optional<int> value = number.m_text ? WholeNumber(*number.m_text) : std::nullopt;
        if (!value) {
            // This also takes back a number already stored: ImageSize "2" with ImageView "x" ends
            // with size 0. ImageSize is tried first, so it is the one named when both are bad.
            read.m_settings = CViewerSettings{0, 0, {}, false};
            read.m_warning =
                std::string("Read registry warning (102)\r\rInvalid value for '") + number.m_pszKey + "'";
            return read;
        }
        number.m_nTarget = *value;
    }
    settings.m_strLastFolder = folder.value_or("");
    // Only "0" switches this off; a missing value or other text leaves it on.
    settings.m_bExpandSubFolders = expand.value_or("1") != "0";
    return read;
}

bool WriteViewerSettings(CProfileStore& profile, const CViewerSettings& settings) {
    // Each result is kept before they are combined, because && on the calls themselves would skip
    // the remaining writes after the first failure.
    const bool bSize = profile.WriteInt(kSection, "ImageSize", settings.m_nImageSize);
    const bool bView = profile.WriteInt(kSection, "ImageView", settings.m_nImageView);
    const bool bFolder = profile.WriteString(kSection, "LastFolder", settings.m_strLastFolder);
    const bool bExpand =
        profile.WriteString(kSection, "ExpandSubFolders", settings.m_bExpandSubFolders ? "1" : "0");
    return bSize && bView && bFolder && bExpand;
}

bool ResetLastUpdateDate(CProfileStore& updateProfile) {
    return updateProfile.WriteString("VistrelUpdate", "LastDate", kForcedUpdateDate);
}
