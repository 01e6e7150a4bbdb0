#pragma once
// An empty file of a unique name (mode 0600) in the system's temporary folder or a given one, removed
// with the object whatever happened to it in between.

#include <filesystem>
#include <string_view>

class CTempFile {
public:
    CTempFile() = default;
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;
    ~CTempFile();

    // False when the folder cannot be found or the file cannot be made there. An empty folder means
    // the system's temporary folder.
    bool Create(std::string_view strPrefix, const std::filesystem::path& folder = {});
    const std::filesystem::path& GetPath() const { return m_path; }

private:
    std::filesystem::path m_path; // empty until created
};
