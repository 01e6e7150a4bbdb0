#pragma once
// The process-wide choice between memory and temporary files for the bands of large images, and
// where those files go. An image copies the option word when it is made.

#include <cstdint>
#include <string>

class CTileStoreOptions {
public:
    static constexpr uint32_t kTempFiles = 0x1;
    static constexpr uint32_t kCompress = 0x2;
    static constexpr size_t kMaxFolderLength = 259;
    static constexpr size_t kMaxPrefixLength = 3;

    static CTileStoreOptions& Get();

    uint32_t m_nOptions = 0;
    std::string m_strFolder; // empty: the system's temporary folder
    std::string m_strPrefix = "VXQ";
};

// 1, or 0 for a folder of 260 characters or more (nothing changes) or a prefix of 4 or more (the
// folder stays set). Either may be null.
int SetImageTempFolder(const char* pszFolder, const char* pszPrefix);

// The profile's rule for the options: the low byte cleared, then bit 0 and the folder (the user's
// own or the system's) from "Use Temp File" and "User Temp Folder", bit 1 from "Temp Compress".
void ApplyTileStoreSettings(bool bUseTempFile, bool bUserTempFolder, const std::string& strTempFolder,
                            bool bTempCompress);
