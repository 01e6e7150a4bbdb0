#pragma once
// A loadable module (plug-in or library) opened by its absolute path, never through the loader's
// search path, so that no other library of the same name can stand in for it.

#include <filesystem>
#include <string>

class CModuleLibrary {
public:
    CModuleLibrary() = default;
    CModuleLibrary(const CModuleLibrary&) = delete;
    CModuleLibrary& operator=(const CModuleLibrary&) = delete;
    CModuleLibrary(CModuleLibrary&& other) noexcept;
    CModuleLibrary& operator=(CModuleLibrary&& other) noexcept;
    ~CModuleLibrary();

    // False when the path is not absolute or the module cannot be loaded; GetError says why.
    // An open module is closed first.
    bool Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return m_hModule != nullptr; }

    // Null when the module is not open or does not export the name.
    void* FindSymbol(const char* pszName) const;
    template <class Function> Function FindFunction(const char* pszName) const {
        return reinterpret_cast<Function>(FindSymbol(pszName));
    }

    const std::string& GetError() const { return m_strError; }

    // Whether the module at this path is loaded in the process now (for checks that a module was let go).
    static bool IsLoaded(const std::filesystem::path& path);

private:
    void* m_hModule = nullptr;
    std::string m_strError;
};

// The absolute folder of the file (program, shared library or module) whose code holds the address;
// empty when the loader cannot tell.
std::filesystem::path FolderOfCodeAt(const void* pAddress);
