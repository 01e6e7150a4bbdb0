#pragma once
// A library as the viewer finds it: an install tree with five templates and their thumbnails, and a
// database file in a data folder of the test's own.

#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <filesystem>
#include <fstream>
#include <string>

// A thumbnail: an 8 x 8 square of one blue (0x2040C0).
inline constexpr unsigned char kBlueGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x08, 0x00, 0x08, 0x00, 0x80, 0x00, 0x00, 0x20,
    0x40, 0xC0, 0xFF, 0xFF, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x08, 0x00,
    0x00, 0x02, 0x25, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x00, 0x01, 0x02, 0x04, 0x08,
    0x10, 0x20, 0x40, 0x80, 0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x00,
    0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x00, 0x01, 0x02, 0x05, 0x00, 0x3B};

inline void WriteGif(const std::filesystem::path& file) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(kBlueGif), sizeof kBlueGif);
}

class CLibraryFixture {
public:
    CLibraryFixture() : m_install(m_dir.Path() / "Voltari Install") {
        std::filesystem::create_directories(m_install / "Templates");
        std::filesystem::create_directories(m_install / "Vistrel" / "Thumbnail");
        for (const char* pszFile : {"Star.zvt", "LuckyStar.zvt", "STARS.ZVT", "Heart.zvt", "Heart.Big.zvt"})
            std::ofstream(m_install / "Templates" / pszFile) << "template";
        for (const char* pszFile : {"Star.gif", "Heart.Big.gif", "default.gif"})
            WriteGif(m_install / "Vistrel" / "Thumbnail" / pszFile);
    }

    const std::filesystem::path& Install() const { return m_install; }
    std::filesystem::path Templates() const { return m_install / "Templates"; }
    std::filesystem::path Database() const { return m_dir.Path() / "data" / "Vistrel.db"; }
    const std::filesystem::path& Dir() const { return m_dir.Path(); }

    // What the sqlite3 tool prints for the statement on the database.
    std::string Query(const std::string& strSql) const {
        return RunTool({"sqlite3", Database().string(), strSql}).m_strOutput;
    }

private:
    CTempDir m_dir;
    std::filesystem::path m_install;
};
