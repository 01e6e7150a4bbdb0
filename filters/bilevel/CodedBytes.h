#pragma once
// Where a row decoder takes its coded bytes from.

#include <cstdint>

class ICodedBytes {
public:
    virtual ~ICodedBytes() = default;
    // False when the data has no further byte.
    virtual bool Take(uint8_t& byte) = 0;
};
