#pragma once
// The settings context's folders pointed at a test's own: the user's media in "Settings", the
// factory media in "DefSettings", both made empty; the context comes back at the end.

#include "common/SettingsContext.h"
#include "output/ConditionFile.h"
#include "platform/tests/TempDir.h"

#include <fstream>

class CMediaFolders {
public:
    CMediaFolders() : m_saved(GetSettingsContext()) {
        GetSettingsContext().m_userDataFolder = m_dir.Path() / "data";
        GetSettingsContext().m_programFolder = m_dir.Path() / "bin";
        std::filesystem::create_directories(User());
        std::filesystem::create_directories(Factory());
    }
    ~CMediaFolders() { GetSettingsContext() = m_saved; }

    std::filesystem::path User() const { return CConditionFile::GetSettingsFolder(); }
    std::filesystem::path Factory() const { return CConditionFile::GetDefSettingsFolder(); }
    static void WriteFile(const std::filesystem::path& file, const std::string& strText) {
        std::ofstream(file, std::ios::binary) << strText;
    }
    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    CTempDir m_dir;
    CSettingsContext m_saved;
};
