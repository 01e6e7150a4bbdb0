#pragma once
// The two size tests that the document settings and the registration-mark layout run on a paper
// size in hundredths of a millimetre.

#include "output/PaperTable.h"

class CPaperSizeList {
public:
    // True when the size fits the carrier sheet of the plotter model of the settings context.
    bool FitsCarrierSheet(double dWidth, double dHeight) const;
    // True when the size is larger than ISO A3 in both directions, upright or turned.
    bool ExceedsA3(double dWidth, double dHeight) const;

private:
    // The ISO A3 row of the current table as (short side, long side).
    void GetA3(double& dShort, double& dLong) const;

    CPaperTable m_table;
};
