#pragma once
// The registration marks of print-and-cut work: up to four L-shaped corner marks printed with the
// artwork, which the plotter's sensor finds before it cuts. Lengths in millimetres.

#include "model/StoredRecord.h"

#include <cstdint>

class CDocFile;

class CRegMarkSettings : public CStoredRecord {
public:
    enum CountMode : int32_t { twoMarks = 0, threeMarks = 1, fourMarks = 2 };
    // Pattern 1 (value 0) points the legs away from the mark rectangle, pattern 2 (value 1) into it.
    enum Pattern : int32_t { legsOutward = 0, legsInward = 1 };

    // Accepts the older fields in tenths of a millimetre too.
    bool Read(CDocFile& file) override;
    bool Write(CDocFile& file) override;

    void Assign(const CRegMarkSettings& other);
    bool Differs(const CRegMarkSettings& other) const;

    // Exchanges x and y: origins and distances follow a change of the document's orientation.
    void SwapAxes();

    int32_t m_bUseRegMarks = 0;
    int32_t m_nCountMode = threeMarks;
    int32_t m_nPattern = legsInward;
    int32_t m_bMarginExpansion = 0;
    double m_dMarkSize = 0; // leg length; 0 until the marks are laid out
    double m_dLineWidth = 0;
    double m_dOriginX = 0;    // corner of mark 1 from the document's left edge
    double m_dOriginY = 0;    // and from its bottom edge
    double m_dDistance12 = 0; // mark 1 to mark 2 along x
    double m_dDistance13 = 0; // mark 1 to mark 3 along y
};
