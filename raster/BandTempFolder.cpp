#include "raster/BandTempFolder.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

class CBandTempFolders {
public:
    ~CBandTempFolders() {
        for (const auto& [base, folder] : m_folders)
            ::rmdir(folder.c_str()); // refused while files remain, which is what is wanted
    }

    std::filesystem::path FolderFor(const std::string& strBase, const std::string& strPrefix) {
        // Images read on the browser's worker threads ask at the same time.
        const std::lock_guard lock(m_mutex);
        std::error_code ec;
        // Made again when someone removed it meanwhile.
        if (auto it = m_folders.find(strBase);
            it != m_folders.end() && std::filesystem::is_directory(it->second, ec))
            return it->second;
        const std::filesystem::path base =
            strBase.empty() ? std::filesystem::temp_directory_path(ec) : std::filesystem::path(strBase);
        if (ec)
            return {};
        const std::string strTemplate = (base / (strPrefix + "-XXXXXX")).string();
        std::vector<char> name(strTemplate.begin(), strTemplate.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data()))
            return {};
        return m_folders[strBase] = name.data();
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::filesystem::path> m_folders;
};

} // namespace

std::filesystem::path BandTempFolder(const std::string& strBase, const std::string& strPrefix) {
    static CBandTempFolders folders;
    return folders.FolderFor(strBase, strPrefix);
}
