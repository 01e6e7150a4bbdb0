/*
 * Turns one band of 24-bit rows into a PNG stream in memory and back through libpng. Encode and
 * Decode run the same course: check the arguments, point the callbacks at the caller's block,
 * start libpng, move the rows, then call Release on success and failure alike. The callbacks find
 * the codec through libpng's I/O pointer and advance its offsets, which also give the returned
 * length. A codec holds one libpng struct at a time, so calls on the same object must not overlap;
 * Clone gives another.
 */
#include "raster/PngCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

// Every function that calls setjmp holds nothing with a destructor, so that a longjmp out of libpng
// skips no clean-up.

namespace {

// libpng requires that an error handler does not return. The jump lands in the setjmp armed last,
// whose function then returns false.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

} // namespace

CPngCodec::~CPngCodec() {
    Release();
}

// Clearing both pointers makes a second call harmless, such as the destructor's after Encode.
void CPngCodec::Release() {
    if (!m_pPng)
        return;
    if (m_bWriting)
        png_destroy_write_struct(&m_pPng, m_pInfo ? &m_pInfo : nullptr);
    else
        png_destroy_read_struct(&m_pPng, m_pInfo ? &m_pInfo : nullptr, nullptr);
    m_pPng = nullptr;
    m_pInfo = nullptr;
}

// An estimate rather than a bound, as WriteData can enlarge the block: 100 rows of 300 bytes give
// 30512.
size_t CPngCodec::MaxEncodedSize(int32_t nRows, int32_t nRowBytes) const {
    return size_t(nRows) * size_t(nRowBytes) + 512;
}

// Grows the block when a band does not compress, so that the stream is never cut.
void CPngCodec::WriteData(png_structp png, png_bytep pData, png_size_t nLength) {
    auto* pThis = static_cast<CPngCodec*>(png_get_io_ptr(png));
    std::vector<uint8_t>& block = *pThis->m_pWriteBlock;
    // The offset never passes the size, so the subtraction cannot wrap. With 1000 bytes, 900 used
    // and 300 to come, 100 are free and the block grows to max(2000, 1200) = 2000.
    if (block.size() - pThis->m_nWriteOffset < nLength) {
        try {
            block.resize(std::max(block.size() * 2, pThis->m_nWriteOffset + nLength));
        } catch (const std::bad_alloc&) {
            png_error(png, "out of memory");
        }
    }
    std::memcpy(block.data() + pThis->m_nWriteOffset, pData, nLength);
    pThis->m_nWriteOffset += nLength;
}

// Has to exist although there is nothing to flush: given null, libpng would use its stdio flush
// and take the codec for a FILE.
void CPngCodec::FlushData(png_structp) {}

void CPngCodec::ReadData(png_structp png, png_bytep pData, png_size_t nLength) {
    auto* pThis = static_cast<CPngCodec*>(png_get_io_ptr(png));
    if (pThis->m_nReadLength - pThis->m_nReadOffset < nLength)
        png_error(png, "read past the band");
    std::memcpy(pData, pThis->m_pReadBlock + pThis->m_nReadOffset, nLength);
    pThis->m_nReadOffset += nLength;
}

bool CPngCodec::StartPngWrite(int32_t nRows, int32_t nWidth) {
    // Set before the struct exists, so that Release picks the matching destroy call even after a
    // failure below.
    m_bWriting = true;
    m_pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!m_pPng)
        return false;
    m_pInfo = png_create_info_struct(m_pPng);
    if (!m_pInfo)
        return false;
    if (setjmp(png_jmpbuf(m_pPng)))
        return false;
    png_set_write_fn(m_pPng, this, WriteData, FlushData);
    png_set_IHDR(m_pPng, m_pInfo, png_uint_32(nWidth), png_uint_32(nRows), m_nBitDepth, m_nColourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(m_pPng, m_pInfo);
    png_set_bgr(m_pPng);
    return true;
}

bool CPngCodec::WriteRows(const uint8_t* pSrc, int32_t nRows, int32_t nRowBytes) {
    // Armed again because the jump target set in StartPngWrite ended with that function's return.
    if (setjmp(png_jmpbuf(m_pPng)))
        return false;
    for (m_nRowsDone = 0; m_nRowsDone < nRows; ++m_nRowsDone)
        png_write_row(m_pPng, const_cast<png_bytep>(pSrc + size_t(m_nRowsDone) * size_t(nRowBytes)));
    png_write_end(m_pPng, nullptr);
    return true;
}

size_t CPngCodec::Encode(std::vector<uint8_t>& dst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                         int32_t nRowBytes) {
    if (!pSrc || nRows <= 0 || nWidth <= 0 || nRowBytes < 3 * nWidth)
        return 0;
    m_pWriteBlock = &dst;
    m_nWriteOffset = 0;
    const bool bOk = StartPngWrite(nRows, nWidth) && WriteRows(pSrc, nRows, nRowBytes);
    Release();
    m_pWriteBlock = nullptr;
    // dst is not trimmed to the stream, so this count is what tells where it ends.
    return bOk ? m_nWriteOffset : 0;
}

bool CPngCodec::StartPngRead(int32_t nRows, int32_t nWidth) {
    m_bWriting = false;
    m_pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!m_pPng)
        return false;
    m_pInfo = png_create_info_struct(m_pPng);
    if (!m_pInfo)
        return false;
    if (setjmp(png_jmpbuf(m_pPng)))
        return false;
    png_set_read_fn(m_pPng, this, ReadData);
    png_read_info(m_pPng, m_pInfo);
    png_uint_32 nPngWidth = 0;
    png_uint_32 nPngHeight = 0;
    int nInterlace = 0;
    png_get_IHDR(m_pPng, m_pInfo, &nPngWidth, &nPngHeight, &m_nBitDepth, &m_nColourType, &nInterlace, nullptr,
                 nullptr);
    // The caller's block is what it is: a stream of another shape would write past it.
    if (nPngWidth != png_uint_32(nWidth) || nPngHeight != png_uint_32(nRows) || m_nBitDepth != 8 ||
        m_nColourType != PNG_COLOR_TYPE_RGB || nInterlace != PNG_INTERLACE_NONE)
        return false;
    png_set_bgr(m_pPng);
    return true;
}

bool CPngCodec::ReadRows(uint8_t* pDst, int32_t nRows, int32_t nRowBytes) {
    if (setjmp(png_jmpbuf(m_pPng)))
        return false;
    for (m_nRowsDone = 0; m_nRowsDone < nRows; ++m_nRowsDone)
        png_read_row(m_pPng, pDst + size_t(m_nRowsDone) * size_t(nRowBytes), nullptr);
    // Reads on through the end chunk, so that m_nReadOffset covers the whole stream.
    png_read_end(m_pPng, nullptr);
    return true;
}

size_t CPngCodec::Decode(uint8_t* pDst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth, int32_t nRowBytes,
                         size_t nSrcLength) {
    if (!pDst || !pSrc || nRows <= 0 || nWidth <= 0 || nRowBytes < 3 * nWidth)
        return 0;
    m_pReadBlock = pSrc;
    m_nReadLength = nSrcLength;
    m_nReadOffset = 0;
    const bool bOk = StartPngRead(nRows, nWidth) && ReadRows(pDst, nRows, nRowBytes);
    Release();
    m_pReadBlock = nullptr;
    return bOk ? m_nReadOffset : 0;
}

// The copy takes the colour type alone; its stream state starts fresh.
std::unique_ptr<CBandCodec> CPngCodec::Clone() const {
    return std::make_unique<CPngCodec>(m_nColourType);
}
