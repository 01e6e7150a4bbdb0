#pragma once
// SANE's test device for the tests of every room that scans: a configuration folder of the
// process that names only that device, so that no real scanner is ever probed.

#include "platform/scanner/SaneLibrary.h"

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// SANE's test device leaves some of its memory behind when it is unloaded; kept loaded, its leaks
// name it and the suppressions of the test program pass them over. False when it cannot be found.
inline bool KeepTestDeviceLoaded() {
    static const bool bKept = [] {
        const CSaneCalls* pCalls = LoadSaneLibrary();
        Dl_info info{};
        if (!pCalls || !::dladdr(reinterpret_cast<void*>(pCalls->init), &info) || !info.dli_fname)
            return false;
        const auto path = std::filesystem::path(info.dli_fname).parent_path() / "sane" / "libsane-test.so.1";
        return ::dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE) != nullptr;
    }();
    return bKept;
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
// False when the device or the folder is missing.
[[nodiscard]] inline bool WriteSaneTestConfig(const std::string& strPicture) {
    std::filesystem::create_directories(SaneConfigFolder());
    std::ofstream dll(SaneConfigFolder() / "dll.conf");
    dll << "test\n";
    std::ofstream device(SaneConfigFolder() / "test.conf");
    device << "number_of_devices 2\nmode Gray\ndepth 8\nresolution 50.0\ntest-picture \"" << strPicture
           << "\"\n";
    return KeepTestDeviceLoaded() && dll.good() && device.good();
}
