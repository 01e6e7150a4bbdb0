/*
 * Finds small connected groups of dark or light pixels while an image streams through a ring of
 * rows, and erases them there. Process hands each source row to PutRow; once the ring is full it
 * searches row 1, writes it out and turns the ring, so labels given to lower rows carry over to
 * later searches. The byte-pixel filter puts a second ring in front, where a row waits for the
 * rows below it that its median needs. Setup must come before Process, and a call with bLast
 * empties the rings for another image.
 */
#include "raster/DotFilter.h"

#include "raster/ZeroedTable.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Direction 0 is right and the numbers run counter-clockwise: 2 is up, 4 left, 6 down. y grows
// downward.
constexpr std::array<int, 8> kDx = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr std::array<int, 8> kDy = {0, -1, -1, -1, 0, 1, 1, 1};

// The directions a search goes on in after arriving in each direction; the last continues the chain.
const std::array<std::vector<int>, 8> kContinuations = {{
    {1, 0, 7},
    {7, 0, 1, 2, 3},
    {1, 2, 3},
    {5, 1, 2, 3, 4},
    {5, 4, 3},
    {7, 6, 5, 4, 3},
    {7, 6, 5},
    {7, 0, 6, 1, 5},
}};

// Right, down-right, down and down-left; TouchesKept looks at the pixels to the left and above
// before a search starts.
constexpr std::array<int, 4> kFirstSteps = {0, 7, 6, 5};
constexpr int kThreshold = 8;

std::vector<std::vector<uint8_t>> ZeroedRows(size_t nRows, size_t nLength) {
    std::vector<std::vector<uint8_t>> rows(nRows);
    for (auto& row : rows)
        row = ZeroedTable<uint8_t>(nLength);
    return rows;
}

} // namespace

int CSpeckFilter::Setup(int32_t nWidth, int32_t nBytesPerRow, int nSize, bool, int nMode) {
    if (nWidth < 1 || nSize < 0 || nBytesPerRow < 1)
        return 0;
    m_nWidth = nWidth;
    m_nBytesPerRow = nBytesPerRow;
    m_nSize = nSize;
    m_nMode = nMode;
    // Row 0 lies above the searched row and S rows lie below it. With S = 3 a column of pixels
    // starting in row 1 can reach row 4, where its fourth pixel proves it too large.
    const size_t nRows = size_t(nSize) + 2;
    m_rows = ZeroedRows(nRows, size_t(nBytesPerRow));
    m_labels = ZeroedRows(nRows, size_t(nWidth));
    m_medians = KeepsMedians() ? ZeroedRows(nRows, size_t(nBytesPerRow)) : decltype(m_medians){};
    m_visited.clear();
    m_visited.reserve(nRows);
    m_nFirst = 0;
    m_nFilled = 0;
    return 1;
}

void CSpeckFilter::Release() {
    m_rows.clear();
    m_labels.clear();
    m_medians.clear();
    m_visited.clear();
    m_nFilled = 0;
}

int32_t CSpeckFilter::Process(uint8_t* pRows, int32_t nCount, bool bLast) {
    if (m_rows.empty())
        return 0;
    if (bLast)
        return DeliverHeld(pRows);
    int32_t nOut = 0;
    for (int32_t i = 0; i < nCount; ++i) {
        PutRow(pRows + size_t(i) * size_t(m_nBytesPerRow));
        if (m_nFilled < m_nSize + 2)
            continue;
        // Erased dark pixels are relabelled light, so in mode 1 the second pass counts them with
        // the light pixels around them. The dark pass must therefore come first.
        SearchRow(dark, darkKept, light);
        if (m_nMode == 1)
            SearchRow(light, lightKept, none);
        // Rows come out no faster than they go in, so this never overwrites a row still to enter.
        std::memcpy(pRows + size_t(nOut++) * size_t(m_nBytesPerRow), WindowRow(1), size_t(m_nBytesPerRow));
        TurnRing();
    }
    return nOut;
}

void CSpeckFilter::PutRow(const uint8_t* pRow) {
    EnterWindowRow(pRow, nullptr);
}

void CSpeckFilter::EnterWindowRow(const uint8_t* pRow, const uint8_t* pMedian) {
    // The first row also stands above itself, so that it is searched like the others.
    const bool bFirst = m_nFilled == 0;
    const int32_t nFrom = bFirst ? 0 : m_nFilled;
    const int32_t nTo = bFirst ? m_nSize + 2 : m_nFilled + 1;
    for (int32_t y = nFrom; y < nTo; ++y) {
        std::memcpy(WindowRow(y), pRow, size_t(m_nBytesPerRow));
        if (pMedian)
            std::memcpy(MedianOf(y), pMedian, size_t(m_nBytesPerRow));
        LabelRow(pRow, pMedian, LabelsOf(y));
    }
    // Only two rows count as filled after the first one, though the whole ring was written; the
    // others are overwritten as rows arrive. With S = 3 the ring is full at the fourth source row,
    // so output lags three rows behind.
    m_nFilled = bFirst ? 2 : m_nFilled + 1;
}

void CSpeckFilter::LabelRow(const uint8_t* pRow, const uint8_t*, uint8_t* pLabels) const {
    for (int32_t x = 0; x < m_nWidth; ++x)
        pLabels[x] = (pRow[x / 8] & (0x80 >> (x % 8))) ? dark : light;
}

void CSpeckFilter::ErasePixel(const Position& p) {
    // A flip serves both colours. It relies on each pixel standing once in m_visited, since a
    // second flip would undo the first.
    WindowRow(p.y)[p.x / 8] ^= uint8_t(0x80 >> (p.x % 8));
}

void CSpeckFilter::TurnRing() {
    m_nFirst = (m_nFirst + 1) % (m_nSize + 2);
    --m_nFilled;
}

int32_t CSpeckFilter::DeliverWindow(uint8_t* pRows) {
    int32_t nOut = 0;
    // Row 0 is skipped: it has been delivered already or is the copy standing above the first row.
    for (int32_t y = 1; y < m_nFilled; ++y)
        std::memcpy(pRows + size_t(nOut++) * size_t(m_nBytesPerRow), WindowRow(y), size_t(m_nBytesPerRow));
    m_nFilled = 0;
    m_nFirst = 0;
    return nOut;
}

int32_t CSpeckFilter::DeliverHeld(uint8_t* pRows) {
    return DeliverWindow(pRows);
}

void CSpeckFilter::SearchRow(Label unvisited, Label kept, Label erased) {
    uint8_t* pLabels = LabelsOf(1);
    const uint8_t* pAbove = LabelsOf(0);
    for (int32_t x = 0; x < m_nWidth; ++x) {
        if (pLabels[x] != unvisited)
            continue;
        // Beside or under a kept pixel the group is part of a structure already found; the search
        // itself only sets out rightward and down.
        if (TouchesKept(pLabels, pAbove, x, kept)) {
            pLabels[x] = kept;
            continue;
        }
        // The whole group gets its final label below, lower rows included, so no visited mark
        // outlives its search and later rows see the kept pixels above them.
        const bool bTouching = Search(x, unvisited, kept);
        for (const Position& p : m_visited) {
            if (!bTouching)
                ErasePixel(p);
            LabelsOf(p.y)[p.x] = bTouching ? kept : erased;
        }
    }
}

bool CSpeckFilter::TouchesKept(const uint8_t* pLabels, const uint8_t* pAbove, int32_t x, Label kept) const {
    if (x > 0 && (pLabels[x - 1] == kept || pAbove[x - 1] == kept))
        return true;
    return pAbove[x] == kept || (x + 1 < m_nWidth && pAbove[x + 1] == kept);
}

bool CSpeckFilter::Search(int32_t x, Label unvisited, Label kept) {
    m_visited.clear();
    const Position start{x, 1};
    LabelsOf(1)[x] = visited;
    m_visited.push_back(start);
    bool bTouching = false;
    for (const int d : kFirstSteps)
        if (Step(start, d, unvisited, kept, bTouching))
            break;
    return bTouching;
}

// One step of the depth-first search; true when it ends the whole search.
bool CSpeckFilter::Step(const Position& from, int nDirection, Label unvisited, Label kept, bool& bTouching) {
    const Position p{from.x + kDx[size_t(nDirection)], from.y + kDy[size_t(nDirection)]};
    if (p.x < 0 || p.x >= m_nWidth || p.y < 0 || p.y >= m_nFilled)
        return false;
    uint8_t& label = LabelsOf(p.y)[p.x];
    if (label == kept)
        return bTouching = true;
    if (label != unvisited)
        return false;
    // Marked before going on, so the search cannot come back to this pixel and count it twice.
    label = visited;
    m_visited.push_back(p);
    // At S + 1 pixels the group is too large and the search stops without tracing the rest, whose
    // pixels are judged when their own row is searched. Each deeper call has added a pixel, so
    // this test also bounds the recursion.
    if (int(m_visited.size()) > m_nSize) {
        label = kept;
        return bTouching = true;
    }
    for (const int d : kContinuations[size_t(nDirection)])
        if (Step(p, d, unvisited, kept, bTouching))
            return true;
    return false;
}

int CSpeckFilter8::Setup(int32_t nWidth, int32_t nBytesPerRow, int nSize, bool bBackground, int nMode) {
    if (nBytesPerRow < int64_t(nWidth) * m_nChannels ||
        !CSpeckFilter::Setup(nWidth, nBytesPerRow, nSize, bBackground, nMode))
        return 0;
    // Forced odd so that the window has a middle row and column: S = 4 and S = 5 both give 5.
    m_nWindow = 2 * (nSize / 2) + 1;
    m_window = ZeroedRows(size_t(m_nWindow), size_t(nBytesPerRow));
    m_median = ZeroedTable<uint8_t>(size_t(nBytesPerRow));
    m_nWindowFirst = 0;
    m_nWindowFilled = 0;
    return 1;
}

void CSpeckFilter8::Release() {
    CSpeckFilter::Release();
    m_window.clear();
    m_median.clear();
    m_nWindowFilled = 0;
}

void CSpeckFilter8::PutRow(const uint8_t* pRow) {
    PushWindowRow(pRow);
    if (m_nWindowFilled < m_nWindow)
        return;
    MedianRow(m_median.data());
    EnterWindowRow(MedianWindowRow(m_nWindow / 2), m_median.data());
    TurnWindow();
}

void CSpeckFilter8::PushWindowRow(const uint8_t* pRow) {
    // The first row also fills the rows above the middle, standing in for the rows above the image.
    const bool bFirst = m_nWindowFilled == 0;
    const int32_t nFrom = bFirst ? 0 : m_nWindowFilled;
    const int32_t nTo = bFirst ? m_nWindow / 2 + 1 : m_nWindowFilled + 1;
    for (int32_t y = nFrom; y < nTo; ++y)
        std::memcpy(MedianWindowRow(y), pRow, size_t(BytesPerRow()));
    // With a window of 5 the first row fills rows 0 to 2, and two more rows complete the window
    // with that first row in the middle.
    m_nWindowFilled = nTo;
}

void CSpeckFilter8::TurnWindow() {
    m_nWindowFirst = (m_nWindowFirst + 1) % m_nWindow;
    --m_nWindowFilled;
}

void CSpeckFilter8::MedianRow(uint8_t* pOut) {
    for (int c = 0; c < m_nChannels; ++c)
        MedianChannel(c, pOut);
}

void CSpeckFilter8::MedianChannel(int nChannel, uint8_t* pOut) {
    const int32_t nWidth = Width();
    const int nHalf = m_nWindow / 2;
    // Zero-based place of the median among n x n values: 12 of 25 for n = 5. Whenever a median is
    // written out, nBelow <= nPosition < nBelow + histogram[nMedian] holds.
    const int nPosition = m_nWindow * m_nWindow / 2;
    std::array<int, 256> histogram{};
    // Columns beyond either edge repeat the edge pixel, so the histogram holds n x n values at
    // every x.
    auto value = [&](int32_t y, int32_t x) {
        return MedianWindowRow(
            y)[size_t(std::clamp(x, 0, nWidth - 1)) * size_t(m_nChannels) + size_t(nChannel)];
    };
    for (int32_t y = 0; y < m_nWindow; ++y)
        for (int32_t dx = -nHalf; dx <= nHalf; ++dx)
            ++histogram[value(y, dx)];
    int nMedian = 0;
    int nBelow = 0; // window values below the median
    for (; nBelow + histogram[size_t(nMedian)] <= nPosition; ++nMedian)
        nBelow += histogram[size_t(nMedian)];
    pOut[nChannel] = uint8_t(nMedian);
    for (int32_t x = 1; x < nWidth; ++x) {
        for (int32_t y = 0; y < m_nWindow; ++y) {
            const uint8_t nLeaving = value(y, x - nHalf - 1);
            const uint8_t nEntering = value(y, x + nHalf);
            --histogram[nLeaving];
            nBelow -= nLeaving < nMedian;
            ++histogram[nEntering];
            nBelow += nEntering < nMedian;
        }
        // If this loop runs, the next one does not: it stops with nBelow + histogram[nMedian]
        // still above nPosition.
        while (nBelow > nPosition)
            nBelow -= histogram[size_t(--nMedian)];
        while (nBelow + histogram[size_t(nMedian)] <= nPosition)
            nBelow += histogram[size_t(nMedian++)];
        pOut[size_t(x) * size_t(m_nChannels) + size_t(nChannel)] = uint8_t(nMedian);
    }
}

void CSpeckFilter8::LabelRow(const uint8_t* pRow, const uint8_t* pMedian, uint8_t* pLabels) const {
    for (int32_t x = 0; x < Width(); ++x) {
        bool bBelow = false;
        bool bAbove = false;
        for (int c = 0; c < m_nChannels; ++c) {
            const size_t i = size_t(x) * size_t(m_nChannels) + size_t(c);
            bBelow |= pMedian[i] - pRow[i] > kThreshold;
            bAbove |= pRow[i] - pMedian[i] > kThreshold;
        }
        // One deviating channel is enough, and dark wins when channels disagree: (90, 120, 100)
        // against a median of 100 in each is dark, as 100 - 90 = 10 exceeds 8.
        pLabels[x] = bBelow ? dark : bAbove ? light : none;
    }
}

void CSpeckFilter8::ErasePixel(const Position& p) {
    const size_t i = size_t(p.x) * size_t(m_nChannels);
    std::memcpy(WindowRow(p.y) + i, MedianOf(p.y) + i, size_t(m_nChannels));
}

int32_t CSpeckFilter8::DeliverHeld(uint8_t* pRows) {
    // The speck window holds the older rows, so it is emptied first. With a median window of 5
    // that has been full, four rows remain, of which rows 2 and 3 follow; rows 0 and 1 have
    // already gone on.
    int32_t nOut = DeliverWindow(pRows);
    // Rows still waiting for their median window come out as they went in.
    if (m_nWindowFilled > 0)
        for (int32_t y = m_nWindow / 2; y < m_nWindowFilled; ++y)
            std::memcpy(pRows + size_t(nOut++) * size_t(BytesPerRow()), MedianWindowRow(y),
                        size_t(BytesPerRow()));
    m_nWindowFilled = 0;
    m_nWindowFirst = 0;
    return nOut;
}
