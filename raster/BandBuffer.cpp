/*
 * Keeps a picture's rows in one memory block while it is open and in a band store while it is
 * closed. BeginWrite or BeginRead opens it, rows then pass through a shared cursor, and End puts
 * modified pixels into the store and frees the block. Bottom-up passes start the cursor at the end
 * of the block and move it down, top-down ones start at 0. Editing methods open a closed buffer
 * themselves and close it again, but leave one that was already open as it is.
 */
#include "raster/BandBuffer.h"

#include "common/MemoryException.h"
#include "raster/TempFileBandStore.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Four bytes at a time, then the rest.
template <typename Op> void ApplyRowOp(uint8_t* pDst, const uint8_t* pSrc, size_t nBytes, Op op) {
    // op must be purely bitwise, since it sees four bytes in one word here and a single widened
    // byte in the tail loop. Ten bytes take two word steps and two byte steps. pDst may equal
    // pSrc, as in Invert.
    size_t i = 0;
    for (; i + 4 <= nBytes; i += 4) {
        uint32_t d;
        uint32_t s;
        std::memcpy(&d, pDst + i, 4);
        std::memcpy(&s, pSrc + i, 4);
        d = op(d, s);
        std::memcpy(pDst + i, &d, 4);
    }
    for (; i < nBytes; ++i)
        pDst[i] = uint8_t(op(uint32_t(pDst[i]), uint32_t(pSrc[i])));
}

} // namespace

CByteBlock CBandBuffer::NewBlock(size_t nSize) const {
    try {
        return CByteBlock(nSize, 0);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

// Also overwrites m_nStoreKind, which SetStoreKind has to undo until its copy has succeeded.
std::unique_ptr<CBandStore> CBandBuffer::CreateStore(uint32_t nKind) {
    std::unique_ptr<CBandStore> pStore;
    try {
        if (nKind >= kFirstFileKind)
            pStore = std::make_unique<CTempFileBandStore>(nKind);
        else
            pStore = std::make_unique<CBandStore>(nKind);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    m_nStoreKind = nKind;
    return pStore;
}

int CBandBuffer::StoreUncompressed() {
    return m_nStoreKind == 0 ? 1 : SetStoreKind(0);
}

int CBandBuffer::StoreCompressed() {
    return SetStoreKind(0);
}

// Copies the closed pixels into a store of another kind. The old store and its kind stay in force
// until Store has succeeded, so an exception on the way leaves them usable.
int CBandBuffer::SetStoreKind(uint32_t nKind) {
    if (IsOpen() || !m_pStore)
        return 0;
    const uint32_t nOldKind = m_nStoreKind;
    auto pStore = CreateStore(nKind);
    m_nStoreKind = nOldKind;
    const CByteBlock block = m_pStore->LoadBlock();
    if (block.empty() || !pStore->Store(block.data(), Height(), Width(), m_nStride))
        throw CMemoryException();
    m_pStore = std::move(pStore);
    m_nStoreKind = nKind;
    return 1;
}

// Drops the stored picture at once, so End(false) cannot bring it back. With 3 rows and a stride
// of 8, a bottom-up write starts with the cursor at 24 and puts its first row at byte 16.
int CBandBuffer::BeginWrite(const CDeviceRect& rect, uint32_t nKind, bool bTopDown) {
    m_bWriting = true;
    m_rect = rect;
    m_nRowsDone = 0;
    m_bModified = false;
    m_bTopDown = bTopDown;
    m_nRowBytes = RowBytes(Width());
    m_nStride = RowStride(Width());
    m_nBufferSize = size_t(Height()) * size_t(m_nStride);
    // Rows are cleared only when something looks at them before they are written.
    m_pixels = UnclearedBlock(m_nBufferSize);
    m_bUnwrittenUncleared = true;
    m_nCursor = bTopDown ? 0 : m_nBufferSize;
    m_pStore.reset();
    m_pStore = CreateStore(nKind);
    return 1;
}

void CBandBuffer::TurnInto(CByteBlock& dst, const uint8_t* pSrc, int nAngle, int32_t nWidth,
                           int32_t nHeight) const {
    if (nAngle == 180) {
        dst = NewBlock(size_t(nHeight) * size_t(RowStride(nWidth)));
        Rotate180(dst.data(), pSrc, nWidth, nHeight);
        return;
    }
    // A quarter turn swaps the sides: 100 by 40 pixels become 40 by 100, hence nWidth rows of
    // RowStride(nHeight) bytes.
    dst = NewBlock(size_t(RowStride(nHeight)) * size_t(nWidth));
    if (nAngle == 90)
        Rotate90(dst.data(), pSrc, nWidth, nHeight);
    else
        Rotate270(dst.data(), pSrc, nWidth, nHeight);
}

// Angles other than 90, 180 and 270 count as 0. Returns 0 when there is no store. m_bModified is
// cleared, so pixels that are only read are not stored again by End.
int CBandBuffer::BeginRead(int nAngle, bool bTopDown) {
    m_pixels = {};
    m_bUnwrittenUncleared = false;
    m_nRowsDone = 0;
    m_bModified = false;
    m_bReading = true;
    if (nAngle != 90 && nAngle != 180 && nAngle != 270)
        nAngle = 0;
    m_nReadAngle = nAngle;
    m_bTopDown = bTopDown;
    if (!m_pStore) {
        m_bReading = false;
        return 0;
    }
    CByteBlock block = m_pStore->LoadBlock();
    if (block.empty() && Height() > 0 && Width() > 0)
        throw CMemoryException();
    // ReadRows counts in the turned picture while m_rect and m_nStride still describe the stored
    // one, hence a separate row count and stride.
    const bool bQuarter = nAngle == 90 || nAngle == 270;
    m_nReadRows = bQuarter ? Width() : Height();
    m_nReadStride = bQuarter ? RowStride(Height()) : m_nStride;
    if (nAngle == 0)
        m_pixels = std::move(block);
    else
        TurnInto(m_pixels, block.data(), nAngle, Width(), Height());
    m_nCursor = bTopDown ? 0 : size_t(m_nReadStride) * size_t(m_nReadRows);
    return 1;
}

// After writing, bCommit false discards the picture together with its store. After reading,
// bCommit is overruled, so edits made while open for reading are stored too.
int CBandBuffer::End(bool bCommit) {
    if (m_bWriting) {
        if (bCommit && !FinishRows())
            return 0;
        if (!bCommit)
            m_pStore.reset();
    }
    if (m_bReading) {
        bCommit = true;
        m_nCursor = 0;
    }
    if (Height() != 0 && Width() != 0 && bCommit && m_bModified && m_pStore &&
        !m_pStore->Store(Block(), Height(), Width(), m_nStride))
        throw CMemoryException();
    m_bWriting = false;
    m_bReading = false;
    m_bTopDown = false;
    m_pixels = {};
    m_bUnwrittenUncleared = false;
    return 1;
}

int CBandBuffer::FinishRows() {
    // With 10 rows of 4 bytes and 3 written bottom-up, bytes 28 to 39 move to the front and the
    // height becomes 3. The ranges overlap once more than half the rows are written, hence
    // memmove. A short top-down write keeps its full height.
    if (m_nRowsDone < Height() && !m_bTopDown) {
        // The rows written lie at the end of the buffer.
        const size_t nKeep = size_t(m_nRowsDone) * size_t(m_nStride);
        std::memmove(m_pixels.data(), m_pixels.data() + m_nBufferSize - nKeep, nKeep);
        m_pixels.resize(nKeep);
        m_bUnwrittenUncleared = false;
        m_rect.bottom = m_rect.top + m_nRowsDone;
        m_nBufferSize = nKeep;
    }
    m_nCursor = 0;
    return 1;
}

int32_t CBandBuffer::ReadRows(uint8_t* pDst, int32_t nCount) {
    if (!m_bReading || nCount <= 0)
        return 0;
    nCount = std::min(nCount, m_nReadRows - m_nRowsDone);
    if (nCount <= 0)
        return 0;
    const size_t nBlock = size_t(nCount) * size_t(m_nReadStride);
    // Bottom-up, the cursor moves before the copy, and a block keeps its memory order: of 3 rows
    // read two at a time, rows 1 and 2 come first, then row 0.
    if (!m_bTopDown)
        m_nCursor -= nBlock;
    std::memcpy(pDst, m_pixels.data() + m_nCursor, nBlock);
    if (m_bTopDown)
        m_nCursor += nBlock;
    m_nRowsDone += nCount;
    return nCount;
}

// Takes all nCount rows or none, where ReadRows would trim the count. Each source row must have
// m_nStride readable bytes, whatever nSrcStride is.
int32_t CBandBuffer::WriteRowsStrided(const uint8_t* pSrc, int32_t nCount, size_t nSrcStride) {
    if (!m_bWriting || nCount <= 0 || nCount > Height() - m_nRowsDone)
        return 0;
    const size_t nStride = size_t(m_nStride);
    if (!m_bTopDown)
        m_nCursor -= size_t(nCount) * nStride;
    for (int32_t i = 0; i < nCount; ++i)
        std::memcpy(m_pixels.data() + m_nCursor + size_t(i) * nStride, pSrc + size_t(i) * nSrcStride,
                    nStride);
    if (m_bTopDown)
        m_nCursor += size_t(nCount) * nStride;
    m_nRowsDone += nCount;
    m_bModified = true;
    return nCount;
}

int32_t CBandBuffer::WriteRows(const uint8_t* pSrc, int32_t nCount) {
    return WriteRowsStrided(pSrc, nCount, size_t(m_nStride));
}

void CBandBuffer::ClearUnwrittenRows() {
    m_bUnwrittenUncleared = false;
    // With 10 rows of 4 bytes and 3 written bottom-up, bytes 0 to 27 are cleared. The min keeps
    // the subtraction below from wrapping.
    const size_t nWritten = std::min(m_pixels.size(), size_t(m_nRowsDone) * size_t(m_nStride));
    // Written rows lie at the start of a top-down buffer and at the end of a bottom-up one.
    if (nWritten < m_pixels.size())
        std::memset(m_pixels.data() + (m_bTopDown ? nWritten : 0), 0, m_pixels.size() - nWritten);
}

bool CBandBuffer::IsComplete() const {
    return (m_bWriting && m_nRowsDone >= Height()) || (m_bReading && m_nRowsDone >= m_nReadRows);
}

// True obliges the caller to call End(true). A method that opens the buffer before its row loop
// also spares a load per row, because the nested call in ReadSpan or WriteSpan then returns false.
bool CBandBuffer::OpenIfClosed() {
    if (IsOpen())
        return false;
    if (!BeginRead(0, false))
        throw CMemoryException();
    return true;
}

// rect counts from this buffer's own top left corner. The full area keeps the store kind through
// Duplicate; a smaller part goes into a store of kind 0.
std::unique_ptr<CBandBuffer> CBandBuffer::Extract(const CDeviceRect& rect) {
    if (rect.left < 0 || rect.top < 0 || rect.right > Width() || rect.bottom > Height() || rect.IsEmpty())
        return nullptr;
    if (rect.right - rect.left == Width() && rect.bottom - rect.top == Height())
        return Duplicate();
    const bool bOpened = OpenIfClosed();
    auto pPart = NewSameKind();
    pPart->BeginWrite(rect, 0, false);
    CByteBlock row = NewBlock(size_t(pPart->Stride()));
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        ReadSpan(row.data(), y, rect.left, rect.right);
        pPart->WriteRows(row.data(), 1);
    }
    pPart->End(true);
    if (bOpened)
        End(true);
    return pPart;
}

// Draws other at its own position shifted by origin and refuses a target that is empty or sticks
// out. nMode 1 to 6 picks from kOps, so 3 gives RowXor with our pixels as destination; other
// values copy plainly.
int CBandBuffer::Combine(const CDevicePoint& origin, CBandBuffer& other, int nMode) {
    const CDeviceRect target = {other.m_rect.left + origin.x, other.m_rect.top + origin.y,
                                other.m_rect.right + origin.x, other.m_rect.bottom + origin.y};
    if (target.left < 0 || target.top < 0 || target.right > Width() || target.bottom > Height() ||
        target.IsEmpty())
        return 0;
    const bool bOpenedThis = OpenIfClosed();
    const bool bOpenedOther = other.OpenIfClosed();
    const int32_t n = target.right - target.left;
    CByteBlock theirs = NewBlock(size_t(RowStride(n)) + 4);
    CByteBlock ours = NewBlock(size_t(RowStride(n)) + 4);
    using RowOp = void (CBandBuffer::*)(uint8_t*, const uint8_t*, int32_t) const;
    static constexpr RowOp kOps[] = {&CBandBuffer::RowAnd,   &CBandBuffer::RowOr,
                                     &CBandBuffer::RowXor,   &CBandBuffer::RowNotAnd,
                                     &CBandBuffer::RowNotOr, &CBandBuffer::RowNotXor};
    for (int32_t y = target.top, j = 0; y < target.bottom; ++y, ++j) {
        other.ReadSpan(theirs.data(), j, 0, n);
        const uint8_t* pResult = theirs.data();
        if (nMode >= 1 && nMode <= 6) {
            ReadSpan(ours.data(), y, target.left, target.right);
            (this->*kOps[nMode - 1])(ours.data(), theirs.data(), n);
            pResult = ours.data();
        }
        WriteSpan(pResult, y, target.left, target.right, 0);
    }
    if (bOpenedOther)
        other.End(true);
    if (bOpenedThis)
        End(true);
    return 1;
}

int CBandBuffer::Mirror(const CDevicePoint& newOrigin) {
    const bool bOpened = OpenIfClosed();
    bool bChanged = false;
    // MirrorRow stands before the || so that it runs for each row; the other way round, the first
    // changed row would end the mirroring.
    for (int32_t r = 0; r < Height(); ++r)
        bChanged = MirrorRow(Block() + size_t(r) * size_t(m_nStride)) || bChanged;
    m_bModified = m_bModified || bChanged;
    m_rect = {newOrigin.x, newOrigin.y, newOrigin.x + Width(), newOrigin.y + Height()};
    if (bOpened)
        End(true);
    return 1;
}

int CBandBuffer::Invert() {
    const bool bOpened = OpenIfClosed();
    const size_t nBytes = size_t(Height()) * size_t(m_nStride);
    uint8_t* pPixels = Block();
    ApplyRowOp(pPixels, pPixels, nBytes, [](uint32_t d, uint32_t) { return ~d; });
    // Inverting whole rows flips their padding too, so it is cleared again.
    for (int32_t r = 0; r < Height(); ++r)
        ClearRowPadding(pPixels + size_t(r) * size_t(m_nStride));
    m_bModified = true;
    if (bOpened)
        End(true);
    return 1;
}

int CBandBuffer::Rotate(int nAngle, const CDevicePoint& newOrigin) {
    if (nAngle != 90 && nAngle != 180 && nAngle != 270)
        return 0;
    const bool bOpened = OpenIfClosed();
    const int32_t nWidth = Width();
    const int32_t nHeight = Height();
    CByteBlock turned;
    TurnInto(turned, Block(), nAngle, nWidth, nHeight);
    m_pixels = std::move(turned);
    // The new store holds no pixels yet, so m_bModified must be set below for End to fill it.
    m_pStore = CreateStore(m_nStoreKind);
    const bool bQuarter = nAngle != 180;
    m_rect = {newOrigin.x, newOrigin.y, newOrigin.x + (bQuarter ? nHeight : nWidth),
              newOrigin.y + (bQuarter ? nWidth : nHeight)};
    m_nRowBytes = RowBytes(Width());
    m_nStride = RowStride(Width());
    m_nBufferSize = size_t(Height()) * size_t(m_nStride);
    // The turned block counts as fully written, so FinishRows cuts nothing off.
    if (m_bWriting) {
        m_nCursor = 0;
        m_nRowsDone = Height();
    } else {
        m_nCursor = size_t(Height() - m_nRowsDone) * size_t(m_nStride);
        m_nReadRows = Height();
        m_nReadStride = m_nStride;
    }
    m_bModified = true;
    if (bOpened)
        End(true);
    return 1;
}

std::unique_ptr<CBandBuffer> CBandBuffer::Duplicate() const {
    auto pCopy = NewSameKind();
    CopyStateTo(*pCopy);
    return pCopy;
}

// Neither m_pixels nor the open flags are copied: the other buffer gets what was last stored, in a
// clone of its own.
void CBandBuffer::CopyStateTo(CBandBuffer& other) const {
    other.m_nStoreKind = m_nStoreKind;
    other.m_rect = m_rect;
    other.m_nBufferSize = m_nBufferSize;
    other.m_nStride = m_nStride;
    other.m_nRowBytes = m_nRowBytes;
    other.m_nCellIndex = m_nCellIndex;
    other.m_pStore.reset();
    if (m_pStore)
        other.m_pStore = m_pStore->Clone();
}

// Widths of 10 and 6 give 16. Both sources and the result run bottom-up, which keeps rows paired,
// and equal heights let this buffer's IsComplete end the loop for both.
std::unique_ptr<CBandBuffer> CBandBuffer::JoinRight(CBandBuffer& other) {
    if (other.Height() != Height())
        return nullptr;
    auto pJoined = NewSameKind();
    pJoined->BeginWrite({m_rect.left, m_rect.top, m_rect.right + other.Width(), m_rect.bottom}, m_nStoreKind,
                        false);
    if (!BeginRead(0, false) || !other.BeginRead(0, false))
        throw CMemoryException();
    CByteBlock a = NewBlock(size_t(m_nStride));
    CByteBlock b = NewBlock(size_t(other.m_nStride));
    CByteBlock joined = NewBlock(size_t(pJoined->Stride()));
    while (!IsComplete()) {
        ReadRows(a.data(), 1);
        other.ReadRows(b.data(), 1);
        JoinRuns(joined.data(), a.data(), Width(), b.data(), other.Width());
        pJoined->WriteRows(joined.data(), 1);
    }
    End(true);
    other.End(true);
    pJoined->End(true);
    return pJoined;
}

// x1 is exclusive. On a closed buffer each call loads the whole block for one row, so open it
// before a loop.
int CBandBuffer::ReadSpan(uint8_t* pDst, int32_t nRow, int32_t x0, int32_t x1) {
    if (nRow < 0 || nRow >= Height() || x0 < 0 || x1 > Width() || x1 - x0 < 1)
        return 0;
    const bool bOpened = OpenIfClosed();
    GetRowSpan(pDst, RowAddress(nRow), x0, x1);
    if (bOpened)
        End(true);
    return 1;
}

int CBandBuffer::WriteSpan(const uint8_t* pSrc, int32_t nRow, int32_t x0, int32_t x1, int32_t nSrcX) {
    if (nRow < 0 || nRow >= Height() || x0 < 0 || x1 > Width() || x1 - x0 < 1 || nSrcX < 0)
        return 0;
    const bool bOpened = OpenIfClosed();
    // Declared here so that anything SpanSource puts in it lasts until PutRowSpan has read it.
    std::vector<uint8_t> scratch;
    PutRowSpan(RowAddress(nRow), x0, x1, SpanSource(pSrc, nSrcX, x1 - x0, scratch));
    m_bModified = true;
    if (bOpened)
        End(true);
    return 1;
}

int CBandBuffer::PutPixels(uint8_t* pDstRow, int32_t x, const uint8_t* pSrc, int32_t nCount) const {
    if (nCount < 1 || x < 0)
        return 0;
    return PutRowSpan(pDstRow, x, x + nCount, pSrc);
}

// One run may be null if its count is 0, but not both. The first is copied in whole bytes and must
// go first: where the runs share a byte, copying it later would overwrite the start of the second.
int CBandBuffer::JoinRuns(uint8_t* pDst, const uint8_t* pA, int32_t nCountA, const uint8_t* pB,
                          int32_t nCountB) const {
    if ((!pA && nCountA) || (!pB && nCountB) || (!pA && !pB) || nCountA < 0 || nCountB < 0)
        return 0;
    if (nCountA)
        std::memcpy(pDst, pA, size_t(RowBytes(nCountA)));
    if (nCountB)
        PutRowSpan(pDst, nCountA, nCountA + nCountB, pB);
    return 1;
}

void CBandBuffer::CopyInverted(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount) const {
    for (int32_t i = 0; i < RowBytes(nCount); ++i)
        pDst[i] = uint8_t(~pSrc[i]);
    ClearRunTail(pDst, nCount);
}

// d is the destination and s the source. The operations cover whole bytes, so ClearRunTail follows
// for what lies past nCount pixels.
#define VOLTARI_ROW_OP(name, expr)                                                                           \
    void CBandBuffer::name(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount) const {                       \
        ApplyRowOp(pDst, pSrc, size_t(RowBytes(nCount)), [](uint32_t d, uint32_t s) { return expr; });       \
        ClearRunTail(pDst, nCount);                                                                          \
    }

// A Not in front inverts d before the operation and the result after it: RowNotAnd with d 0xF0 and
// s 0xCC gives 0x0C, then 0xF3. A Not at the end inverts s alone.
VOLTARI_ROW_OP(RowAnd, d& s)
VOLTARI_ROW_OP(RowOr, d | s)
VOLTARI_ROW_OP(RowXor, d ^ s)
VOLTARI_ROW_OP(RowNotAnd, ~(~d& s))
VOLTARI_ROW_OP(RowNotOr, ~(~d | s))
VOLTARI_ROW_OP(RowNotXor, ~(~d ^ s))
VOLTARI_ROW_OP(RowAndNot, d & ~s)
VOLTARI_ROW_OP(RowOrNot, d | ~s)
VOLTARI_ROW_OP(RowXorNot, d ^ ~s)

#undef VOLTARI_ROW_OP
