#pragma once
// The settings of a document's output, stored with the document as one group: cut lines, output
// settings, cut order, the stored cut paths, registration marks and the grid.

#include "model/StoredRecord.h"
#include "output/CutLineSettings.h"
#include "output/GridSetting.h"
#include "output/LayoutSettings.h"
#include "output/OutputSettings.h"
#include "output/PathList.h"
#include "output/RegMarkSettings.h"

class CDocFile;

class CJobSettings : public CStoredRecord {
public:
    // Resets every member to its default first, so that what the file lacks keeps the default.
    bool Read(CDocFile& file) override;
    bool Write(CDocFile& file) override;

    void Assign(const CJobSettings& other);

    CCutLineSettings m_cutLines;
    COutputSettings m_output;
    CLayoutSettings m_cutOrder;
    CPathList m_paths;
    CRegMarkSettings m_regMarks;
    CGridSetting m_grid;
};
