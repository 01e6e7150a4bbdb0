#pragma once
// The names of the exchange between the design program and the tracing program: the service, the
// topic and the item of their conversation, the run-time folder of the tracing programs' sockets
// and the stem of the image blocks' names; and the format of its data.

#include <cstdint>
#include <string_view>

inline constexpr std::string_view kTracingName = "TRACELOOM";
// Zero-terminated text.
inline constexpr uint32_t kTextFormat = 1;
