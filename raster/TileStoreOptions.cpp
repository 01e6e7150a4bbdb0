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
