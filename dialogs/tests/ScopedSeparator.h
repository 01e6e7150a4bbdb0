#pragma once
// The user's decimal separator set for one scope and put back after it.

#include "common/DecimalSeparator.h"

class CSeparator {
public:
    explicit CSeparator(char c) : m_cOld(GetDecimalSeparator()) { SetDecimalSeparator(c); }
    ~CSeparator() { SetDecimalSeparator(m_cOld); }
    CSeparator(const CSeparator&) = delete;
    CSeparator& operator=(const CSeparator&) = delete;

private:
    char m_cOld;
};
