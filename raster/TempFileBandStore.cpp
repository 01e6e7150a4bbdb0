/*
 * Keeps an encoded band on disk while the base class holds just the path of the file as its data.
 * EncodedBlock writes the raw rows or the codec's output to a new file and returns the path;
 * Decode opens that path and reverses the step. The store owns the file through m_pFile, so the
 * path is usable only as long as that member lives, and a clone gets a file of its own.
 */
#include "raster/TempFileBandStore.h"

#include "common/MemoryException.h"
#include "platform/file/PosixFile.h"
#include "raster/BandCodec.h"
#include "raster/BandTempFolder.h"
#include "raster/TileStoreOptions.h"

#include <filesystem>
#include <new>
#include <string>

namespace {

constexpr size_t kPathAllowance = 260;

// The closing zero is part of the data: Decode checks for it before it uses the bytes as a C
// string.
void AssignPath(std::vector<uint8_t>& out, const std::filesystem::path& path) {
    const std::string& strPath = path.native();
    out.assign(strPath.begin(), strPath.end());
    out.push_back('\0');
}

} // namespace

std::unique_ptr<CTempFile> CTempFileBandStore::NewBandFile() {
    const CTileStoreOptions& options = CTileStoreOptions::Get();
    const std::filesystem::path folder = BandTempFolder(options.m_strFolder, options.m_strPrefix);
    if (folder.empty())
        return nullptr;
    auto pFile = std::make_unique<CTempFile>();
    if (!pFile->Create(options.m_strPrefix, folder))
        return nullptr;
    return pFile;
}

void CTempFileBandStore::HoldFile(std::unique_ptr<CTempFile> pFile) {
    // The path has to be taken before the move, which leaves pFile null.
    AssignPath(m_data, pFile->GetPath());
    m_pFile = std::move(pFile);
}

size_t CTempFileBandStore::MaxEncodedSize(int32_t nRows, int32_t nRowBytes) const {
    const size_t nCodec = CBandStore::MaxEncodedSize(nRows, nRowBytes);
    // A 0 from the base class stays 0 and does not turn into 260.
    return nCodec ? nCodec + kPathAllowance : 0;
}

std::vector<uint8_t> CTempFileBandStore::EncodedBlock(const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                                                      int32_t nRowBytes) {
    // Raw rows go to the file as they are, without an encoded copy.
    std::vector<uint8_t> encoded;
    // For encoded rows this ends up pointing into the local vector, which must therefore live
    // until the write is done.
    const uint8_t* pBytes = pSrc;
    size_t nBytes = size_t(nRows) * size_t(nRowBytes);
    if (!IsRaw()) {
        encoded = CodecBlock(pSrc, nRows, nWidth, nRowBytes);
        pBytes = encoded.data();
        nBytes = encoded.size();
    }
    if (!pBytes || nBytes == 0)
        return {};
    auto pFile = NewBandFile();
    if (!pFile)
        return {};
    CPosixFile file;
    CFileException error;
    if (!file.Open(pFile->GetPath().string(), CPosixFile::modeWrite, &error))
        throw error;
    file.Write(pBytes, nBytes);
    file.Close();
    std::vector<uint8_t> path;
    AssignPath(path, pFile->GetPath());
    // Replaced only after the new file is written and closed, so an exception before this point
    // leaves the earlier file with the store.
    m_pFile = std::move(pFile);
    return path;
}

size_t CTempFileBandStore::Decode(uint8_t* pDst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                                  int32_t nRowBytes, size_t nSrcLength) const {
    if (!pSrc || nSrcLength == 0 || pSrc[nSrcLength - 1] != '\0')
        return 0;
    CPosixFile file;
    CFileException error;
    if (!file.Open(reinterpret_cast<const char*>(pSrc), CPosixFile::modeRead, &error))
        throw error;
    const uint64_t nLength = file.GetLength();
    const size_t nRawSize = size_t(nRows) * size_t(nRowBytes);
    if (IsRaw()) {
        // A file of another length than the band was replaced or damaged.
        if (nLength != nRawSize || file.Read(pDst, nRawSize) != nRawSize)
            return 0;
        return nRawSize;
    }
    try {
        // The encoded length is not stored anywhere else, so the file's own length sizes the
        // buffer and is passed on to the codec.
        CByteBlock scratch = UnclearedBlock(nLength);
        if (file.Read(scratch.data(), scratch.size()) != scratch.size())
            return 0;
        return CBandStore::Decode(pDst, scratch.data(), nRows, nWidth, nRowBytes, scratch.size());
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

void CTempFileBandStore::FreeData() {
    m_pFile.reset();
    CBandStore::FreeData();
}

std::unique_ptr<CBandStore> CTempFileBandStore::Clone() const {
    auto pClone = std::make_unique<CTempFileBandStore>(m_nKind);
    // The copied fields are not enough when there is a file: HoldFile below gives the clone the
    // path of its own copy, so that each store reads and removes its own file.
    CopyFieldsTo(*pClone);
    if (!m_pFile)
        return pClone;
    auto pFile = NewBandFile();
    std::error_code ec;
    // NewBandFile has already created the target, so the copy must be allowed to overwrite it.
    if (!pFile || !std::filesystem::copy_file(m_pFile->GetPath(), pFile->GetPath(),
                                              std::filesystem::copy_options::overwrite_existing, ec))
        throw CMemoryException();
    pClone->HoldFile(std::move(pFile));
    return pClone;
}
