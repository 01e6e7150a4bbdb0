#pragma once
// The checks of the registration mark dialog's six number fields: each reads its text in the unit,
// stores a valid value into the record at once, and otherwise names the message and its limits.

#include "output/RegMarkSettings.h"

#include <cstdint>
#include <string>
#include <vector>

enum class RegMarkField { size, width, originX, originY, distance12, distance13 };

struct CRegMarkFieldContext {
    int m_nUnit = 0; // 0 millimetres, 1 inches
    int m_nModel = 0;
    bool m_bLandscape = false;
    bool m_bCarrier = false;
    double m_dXExtent = 0; // the document, mm
    double m_dYExtent = 0;
};

struct CRegMarkFieldCheck {
    bool m_bValid = true;
    uint32_t m_nMessageId = 0; // the message of a refused value
    std::vector<std::string> m_args;
};

CRegMarkFieldCheck CheckRegMarkField(RegMarkField field, const std::string& strText, CRegMarkSettings& marks,
                                     const CRegMarkFieldContext& context);
