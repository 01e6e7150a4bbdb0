#pragma once
// File input taken byte by byte through one buffer, refilled by a read of the buffer's full size from
// where the file stands. The end of the data is reported as such: no zero bytes are made up past it.

#include <cstddef>
#include <cstdint>
#include <vector>

class CByteReader {
public:
    CByteReader(int fd, size_t nBufferSize) : m_fd(fd), m_buffer(nBufferSize) {}

    // False once the file has no further byte (or a read failed).
    bool Take(uint8_t& byte) {
        if (m_nPosition == m_nFilled && !Refill()) {
            return false;
        }
        byte = m_buffer[m_nPosition++];
        return true;
    }

private:
    bool Refill();

    int m_fd;
    std::vector<uint8_t> m_buffer;
    size_t m_nFilled = 0;
    size_t m_nPosition = 0;
};
