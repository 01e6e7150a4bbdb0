/*
 * Checks the lookups for step sizes, model names, rotations and units against fixed values, then
 * loads the string behind the table ids, so a table row and its text cannot drift apart unnoticed.
 * The model group tests probe the numbers at the edges of the groups.
 */
#include "common/StringTable.h"
#include "output/LengthUnits.h"
#include "output/OutputRotations.h"
#include "output/PlotterModels.h"
#include "output/StepSizes.h"

#include <gtest/gtest.h>

TEST(PlotterTables, LookupsAnswerFromTheTablesAndMinusOneOtherwise) {
    EXPECT_EQ(GetStepSizeValue(2, 1), 25);
    EXPECT_EQ(GetStepSizeValue(0, 0), 100);
    EXPECT_EQ(GetStepSizeValue(3, 0), 10);
    // Index 3 still answers and 4 does not; the second index ends at 1. Outside these the answer
    // is -1, for a negative index too.
    EXPECT_EQ(GetStepSizeValue(4, 0), -1);
    EXPECT_EQ(GetStepSizeValue(0, 2), -1);
    EXPECT_EQ(GetStepSizeNameId(1, 1), 1005);
    EXPECT_EQ(GetStepSizeNameId(-1, 0), -1);

    EXPECT_EQ(GetModelShortNameId(204), -1);
    EXPECT_EQ(GetModelDisplayNameId(205), 791);
    EXPECT_EQ(GetModelDriverNameId(205), 848);
    EXPECT_EQ(GetModelDriverNameId(106), 848);
    EXPECT_EQ(GetModelUpperDriverNameId(1001), 825);
    EXPECT_EQ(GetModelShortNameId(0), 870);
    EXPECT_EQ(GetModelDisplayNameId(3), -1);

    EXPECT_EQ(GetRotationNameId(270), 1011);
    EXPECT_EQ(GetRotationNameId(45), -1);
    EXPECT_EQ(GetUnitNameId(1), 1013);
    EXPECT_EQ(GetUnitNameId(2), -1);
}

TEST(PlotterTables, EveryNameHasItsEnglishText) {
    for (const PlotterModelRow& row : GetPlotterModelTable()) {
        for (const int32_t nId :
             {row.nDisplayNameId, row.nDriverNameId, row.nUpperDriverNameId, row.nShortNameId}) {
            // The ids are signed and the cast turns a -1 into 4294967295, so a row without a name
            // would ask for that id.
            EXPECT_FALSE(LoadString(static_cast<uint32_t>(nId)).empty())
                << "model " << row.nModelId << " id " << nId;
        }
    }
    for (const StepSizeRow& row : GetStepSizeTable()) {
        EXPECT_FALSE(LoadString(static_cast<uint32_t>(row.nNameId)).empty()) << row.nNameId;
    }
    EXPECT_EQ(LoadString(static_cast<uint32_t>(GetModelUpperDriverNameId(203))), "FALTRIX BRENLOW");
    // A 10 um step gives 25400 / 10 = 2540 points per inch.
    EXPECT_EQ(LoadString(static_cast<uint32_t>(GetStepSizeNameId(3, 1))), "2540 points/inch");
    EXPECT_EQ(LoadString(static_cast<uint32_t>(GetRotationNameId(90))), "90 CCW");
    EXPECT_EQ(LoadString(static_cast<uint32_t>(GetUnitNameId(0))), "mm");
}

TEST(PlotterTables, ModelGroups) {
    // Model 204 belongs to the group although its short name lookup answers -1, so that lookup
    // cannot stand in for the group test.
    for (const int nModel : {101, 106, 201, 204, 205}) {
        EXPECT_TRUE(IsSmallCutterModel(nModel)) << nModel;
    }
    for (const int nModel : {0, 1, 2, 100, 107, 200, 206, 501, 1001}) {
        EXPECT_FALSE(IsSmallCutterModel(nModel)) << nModel;
    }
    EXPECT_TRUE(Is500SeriesModel(501));
    EXPECT_TRUE(Is500SeriesModel(503));
    EXPECT_FALSE(Is500SeriesModel(504));
    EXPECT_FALSE(Is500SeriesModel(2));
}
