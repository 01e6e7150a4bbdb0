#pragma once
// The recent-file list of the File menu: the last files opened, newest first, kept in the
// profile's section "Recent File List" as "File1", "File2", ...

#include "platform/ProfileStore.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr uint32_t ID_FILE_MRU_FILE1 = 57616;

class CRecentFileList {
public:
    static constexpr int kMaxSize = 16;

    // nSize entries (held to 0 ... 16).
    explicit CRecentFileList(int nSize);

    void ReadList(const CProfileStore& store);
    // Every entry slot, empty ones too, so that a shorter list leaves no old names behind.
    bool WriteList(CProfileStore& store) const;

    // The file comes first; an entry of the same file moves up rather than repeating.
    void Add(const std::filesystem::path& file);
    void Remove(size_t nIndex);

    int GetSize() const { return m_nSize; }
    const std::vector<std::string>& GetEntries() const { return m_entries; }

private:
    int m_nSize;
    std::vector<std::string> m_entries;
};
