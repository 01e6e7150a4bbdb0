#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Every user may pass through the system's temporary folder; a test's own ($TMPDIR, in the test
// program's scratch folder) is its user's alone.
inline const std::filesystem::path kSharedTemporaryFolder = "/tmp";

inline std::filesystem::path TemporaryFolder() {
    const char* pszTmp = std::getenv("TMPDIR");
    return pszTmp && *pszTmp ? std::filesystem::path(pszTmp) : kSharedTemporaryFolder;
}

// A fresh folder for one test, removed with everything in it at the end.
class CTempDir {
public:
    explicit CTempDir(const std::filesystem::path& parent = TemporaryFolder()) {
        std::string strTemplate = (parent / "voltari-XXXXXX").string();
        std::vector<char> buf(strTemplate.begin(), strTemplate.end());
        buf.push_back('\0');
        if (!::mkdtemp(buf.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = buf.data();
    }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;
    ~CTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& strName) const { return (m_path / strName).string(); }
    // The names of what the folder holds, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_path;
};
