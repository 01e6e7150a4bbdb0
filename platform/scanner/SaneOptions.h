#pragma once
// The options of an open SANE device that the scan window offers: looked up by their well-known
// names, read into choices, and set from what the user chose.

#include "platform/scanner/SaneLibrary.h"
#include "platform/scanner/ScanBackend.h"

class CSaneOptions {
public:
    CSaneOptions(const CSaneCalls& calls, SANE_Handle hDevice) : m_calls(calls), m_hDevice(hDevice) {}

    CScanOptionSet Read() const;
    // False when the device refuses a value.
    bool Apply(const CScanSettings& settings) const;
    // The resolution the next scan has, in dots per inch; 0 without the option.
    int32_t Resolution() const;

private:
    // The active option of the name, -1 when the device has none.
    int Find(const char* pszName, const SANE_Option_Descriptor** ppDesc = nullptr) const;
    // A number option as millimetres or dots per inch, whatever its type.
    bool GetNumber(int nOption, const SANE_Option_Descriptor& desc, double& dValue) const;
    bool SetNumber(const char* pszName, double dValue) const;
    std::vector<int32_t> WordList(const SANE_Option_Descriptor& desc) const;

    const CSaneCalls& m_calls;
    SANE_Handle m_hDevice;
};
