/*
 * Holds the single set of band storage options and the two ways to change it. The profile's
 * settings pass their folder through SetImageTempFolder, so the length limit applies to both.
 */
#include "raster/TileStoreOptions.h"

#include <cstring>

CTileStoreOptions& CTileStoreOptions::Get() {
    static CTileStoreOptions options;
    return options;
}

int SetImageTempFolder(const char* pszFolder, const char* pszPrefix) {
    CTileStoreOptions& options = CTileStoreOptions::Get();
    if (pszFolder) {
        if (std::strlen(pszFolder) > CTileStoreOptions::kMaxFolderLength)
            return 0;
        options.m_strFolder = pszFolder;
    }
    if (pszPrefix) {
        if (std::strlen(pszPrefix) > CTileStoreOptions::kMaxPrefixLength)
            return 0;
        options.m_strPrefix = pszPrefix;
    }
    return 1;
}

void ApplyTileStoreSettings(bool bUseTempFile, bool bUserTempFolder, const std::string& strTempFolder,
                            bool bTempCompress) {
    CTileStoreOptions& options = CTileStoreOptions::Get();
    // Bits above the low byte survive: 0x103 becomes 0x100 before the new flags go in.
    options.m_nOptions &= ~uint32_t(0xFF);
    if (bUseTempFile) {
        options.m_nOptions |= CTileStoreOptions::kTempFiles;
        // An empty string selects the system's folder, whereas null would keep the previous one;
        // the null prefix stays as it is.
        SetImageTempFolder(bUserTempFolder ? strTempFolder.c_str() : "", nullptr);
    }
    if (bTempCompress)
        options.m_nOptions |= CTileStoreOptions::kCompress;
}
