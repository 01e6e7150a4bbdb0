/*
 * Checks how the common and cutting pages pass typed values to the record, and what a model or a
 * setting takes away from those pages. The first test is a table: each row gets a new dialog,
 * prepares its record, types one text and presses OK. Valid text reaches the record while it is
 * typed; OK then ends the dialog, or puts up one message and brings the refused field's page
 * forward. The other tests cover the decimal separator, the marks and feed controls, and the cut
 * line dialog.
 */
#include "common/DecimalSeparator.h"
#include "common/SettingsContext.h"
#include "dialogs/DashLineDlg.h"
#include "dialogs/OutPageCommonDlg.h"
#include "dialogs/OutPageCuttingDlg.h"
#include "dialogs/PageTabCtrl.h"
#include "dialogs/tests/OutputSettingsFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <optional>

namespace {

using CCommon = COutPageCommonDlg;
using CCutting = COutPageCuttingDlg;

// The field's value in the record that a row expects.
using CStored = std::function<int32_t(const COutputSettings&)>;

// A null setUp leaves the record as the fixture made it; stored picks the field that must equal
// nStored after the typing, before OK.
struct CPageCheck {
    const char* pszCase;
    std::function<void(COutputSettingsRun&)> setUp;
    int nField;
    const char* pszText;
    std::optional<uint32_t> nMessageId; // nothing: OK passes
    std::vector<std::string> args;
    int nTab; // the page in front after a refusal
    CStored stored;
    int32_t nStored;
};

void TurnedPage(COutputSettingsRun& run) {
    // A quarter turn puts the 210 mm side across; the offset may move it all but 0.01 mm off.
    run.dialog.m_settings.m_dDocWidth = 297.0;
    run.dialog.m_settings.m_dDocHeight = 210.0;
    run.dialog.m_settings.m_nOutputRotation = 90;
    run.dialog.m_settings.m_bOffset = 1;
}

void WeedBorder(COutputSettingsRun& run) {
    run.dialog.m_settings.m_bWeedBorder = 1;
}

void Tiling(COutputSettingsRun& run) {
    run.dialog.m_settings.m_bTiling = 1;
}

// 60 mm by 900 mm, in hundredths of a millimetre. Overlaps of 60 and 80 lie within the overlap's
// own range of 0 to 100 but not below this width, so they get message 1604 and not the range
// message.
void TileOf60(COutputSettingsRun& run) {
    Tiling(run);
    run.dialog.m_settings.m_nTileWidth = 6000;
    run.dialog.m_settings.m_nTileHeight = 90000;
}

// Lengths are typed in inches while the record stays metric. For 8.268 the row expects 20980, as
// only two decimals count: 8.26 times 25.4 is 209.804 mm. The overlap's limit of 100 mm becomes
// 3.94 inches, so 4 is refused.
void Inches(COutputSettingsRun& run) {
    TileOf60(run);
    run.dialog.m_nUnit = 1;
}

int32_t Scale(const COutputSettings& s) {
    return s.m_nScale;
}
// In hundredths of a millimetre: -209.99 is stored as -20999.
int32_t OffsetX(const COutputSettings& s) {
    return s.m_nOffsetX;
}
// Hundredths must be rounded, not cut: 0.29 times 100 is 28.999999999999996 in a double, and the
// row expects 29.
int32_t WeedWidth(const COutputSettings& s) {
    return s.m_nWeedBorderWidth;
}
// Still 0 after a refusal, even though the field opens with the paper's width when the record
// holds none.
int32_t TileWidth(const COutputSettings& s) {
    return s.m_nTileWidth;
}
int32_t TileLength(const COutputSettings& s) {
    return s.m_nTileHeight;
}
// Whole millimetres, unlike the tile's sides: 2.7 is stored as 2, and an overlap of 60 equals a
// tile width of 6000.
int32_t Overlap(const COutputSettings& s) {
    return s.m_nOverlap;
}

} // namespace

TEST(OutputSettingsPages, RefusedValuesStayOutOfTheRecordAndOkShowsThemOnTheirPage) {
    // Message 1607 answers text that is no number, 1608 a whole number out of range, 1610 a length
    // out of range, with limits of two decimals, and 1604 an overlap not below the tile's width. A
    // number too long for an integer counts as out of range, not as bad text.
    const std::vector<CPageCheck> rows = {
        {"an unlisted scale above the range",
         nullptr,
         CCommon::IDC_SCALE,
         "500",
         1608u,
         {"25", "400"},
         0,
         Scale,
         100},
        {"a scale with a letter", nullptr, CCommon::IDC_SCALE, "12a", 1607u, {}, 0, Scale, 100},
        {"a scale too long for an integer",
         nullptr,
         CCommon::IDC_SCALE,
         "99999999999",
         1608u,
         {"25", "400"},
         0,
         Scale,
         100},
        {"an unlisted scale", nullptr, CCommon::IDC_SCALE, "150", std::nullopt, {}, 0, Scale, 150},
        {"all but 0.01 mm off",
         TurnedPage,
         CCommon::IDC_OFFSET_X,
         "-209.99",
         std::nullopt,
         {},
         0,
         OffsetX,
         -20999},
        {"the whole side off",
         TurnedPage,
         CCommon::IDC_OFFSET_X,
         "-210.00",
         1610u,
         {"-209.99", "10000.00"},
         0,
         OffsetX,
         0},
        {"an offset too long for an integer",
         TurnedPage,
         CCommon::IDC_OFFSET_X,
         "99999999999",
         1610u,
         {"-209.99", "10000.00"},
         0,
         OffsetX,
         0},
        {"a hundredth that has no exact binary form",
         WeedBorder,
         CCommon::IDC_WEED_WIDTH,
         "0.29",
         std::nullopt,
         {},
         0,
         WeedWidth,
         29},
        {"a weed border above 50 mm",
         WeedBorder,
         CCommon::IDC_WEED_WIDTH,
         "50.01",
         1610u,
         {"0.00", "50.00"},
         0,
         WeedWidth,
         0},
        {"a tile wider than the small cutter",
         Tiling,
         CCutting::IDC_TILE_WIDTH,
         "210.01",
         1610u,
         {"50.00", "210.00"},
         2,
         TileWidth,
         0},
        {"a tile as long as the small cutter takes",
         Tiling,
         CCutting::IDC_TILE_LENGTH,
         "1000.00",
         std::nullopt,
         {},
         2,
         TileLength,
         100000},
        {"an overlap wider than the tile", TileOf60, CCutting::IDC_OVERLAP, "80", 1604u, {}, 2, Overlap, 0},
        {"an overlap as wide as the tile", TileOf60, CCutting::IDC_OVERLAP, "60", 1604u, {}, 2, Overlap, 0},
        {"an overlap cut to whole millimetres",
         TileOf60,
         CCutting::IDC_OVERLAP,
         "2.7",
         std::nullopt,
         {},
         2,
         Overlap,
         2},
        {"an overlap that is no number", TileOf60, CCutting::IDC_OVERLAP, "2x", 1607u, {}, 2, Overlap, 0},
        {"an overlap above 100 mm",
         TileOf60,
         CCutting::IDC_OVERLAP,
         "101",
         1608u,
         {"0", "100"},
         2,
         Overlap,
         0},
        {"an overlap above 100 mm in inches",
         Inches,
         CCutting::IDC_OVERLAP,
         "4",
         1610u,
         {"0.00", "3.94"},
         2,
         Overlap,
         0},
        {"a tile in inches",
         Inches,
         CCutting::IDC_TILE_WIDTH,
         "8.268",
         std::nullopt,
         {},
         2,
         TileWidth,
         20980},
    };
    for (const CPageCheck& row : rows) {
        SCOPED_TRACE(row.pszCase);
        COutputSettingsRun run;
        if (row.setUp)
            row.setUp(run);
        // Page 1 holds none of the typed fields, so page 0 or 2 in front after a refusal must have
        // been brought there by OK.
        run.dialog.m_nTab = 1;
        run.Show();
        run.Type(row.nField, row.pszText);
        // The record follows the typing silently.
        EXPECT_TRUE(run.prompter.Shown().empty());
        EXPECT_EQ(row.stored(run.dialog.m_settings), row.nStored);
        // The message comes up inside accept(), so its answer has to be waiting by then.
        if (row.nMessageId)
            run.prompter.QueueAnswer(IDOK);
        run.dialog.accept();
        if (!row.nMessageId) {
            EXPECT_EQ(run.dialog.result(), IDOK);
            continue;
        }
        EXPECT_TRUE(run.dialog.isVisible());
        ASSERT_EQ(run.prompter.Shown().size(), 1u);
        EXPECT_EQ(run.prompter.Shown()[0].m_stringId, *row.nMessageId);
        std::string strText = LoadString(*row.nMessageId);
        // Each argument replaces the first '%' left and the character after it, so 25 goes in
        // before 400. With fewer placeholders than arguments, find() gives npos and replace()
        // throws.
        for (const std::string& strArg : row.args)
            strText.replace(strText.find('%'), 2, strArg);
        EXPECT_EQ(run.prompter.Shown()[0].m_strText, strText);
        EXPECT_EQ(FindControl<CPageTabCtrl>(run.dialog, COutputSettingsDlg::IDC_TAB)->GetCurrentPage(),
                  row.nTab);
        const QWidget* pFocused = run.dialog.focusWidget();
        ASSERT_TRUE(pFocused);
        // The scale is an editable combo box, so the focus may be on its inner line edit; the
        // parent then carries the row's id.
        EXPECT_TRUE(ControlIdOf(*pFocused) == row.nField ||
                    ControlIdOf(*pFocused->parentWidget()) == row.nField);
    }
}

TEST(OutputSettingsPages, LengthsTakeTheUsersDecimalSeparator) {
    // The separator outlasts the test, so the last line restores the point. The checks between are
    // EXPECT, which lets the function run on to that line after a failure.
    SetDecimalSeparator(',');
    COutputSettingsRun run;
    Tiling(run);
    run.Show();
    EXPECT_EQ(run.Edit(CCutting::IDC_TILE_WIDTH).text(), QStringLiteral("210,00")) << "the paper's width";
    run.Type(CCutting::IDC_TILE_WIDTH, "200,50");
    EXPECT_EQ(run.dialog.m_settings.m_nTileWidth, 20050);
    run.Type(CCutting::IDC_TILE_WIDTH, "200.50");
    EXPECT_EQ(run.dialog.m_settings.m_nTileWidth, 20050) << "a point is no separator here";
    SetDecimalSeparator('.');
}

TEST(OutputSettingsPages, SmallCuttersShowNoFeedAndMarksLeaveNeitherWeedBorderNorTilingNorRotation) {
    GetSettingsContext().m_nLanguageId = 1033;
    COutputSettingsRun run(101);
    // Both start at 0, so the checks below tell a value that the dialog forces to 1 from one it
    // leaves alone.
    run.dialog.m_settings.m_bPreventOverrun = 0;
    run.dialog.m_settings.m_bEjectMedia = 0;
    run.dialog.m_settings.m_bWeedBorder = 1;
    run.dialog.m_settings.m_bTiling = 1;
    run.dialog.m_settings.m_nOutputRotation = 90;
    run.dialog.m_regMarks.m_bUseRegMarks = 1;
    // The cutting page has to be in front: isVisibleTo() is also false for a control on a hidden
    // page, which would let the feed checks pass for the wrong reason.
    run.dialog.m_nTab = 2;
    run.Show();
    const COutputSettings& settings = run.dialog.m_settings;
    for (const int nId :
         {CCutting::IDC_FEED_GROUP, CCutting::IDC_FEED, CCutting::IDC_FEED_START, CCutting::IDC_FEED_END,
          CCutting::IDC_FEED_LENGTH, CCutting::IDC_EJECT, CCutting::IDC_OVERRUN})
        EXPECT_FALSE(FindControl(run.dialog, nId)->isVisibleTo(&run.dialog)) << nId;
    EXPECT_EQ(settings.m_bPreventOverrun, 1);
    EXPECT_EQ(settings.m_bEjectMedia, 0) << "kept as stored";
    EXPECT_EQ(settings.m_bWeedBorder, 0);
    // The weed box is on the common page, which is behind now, so its state is asked relative to
    // that page alone.
    EXPECT_FALSE(FindControl(run.dialog, CCommon::IDC_WEED)->isEnabledTo(&run.dialog.CommonPage()));
    EXPECT_EQ(settings.m_bTiling, 0);
    auto* pTiling = FindControl<QCheckBox>(run.dialog, CCutting::IDC_TILING);
    EXPECT_FALSE(pTiling->isEnabled());
    EXPECT_EQ(run.Combo(CCutting::IDC_ROTATE).count(), 0);
    EXPECT_FALSE(run.Combo(CCutting::IDC_ROTATE).isEnabled());

    // A general model shows the feed but never the eject box.
    COutputSettingsRun general(1);
    general.dialog.m_settings.m_bFeedMedia = 1;
    general.dialog.m_nTab = 2;
    general.Show();
    EXPECT_TRUE(FindControl(general.dialog, CCutting::IDC_FEED_LENGTH)->isEnabled());
    EXPECT_FALSE(FindControl(general.dialog, CCutting::IDC_EJECT)->isVisibleTo(&general.dialog));
    EXPECT_EQ(general.Combo(CCutting::IDC_ROTATE).count(), 4);
}

TEST(OutputSettingsPages, CutlineSettingsOpenTheDashedDialogOfTheSmallCuttersOnACopy) {
    // The dash length starts at 2.0 and 5 is typed in both rounds; accept() must bring 5.0 back,
    // reject() must leave 2.0.
    for (const bool bAccept : {true, false}) {
        COutputSettingsRun run(101);
        run.dialog.m_cutLines.m_dDashLength = 2.0;
        run.dialog.m_nTab = 2;
        run.Show();
        QString strOpened;
        // click() does not return until the modal dialog ends, so the work on that dialog is
        // queued first and runs in its event loop.
        QTimer::singleShot(0, [&] {
            QWidget* pModal = QApplication::activeModalWidget();
            ASSERT_TRUE(pModal);
            strOpened = pModal->objectName();
            FindControl<QLineEdit>(*pModal, CDashLineDlg::IDC_SEGMENT)->setText("5");
            if (bAccept)
                static_cast<QDialog*>(pModal)->accept();
            else
                static_cast<QDialog*>(pModal)->reject();
        });
        FindControl<QPushButton>(run.dialog, CCutting::IDC_CUT_LINES)->click();
        EXPECT_EQ(strOpened, QString::number(CDashLineDlg::kDialogId));
        EXPECT_EQ(run.dialog.m_cutLines.m_dDashLength, bAccept ? 5.0 : 2.0);
    }
    // The general models' dialog needs the media it lists.
    COutputSettingsRun general(1);
    general.dialog.m_nTab = 2;
    general.Show();
    EXPECT_FALSE(FindControl(general.dialog, CCutting::IDC_CUT_LINES)->isEnabled());
}
