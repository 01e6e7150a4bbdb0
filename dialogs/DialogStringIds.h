#pragma once
// The string ids that several dialogs show.

#include <cstdint>

inline constexpr uint32_t kInvalidValueId = 1607; // "That value is invalid."
inline constexpr uint32_t kRangeMmId = 1609;      // "Please input a value in the range %s to %s."
inline constexpr uint32_t kRangeInchId = 1610;    // the same for inch values
inline constexpr uint32_t kMmId = 1012;
inline constexpr uint32_t kInchId = 1013;
