/*
 * Drives the colour dialog through its widgets and reads visibility, swatch colours and geometry
 * back by control id. The fixture fills m_colors before show(), and the rows offered follow from
 * those four numbers: the list ends at the first one outside 0 to 0xFFFFFF. A change of colour
 * runs through a nested colour chooser, which a timer queued before the click answers. Colours are
 * numbers with red in the low byte, and an accepted one must appear in m_colors and in the row's
 * swatch.
 */
#include "dialogs/MetaFileSettingDlg.h"

#include "dialogs/ColorButton.h"
#include "platform/ColorRef.h"
#include "platform/PromptStyle.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

using CColors = CMetaFileSettingDlg::CColors;

// The base is constructed before the dialog member, which matters because Qt needs its application
// object before the first widget.
struct CMetaDialogFixture : CQtAppFirst {
    explicit CMetaDialogFixture(const CColors& colors) {
        dialog.m_colors = colors;
        dialog.show();
    }
    bool RowShown(int nRow) const {
        return FindControl(dialog, CMetaFileSettingDlg::RowSwatchId(nRow))->isVisible();
    }
    CColorButton& Swatch(int nRow) const {
        return *FindControl<CColorButton>(dialog, CMetaFileSettingDlg::RowSwatchId(nRow));
    }
    // Clicks the row's button with the chooser answered: OK on the colour given, Cancel on none.
    // Returns the colour the chooser opened on.
    QColor Modify(int nRow, std::optional<QColor> chosen, const QColor& newCustom5 = QColor(10, 20, 30)) {
        QColor seenStart;
        // The click below stays inside the chooser until it closes, so the answer has to be queued
        // first and runs in the chooser's own event loop. The locals captured by reference are
        // still alive then. A failed ASSERT in here leaves just the lambda, not the test.
        QTimer::singleShot(0, [&] {
            auto* pChooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(pChooser, nullptr);
            seenStart = pChooser->currentColor();
            // The custom colours belong to QColorDialog as a whole, not to one chooser. Setting
            // slot 5 while the chooser is up stands for the user editing it, on the OK and on the
            // Cancel path alike.
            QColorDialog::setCustomColor(5, newCustom5);
            if (chosen) {
                pChooser->setCurrentColor(*chosen);
                pChooser->accept();
            } else {
                pChooser->reject();
            }
        });
        FindControl<QPushButton>(dialog, CMetaFileSettingDlg::RowModifyId(nRow))->click();
        return seenStart;
    }

    CMetaFileSettingDlg dialog;
};

// 192 is 0x0000C0, which is red 192 with red in the low byte. 49152 is 192 * 256, so the green is
// 192. The choosers must therefore open on (192, 0, 0) and (0, 192, 0).
constexpr int kDarkRed = 192;
constexpr int kDarkGreen = 49152;

} // namespace

TEST(MetaFileSettingDlg, OnlyTheLeadingSetColoursAreOfferedAndNoneDisablesOK) {
    struct CCase {
        CColors m_colors;
        int m_nShown;
    };
    // A later valid colour does not bring its row back: {7, -1, 8, 9} offers one row. Black (0)
    // and white (0xFFFFFF) are the ends of the valid range, and 0x1000000 is the first number past
    // it.
    for (const CCase& row :
         {CCase{{kDarkRed, kDarkGreen, -1, -1}, 2}, CCase{{-1, kDarkGreen, 5, 6}, 0},
          CCase{{0, 0xFFFFFF, 1, 2}, 4}, CCase{{7, -1, 8, 9}, 1}, CCase{{0x1000000, 1, 2, 3}, 0}}) {
        CMetaDialogFixture fixture(row.m_colors);
        for (int nRow = 0; nRow < CMetaFileSettingDlg::kRowCount; ++nRow) {
            const bool bShown = nRow < row.m_nShown;
            for (const int nId :
                 {CMetaFileSettingDlg::RowLabelId(nRow), CMetaFileSettingDlg::RowSwatchId(nRow),
                  CMetaFileSettingDlg::RowModifyId(nRow)}) {
                EXPECT_EQ(FindControl(fixture.dialog, nId)->isVisible(), bShown)
                    << nId << " of " << row.m_nShown;
                EXPECT_EQ(FindControl(fixture.dialog, nId)->isEnabled(), bShown) << nId;
            }
            if (bShown) {
                EXPECT_EQ(fixture.Swatch(nRow).GetKind(), CColorButton::kindSolid);
                EXPECT_EQ(fixture.Swatch(nRow).GetColor(), uint32_t(row.m_colors[size_t(nRow)]));
            }
        }
        EXPECT_EQ(FindControl(fixture.dialog, IDOK)->isEnabled(), row.m_nShown > 0);
        EXPECT_TRUE(FindControl(fixture.dialog, IDCANCEL)->isEnabled());
        auto* pCheck = FindControl<QCheckBox>(fixture.dialog, CMetaFileSettingDlg::IDC_HIDDEN_CHECK);
        EXPECT_FALSE(pCheck->isVisible());
        EXPECT_TRUE(pCheck->text().isEmpty());
    }
}

// Heights are compared with each other and not with fixed pixels, so the test holds under another
// font or style.
TEST(MetaFileSettingDlg, TheDialogEndsBelowTheLastShownRow) {
    CMetaDialogFixture none({-1, -1, -1, -1});
    CMetaDialogFixture one({kDarkRed, -1, -1, -1});
    CMetaDialogFixture two({kDarkRed, kDarkGreen, -1, -1});
    CMetaDialogFixture four({kDarkRed, kDarkGreen, 1, 2});
    EXPECT_LT(none.dialog.height(), one.dialog.height());
    EXPECT_LT(one.dialog.height(), two.dialog.height());
    EXPECT_LT(two.dialog.height(), four.dialog.height());
    const QWidget* pGroup = FindControl(two.dialog, CMetaFileSettingDlg::IDC_GROUP);
    const QWidget* pSwatch = FindControl(two.dialog, CMetaFileSettingDlg::RowSwatchId(1));
    // mapTo turns the swatch's lower edge into dialog coordinates. The group must end less than
    // one swatch height below it, so no room is left for a hidden third row.
    EXPECT_LT(pGroup->geometry().bottom() - pSwatch->mapTo(&two.dialog, QPoint(0, pSwatch->height())).y(),
              pSwatch->height());
}

TEST(MetaFileSettingDlg, AChosenColourShowsInItsRowWithTheCustomColours) {
    CMetaDialogFixture fixture({kDarkRed, kDarkGreen, -1, -1});
    // One marker colour in each slot makes the single slot changed by the chooser stand out.
    fixture.dialog.m_customColors.fill(RgbColor(1, 2, 3));
    EXPECT_EQ(fixture.Modify(1, QColor(40, 50, 60)), QColor(0, 192, 0));
    EXPECT_EQ(fixture.dialog.m_colors, (CColors{kDarkRed, int(RgbColor(40, 50, 60)), -1, -1}));
    EXPECT_EQ(fixture.Swatch(1).GetColor(), RgbColor(40, 50, 60));
    EXPECT_EQ(fixture.Swatch(0).GetColor(), uint32_t(kDarkRed));
    EXPECT_EQ(fixture.dialog.m_customColors[5], RgbColor(10, 20, 30));
    EXPECT_EQ(fixture.dialog.m_customColors[4], RgbColor(1, 2, 3));
}

TEST(MetaFileSettingDlg, ACancelledChooserChangesNothing) {
    CMetaDialogFixture fixture({kDarkRed, kDarkGreen, -1, -1});
    fixture.dialog.m_customColors.fill(RgbColor(1, 2, 3));
    EXPECT_EQ(fixture.Modify(0, std::nullopt), QColor(192, 0, 0));
    EXPECT_EQ(fixture.dialog.m_colors, (CColors{kDarkRed, kDarkGreen, -1, -1}));
    EXPECT_EQ(fixture.Swatch(0).GetColor(), uint32_t(kDarkRed));
    // Slot 5 was changed while the chooser was up, but Cancel must keep that out of the dialog's
    // own copy.
    EXPECT_EQ(fixture.dialog.m_customColors[5], RgbColor(1, 2, 3));
}
