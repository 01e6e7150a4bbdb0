/*
 * Holds the one settings object of the process, built on the first GetSettingsContext call with
 * only the program folder looked up; callers share and change that same object.
 */
#include "common/SettingsContext.h"

#include <system_error>

namespace {

std::filesystem::path RunningProgramFolder() {
    std::error_code error;
    // This link names the running binary on Linux; if it cannot be read, the folder stays empty.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

} // namespace

CSettingsContext& GetSettingsContext() {
    static CSettingsContext context = [] {
        CSettingsContext initial;
        initial.m_programFolder = RunningProgramFolder();
        return initial;
    }();
    return context;
}

bool IsLetterMode(const CSettingsContext& context) {
    switch (context.m_nPlotterModel) {
    case 104:
    case 106:
        return true;
    case 103:
    case 105:
        return false;
    default:
        return context.m_bLetterPlotter;
    }
}
