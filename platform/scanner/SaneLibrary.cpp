/*
 * Opens the SANE library once and binds its functions by name into a table that callers share. The
 * table is handed out only when complete, so callers needn't test single pointers.
 */
#include "platform/scanner/SaneLibrary.h"

#include "platform/module/ModuleLibrary.h"

#include <optional>

namespace {

// The type of the table's field decides the type looked up, so name and field must belong
// together.
template <typename Function> bool Bind(const CModuleLibrary& module, const char* pszName, Function& pfn) {
    pfn = module.FindFunction<Function>(pszName);
    return pfn != nullptr;
}

std::optional<CSaneCalls> Load(CModuleLibrary& module) {
    CSaneCalls calls;
    if (!module.Open(VOLTARI_SANE_LIBRARY))
        return std::nullopt;
    // Binding stops at the first name not found; the partly filled table is then dropped.
    const bool bAll = Bind(module, "sane_init", calls.init) && Bind(module, "sane_exit", calls.exit) &&
                      Bind(module, "sane_get_devices", calls.getDevices) &&
                      Bind(module, "sane_open", calls.open) && Bind(module, "sane_close", calls.close) &&
                      Bind(module, "sane_get_option_descriptor", calls.getOptionDescriptor) &&
                      Bind(module, "sane_control_option", calls.controlOption) &&
                      Bind(module, "sane_get_parameters", calls.getParameters) &&
                      Bind(module, "sane_start", calls.start) && Bind(module, "sane_read", calls.read) &&
                      Bind(module, "sane_cancel", calls.cancel) &&
                      Bind(module, "sane_set_io_mode", calls.setIoMode) &&
                      Bind(module, "sane_get_select_fd", calls.getSelectFd);
    if (!bAll)
        return std::nullopt;
    return calls;
}

} // namespace

const CSaneCalls* LoadSaneLibrary() {
    // Kept to the end of the process on purpose (see the header).
    static CModuleLibrary* const pModule = new CModuleLibrary;
    // Runs on the first call only, and its outcome stays: after a failure, later calls return null
    // without trying again.
    static const std::optional<CSaneCalls> calls = Load(*pModule);
    return calls ? &*calls : nullptr;
}
