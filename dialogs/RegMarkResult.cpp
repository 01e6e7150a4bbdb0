#include "dialogs/RegMarkResult.h"

void ApplyRegMarkSettings(CJobSettings& job, const CRegMarkSettings& edited) {
    if (!edited.m_bUseRegMarks) {
        job.m_regMarks.m_bUseRegMarks = 0;
        return;
    }
    job.m_regMarks.Assign(edited);
    // The marks fix the sheet's position: the plotter must cut it as laid out.
    job.m_output.m_nOutputRotation = 0;
    job.m_output.m_bTiling = 0;
}
