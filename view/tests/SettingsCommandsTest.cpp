/*
 * Tests the metafile and grid settings commands and the order in which the grid is drawn. Commands
 * go through OnCmdMsg on the fixture's view, and the tests then read the document shared with it:
 * its page, selection, job settings and modified flag. A test that opens the grid dialog has to
 * arrange its answer first, because the command runs the dialog modally. The drawing test records
 * a whole OnDraw in a CRecordingDC and looks at the sequence of calls.
 */
#include "view/SettingsCommands.h"

#include "dialogs/GridSettingDlg.h"
#include "dialogs/tests/ModalAnswer.h"
#include "platform/qt/ControlId.h"
#include "view/tests/ViewFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <functional>

using SettingsCommands = ViewTest;

TEST_F(SettingsCommands, MetafileSettingsDropsAPendingShapeBeforeTheDialogRuns) {
    EXPECT_FALSE(IsEnabled(ID_METAFILE_SETTINGS));
    int nRuns = 0;
    // Starts at true, the failing value, so that the check below fails as well if the callback
    // never runs.
    bool bCreatingWhenRun = true;
    m_pView->m_pfnRunMetafileSettings = [&] {
        ++nRuns;
        bCreatingWhenRun = m_pView->GetToolState() == ToolState::creating;
    };
    EXPECT_TRUE(IsEnabled(ID_METAFILE_SETTINGS));
    // An unfinished polyline is pending when the command arrives; the empty selection and the
    // empty page afterwards show that it was discarded, not committed.
    ASSERT_EQ(Begin(tmPolyline, {20.0, 20.0}), 1);
    Click({40.0, 30.0});
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_METAFILE_SETTINGS));
    EXPECT_EQ(nRuns, 1);
    EXPECT_FALSE(bCreatingWhenRun);
    EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
}

namespace {

void AnswerGridDialog(std::function<void(QDialog&)> steps, bool bAccept) {
    AnswerModalDialog(CGridSettingDlg::kDialogId, std::move(steps), bAccept);
}

} // namespace

TEST_F(SettingsCommands, GridSettingsChangesTheDocumentOnlyWhenTheGridDiffers) {
    EXPECT_TRUE(IsEnabled(ID_VIEW_GRID_SETTINGS));
    AnswerGridDialog(
        [](QDialog& dialog) {
            FindControl<QCheckBox>(dialog, CGridSettingDlg::IDC_SHOW_GRID)->click();
            auto* pType = FindControl<QComboBox>(dialog, CGridSettingDlg::IDC_TYPE);
            pType->setCurrentIndex(1);
            // setCurrentIndex() emits no activated(), which Qt keeps for a choice made by the
            // user, so the test emits it itself.
            emit pType->activated(1);
            FindControl<QLineEdit>(dialog, CGridSettingDlg::IDC_SPACING)->setText(QStringLiteral("5"));
        },
        true);
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_VIEW_GRID_SETTINGS));
    const CGridSetting& grid = m_doc.m_jobSettings.m_grid;
    EXPECT_EQ(grid.m_bShowGrid, 1);
    EXPECT_EQ(grid.m_nGridType, CGridSetting::gridDots);
    EXPECT_EQ(grid.m_dSpacing, 5.0);
    EXPECT_TRUE(m_doc.IsModified());

    // Cleared so that the two runs below would show up if they set the flag again.
    m_doc.SetModifiedFlag(false);
    AnswerGridDialog([](QDialog&) {}, true);
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_VIEW_GRID_SETTINGS));
    EXPECT_FALSE(m_doc.IsModified()) << "an unchanged OK";
    AnswerGridDialog(
        [](QDialog& dialog) { FindControl<QLineEdit>(dialog, CGridSettingDlg::IDC_SPACING)->setText("8"); },
        false);
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_VIEW_GRID_SETTINGS));
    EXPECT_FALSE(m_doc.IsModified()) << "Cancel";
    EXPECT_EQ(grid.m_dSpacing, 5.0);
}

TEST_F(SettingsCommands, TheGridIsPaintedUnderThePageFrame) {
    m_doc.m_jobSettings.m_grid.m_bShowGrid = 1;
    m_doc.m_jobSettings.m_grid.m_nGridType = CGridSetting::gridDots;
    m_doc.m_jobSettings.m_grid.m_dSpacing = 20.0;
    CRecordingDC dc;
    m_pView->OnDraw(dc);
    const auto& calls = dc.Calls();
    const auto firstOther = std::find_if(calls.begin(), calls.end(), [](const CRecordedCall& call) {
        return call.m_op != CRecordedCall::Op::setPixel;
    });
    // The leading run of setPixel calls is the grid; with none after it, as checked next, no dot
    // can cover the frame.
    const auto nDots = firstOther - calls.begin();
    EXPECT_GT(nDots, 4);
    EXPECT_EQ(
        std::count_if(firstOther, calls.end(),
                      [](const CRecordedCall& call) { return call.m_op == CRecordedCall::Op::setPixel; }),
        0);
    // The grid hangs from the page's lower-left corner, which the frame outlines.
    const std::vector<const CRecordedCall*> rects = dc.CallsOf(CRecordedCall::Op::rectangle);
    ASSERT_GE(rects.size(), 3u);
    const CDeviceRect rcPage = rects[2]->m_rect;
    // floor() keeps whole pixels: a zoom of 0.00312 would give 62.4 and so a step of 62, with the
    // second dot expected at left + 62, bottom - 124, which is up the page because device y grows
    // downward.
    const auto step = static_cast<int32_t>(std::floor(20.0 * m_pView->GetZoom() * 1000));
    for (const CDevicePoint pt : {CDevicePoint{rcPage.left, rcPage.bottom},
                                  CDevicePoint{rcPage.left + step, rcPage.bottom - 2 * step}})
        EXPECT_TRUE(std::any_of(calls.begin(), firstOther,
                                [pt](const CRecordedCall& call) { return call.m_points[0] == pt; }))
            << pt.x << ", " << pt.y;
    // Every dot lies in the client area.
    const CDeviceSize client = m_pView->GetClientSize();
    for (auto it = calls.begin(); it != firstOther; ++it) {
        ASSERT_TRUE(it->m_points[0].x >= 0 && it->m_points[0].x < client.cx);
        ASSERT_TRUE(it->m_points[0].y >= 0 && it->m_points[0].y < client.cy);
    }
}
