/*
 * Packs a path into a zero-filled block of fixed size and reads it back up to the first zero.
 */
#include "app/FileHandOver.h"

#include <algorithm>

std::optional<CCopyData> MakeFileHandOver(const std::string& strPath) {
    // The ending zero needs a byte too: 259 bytes of path fit, 260 are refused.
    if (strPath.size() >= kFileHandOverBytes)
        return std::nullopt;
    CCopyData record{kFileHandOverId, std::vector<uint8_t>(kFileHandOverBytes, 0)};
    std::copy(strPath.begin(), strPath.end(), record.m_data.begin());
    return record;
}

std::optional<std::string> FileFromHandOver(const CCopyData& record) {
    if (record.m_nDataId != kFileHandOverId)
        return std::nullopt;
    const auto zero = std::find(record.m_data.begin(), record.m_data.end(), uint8_t{0});
    if (zero == record.m_data.end())
        return std::nullopt;
    return std::string(record.m_data.begin(), zero);
}
