/*
 * Holds one reference to a dynamically loaded module and gives it back on Close, on destruction or
 * before taking another. Moving hands over the handle and leaves the source closed. A failed Open
 * keeps its reason as text until the next Open.
 */
#include "platform/module/ModuleLibrary.h"

#include <dlfcn.h>
#include <system_error>
#include <utility>

CModuleLibrary::CModuleLibrary(CModuleLibrary&& other) noexcept
    : m_hModule(std::exchange(other.m_hModule, nullptr)), m_strError(std::move(other.m_strError)) {}

CModuleLibrary& CModuleLibrary::operator=(CModuleLibrary&& other) noexcept {
    if (this != &other) {
        // Releases the module held so far, whose handle would otherwise be lost; the self-check
        // keeps an object from unloading its own.
        Close();
        m_hModule = std::exchange(other.m_hModule, nullptr);
        m_strError = std::move(other.m_strError);
    }
    return *this;
}

CModuleLibrary::~CModuleLibrary() {
    Close();
}

bool CModuleLibrary::Open(const std::filesystem::path& path) {
    Close();
    m_strError.clear();
    if (!path.is_absolute()) {
        m_strError = "not an absolute path: " + path.string();
        return false;
    }
    // RTLD_NOW makes unresolved functions fail here and not at their first call; RTLD_LOCAL keeps
    // the module's symbols out of later lookups by other libraries.
    m_hModule = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_hModule == nullptr) {
        const char* pszError = dlerror();
        m_strError = pszError != nullptr ? pszError : "cannot load " + path.string();
        return false;
    }
    return true;
}

void CModuleLibrary::Close() {
    if (m_hModule != nullptr) {
        dlclose(m_hModule);
        m_hModule = nullptr;
    }
}

void* CModuleLibrary::FindSymbol(const char* pszName) const {
    return m_hModule != nullptr ? dlsym(m_hModule, pszName) : nullptr;
}

bool CModuleLibrary::IsLoaded(const std::filesystem::path& path) {
    void* hModule = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (hModule == nullptr) {
        return false;
    }
    dlclose(hModule); // takes back the reference that RTLD_NOLOAD added
    return true;
}

std::filesystem::path FolderOfCodeAt(const void* pAddress) {
    Dl_info info{};
    if (dladdr(pAddress, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0') {
        return {};
    }
    std::error_code error;
    // Resolves symbolic links, so the folder is that of the real file; a failure gives an empty
    // path instead of an exception.
    const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::filesystem::path() : file.parent_path();
}
