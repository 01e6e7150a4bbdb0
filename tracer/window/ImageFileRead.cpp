/*
 * Picks a decoder from a file's name and brings the picture into a CDIB. BMP files go straight
 * into the holder; the other readable formats are first decoded into a byte block, so a failing
 * decoder is noticed before the holder is touched. A holder that refuses its data is freed, not
 * left half filled.
 */
#include "tracer/window/ImageFileRead.h"

#include "filters/vexload/VexLoad.h"
#include "tracer/Dib.h"
#include "tracer/Pcd.h"

#include <cctype>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace mark {

namespace {

// "scan.tif" gives ".TIF", dot included; a path of four characters or fewer is taken whole. The
// cast to unsigned char matters because toupper is undefined for negative values.
std::string LastFourUpper(const std::filesystem::path& path) {
    const std::string strPath = path.string();
    std::string strTail = strPath.substr(strPath.size() > 4 ? strPath.size() - 4 : 0);
    for (char& c : strTail)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return strTail;
}

// The packed bitmap of one of the import library's readers; empty when it failed or gave none.
std::vector<uint8_t> ImportBlock(int (*pfnLoad)(const char*, DibBlock*), const std::filesystem::path& path) {
    DibBlock block{nullptr, 0};
    std::vector<uint8_t> bytes;
    if (pfnLoad(path.c_str(), &block) != VEXLOAD_OK || !block.pData)
        return bytes;
    // The vector takes its own copy, so the library's block can be released below. Catching a
    // failed allocation here keeps it from skipping that free and turns it into an empty result.
    try {
        const auto* pData = static_cast<const uint8_t*>(block.pData);
        bytes.assign(pData, pData + block.nSize);
    } catch (const std::bad_alloc&) {
        bytes.clear();
    }
    std::free(block.pData);
    return bytes;
}

} // namespace

int ReadImageFile(const std::filesystem::path& path, CDIB& dib, const std::function<void()>& beforeTaking) {
    const std::string strTail = LastFourUpper(path);
    if (strTail == ".WMF" || strTail == ".EMF")
        return imageUnsupported;
    std::vector<uint8_t> block;
    if (strTail == ".PCD") {
        if (CPCD::Load(path, CPCD::kBaseResolution, CPCD::kFormat24Bit, block) != CPCD::ok)
            return imageFailed;
    } else if (strTail == ".GIF" || strTail == ".TIF" || strTail == ".JPG") {
        block = ImportBlock(strTail == ".GIF" ? LoadGIF : strTail == ".TIF" ? LoadTIFF : LoadJPEG, path);
    } else {
        if (beforeTaking)
            beforeTaking();
        if (dib.LoadBmpFile(path.string()) != CDIB::loadOk) {
            dib.Free();
            return imageFailed;
        }
        return imageLoaded;
    }
    if (block.empty())
        return imageFailed;
    if (beforeTaking)
        beforeTaking();
    if (dib.Attach(block) != CDIB::attachOk) {
        dib.Free();
        return imageFailed;
    }
    return imageLoaded;
}

} // namespace mark
