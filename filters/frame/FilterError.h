#pragma once
// A failure inside a plug-in, carrying the filter error code that the entry point returns.

#include "filters/FilterFileInfo.h"

#include <cstdint>
#include <exception>

class CFilterError : public std::exception {
public:
    explicit CFilterError(int32_t nCode) : m_nCode(nCode) {}
    const char* what() const noexcept override { return "filter error"; }
    int32_t GetCode() const { return m_nCode; }

private:
    int32_t m_nCode;
};

// Raises the code unless the condition holds.
inline void FilterRequire(bool bCondition, int32_t nCode) {
    if (!bCondition) {
        throw CFilterError(nCode);
    }
}
