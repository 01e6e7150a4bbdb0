#pragma once
// A byte sink that keeps everything written to it, for tests and for output that is assembled in
// memory first.

#include "platform/ByteSink.h"

#include <cstddef>
#include <string>
#include <string_view>

class CMemoryByteSink : public CByteSink {
public:
    bool Write(std::string_view bytes) override {
        m_bytes.append(bytes);
        ++m_nWrites;
        return true;
    }

    const std::string& GetBytes() const { return m_bytes; }
    size_t GetWriteCount() const { return m_nWrites; }
    // Keeps the capacity, so that a sink used again does not grow again.
    void Clear() {
        m_bytes.clear();
        m_nWrites = 0;
    }
    void Reserve(size_t nBytes) { m_bytes.reserve(nBytes); }

private:
    std::string m_bytes;
    size_t m_nWrites = 0;
};
