#pragma once
// The cut-line settings: which cutting condition applies to which object colour or layer, and the
// dash pattern of dashed cut lines.

#include "model/StoredRecord.h"
#include "output/CutLine.h"

#include <cstdint>
#include <string>
#include <vector>

class CDocFile;

class CCutLineSettings : public CStoredRecord {
public:
    // Rows are renumbered to their positions: objects and the writer's tables index rows by it.
    bool Read(CDocFile& file) override;
    bool Write(CDocFile& file) override;

    void Assign(const CCutLineSettings& other);
    bool Differs(const CCutLineSettings& other) const;

    int32_t m_nCutMode = 2; // 1 by layer (the layer rows apply), otherwise by colour
    std::vector<CCutLine> m_colorRows;
    std::vector<CCutLine> m_layerRows;
    std::string m_strDefaultCondition; // condition file name without extension
    double m_dDashLength = 2.0;        // mm
    double m_dDashSpacing = 4.0;       // mm
};
