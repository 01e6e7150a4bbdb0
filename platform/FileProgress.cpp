#include "platform/FileProgress.h"

#include "common/StringTable.h"

#include <algorithm>
#include <climits>
#include <filesystem>

std::string FileProgressText(uint32_t nTextId, const std::string& strPath) {
    std::string strText = LoadString(nTextId);
    // The name is put in as it is: a file name never acts as a format.
    if (const size_t nAt = strText.find("%s"); nAt != std::string::npos)
        strText.replace(nAt, 2, std::filesystem::path(strPath).filename().string());
    return strText;
}

CFileProgress::CFileProgress(CProgressSink& sink, uint32_t nTextId, const std::string& strPath,
                             uint64_t nUpper)
    : m_sink(sink) {
    m_sink.Begin(FileProgressText(nTextId, strPath), static_cast<int>(std::min<uint64_t>(nUpper, INT_MAX)));
}
