#pragma once
// The three filter calls an image import makes, behind an interface so that tests can stand in
// for the filter library.

#include "filters/FilterFileInfo.h"

class CImageFileReader {
public:
    virtual ~CImageFileReader() = default;
    virtual FilterHandle Open(FilterFileInfo& info) = 0;
    virtual int32_t Read(FilterHandle h, uint8_t* pRows, uint32_t nCount, int32_t* pDone) = 0;
    virtual int32_t Close(FilterHandle h, int32_t nCommit) = 0;
};

// The filter library's own entry points.
class CFilterLibraryReader : public CImageFileReader {
public:
    FilterHandle Open(FilterFileInfo& info) override { return FltOpenFile(&info); }
    int32_t Read(FilterHandle h, uint8_t* pRows, uint32_t nCount, int32_t* pDone) override {
        return FltReadFile(h, pRows, nCount, pDone);
    }
    int32_t Close(FilterHandle h, int32_t nCommit) override { return FltCloseFile(h, nCommit); }
};
