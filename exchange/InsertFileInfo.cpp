/*
 * Builds the filter string of the insert-file dialog and turns its answer back into a path, a
 * folder and a default extension. The row order of kFilterRows holds these together: it sets the
 * order of the single filters in FilterText and is what DefaultExtension indexes. Accept stores
 * the outcome, taking the folder from FolderOfFile.
 */
#include "exchange/InsertFileInfo.h"

#include "common/StringTable.h"

#include <filesystem>

namespace {

struct CFilterRow {
    uint32_t m_nCaptionId;
    uint32_t m_nExtensionId;
};

constexpr CFilterRow kFilterRows[] = {
    {1251, 633}, {1252, 634}, {1300, 635}, {1301, 636}, {1303, 637},
    {1304, 638}, {1306, 639}, {1307, 640}, {1308, 641}, {1309, 642},
};

constexpr uint32_t kIdsCombinedFilter = 1250;
constexpr uint32_t kIdsAllFiles = 1311;

} // namespace

std::string CInsertFileInfo::FilterText() {
    std::string strText = LoadString(kIdsCombinedFilter) + "|";
    for (const CFilterRow& row : kFilterRows)
        strText += "*" + LoadString(row.m_nExtensionId) + ";";
    strText += "|";
    for (const CFilterRow& row : kFilterRows) {
        const std::string& strExtension = LoadString(row.m_nExtensionId);
        strText += LoadString(row.m_nCaptionId) + " (*" + strExtension + ")|*" + strExtension + "|";
    }
    return strText + LoadString(kIdsAllFiles) + " (*.*)|*.*||";
}

std::string CInsertFileInfo::DefaultExtension(int nFilterIndex) {
    // Filter indexes count from 1 and the table from 0, so index 3 reads row 2, extension string
    // 635, while 0 and 11 give an empty string.
    if (nFilterIndex < 1 || nFilterIndex > int(std::size(kFilterRows)))
        return {};
    return LoadString(kFilterRows[nFilterIndex - 1].m_nExtensionId).substr(1);
}

std::string FolderOfFile(const std::string& strPath) {
    std::string strFolder = std::filesystem::path(strPath).parent_path().string();
    // The empty test has to come first, as back() needs at least one character.
    if (strFolder.empty() || strFolder.back() != '/')
        strFolder += '/';
    return strFolder;
}

void CInsertFileInfo::Accept(const std::string& strPath, int nFilterIndex) {
    m_strPath = strPath;
    m_strFolder = FolderOfFile(strPath);
    m_nFilterIndex = nFilterIndex;
}
