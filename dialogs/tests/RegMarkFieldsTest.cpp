/*
 * Feeds single field texts to CheckRegMarkField() and checks the stored value or, for refused
 * text, the message id and the limits quoted with it. The limits depend on the context, which
 * holds unit, model and document size, and on the record, whose origin takes away from the room
 * left for the distances. Each test saves the global settings context, clears its letter plotter
 * flag and restores it at the end.
 */
#include "dialogs/RegMarkFields.h"

#include "common/SettingsContext.h"

#include <gtest/gtest.h>

namespace {

// Model 103 (group S2) on an upright A4 document.
CRegMarkFieldContext A4Context(int nUnit = 0, int nModel = 103) {
    CRegMarkFieldContext context;
    context.m_nUnit = nUnit;
    context.m_nModel = nModel;
    context.m_dXExtent = 210.0;
    context.m_dYExtent = 297.0;
    return context;
}

CRegMarkSettings Marks() {
    CRegMarkSettings marks;
    marks.m_dMarkSize = 10.0;
    marks.m_dOriginX = 10.0;
    marks.m_dOriginY = 10.0;
    return marks;
}

} // namespace

TEST(RegMarkFields, ValuesAreReadInTheUnitAndStored) {
    struct CCase {
        RegMarkField m_field;
        const char* m_pszText;
        int m_nUnit;
        // Points to the member where the row's value must end up, so one loop can cover different
        // fields.
        double CRegMarkSettings::*m_pStored;
        double m_dStored;
    };
    const CSettingsContext saved = GetSettingsContext();
    // The checks in the loop are EXPECT, not ASSERT, so a failure does not return before the
    // context is restored.
    GetSettingsContext().m_bLetterPlotter = false;
    // Surplus decimals of positions and distances are cut: 12.79 mm gives 12.7, and 10.004 inches
    // is taken as 10.00 * 25.4 = 254.0.
    for (const CCase& row :
         {CCase{RegMarkField::size, "0.75", 1, &CRegMarkSettings::m_dMarkSize, 19.0505},
          CCase{RegMarkField::size, "20", 0, &CRegMarkSettings::m_dMarkSize, 20.0},
          CCase{RegMarkField::width, "0.35", 0, &CRegMarkSettings::m_dLineWidth, 0.35},
          CCase{RegMarkField::originX, "0.5", 1, &CRegMarkSettings::m_dOriginX, 12.7},
          CCase{RegMarkField::originX, "12.79", 0, &CRegMarkSettings::m_dOriginX, 12.7},
          CCase{RegMarkField::originY, "5", 0, &CRegMarkSettings::m_dOriginY, 5.0},
          CCase{RegMarkField::distance12, "150.06", 0, &CRegMarkSettings::m_dDistance12, 150.0},
          CCase{RegMarkField::distance12, "190", 0, &CRegMarkSettings::m_dDistance12, 190.0},
          CCase{RegMarkField::distance13, "10.004", 1, &CRegMarkSettings::m_dDistance13, 254.0}}) {
        // A fresh record for each row, since an accepted origin is stored and would shift the
        // distance limits of later rows.
        CRegMarkSettings marks = Marks();
        const CRegMarkFieldCheck check =
            CheckRegMarkField(row.m_field, row.m_pszText, marks, A4Context(row.m_nUnit));
        EXPECT_TRUE(check.m_bValid) << row.m_pszText << " " << check.m_nMessageId;
        EXPECT_NEAR(marks.*row.m_pStored, row.m_dStored, 1e-9) << row.m_pszText;
    }
    GetSettingsContext() = saved;
}

TEST(RegMarkFields, RefusedValuesNameTheirMessageAndLimits) {
    struct CCase {
        RegMarkField m_field;
        const char* m_pszText;
        int m_nUnit;
        uint32_t m_nMessageId;
        std::vector<std::string> m_args;
    };
    const CSettingsContext saved = GetSettingsContext();
    GetSettingsContext().m_bLetterPlotter = false;
    // The distance limits follow from the sheet: 210 - 10 origin - 10 margin = 190, and 297 - 10 -
    // 25 = 262. For inches the range message has another id and quotes rounded limits: 20 mm is
    // 0.787 inch, shown as 0.79, and 0.8 inch is 20.32 mm, too much.
    for (const CCase& row : {
             CCase{RegMarkField::size, "", 0, 1607, {}},
             CCase{RegMarkField::size, "4.9", 0, 1609, {"5.0", "20.0"}},
             CCase{RegMarkField::size, "big", 0, 1609, {"5.0", "20.0"}},
             CCase{RegMarkField::size, "0.8", 1, 1610, {"0.20", "0.79"}},
             CCase{RegMarkField::width, "1.1", 0, 1609, {"0.3", "1.0"}},
             CCase{RegMarkField::width, "0.05", 1, 1610, {"0.01", "0.04"}},
             CCase{RegMarkField::originX, "9.9", 0, 1613, {"10.0"}},
             CCase{RegMarkField::originX, "x", 0, 1613, {"10.0"}},
             CCase{RegMarkField::originX, "205", 0, 1605, {}},
             CCase{RegMarkField::originY, "4", 0, 1613, {"5.0"}},
             CCase{RegMarkField::distance12, "39.9", 0, 1609, {"40.0", "190.0"}},
             CCase{RegMarkField::distance12, "190.1", 0, 1609, {"40.0", "190.0"}},
             CCase{RegMarkField::distance13, "300", 0, 1609, {"40.0", "262.0"}},
         }) {
        CRegMarkSettings marks = Marks();
        const CRegMarkSettings before = marks;
        const CRegMarkFieldCheck check =
            CheckRegMarkField(row.m_field, row.m_pszText, marks, A4Context(row.m_nUnit));
        EXPECT_FALSE(check.m_bValid) << row.m_pszText;
        EXPECT_EQ(check.m_nMessageId, row.m_nMessageId) << row.m_pszText;
        EXPECT_EQ(check.m_args, row.m_args) << row.m_pszText;
        EXPECT_FALSE(marks.Differs(before)) << "a refused value is not stored: " << row.m_pszText;
    }
    // A document too short for two marks 40 mm apart.
    CRegMarkFieldContext small = A4Context();
    // 55 - 10 - 10 leaves 35 mm, under the smallest distance of 40, so no value could pass and a
    // separate message says so.
    small.m_dXExtent = 55.0;
    CRegMarkSettings marks = Marks();
    EXPECT_EQ(CheckRegMarkField(RegMarkField::distance12, "40", marks, small).m_nMessageId, 1682u);
    GetSettingsContext() = saved;
}

TEST(RegMarkFields, MarginsFollowTheModelGroupAndTheSheet) {
    const CSettingsContext saved = GetSettingsContext();
    GetSettingsContext().m_bLetterPlotter = false;
    CRegMarkSettings marks = Marks();
    // Group S1 (104) upright: origin x at least 12.7; another model: 1.0.
    EXPECT_EQ(CheckRegMarkField(RegMarkField::originX, "12", marks, A4Context(0, 104)).m_args,
              std::vector<std::string>{"12.7"});
    EXPECT_TRUE(CheckRegMarkField(RegMarkField::originX, "1", marks, A4Context(0, 1)).m_bValid);
    // In landscape without the carrier, distance 1-2 keeps 25 mm; with it, the group's 10 mm.
    CRegMarkFieldContext landscape = A4Context();
    landscape.m_bLandscape = true;
    landscape.m_dXExtent = 297.0;
    landscape.m_dYExtent = 210.0;
    // Reset because the accepted origin of 1 mm was stored above; with it the limit would be 297 -
    // 1 - 25 = 271 instead of 262.
    marks = Marks();
    EXPECT_EQ(CheckRegMarkField(RegMarkField::distance12, "300", marks, landscape).m_args,
              (std::vector<std::string>{"40.0", "262.0"}));
    // The margin drops from 25 to 10 mm: 297 - 10 - 10 = 277.
    landscape.m_bCarrier = true;
    EXPECT_EQ(CheckRegMarkField(RegMarkField::distance12, "300", marks, landscape).m_args,
              (std::vector<std::string>{"40.0", "277.0"}));
    GetSettingsContext() = saved;
}
