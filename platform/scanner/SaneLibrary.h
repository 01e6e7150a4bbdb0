#pragma once
// The SANE library, opened at run time from where the system keeps it, with the calls the
// scanner layer makes. It stays loaded for the rest of the process once opened: SANE keeps what
// it read of its configuration in its own memory across sane_exit.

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

// Null when the library is missing or lacks a call.
const CSaneCalls* LoadSaneLibrary();
