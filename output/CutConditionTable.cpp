#include "output/CutConditionTable.h"

#include "common/StringTable.h"
#include "output/ConditionFile.h"
#include "output/CutLine.h"
#include "output/JobSettings.h"
#include "output/PlotterModels.h"
#include "platform/NoCase.h"

#include <string>

namespace {

constexpr uint32_t kUseDefaultTextId = 1110;

// An empty name or a single blank leaves a pass out for a row.
bool NamesCondition(const std::string& strName) {
    return !strName.empty() && strName != " ";
}

// The condition of that file, or the fallback when the file cannot be read.
CCutCondition ReadNamedCondition(const std::string& strName, const CCutCondition& fallback) {
    CCutCondition condition;
    if (!CConditionFile(strName).ReadCondition(condition)) {
        condition.Assign(fallback);
    }
    return condition;
}

} // namespace

bool CCutConditionTable::Prepare(const CJobSettings& job, int nModel) {
    m_nPasses = 0;
    const bool bSmallCutter = IsSmallCutterModel(nModel);
    m_default = bSmallCutter ? CCutCondition() : ReadNamedCondition(job.m_cutLines.m_strDefaultCondition, {});
    m_pJob = &job;
    unsigned nPasses = 0;
    for (const CCutLine& row : *RowSet()) {
        if (bSmallCutter) {
            nPasses = 1;
            continue;
        }
        if (!row.m_bEnabled || row.m_conditions.size() <= nPasses) {
            continue;
        }
        // The names from the current count on, each adding a pass: the count follows the longest
        // list of names, not the passes that this row really cuts.
        const size_t nFirst = nPasses;
        for (size_t i = nFirst; i < row.m_conditions.size(); ++i) {
            if (NamesCondition(row.m_conditions[i])) {
                ++nPasses;
            }
        }
    }
    m_nPasses = nPasses;
    return true;
}

bool CCutConditionTable::BuildPass(unsigned nPass, int nModel) {
    m_entries.clear();
    const std::vector<CCutLine>* pRows = RowSet();
    if (!pRows) {
        return true;
    }
    CCutCondition notCut;
    notCut.m_nNumber = -1;
    m_entries.assign(pRows->size(), notCut);
    const bool bLineKinds = IsSmallCutterModel(nModel) || Is500SeriesModel(nModel);
    for (const CCutLine& row : *pRows) {
        // The stored index is the row's position once read; a row set built elsewhere may disagree.
        if (row.m_nIndex < 0 || static_cast<size_t>(row.m_nIndex) >= m_entries.size() || !row.m_bEnabled) {
            continue;
        }
        CCutCondition& entry = m_entries[static_cast<size_t>(row.m_nIndex)];
        if (bLineKinds) {
            entry.Assign(m_default);
            entry.m_nNumber = row.m_nLineKind == 1 ? 1 : 2;
            continue;
        }
        if (nPass >= row.m_conditions.size() || !NamesCondition(row.m_conditions[nPass])) {
            continue;
        }
        const std::string& strName = row.m_conditions[nPass];
        entry = EqualsNoCase(strName, LoadString(kUseDefaultTextId)) ? m_default
                                                                     : ReadNamedCondition(strName, m_default);
    }
    return true;
}

const CCutCondition& CCutConditionTable::GetCondition(int nKey) const {
    if (nKey < 0 || static_cast<size_t>(nKey) >= m_entries.size()) {
        return m_default;
    }
    return m_entries[static_cast<size_t>(nKey)];
}

const std::vector<CCutLine>* CCutConditionTable::RowSet() const {
    if (!m_pJob) {
        return nullptr;
    }
    const CCutLineSettings& cutLines = m_pJob->m_cutLines;
    return cutLines.m_nCutMode == 1 ? &cutLines.m_layerRows : &cutLines.m_colorRows;
}
