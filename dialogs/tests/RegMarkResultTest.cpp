/*
 * Checks how edited marks are merged into a job: marks in use replace the whole record and clear
 * rotation and tiling.
 */
#include "dialogs/RegMarkResult.h"

#include <gtest/gtest.h>

TEST(RegMarkResult, MarksInUseReplaceTheRecordAndStopRotationAndTiling) {
    CJobSettings job;
    job.m_output.m_nOutputRotation = 90;
    job.m_output.m_bTiling = 1;
    job.m_regMarks.m_dOriginX = 30.0;
    CRegMarkSettings edited;
    edited.m_bUseRegMarks = 1;
    edited.m_dOriginX = 12.5;
    ApplyRegMarkSettings(job, edited);
    EXPECT_FALSE(job.m_regMarks.Differs(edited));
    EXPECT_EQ(job.m_output.m_nOutputRotation, 0);
    EXPECT_EQ(job.m_output.m_bTiling, 0);

    CJobSettings unused;
    unused.m_regMarks.m_bUseRegMarks = 1;
    unused.m_regMarks.m_dOriginX = 30.0;
    unused.m_output.m_nOutputRotation = 90;
    // The edited origin of 12.5 comes along in this copy but is not taken over: with the marks
    // off, the job keeps its 30.0.
    CRegMarkSettings off = edited;
    off.m_bUseRegMarks = 0;
    ApplyRegMarkSettings(unused, off);
    EXPECT_EQ(unused.m_regMarks.m_bUseRegMarks, 0);
    EXPECT_EQ(unused.m_regMarks.m_dOriginX, 30.0) << "only the use flag changes";
    EXPECT_EQ(unused.m_output.m_nOutputRotation, 90);
}
