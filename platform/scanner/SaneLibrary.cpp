#include "platform/scanner/SaneLibrary.h"

namespace {

template <typename Function> bool Bind(const CModuleLibrary& module, const char* pszName, Function& pfn) {
    pfn = module.FindFunction<Function>(pszName);
    return pfn != nullptr;
}

} // namespace

bool CSaneLibrary::Load() {
    if (m_module.IsOpen())
        return true;
    if (!m_module.Open(VOLTARI_SANE_LIBRARY))
        return false;
    const bool bAll =
        Bind(m_module, "sane_init", m_calls.init) && Bind(m_module, "sane_exit", m_calls.exit) &&
        Bind(m_module, "sane_get_devices", m_calls.getDevices) && Bind(m_module, "sane_open", m_calls.open) &&
        Bind(m_module, "sane_close", m_calls.close) &&
        Bind(m_module, "sane_get_option_descriptor", m_calls.getOptionDescriptor) &&
        Bind(m_module, "sane_control_option", m_calls.controlOption) &&
        Bind(m_module, "sane_get_parameters", m_calls.getParameters) &&
        Bind(m_module, "sane_start", m_calls.start) && Bind(m_module, "sane_read", m_calls.read) &&
        Bind(m_module, "sane_cancel", m_calls.cancel) &&
        Bind(m_module, "sane_set_io_mode", m_calls.setIoMode) &&
        Bind(m_module, "sane_get_select_fd", m_calls.getSelectFd);
    if (!bAll)
        Unload();
    return bAll;
}

void CSaneLibrary::Unload() {
    m_calls = {};
    m_module.Close();
}
