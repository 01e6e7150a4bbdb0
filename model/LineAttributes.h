#pragma once
// The three line attributes that new objects take, the tool bars show and the Line Settings dialog
// edits.

#include <cstdint>

struct CLineAttributes {
    uint32_t m_crColor = 0; // red-green-blue
    int32_t m_nStyle = 0;   // 0 solid .. 4 dash-dot-dot, 5 no line
    int32_t m_nWidth = 1;   // tenths of a millimetre

    friend bool operator==(const CLineAttributes&, const CLineAttributes&) = default;
};
