#pragma once
// The raster formats the import reads, recognised by extension. The profile section "Option\File"
// may replace the extension of a format group (every TIFF code is group 3, both bitmap codes group
// 0, both Sun raster codes group 26, any other code its own group).

#include <cstdint>
#include <string>
#include <vector>

class CProfileStore;

struct CImageFormatEntry {
    std::string m_strCaption;
    std::string m_strExtension; // with its dot: ".BMP"
    int32_t m_nTypeCode = 0;
};

class CImageFormatList {
public:
    // The eight formats for opening, with the profile's extensions when a profile is given.
    explicit CImageFormatList(const CProfileStore* pProfile);

    // The type code of the first entry whose extension matches the path's in any case; -1 for none.
    int32_t FindTypeCode(const std::string& strPath) const;
    // Nothing for an index outside the list.
    void SetExtension(int nIndex, const std::string& strExtension);

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const CImageFormatEntry& GetEntry(int nIndex) const { return m_entries.at(size_t(nIndex)); }

    static int32_t FormatGroup(int32_t nTypeCode);

private:
    std::vector<CImageFormatEntry> m_entries;
};
