#pragma once
// Intergraph raster files built field by field, for the plug-in's tests.

#include "filters/testing/FilterTestFiles.h"

struct IgrFields {
    uint16_t nWord = 0x0908;
    uint16_t nWordsToFollow = 510;
    uint16_t nType = 1;
    uint16_t nVersion = 3;
    uint32_t nWidth = 16;
    uint32_t nHeight = 1;
    uint16_t nResolution = 0;
    uint8_t nLineHeaders = 0;
};

inline void PutLe(Bytes& bytes, size_t nAt, uint32_t nValue, int nBytes) {
    for (int i = 0; i < nBytes; ++i) {
        bytes[nAt + i] = static_cast<uint8_t>(nValue >> (8 * i));
    }
}

// The header (two blocks when the word count says so) followed by the data.
inline Bytes IgrFile(const IgrFields& fields, const Bytes& data = {}) {
    Bytes file(fields.nWordsToFollow >= 510 ? 1024 : 512, 0);
    PutLe(file, 0, fields.nWord, 2);
    PutLe(file, 2, fields.nWordsToFollow, 2);
    PutLe(file, 4, fields.nType, 2);
    PutLe(file, 6, fields.nVersion, 2);
    PutLe(file, 184, fields.nWidth, 4);
    PutLe(file, 188, fields.nHeight, 4);
    PutLe(file, 192, fields.nResolution, 2);
    file[195] = fields.nLineHeaders;
    file.insert(file.end(), data.begin(), data.end());
    return file;
}
