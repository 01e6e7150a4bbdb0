#pragma once

#include <string>

// Which printer a device mode belongs to, in place of the Windows device names: the driver, the
// printer and its port, and whether this was the system's default printer when it was chosen.
struct CDevNames {
    std::string m_strDriver;
    std::string m_strDevice;
    std::string m_strOutput;
    bool m_bDefault = false;

    bool operator==(const CDevNames&) const = default;
};
