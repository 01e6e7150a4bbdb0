/*
 * Keeps an image as a grid of cells, each a band buffer, and moves pixel rows into and out of that
 * grid. Create and then SetUpCellTables prepare a write; AppendRows fills one row of open bands,
 * and StoreBand files each full band at its mirrored, turned place; EndPutRows files the rest and
 * makes the new shape final. BeginRead and ReadRows then deliver rows, turned on request. The
 * working flags hold inversion and mirroring still to be applied to the stored pixels. Writing and
 * reading share m_nRowsPut and m_nRowOrder, so an image does one or the other at a time.
 */
#include "raster/RasterImage.h"

#include "common/MemoryException.h"
#include "raster/TileStoreOptions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Zero is not included, so callers that also accept an unturned image test for it themselves.
bool IsQuarterOrHalf(int nRotation) {
    return nRotation == 90 || nRotation == 180 || nRotation == 270;
}

} // namespace

// The options are taken once, here; a later change to the global ones does not reach this image.
CRasterImage::CRasterImage() : m_nTileStoreOptions(CTileStoreOptions::Get().m_nOptions) {}

CRasterImage::~CRasterImage() = default;

// Checks everything before it changes anything, so a refused call leaves the earlier image as it
// was. m_pPrototype must already be set, since the size check asks it for the row stride. The
// palette information is dropped on success and has to be supplied again.
int CRasterImage::Create(int32_t nWidth, int32_t nHeight, const uint8_t*, int nRotation, bool bInverted,
                         bool bMirrored, int nShrinkMode, bool bCellPreviews, int nRowOrder) {
    if (nWidth < 1 || nHeight < 1 || (nRotation != 0 && !IsQuarterOrHalf(nRotation)))
        return 0;
    // Sizes come from files: a row's bytes must be countable, and the whole image no larger than
    // its cell table and stores can hold.
    if (int64_t(nWidth) * 3 + 3 > INT32_MAX ||
        uint64_t(m_pPrototype->RowStride(nWidth)) * uint64_t(nHeight) > kLargestImage)
        return 0;
    m_pDibInfo.reset();
    m_cells.clear();
    m_writeRow.clear();
    m_cellRights.clear();
    m_cellBottoms.clear();
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    // Rounds up, so a partly filled last cell counts: one pixel more than a cell gives (kCellSize
    // + 1 + kCellSize - 1) / kCellSize = 2.
    m_nCellsX = (nWidth + kCellSize - 1) / kCellSize;
    m_nCellsY = (nHeight + kCellSize - 1) / kCellSize;
    m_nViewRotation = nRotation;
    m_bInverted = m_bInvertedWorking = bInverted;
    m_bMirrored = m_bMirroredWorking = bMirrored;
    m_nRowsPut = 0;
    m_nBandRowsDone = 0;
    m_bPreviewsWanted = bCellPreviews;
    SetShrinkMode(nShrinkMode);
    m_nRowOrder = nRowOrder ? 1 : 0;
    m_bWriting = true;
    m_bReading = false;
    m_bCellsFiled = false;
    // Size alone does not send the cells to files: the image must exceed the memory budget and the
    // option must be on.
    m_bUseTempFiles = uint64_t(m_pPrototype->RowStride(nWidth)) * uint64_t(nHeight) > kMemoryBudget &&
                      (m_nTileStoreOptions & CTileStoreOptions::kTempFiles);
    return 1;
}

// Needs the cell counts that Create works out. If memory runs out, both tables are emptied first,
// so that AppendRows and BeginRead refuse the image.
void CRasterImage::SetUpCellTables() {
    try {
        m_cells.clear();
        m_cells.resize(size_t(m_nCellsX) * size_t(m_nCellsY));
        m_writeRow.clear();
        m_writeRow.resize(size_t(m_nCellsX));
    } catch (const std::bad_alloc&) {
        m_cells.clear();
        m_writeRow.clear();
        throw CMemoryException();
    }
    m_nRowBytes = m_pPrototype->RowBytes(m_nWidth);
    m_nRowStride = m_pPrototype->RowStride(m_nWidth);
    BuildCellEdges();
    StartScreenImage();
}

// Takes the right edges from the first row of cells and the bottom edges from the first column.
// Filed cells are asked for their real edges, because a turn can put the narrow cell first: with
// cells of 100, a width of 250 turned by 180 has edges 50, 150, 250. Otherwise the edges are plain
// multiples of the cell size, and the last may lie beyond the image.
void CRasterImage::BuildCellEdges() {
    m_cellRights.resize(size_t(m_nCellsX));
    m_cellBottoms.resize(size_t(m_nCellsY));
    for (int32_t c = 0; c < m_nCellsX; ++c) {
        const CBandBuffer* pCell = m_bCellsFiled ? m_cells[size_t(c)].get() : nullptr;
        m_cellRights[size_t(c)] = pCell ? pCell->Rect().right : (c + 1) * kCellSize;
    }
    for (int32_t r = 0; r < m_nCellsY; ++r) {
        const CBandBuffer* pCell = m_bCellsFiled ? m_cells[size_t(r) * size_t(m_nCellsX)].get() : nullptr;
        m_cellBottoms[size_t(r)] = pCell ? pCell->Rect().bottom : (r + 1) * kCellSize;
    }
}

// A file store is 256 plus the codec's number, or just 256 when the cells are not to be
// compressed.
uint32_t CRasterImage::NewBandKind() const {
    if (!m_bUseTempFiles)
        return MemoryStoreKind();
    return 256 + ((m_nTileStoreOptions & CTileStoreOptions::kCompress) ? FileCodec() : 0);
}

// Takes all nCount rows or none. Each pass of the outer loop gives the current row of bands as
// many rows as it still has room for, so one call may finish several rows of bands or leave one
// open for the next call.
int32_t CRasterImage::AppendRows(const uint8_t* pSrc, int32_t nCount) {
    // Only while writing: an image open for reading has no band row to write into.
    if (!m_bWriting || m_cells.empty() || !pSrc || nCount < 1 || nCount > m_nHeight - m_nRowsPut)
        return 0;
    const size_t nStride = size_t(m_nRowStride);
    const size_t nCellBytes = size_t(m_pPrototype->RowBytes(kCellSize));
    int32_t nPlaced = 0;
    while (nPlaced < nCount) {
        int32_t k = 0;
        const uint8_t* pBlock = nullptr;
        for (int32_t c = 0; c < m_nCellsX; ++c) {
            auto& pBand = m_writeRow[size_t(c)];
            // A slot is empty at the start and after its band was filed. m_nRowsPut moves on only
            // after the column loop, so all bands of one row are placed from the same r.
            if (!pBand) {
                const int32_t r = m_nRowsPut;
                CDeviceRect rect = {c * kCellSize, 0, std::min(c * kCellSize + kCellSize, m_nWidth), 0};
                if (m_nRowOrder == 0) {
                    rect.top = r;
                    rect.bottom = std::min(r + kCellSize, m_nHeight);
                } else if (r == 0 && m_nHeight % kCellSize) {
                    rect.top = m_nHeight - m_nHeight % kCellSize;
                    rect.bottom = m_nHeight;
                } else {
                    rect.top = m_nHeight - r - kCellSize;
                    rect.bottom = m_nHeight - r;
                }
                pBand = m_pPrototype->NewSameKind();
                pBand->BeginWrite(rect, NewBandKind(), m_nRowOrder == 1);
            }
            if (c == 0) {
                // The bands of a row have equal heights and fill together, so the first column
                // settles k for all of them.
                k = std::min(pBand->Height() - pBand->RowsDone(), nCount - nPlaced);
                // In order 0 the topmost rows lie at the end of the buffer. With 10 rows to place
                // and room for 4, the first block starts at row 6 and the second, of 6 rows, at
                // row 0.
                pBlock = m_nRowOrder == 0 ? pSrc + size_t(nCount - nPlaced - k) * nStride
                                          : pSrc + size_t(nPlaced) * nStride;
            }
            pBand->WriteRowsStrided(pBlock + nCellBytes * size_t(c), k, nStride);
            if (pBand->IsComplete()) {
                pBand->FinishRows();
                // StoreBand takes ownership and empties the slot, but the band itself lives on in
                // m_cells, so this pointer can still be used to end it.
                CBandBuffer* pFiled = pBand.get();
                StoreBand(std::move(pBand));
                pFiled->End(true);
            }
        }
        nPlaced += k;
        m_nRowsPut += k;
    }
    return nCount;
}

// Files a band in the grid as it will be after mirroring and turning. The index is computed first,
// from the band's source rectangle, because Mirror and Rotate move the band. Mirroring comes
// before turning, in the same order as in CellIndexAt; swapping them would send pixels and index
// to different places.
int CRasterImage::StoreBand(std::unique_ptr<CBandBuffer> pBand) {
    ++m_nCellChanges;
    const bool bOpened = !pBand->IsOpen();
    // A band that arrives closed, as one from RotateQuarter can be, is opened for the work and
    // closed again below; one that arrives open is left for the caller to end.
    if (bOpened)
        pBand->BeginRead(0, false);
    int32_t nIndex = 0;
    CellIndexAt({pBand->Rect().left, pBand->Rect().top}, nIndex);
    // Always the index in the grid being filed: a cell filed anew by a turn moves.
    pBand->SetCellIndex(nIndex);
    if (m_bMirroredWorking)
        pBand->Mirror({m_nWidth - pBand->Rect().right, pBand->Rect().top});
    if (m_bInvertedWorking && InvertsOnFiling())
        pBand->Invert();
    if (IsQuarterOrHalf(m_nViewRotation)) {
        CDeviceRect turned = pBand->Rect();
        TurnRect(m_nViewRotation, turned);
        pBand->Rotate(m_nViewRotation, {turned.left, turned.top});
    }
    RefreshCell(*pBand);
    if (bOpened)
        pBand->End(true);
    m_cells[size_t(nIndex)] = std::move(pBand);
    return 1;
}

// The right and bottom borders are accepted, so the column or row found can be one past the last;
// CellIndexAt turns those away.
bool CRasterImage::CellAt(const CDevicePoint& point, int32_t& nColumn, int32_t& nRow) const {
    nColumn = nRow = -1;
    if (point.x < 0 || point.y < 0 || point.x > m_nWidth || point.y > m_nHeight)
        return false;
    if (!m_cellRights.empty()) {
        // Finds the first edge beyond the point, so a point on an edge belongs to the next cell:
        // with edges 100, 200, 250, x = 100 gives column 1 and x = 250 gives 3.
        nColumn = int32_t(std::upper_bound(m_cellRights.begin(), m_cellRights.end(), point.x) -
                          m_cellRights.begin());
        nRow = int32_t(std::upper_bound(m_cellBottoms.begin(), m_cellBottoms.end(), point.y) -
                       m_cellBottoms.begin());
        return true;
    }
    // Without edge tables the division is a first guess, corrected by the real edges of the cells
    // in the first row and column, which need not be multiples of the cell size after a turn.
    nColumn = point.x / kCellSize;
    nRow = point.y / kCellSize;
    for (int32_t c = 0; c < m_nCellsX && !m_cells.empty(); ++c)
        if (const CBandBuffer* pCell = m_cells[size_t(c)].get(); pCell && point.x < pCell->Rect().right) {
            nColumn = c;
            break;
        }
    for (int32_t r = 0; r < m_nCellsY && !m_cells.empty(); ++r)
        if (const CBandBuffer* pCell = m_cells[size_t(r) * size_t(m_nCellsX)].get();
            pCell && point.y < pCell->Rect().bottom) {
            nRow = r;
            break;
        }
    return true;
}

// Maps a point of the source image to its cell's index in the turned grid, while m_nCellsX and
// m_nCellsY still count the source grid. For 3 columns by 2 rows, the top right cell (c = 2, r =
// 0) gets (3 - 1 - 2) x 2 + 0 = 0 at 90, (2 - 0) x 3 - 2 - 1 = 3 at 180 and 2 x 3 - 0 - 1 = 5 at
// 270.
bool CRasterImage::CellIndexAt(const CDevicePoint& point, int32_t& nIndex) const {
    int32_t c = 0;
    int32_t r = 0;
    if (!CellAt(point, c, r) || c >= m_nCellsX || r >= m_nCellsY)
        return false;
    if (m_bMirroredWorking)
        c = m_nCellsX - 1 - c;
    switch (m_nViewRotation) {
    case 90:
        nIndex = (m_nCellsX - 1 - c) * m_nCellsY + r;
        break;
    case 180:
        nIndex = (m_nCellsY - r) * m_nCellsX - c - 1;
        break;
    case 270:
        nIndex = m_nCellsY * (c + 1) - r - 1;
        break;
    default:
        nIndex = r * m_nCellsX + c;
    }
    return true;
}

// Turns positions on cell borders, not pixels, which is why the far borders are valid and nothing
// is reduced by 1. In an image 300 wide and 200 high, the corner (300, 0) goes to (0, 0) at 90 and
// to (200, 300) at 270.
bool CRasterImage::TurnPoint(int nRotation, CDevicePoint& point) const {
    if (point.x < 0 || point.y < 0 || point.x > m_nWidth || point.y > m_nHeight)
        return false;
    const CDevicePoint p = point;
    if (nRotation == 90)
        point = {p.y, m_nWidth - p.x};
    else if (nRotation == 180)
        point = {m_nWidth - p.x, m_nHeight - p.y};
    else if (nRotation == 270)
        point = {m_nHeight - p.y, p.x};
    return true;
}

bool CRasterImage::TurnRect(int nRotation, CDeviceRect& rect) const {
    CDevicePoint a = {rect.left, rect.top};
    CDevicePoint b = {rect.right, rect.bottom};
    if (!TurnPoint(nRotation, a) || !TurnPoint(nRotation, b))
        return false;
    // A turn can swap which corner is the upper left. In a 300 by 200 image, the rectangle 200, 0,
    // 300, 100 turned by 90 gives the corners (0, 100) and (100, 0), ordered here to 0, 0, 100,
    // 100.
    rect = CDeviceRect{a.x, a.y, b.x, b.y}.Normalized();
    return true;
}

// Drops the cell rows for which no rows came. The cells are already filed in turned order while
// the sizes are still those of the source, so EndPutRows calls this before it swaps them.
void CRasterImage::TrimToRowsPut() {
    const int32_t nKeptRows = (m_nRowsPut + kCellSize - 1) / kCellSize;
    const size_t nx = size_t(m_nCellsX);
    const size_t ny = size_t(m_nCellsY);
    const size_t nKept = size_t(nKeptRows);
    if (nKept != ny) {
        std::vector<std::unique_ptr<CBandBuffer>> kept;
        if (m_nViewRotation == 0 || m_nViewRotation == 180) {
            // With rows written from the top, the filled cells stand at the front of the table, or
            // at its back after a half turn.
            const size_t nFirst = m_nViewRotation == 0 ? 0 : (ny - nKept) * nx;
            for (size_t i = 0; i < nx * nKept; ++i)
                kept.push_back(std::move(m_cells[nFirst + i]));
        } else {
            // A quarter turn files a source band row as a column: each group of ny keeps its part.
            for (size_t g = 0; g < nx; ++g)
                for (size_t i = 0; i < nKept; ++i)
                    kept.push_back(std::move(m_cells[g * ny + (m_nViewRotation == 90 ? i : ny - nKept + i)]));
        }
        m_cells = std::move(kept);
    }
    // At 180 and 270 the cells were placed by distance from the old bottom edge, so losing rows
    // shifts them. With 150 of 250 rows written and a half turn, source rows 0 to 100 were filed
    // at 150 to 250 and move up by 100 to 50 to 150.
    const int32_t nDelta = m_nHeight - m_nRowsPut;
    for (auto& pCell : m_cells) {
        if (!pCell || (m_nViewRotation != 180 && m_nViewRotation != 270))
            continue;
        const CDeviceRect r = pCell->Rect();
        const CDevicePoint origin = m_nViewRotation == 180 ? CDevicePoint{r.left, r.top - nDelta}
                                                           : CDevicePoint{r.left - nDelta, r.top};
        pCell->Move(origin);
    }
    m_nHeight = m_nRowsPut;
    m_nCellsY = nKeptRows;
}

// Ends a write or a read; with neither under way it returns 0. Without bCommit the open bands are
// thrown away, while cells filed earlier stay in the table with gaps beside them. For a read
// bCommit makes no difference.
int CRasterImage::EndPutRows(bool bCommit) {
    if (m_bWriting) {
        bool bScreenKept = false;
        if (bCommit && m_nRowsPut > 0) {
            for (auto& pBand : m_writeRow) {
                if (!pBand)
                    continue;
                pBand->FinishRows();
                CBandBuffer* pFiled = pBand.get();
                StoreBand(std::move(pBand));
                pFiled->End(true);
            }
            // The screen image kept up while the cells were filed shows them as they now are, unless the
            // picture loses the rows never written.
            bScreenKept = ScreenImageIsCurrent() && m_nRowsPut == m_nHeight;
            // Trimming sets m_nHeight to m_nRowsPut, so the comparison for bScreenKept has to be
            // made before it.
            if (m_nRowsPut < m_nHeight)
                TrimToRowsPut();
            if (m_nViewRotation == 90 || m_nViewRotation == 270) {
                std::swap(m_nCellsX, m_nCellsY);
                std::swap(m_nWidth, m_nHeight);
                m_nRowBytes = m_pPrototype->RowBytes(m_nWidth);
                m_nRowStride = m_pPrototype->RowStride(m_nWidth);
            }
            m_bCellsFiled = true;
            // StoreBand has worked these into the cells; left set, they would be applied a second
            // time on reading.
            m_bMirroredWorking = false;
            m_bInvertedWorking = false;
            m_nViewRotation = 0;
            m_screen.m_bInverted = m_bInvertedWorking;
        }
        if (!bScreenKept)
            m_screen = {};
        m_writeRow.clear();
        m_bWriting = false;
    } else if (m_bReading) {
        for (auto& pCell : m_cells)
            if (pCell && pCell->IsOpen())
                pCell->End(true);
    } else {
        return 0;
    }
    m_bReading = false;
    m_nRowOrder = 0;
    // The edges describe the grid before the turn. Without them CellAt asks the filed cells.
    m_cellRights.clear();
    m_cellBottoms.clear();
    return m_bCellsFiled ? 1 : 0;
}

int CRasterImage::BeginRead(int nRotation, int nRowOrder) {
    // An image whose writing was thrown away has holes where its last cells would be.
    const bool bComplete = !m_cells.empty() && std::all_of(m_cells.begin(), m_cells.end(),
                                                           [](const auto& p) { return p != nullptr; });
    if (!bComplete || m_bWriting || (nRotation != 0 && !IsQuarterOrHalf(nRotation)))
        return 0;
    // Cells left open by an earlier read are closed, so that ReadRows opens them anew and starts
    // from the first row.
    for (auto& pCell : m_cells)
        if (pCell->IsOpen())
            pCell->End(true);
    m_nReadRotation = nRotation;
    m_nRowOrder = nRowOrder ? 1 : 0;
    m_nRowsPut = 0;
    m_nBandRowsDone = 0;
    m_bReading = true;
    return 1;
}

// Lists, from left to right, the cells that make up band row k of the turned picture. With 3
// columns and 2 rows, k = 0 and order 0, a turn of 90 takes the last column from top to bottom,
// 180 the bottom row from right to left, and 270 the first column from bottom to top. Reading
// upwards counts k from the other end.
std::vector<CBandBuffer*> CRasterImage::BandRowForRead(int32_t k) const {
    std::vector<CBandBuffer*> cells;
    const int32_t nx = m_nCellsX;
    const int32_t ny = m_nCellsY;
    const auto at = [&](int32_t c, int32_t r) { return m_cells[size_t(r) * size_t(nx) + size_t(c)].get(); };
    const bool bUp = m_nRowOrder == 1;
    switch (m_nReadRotation) {
    case 180:
        for (int32_t c = nx - 1; c >= 0; --c)
            cells.push_back(at(c, bUp ? k : ny - 1 - k));
        break;
    case 90:
        for (int32_t r = 0; r < ny; ++r)
            cells.push_back(at(bUp ? k : nx - 1 - k, r));
        break;
    case 270:
        for (int32_t r = ny - 1; r >= 0; --r)
            cells.push_back(at(bUp ? nx - 1 - k : k, r));
        break;
    default:
        for (int32_t c = 0; c < nx; ++c)
            cells.push_back(at(c, bUp ? ny - 1 - k : k));
    }
    return cells;
}

void CRasterImage::CloseBandRow(const std::vector<CBandBuffer*>& cells) {
    for (CBandBuffer* pCell : cells)
        pCell->End(true);
    ++m_nBandRowsDone;
}

// Builds each row of the turned picture from one row of every cell in the current band row. For a
// quarter turn the height is the stored width, and the limit on nCount follows that. Here
// m_nRowsPut counts the rows already read.
int32_t CRasterImage::ReadRows(uint8_t* pDst, int32_t nCount) {
    const bool bQuarter = m_nReadRotation == 90 || m_nReadRotation == 270;
    const int32_t nRows = bQuarter ? m_nWidth : m_nHeight;
    if (!m_bReading || m_cells.empty() || !pDst || nCount < 1 || nCount > nRows - m_nRowsPut)
        return 0;
    const int32_t nPixels = bQuarter ? m_nHeight : m_nWidth;
    const size_t nBlockStride = size_t(m_pPrototype->RowStride(nPixels));
    std::vector<uint8_t> scratch;
    try {
        scratch.resize(size_t(m_pPrototype->RowStride(kCellSize)));
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    for (int32_t i = 0; i < nCount; ++i) {
        // In order 0 the first row goes last in the buffer: of 3 rows, the first is written at row
        // 2.
        uint8_t* pRow = pDst + size_t(m_nRowOrder == 0 ? nCount - 1 - i : i) * nBlockStride;
        const std::vector<CBandBuffer*> cells = BandRowForRead(m_nBandRowsDone);
        int32_t nDone = 0;
        for (CBandBuffer* pCell : cells) {
            if (!pCell->IsOpen() && !pCell->BeginRead(m_nReadRotation, m_nRowOrder == 1))
                throw CMemoryException();
            const int32_t nCellPixels = bQuarter ? pCell->Height() : pCell->Width();
            // The first cell starts at pixel 0 and can be read straight into the row. The others
            // go through scratch, because PutPixels places them by pixel offset, which for pixels
            // smaller than a byte need not be a byte boundary.
            if (nDone == 0) {
                pCell->ReadRows(pRow, 1);
            } else {
                pCell->ReadRows(scratch.data(), 1);
                m_pPrototype->PutPixels(pRow, nDone, scratch.data(), nCellPixels);
            }
            nDone += nCellPixels;
        }
        if (m_bInvertedWorking)
            m_pPrototype->CopyInverted(pRow, pRow, nDone);
        // Reversing the joined row mirrors the order of the cells and the pixels inside them in
        // one step.
        if (m_bMirroredWorking)
            m_pPrototype->ReverseRow(pRow, nDone);
        // The cells of a band row are read in step, so the first one speaks for all. Closing them
        // advances m_nBandRowsDone, and the next pass picks the next band row.
        if (cells.front()->IsComplete())
            CloseBandRow(cells);
    }
    m_nRowsPut += nCount;
    return nCount;
}

std::unique_ptr<CRasterImage> CRasterImage::Clone(CProgressSink* pProgress) const {
    auto pCopy = NewInstance();
    pCopy->m_nWidth = m_nWidth;
    pCopy->m_nHeight = m_nHeight;
    pCopy->m_nCellsX = m_nCellsX;
    pCopy->m_nCellsY = m_nCellsY;
    pCopy->m_bMirrored = m_bMirrored;
    pCopy->m_bMirroredWorking = m_bMirroredWorking;
    pCopy->m_bInverted = m_bInverted;
    pCopy->m_bInvertedWorking = m_bInvertedWorking;
    pCopy->m_nRowStride = m_nRowStride;
    pCopy->m_nRowBytes = m_nRowBytes;
    pCopy->m_nStretchMode = m_nStretchMode;
    pCopy->m_bCellsFiled = m_bCellsFiled;
    pCopy->m_bPreviewsWanted = m_bPreviewsWanted;
    pCopy->m_nForegroundIndex = m_nForegroundIndex;
    pCopy->m_nShrinkMode = m_nShrinkMode;
    pCopy->m_nTileStoreOptions = m_nTileStoreOptions;
    pCopy->m_bUseTempFiles = m_bUseTempFiles;
    // The copy is idle: an open band row and pending turns stay with this image.
    if (!m_bWriting)
        pCopy->m_nViewRotation = m_nViewRotation;
    if (m_pDibInfo)
        pCopy->m_pDibInfo = m_pDibInfo->Clone();
    try {
        pCopy->m_cells.resize(m_cells.size());
        // Gaps stay gaps: a cell that was never filed is null in the copy too, and BeginRead
        // refuses it as it does here.
        for (size_t i = 0; i < m_cells.size(); ++i)
            if (m_cells[i]) {
                pCopy->m_cells[i] = m_cells[i]->Duplicate();
                if (pProgress && i % size_t(m_nCellsX) == 0)
                    pProgress->OffsetPos(m_cells[i]->Rect().bottom / (m_nHeight < 32768 ? 1 : 8));
            }
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    CopyKindTo(*pCopy);
    return pCopy;
}

// The base has nothing further to copy. Clone calls this last, when the copy already has its
// cells.
void CRasterImage::CopyKindTo(CRasterImage&) const {}

// Turns the stored image by filing every cell again through StoreBand, which also works any
// pending mirroring into the pixels. All cells must be present and no write under way.
int CRasterImage::RotateQuarter(int nAngle, CProgressSink* pProgress) {
    if (!IsQuarterOrHalf(nAngle) || m_bWriting || m_cells.empty() ||
        !std::all_of(m_cells.begin(), m_cells.end(), [](const auto& p) { return p != nullptr; }))
        return 0;
    EndPutRows(true); // a read in progress ends
    // The cell edges come from the cells being turned, before their table is emptied.
    m_bCellsFiled = true;
    // During the loop m_cells is only partly filled, so CellAt has to find its way by these edges
    // and not by the cells.
    BuildCellEdges();
    std::vector<std::unique_ptr<CBandBuffer>> old = std::move(m_cells);
    m_cells.clear();
    m_cells.resize(old.size());
    m_nViewRotation = nAngle;
    for (size_t i = 0; i < old.size(); ++i) {
        if (pProgress && i % size_t(m_nCellsX) == 0)
            pProgress->OffsetPos(old[i]->Height());
        StoreBand(std::move(old[i]));
    }
    // Swapped only after the loop, because CellIndexAt and TurnRect work from the sizes before the
    // turn.
    if (nAngle != 180) {
        std::swap(m_nCellsX, m_nCellsY);
        std::swap(m_nWidth, m_nHeight);
        m_nRowBytes = m_pPrototype->RowBytes(m_nWidth);
        m_nRowStride = m_pPrototype->RowStride(m_nWidth);
    }
    m_bMirrored = m_bMirroredWorking = false;
    // A kind that does not invert on filing keeps its flags, so its inversion is still applied on
    // reading.
    if (InvertsOnFiling())
        m_bInverted = m_bInvertedWorking = false;
    m_nViewRotation = 0;
    m_cellRights.clear();
    m_cellBottoms.clear();
    return 1;
}

// nColour has red in the low byte, palette entries have blue there. Without a palette the result
// is the colour itself with the two swapped: 0x0000FF becomes 0xFF0000. Otherwise the entry with
// the smallest sum of squared differences wins, and the lowest index among equals.
int32_t CRasterImage::NearestIndex(uint32_t nColour) const {
    if (!m_pDibInfo)
        return -1;
    const int nCount = m_pDibInfo->ColourCount();
    if (nCount == 0)
        return int32_t(((nColour & 0xFF) << 16) | (nColour & 0xFF00) | ((nColour >> 16) & 0xFF));
    const int r = int(nColour & 0xFF);
    const int g = int((nColour >> 8) & 0xFF);
    const int b = int((nColour >> 16) & 0xFF);
    // Above the largest possible distance, 3 x 255 x 255 = 195075, so the first entry is always
    // taken as a start.
    int64_t nBest = 20000000;
    int32_t nBestIndex = 0;
    for (int i = 0; i < nCount; ++i) {
        const uint32_t e = m_pDibInfo->Colour(i);
        const int dr = int((e >> 16) & 0xFF) - r;
        const int dg = int((e >> 8) & 0xFF) - g;
        const int db = int(e & 0xFF) - b;
        const int64_t d = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
        if (d == 0)
            return i;
        if (d < nBest) {
            nBest = d;
            nBestIndex = i;
        }
    }
    return nBestIndex;
}

// Drops the entry's top byte and swaps red and blue, so a valid colour is never negative and -1
// can mean no such entry.
int32_t CRasterImage::PaletteColour(int32_t nIndex) const {
    if (!m_pDibInfo || nIndex < 0 || nIndex >= m_pDibInfo->ColourCount())
        return -1;
    const uint32_t e = m_pDibInfo->Colour(nIndex);
    return int32_t(((e & 0xFF) << 16) | (e & 0xFF00) | ((e >> 16) & 0xFF));
}

int32_t CRasterImage::BackgroundColour() const {
    return PaletteColour(BackgroundIndex());
}

// Wants an exact match, unlike NearestIndex, and takes the first of equal entries. A colour with
// anything in its top byte matches none.
int32_t CRasterImage::SetBackgroundColour(uint32_t nColour) {
    for (int i = 0; m_pDibInfo && i < m_pDibInfo->ColourCount(); ++i)
        if (uint32_t(PaletteColour(i)) == nColour)
            return SetBackgroundIndex(i);
    return -1;
}

// Returns the index that was set before, or -1 when the new one is refused and nothing changes.
int32_t CRasterImage::SetForegroundIndex(int32_t nIndex) {
    if (!m_pDibInfo || nIndex < 0 || nIndex >= m_pDibInfo->ColourCount())
        return -1;
    return std::exchange(m_nForegroundIndex, nIndex);
}

// On a match the result is the previous foreground index, not the one found.
int32_t CRasterImage::SetForegroundColour(uint32_t nColour) {
    for (int i = 0; m_pDibInfo && i < m_pDibInfo->ColourCount(); ++i)
        if (uint32_t(PaletteColour(i)) == nColour)
            return SetForegroundIndex(i);
    return -1;
}

int CRasterImage::GetPaletteEntries(uint8_t* pDst) const {
    if (!pDst || !m_pDibInfo || !m_pDibInfo->ColourTable())
        return 0;
    // Copies the whole table, so pDst must have room for TableSize() bytes.
    std::memcpy(pDst, m_pDibInfo->ColourTable(), m_pDibInfo->TableSize());
    return 1;
}

// Touches no cell: ReadRows applies the working flag to each row it delivers. Returns the state
// before the call.
bool CRasterImage::ToggleInvert() {
    const bool bWas = m_bInverted;
    m_bInverted = !m_bInverted;
    m_bInvertedWorking = !m_bInvertedWorking;
    SwapScreenImages();
    return bWas;
}

void CRasterImage::ToggleMirror() {
    m_bMirrored = !m_bMirrored;
    m_bMirroredWorking = !m_bMirroredWorking;
}

// Hands the sink, for each cell row that meets rect, the opened cells from left to right and the
// rows y0 up to but not including y1, in image coordinates. The cells are closed once the sink
// returns, so it must not keep them for reading later. No cell may be missing from the table.
void CRasterImage::ForEachCellRow(
    const CDeviceRect& rect, CProgressSink* pProgress,
    const std::function<void(const std::vector<CBandBuffer*>&, int32_t, int32_t)>& sink) {
    for (int32_t r = 0; r < m_nCellsY; ++r) {
        const CDeviceRect band = m_cells[size_t(r) * size_t(m_nCellsX)]->Rect();
        const int32_t y0 = std::max(rect.top, band.top);
        const int32_t y1 = std::min(rect.bottom, band.bottom);
        if (y0 >= y1)
            continue;
        std::vector<CBandBuffer*> cells;
        for (int32_t c = 0; c < m_nCellsX; ++c) {
            CBandBuffer* pCell = m_cells[size_t(r) * size_t(m_nCellsX) + size_t(c)].get();
            // Both ends are half open: a cell that stops exactly at rect.left is left out, so each
            // listed cell has at least one column to give.
            if (pCell->Rect().right > rect.left && pCell->Rect().left < rect.right) {
                if (!pCell->IsOpen() && !pCell->BeginRead(0, false))
                    throw CMemoryException();
                cells.push_back(pCell);
            }
        }
        sink(cells, y0, y1);
        for (CBandBuffer* pCell : cells)
            pCell->End(true);
        if (pProgress)
            pProgress->OffsetPos(y1 - y0);
    }
}

// Gives the overlap in the cell's own columns: a cell from 100 to 200 and a rect from 150 to 400
// give 50 and 100.
void CRasterImage::CellSpan(const CBandBuffer& cell, const CDeviceRect& rect, int32_t& x0, int32_t& x1) {
    x0 = std::max(rect.left, cell.Rect().left) - cell.Rect().left;
    x1 = std::min(rect.right, cell.Rect().right) - cell.Rect().left;
}

// Joins one image row from the cells that ForEachCellRow opened; y must lie in their rows, and
// pPart must hold the widest span of a single cell. The result counts pixels and is smaller than
// the width of rect where rect reaches past the image. The working flags are not applied here.
int32_t CRasterImage::GatherRow(const std::vector<CBandBuffer*>& cells, const CDeviceRect& rect, int32_t y,
                                uint8_t* pRow, uint8_t* pPart) const {
    int32_t nDone = 0;
    for (CBandBuffer* pCell : cells) {
        int32_t x0 = 0;
        int32_t x1 = 0;
        CellSpan(*pCell, rect, x0, x1);
        pCell->ReadSpan(pPart, y - pCell->Rect().top, x0, x1);
        m_pPrototype->PutPixels(pRow, nDone, pPart, x1 - x0);
        nDone += x1 - x0;
    }
    return nDone;
}
