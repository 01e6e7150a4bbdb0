#pragma once
// The cutting condition of every condition row for one job and one cutting pass, read from the
// condition files that the rows name, with the job's default condition for the rest.

#include "output/CutCondition.h"

#include <vector>

class CCutLine;
class CJobSettings;

class CCutConditionTable {
public:
    // Sets the default condition and counts the cutting passes; always true.
    bool Prepare(const CJobSettings& job, int nModel);
    // Fills the entries of one pass (replacing the previous pass's); always true. Rows that are not
    // cut in that pass get the number -1.
    bool BuildPass(unsigned nPass, int nModel);
    // The entry of the row with that index; the default condition before the first pass and for an
    // index that no row has.
    const CCutCondition& GetCondition(int nKey) const;

    unsigned GetPassCount() const { return m_nPasses; }
    const CCutCondition& GetDefault() const { return m_default; }

private:
    // The layer rows when the conditions go by layer, else the colour rows; none before Prepare.
    const std::vector<CCutLine>* RowSet() const;

    std::vector<CCutCondition> m_entries;
    CCutCondition m_default;
    const CJobSettings* m_pJob = nullptr;
    unsigned m_nPasses = 0;
};
