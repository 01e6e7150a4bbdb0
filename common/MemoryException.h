/*
 * A CException without data of its own, told apart by type.
 */
#pragma once

#include "common/Exception.h"

class CMemoryException : public CException {
public:
    const char* what() const noexcept override { return "out of memory"; }
};
