#pragma once
// The SANE library, opened at run time from where the system keeps it, with the calls the
// scanner layer makes.

#include "platform/module/ModuleLibrary.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

struct CSaneCalls {
    decltype(&::sane_init) init = nullptr;
    decltype(&::sane_exit) exit = nullptr;
    decltype(&::sane_get_devices) getDevices = nullptr;
    decltype(&::sane_open) open = nullptr;
    decltype(&::sane_close) close = nullptr;
    decltype(&::sane_get_option_descriptor) getOptionDescriptor = nullptr;
    decltype(&::sane_control_option) controlOption = nullptr;
    decltype(&::sane_get_parameters) getParameters = nullptr;
    decltype(&::sane_start) start = nullptr;
    decltype(&::sane_read) read = nullptr;
    decltype(&::sane_cancel) cancel = nullptr;
    decltype(&::sane_set_io_mode) setIoMode = nullptr;
    decltype(&::sane_get_select_fd) getSelectFd = nullptr;
};

class CSaneLibrary {
public:
    // False when the library is missing or lacks a call.
    bool Load();
    void Unload();
    const CSaneCalls& Calls() const { return m_calls; }

private:
    CModuleLibrary m_module;
    CSaneCalls m_calls;
};
