#pragma once
// A band store that writes the encoded band to a temporary file of its own and keeps only the file's
// path (with its terminating zero) as its encoded data.

#include "platform/TempFile.h"
#include "raster/BandStore.h"

class CTempFileBandStore : public CBandStore {
public:
    using CBandStore::CBandStore;

    std::unique_ptr<CBandStore> Clone() const override;
    size_t MaxEncodedSize(int32_t nRows, int32_t nRowBytes) const override;
    // src is the path; a file that cannot be opened raises CFileException.
    size_t Decode(uint8_t* pDst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth, int32_t nRowBytes,
                  size_t nSrcLength) const override;
    void FreeData() override;

protected:
    std::vector<uint8_t> EncodedBlock(const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                                      int32_t nRowBytes) override;

private:
    // A new empty file in this process's band folder; none when it cannot be made.
    static std::unique_ptr<CTempFile> NewBandFile();
    void HoldFile(std::unique_ptr<CTempFile> pFile);

    std::unique_ptr<CTempFile> m_pFile; // removes the file with the store
};
