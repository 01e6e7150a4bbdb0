#pragma once
// Speck removal: rows pass through a window of S + 2 rows in which every connected group of at
// most S deviant pixels of the second row that touches no larger structure is erased. The 1-bit
// filter takes set bits as dark and clear bits as light; the 8-bit and 24-bit filters compare each
// pixel with the median of its square neighbourhood and erase to that median. Mode 1 removes light
// specks after the dark ones. The last rows of an image are delivered unsearched.

#include <cstddef>
#include <cstdint>
#include <vector>

class CSpeckFilter {
public:
    virtual ~CSpeckFilter() = default;
    // 1, or 0 for a width below 1, a row too short for it or a negative speck size.
    virtual int Setup(int32_t nWidth, int32_t nBytesPerRow, int nSize, bool bBackground, int nMode);
    // Enters count rows (bytes per row apart) and writes the finished ones over them from the first;
    // with last set it enters nothing and writes every row still held instead. The rows written.
    virtual int32_t Process(uint8_t* pRows, int32_t nCount, bool bLast);
    virtual void Release();
    // The most rows one call with last set can write.
    virtual int32_t MostHeldRows() const { return m_nSize; }

protected:
    enum Label : uint8_t { none = 0, darkKept = 1, dark = 2, lightKept = 4, light = 8, visited = 16 };
    struct Position {
        int32_t x;
        int32_t y;
    };

    // One source row into the next window row: copied, its median kept and labelled.
    virtual void PutRow(const uint8_t* pRow);
    // Sets the erased pixel of a group back to the surrounding paper or ink.
    virtual void ErasePixel(const Position& p);
    // Writes the held rows not yet delivered; their count.
    virtual int32_t DeliverHeld(uint8_t* pRows);
    // Enters a row into the speck window, labelled by the kind.
    void EnterWindowRow(const uint8_t* pRow, const uint8_t* pMedian);
    virtual void LabelRow(const uint8_t* pRow, const uint8_t* pMedian, uint8_t* pLabels) const;

    uint8_t* WindowRow(int32_t y) { return m_rows[RingIndex(y)].data(); }
    uint8_t* MedianOf(int32_t y) { return m_medians[RingIndex(y)].data(); }
    uint8_t* LabelsOf(int32_t y) { return m_labels[RingIndex(y)].data(); }
    int32_t Width() const { return m_nWidth; }
    int32_t BytesPerRow() const { return m_nBytesPerRow; }
    int SpeckSize() const { return m_nSize; }
    // Rows of the speck window not yet delivered, oldest first, copied into pRows.
    int32_t DeliverWindow(uint8_t* pRows);
    // Whether the kind keeps a median row beside each window row.
    virtual bool KeepsMedians() const { return false; }

private:
    size_t RingIndex(int32_t y) const { return size_t((m_nFirst + y) % (m_nSize + 2)); }
    void SearchRow(Label unvisited, Label kept, Label erased);
    bool TouchesKept(const uint8_t* pLabels, const uint8_t* pAbove, int32_t x, Label kept) const;
    bool Search(int32_t x, Label unvisited, Label kept);
    bool Step(const Position& from, int nDirection, Label unvisited, Label kept, bool& bTouching);
    void TurnRing();

    int32_t m_nWidth = 0;
    int32_t m_nBytesPerRow = 0;
    int m_nSize = 0;
    int m_nMode = 0;
    int32_t m_nFirst = 0;  // ring index of the oldest window row
    int32_t m_nFilled = 0; // window rows holding source rows
    std::vector<std::vector<uint8_t>> m_rows;
    std::vector<std::vector<uint8_t>> m_labels;
    std::vector<std::vector<uint8_t>> m_medians;
    std::vector<Position> m_visited;
};

// Pixels of one byte (or, in the 24-bit filter, three) each labelled against the median of the
// n x n window around it, n = 2 x (S / 2) + 1, from a running histogram per channel.
class CSpeckFilter8 : public CSpeckFilter {
public:
    CSpeckFilter8() : CSpeckFilter8(1) {}
    int Setup(int32_t nWidth, int32_t nBytesPerRow, int nSize, bool bBackground, int nMode) override;
    void Release() override;
    int32_t MostHeldRows() const override { return SpeckSize() + m_nWindow / 2; }

protected:
    explicit CSpeckFilter8(int nChannels) : m_nChannels(nChannels) {}
    void PutRow(const uint8_t* pRow) override;
    void ErasePixel(const Position& p) override;
    int32_t DeliverHeld(uint8_t* pRows) override;
    void LabelRow(const uint8_t* pRow, const uint8_t* pMedian, uint8_t* pLabels) const override;
    bool KeepsMedians() const override { return true; }

private:
    uint8_t* MedianWindowRow(int32_t y) { return m_window[size_t((m_nWindowFirst + y) % m_nWindow)].data(); }
    void PushWindowRow(const uint8_t* pRow);
    void TurnWindow();
    void MedianRow(uint8_t* pOut);
    void MedianChannel(int nChannel, uint8_t* pOut);

    int m_nChannels;
    int m_nWindow = 1;
    int32_t m_nWindowFirst = 0;
    int32_t m_nWindowFilled = 0;
    std::vector<std::vector<uint8_t>> m_window;
    std::vector<uint8_t> m_median;
};

class CSpeckFilter24 : public CSpeckFilter8 {
public:
    CSpeckFilter24() : CSpeckFilter8(3) {}
};
