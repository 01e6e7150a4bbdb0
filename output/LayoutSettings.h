#pragma once
// The cut-order settings that the cut path builder reads. The name is the one the document file's
// readers and the dialogs know; it is not the output layout of the output settings.

#include "model/StoredRecord.h"

#include <cstdint>

class CDocFile;

class CLayoutSettings : public CStoredRecord {
public:
    // Each value is stored in one byte: only 0 to 255 survive.
    bool Read(CDocFile& file) override;
    bool Write(CDocFile& file) override;

    void Assign(const CLayoutSettings& other);
    bool Differs(const CLayoutSettings& other) const;

    // 0 all objects by condition, 1 per layer row, 2 per colour row, 3 all with one key.
    int32_t m_nCutOrderMode = 0;
    int32_t m_nJoinDistance1 = 5; // 0.1 mm
    int32_t m_nJoinDistance2 = 5; // mm
    int32_t m_nOptimizeLevel = 0;
};
