#pragma once

#include <cstdint>
#include <string>

// One paper a printer offers.
struct PrinterPaper {
    int32_t nCode = 0; // Windows paper code
    std::string strName;
    int32_t nWidth = 0;  // 0.1 mm
    int32_t nLength = 0; // 0.1 mm

    bool operator==(const PrinterPaper&) const = default;
};
