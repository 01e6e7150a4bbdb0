/*
 * Pins down the cut-area frame by drawing it into a recording device context and reading the
 * corners back from the recorded calls. Each case supplies a sheet, an area, a plotter model and
 * options, and expects a rectangle whose right and bottom are the last units inside, one less than
 * origin plus size. The letter-plotter switch comes from the shared settings context, so the test
 * sets it itself and puts the old settings back.
 */
#include "view/CutArea.h"

#include "common/SettingsContext.h"
#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

namespace {

using Op = CRecordedCall::Op;

// The frame drawn, from its first corner and the corner opposite.
CDeviceRect FrameOf(const CCutAreaInputs& in) {
    // The outline is one moveTo and four lineTo calls; the second lineTo ends at the corner
    // diagonal to the start, so those two points describe the whole rectangle.
    CRecordingDC dc;
    DrawCutArea(dc, in);
    const auto lines = dc.CallsOf(Op::lineTo);
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.at(0)->m_state.m_pen, CPen::Solid(1, kCutAreaColor));
    const CDevicePoint first = dc.CallsOf(Op::moveTo).at(0)->m_points.at(0);
    const CDevicePoint opposite = lines.at(1)->m_points.at(0);
    return {first.x, first.y, opposite.x, opposite.y};
}

CCutAreaInputs Inputs(int nModel, CDeviceRect sheet, CDeviceRect area, bool bCarrier = false,
                      int nRotation = 0) {
    CCutAreaInputs in;
    in.m_sheet = sheet;
    in.m_area = area;
    in.m_nModel = nModel;
    in.m_bCarrier = bCarrier;
    in.m_nCutRotation = nRotation;
    // At a zoom of 1 a millimetre is one device unit, which lets the expected margins be read
    // straight off the numbers.
    in.m_dZoom = 1.0;
    return in;
}

} // namespace

TEST(CutArea, FramesByModelCarrierAndCorner) {
    struct CCase {
        const char* m_pszWhat;
        CCutAreaInputs m_in;
        CDeviceRect m_frame;
    };
    const CSettingsContext saved = GetSettingsContext();
    // Model 101 expects a right edge of 289 with the switch off and 283 with it on, so it must be
    // off before the rows run.
    GetSettingsContext().m_bLetterPlotter = false;
    CCutAreaInputs marks = Inputs(1, {0, 0, 1000, 1000}, {100, 100, 400, 300});
    marks.m_bMarksInUse = true;
    marks.m_offset = {7, 3};
    // Worked for model 1: 600 - 20 = 580 wide and 800 - 50 = 750 high, set in the bottom-left of a
    // sheet of 1000, give 0, 250, 579, 999.
    for (const CCase& row : {
             CCase{"carrier A4: 5 mm off both long edges",
                   Inputs(103, {0, 0, 210, 305}, {0, 0, 300, 400}, true),
                   {5, 0, 204, 304}},
             CCase{"carrier letter narrower than 215.9: the leading edge only",
                   Inputs(104, {0, 0, 215, 305}, {0, 0, 300, 400}, true),
                   {5, 0, 214, 304}},
             CCase{"carrier letter of 216: both",
                   Inputs(205, {0, 0, 216, 305}, {0, 0, 300, 400}, true),
                   {5, 0, 210, 304}},
             CCase{"model 1 portrait: 20 across, 50 down from the bottom-left",
                   Inputs(1, {0, 0, 1000, 1000}, {0, 0, 600, 800}),
                   {0, 250, 579, 999}},
             CCase{"turned 180: from the top-right",
                   Inputs(1, {0, 0, 1000, 1000}, {0, 0, 600, 800}, false, 180),
                   {420, 0, 999, 749}},
             CCase{"A4 small cutter: the shortfall off the side margin",
                   Inputs(103, {0, 0, 1000, 1000}, {0, 0, 200, 800}),
                   {0, 225, 199, 999}},
             CCase{"A4 small cutter wide enough: 10 mm",
                   Inputs(101, {0, 0, 1000, 1000}, {0, 0, 300, 800}),
                   {0, 225, 289, 999}},
             CCase{"any other model: 10 and 10",
                   Inputs(700, {0, 0, 1000, 1000}, {0, 0, 300, 800}),
                   {0, 210, 289, 999}},
             CCase{"marks in use: their rectangle", marks, {107, 103, 406, 302}},
         }) {
        EXPECT_EQ(FrameOf(row.m_in), row.m_frame) << row.m_pszWhat;
    }
    GetSettingsContext().m_bLetterPlotter = true;
    EXPECT_EQ(FrameOf(Inputs(101, {0, 0, 1000, 1000}, {0, 0, 300, 800})), (CDeviceRect{0, 225, 283, 999}))
        << "a letter-type plotter keeps 16 mm";
    // The rows use EXPECT, so a mismatch does not return early and this restore is still reached.
    GetSettingsContext() = saved;
}
