#pragma once
// Every folder the program uses (settings, machine-wide settings, data, run-time, cache) in a fresh
// folder of one test, so that two instances of a test meet only each other.

#include "platform/tests/ScopedVariable.h"
#include "platform/tests/TempDir.h"

#include <filesystem>

class CAppTestEnvironment {
public:
    CAppTestEnvironment()
        : m_config("XDG_CONFIG_HOME", Made("config").c_str()),
          m_machine("XDG_CONFIG_DIRS", Made("etc").c_str()), m_data("XDG_DATA_HOME", Made("data").c_str()),
          m_runtime("XDG_RUNTIME_DIR", Made("run").c_str()),
          m_cache("XDG_CACHE_HOME", Made("cache").c_str()) {}

    const std::filesystem::path& Path() const { return m_dir.Path(); }
    std::filesystem::path UserProfile() const { return Path() / "config" / "Quorvane" / "Voltari.ini"; }
    std::filesystem::path MachineProfile() const { return Path() / "etc" / "Quorvane" / "Voltari.ini"; }
    std::filesystem::path RuntimeFolder() const { return Path() / "run" / "Quorvane"; }

private:
    std::filesystem::path Made(const char* pszName) {
        const std::filesystem::path folder = m_dir.Path() / pszName;
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        return folder;
    }

    CTempDir m_dir;
    CScopedVariable m_config;
    CScopedVariable m_machine;
    CScopedVariable m_data;
    CScopedVariable m_runtime;
    CScopedVariable m_cache;
};
