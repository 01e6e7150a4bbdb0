#pragma once
// The editions of the design program, by executable name; VOLTARI is this one. Only one instance
// of any of them runs at a time.

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 6> kEditionNames{"ZQT327",  "VOLTARI", "SENDRA",
                                                               "MORVAST", "TELQUIN", "KOMBETA"};
