#pragma once
// The byte coding of Sun raster files: 128 escapes, 128 0 is one 128, 128 n v is n + 1 bytes v. Runs
// continue across rows, so both directions keep the run that is still open.

#include <cstddef>
#include <cstdint>
#include <vector>

class CSunRunDecoder {
public:
    // Fills nStride bytes of which the first nKeep are stored in pRow; false when the data ends first.
    template <class Source> bool DecodeRow(Source& source, uint8_t* pRow, size_t nKeep, size_t nStride) {
        for (size_t i = 0; i < nStride; ++i) {
            if (m_nPending == 0 && !NextRun(source)) {
                return false;
            }
            --m_nPending;
            if (i < nKeep) {
                pRow[i] = m_value;
            }
        }
        return true;
    }

private:
    template <class Source> bool NextRun(Source& source) {
        uint8_t byte = 0;
        if (!source.Take(byte)) {
            return false;
        }
        m_value = byte;
        m_nPending = 1;
        if (byte != 128) {
            return true;
        }
        uint8_t nCount = 0;
        if (!source.Take(nCount)) {
            return false;
        }
        if (nCount == 0) {
            return true;
        }
        m_nPending = size_t{nCount} + 1;
        return source.Take(m_value);
    }

    uint8_t m_value = 0;
    size_t m_nPending = 0;
};

class CSunRunEncoder {
public:
    // Codes one row: its packed bytes, then the last of them repeated up to the stride. The run at the
    // end stays open.
    void EncodeRow(const uint8_t* pRow, size_t nRowBytes, size_t nStride, std::vector<uint8_t>& coded);
    // Writes the open run.
    void Flush(std::vector<uint8_t>& coded);

private:
    void Take(uint8_t byte, std::vector<uint8_t>& coded);

    int m_nValue = -1; // the run's byte; -1 before the first
    size_t m_nLength = 0;
};

// A run of n bytes v in the byte coding.
void PutSunRun(size_t nLength, uint8_t value, std::vector<uint8_t>& coded);
