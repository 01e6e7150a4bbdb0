#pragma once
// The document's grid: shown or not, lines or dots, its spacing and whether positions snap to it.

#include "model/StoredRecord.h"

#include <cstdint>

class CDocFile;

class CGridSetting : public CStoredRecord {
public:
    enum GridType : int32_t { gridLines = 0, gridDots = 1 };
    static constexpr double kDefaultSpacing = 10.0; // mm
    static constexpr double kMinSpacing = 1.0;
    static constexpr double kMaxSpacing = 1000.0;

    // A finite spacing within the dialog's limits.
    static bool IsUsableSpacing(double dSpacing);

    bool Read(CDocFile& file) override;
    bool Write(CDocFile& file) override;

    void Assign(const CGridSetting& other);
    bool Differs(const CGridSetting& other) const;

    int32_t m_bShowGrid = 0;
    int32_t m_nGridType = gridLines;
    double m_dSpacing = kDefaultSpacing; // mm
    int32_t m_bSnapToGrid = 0;
};
