/*
 * Refills the reader's buffer from the file, treating a failed read as the end.
 */
#include "filters/frame/ByteReader.h"

#include "filters/frame/FilterIo.h"

bool CByteReader::Refill() {
    const ssize_t nRead = ReadSome(m_fd, m_buffer.data(), m_buffer.size());
    m_nPosition = 0;
    m_nFilled = nRead > 0 ? static_cast<size_t>(nRead) : 0;
    return m_nFilled > 0;
}
