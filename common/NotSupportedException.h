#pragma once

#include "common/Exception.h"

// Raised for input that cannot be accepted (unknown tag, bad value, data cut short) and for
// values that cannot be stored.
class CNotSupportedException : public CException {
public:
    const char* what() const noexcept override { return "not supported"; }
};
