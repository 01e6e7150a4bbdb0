/*
 * Keeps a bounded list of file paths in memory, newest at index 0, and copies it to and from
 * numbered profile keys. ReadList replaces the whole list, Add and Remove change it in memory
 * alone, and the store sees nothing of this until WriteList is called.
 */
#include "platform/qt/RecentFileList.h"

#include <algorithm>
#include <system_error>

namespace {

constexpr std::string_view kSection = "Recent File List";

std::string EntryKey(int n) {
    return "File" + std::to_string(n);
}

bool SameFile(const std::string& a, const std::filesystem::path& b) {
    // With an error_code a path that no longer exists does not throw; such files count as
    // different unless their texts match.
    std::error_code error;
    return a == b.string() || std::filesystem::equivalent(a, b, error);
}

} // namespace

CRecentFileList::CRecentFileList(int nSize) : m_nSize(std::clamp(nSize, 0, kMaxSize)) {}

void CRecentFileList::ReadList(const CProfileStore& store) {
    m_entries.clear();
    for (int n = 1; n <= m_nSize; ++n) {
        std::string strFile = store.GetString(ProfileScope::user, kSection, EntryKey(n), "");
        // Empty slots are skipped, so File1 and File3 alone load as entries 0 and 1.
        if (!strFile.empty())
            m_entries.push_back(std::move(strFile));
    }
}

bool CRecentFileList::WriteList(CProfileStore& store) const {
    bool bWritten = true;
    for (int n = 1; n <= m_nSize; ++n) {
        const size_t nIndex = static_cast<size_t>(n - 1);
        // The &= keeps a failure in the result while the later slots are still written.
        bWritten &=
            store.WriteString(kSection, EntryKey(n), nIndex < m_entries.size() ? m_entries[nIndex] : "");
    }
    return bWritten;
}

void CRecentFileList::Add(const std::filesystem::path& file) {
    if (m_nSize == 0)
        return;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    std::erase_if(m_entries, [&](const std::string& strEntry) { return SameFile(strEntry, absolute); });
    m_entries.insert(m_entries.begin(), (error ? file : absolute).string());
    if (m_entries.size() > static_cast<size_t>(m_nSize))
        m_entries.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(size_t nIndex) {
    if (nIndex < m_entries.size())
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(nIndex));
}
