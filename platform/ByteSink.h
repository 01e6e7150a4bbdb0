#pragma once
// Where plot output goes: a printer-queue job, a file or memory. A writer hands over each finished
// command string in one call, so a destination sees whole records only.

#include <string_view>

class CByteSink {
public:
    virtual ~CByteSink() = default;

    // False when the destination did not take all of the bytes.
    virtual bool Write(std::string_view bytes) = 0;
};
