/*
 * Holds the list that maps a file's extension to the type code for opening it. The constructor
 * fills it from a fixed table, letting the profile replace extensions by group, and FindTypeCode
 * searches it in table order, so where two entries share an extension the earlier one wins.
 */
#include "exchange/ImageFormatList.h"

#include "common/StringTable.h"
#include "filters/FilterFileInfo.h"
#include "platform/ProfileStore.h"

#include <filesystem>
#include <strings.h>

namespace {

struct CFormatRow {
    uint32_t m_nCaptionId;
    const char* m_pszExtension;
    int32_t m_nTypeCode;
};

constexpr CFormatRow kOpenRows[] = {
    {1300, "BMP", FLT_TYPE_BMP},     {1301, "RLC", FLT_TYPE_RLC},  {1303, "TIF", FLT_TYPE_TIFF_MM},
    {1304, "CG4", FLT_TYPE_CALS_G4}, {1306, "PCX", FLT_TYPE_PCX},  {1307, "CIT", 29},
    {1308, "RAS", FLT_TYPE_SUN},     {1309, "JPG", FLT_TYPE_JPEG},
};

constexpr const char* kExtensionSection = "Option\\File";

} // namespace

CImageFormatList::CImageFormatList(const CProfileStore* pProfile) {
    for (const CFormatRow& row : kOpenRows) {
        std::string strExtension = row.m_pszExtension;
        // The key is the group number as decimal text, and the table's extension is the default.
        // The profile's text is expected without a dot, which is added below.
        if (pProfile)
            strExtension = pProfile->GetString(ProfileScope::user, kExtensionSection,
                                               std::to_string(FormatGroup(row.m_nTypeCode)), strExtension);
        m_entries.push_back({LoadString(row.m_nCaptionId), "." + strExtension, row.m_nTypeCode});
    }
}

int32_t CImageFormatList::FormatGroup(int32_t nTypeCode) {
    // The tests by range count every code between the end constants as TIFF.
    if ((nTypeCode >= FLT_TYPE_TIFF_MM && nTypeCode <= FLT_TYPE_TIFF_G4_II) ||
        (nTypeCode >= FLT_TYPE_TIFF_MULTI_MM && nTypeCode <= FLT_TYPE_TIFF_HUFFMAN_MULTI_II))
        return FLT_TYPE_TIFF_MM;
    if (nTypeCode == FLT_TYPE_BMP_RLE8)
        return FLT_TYPE_BMP;
    if (nTypeCode == FLT_TYPE_SUN_RLE)
        return FLT_TYPE_SUN;
    return nTypeCode;
}

int32_t CImageFormatList::FindTypeCode(const std::string& strPath) const {
    // extension() keeps the dot, as the entries do: "a.b.tif" gives ".tif". A file named just
    // ".bmp" has no extension and yields -1.
    const std::string strExtension = std::filesystem::path(strPath).extension().string();
    if (strExtension.empty())
        return -1;
    for (const CImageFormatEntry& entry : m_entries)
        if (strcasecmp(entry.m_strExtension.c_str(), strExtension.c_str()) == 0)
            return entry.m_nTypeCode;
    return -1;
}

void CImageFormatList::SetExtension(int nIndex, const std::string& strExtension) {
    if (nIndex >= 0 && nIndex < GetCount())
        m_entries[size_t(nIndex)].m_strExtension = strExtension;
}
