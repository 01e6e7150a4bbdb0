#pragma once
// SANE's test device for the tests of every room that scans: a configuration folder of the
// process that names only that device, so that no real scanner is ever probed.

#include "platform/scanner/SaneLibrary.h"

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// SANE's test device leaves some of its memory behind when it is unloaded; kept loaded, its leaks
// name it and the suppressions of the test program pass them over.
inline void KeepTestDeviceLoaded() {
    static const bool bKept = [] {
        const CSaneCalls* pCalls = LoadSaneLibrary();
        Dl_info info{};
        if (!pCalls || !::dladdr(reinterpret_cast<void*>(pCalls->init), &info) || !info.dli_fname)
            return false;
        const auto path = std::filesystem::path(info.dli_fname).parent_path() / "sane" / "libsane-test.so.1";
        return ::dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE) != nullptr;
    }();
    EXPECT_TRUE(bKept);
}

// One folder for the process: SANE keeps the first configuration folder it is given.
inline const std::filesystem::path& SaneConfigFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("voltari-sane-" + std::to_string(::getpid()));
        setenv("SANE_CONFIG_DIR", path.c_str(), 1);
        return path;
    }();
    return folder;
}

// The test device's defaults; its own pictures are chosen here, as the scan window does not offer them.
inline void WriteSaneTestConfig(const std::string& strPicture) {
    KeepTestDeviceLoaded();
    std::filesystem::create_directories(SaneConfigFolder());
    std::ofstream(SaneConfigFolder() / "dll.conf") << "test\n";
    std::ofstream(SaneConfigFolder() / "test.conf")
        << "number_of_devices 2\nmode Gray\ndepth 8\nresolution 50.0\ntest-picture \"" << strPicture
        << "\"\n";
}
