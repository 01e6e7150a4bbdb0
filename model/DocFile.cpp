/*
 * Holds the fixed-length string helpers, the end-of-data probe and the throw that the inline
 * readers and writers share.
 */
#include "model/DocFile.h"

#include "common/NotSupportedException.h"

#include <utility>

void CDocFile::ThrowNotSupported() {
    throw CNotSupportedException();
}

void CDocFile::ReadFixedString(std::string& s, unsigned n) {
    std::string text(n, '\0');
    ReadExact(text.data(), n);
    // All n bytes are consumed first, so the next field starts in the right place however short
    // the text is.
    if (const size_t nNul = text.find('\0'); nNul != std::string::npos)
        text.resize(nNul);
    s = std::move(text);
}

bool CDocFile::HasMoreData() {
    uint8_t b;
    if (Read(&b, 1) != 1)
        return false;
    Seek(-1, current);
    return true;
}

void CDocFile::WriteFixedString(const std::string& s, unsigned n) {
    if (n > kMaxFieldCount || n > s.size())
        ThrowNotSupported();
    WriteBuffered(s.data(), n, false);
}
