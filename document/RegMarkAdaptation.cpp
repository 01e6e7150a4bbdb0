/*
 * Changes the marks in place for model 1 and the small cutters, and otherwise leaves them
 * untouched.
 */
#include "document/RegMarkAdaptation.h"

#include "output/PlotterModels.h"
#include "output/RegMarkSettings.h"

void AdaptRegMarksToModel(CRegMarkSettings& marks, int nModel, int nUnit) {
    if (nModel == 1) {
        if (marks.m_nCountMode == CRegMarkSettings::fourMarks)
            marks.m_nCountMode = CRegMarkSettings::threeMarks;
    } else if (IsSmallCutterModel(nModel)) {
        // Set whatever was stored, so even a lower count becomes three.
        marks.m_nCountMode = CRegMarkSettings::threeMarks;
        if (marks.m_nPattern == CRegMarkSettings::legsOutward)
            marks.m_nPattern = CRegMarkSettings::legsInward;
        // Both widths are millimetres: 0.508 is 0.02 inch.
        marks.m_dLineWidth = nUnit == 1 ? 0.508 : 0.5;
    }
}
