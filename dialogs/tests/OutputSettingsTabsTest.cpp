// The Output Settings dialog's tab strip as a user meets it: shown above the pages, every page
// reached by a click on its tab and by Ctrl+Tab, and each page's values reaching the record.
#include "dialogs/OutPageCommonDlg.h"
#include "dialogs/OutPageCuttingDlg.h"
#include "dialogs/OutPagePrintDlg.h"
#include "dialogs/PageTabCtrl.h"
#include "dialogs/tests/OutputSettingsFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

const int kPageIds[] = {COutPageCommonDlg::kDialogId, COutPagePrintDlg::kDialogId,
                        COutPageCuttingDlg::kDialogId};

// The page shown in the tab control's display area; nullptr when none or several are.
QWidget* ShownPage(const COutputSettingsDlg& dialog) {
    QWidget* pShown = nullptr;
    for (const int nId : kPageIds) {
        QWidget* pPage = FindControl(dialog, nId);
        if (pPage && pPage->isVisible()) {
            if (pShown)
                return nullptr;
            pShown = pPage;
        }
    }
    return pShown;
}

} // namespace

TEST(OutputSettingsTabs, TheStripShowsItsThreeTabsAboveThePageAndEachTabBringsItsPage) {
    COutputSettingsRun run;
    run.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&run.dialog));
    const auto* pTab = FindControl<CPageTabCtrl>(run.dialog, COutputSettingsDlg::IDC_TAB);
    ASSERT_NE(pTab, nullptr);
    QTabBar* pBar = pTab->TabBar();
    ASSERT_TRUE(pBar->isVisible());
    ASSERT_EQ(pBar->count(), 3);
    EXPECT_EQ(pBar->tabText(0), "Common Settings");
    EXPECT_EQ(pBar->tabText(1), "Print Settings");
    EXPECT_EQ(pBar->tabText(2), "Cutting Settings");
    for (int i = 0; i < 3; ++i) {
        // The whole tab lies in the bar, and nothing the dialog shows covers it.
        const QRect tab = pBar->tabRect(i);
        EXPECT_TRUE(pBar->rect().contains(tab)) << i;
        const QPoint ptCentre = pBar->mapTo(&run.dialog, tab.center());
        EXPECT_EQ(run.dialog.childAt(ptCentre), pBar) << i;
    }
    for (const int i : {2, 0, 1}) {
        QTest::mouseClick(pBar, Qt::LeftButton, {}, pBar->tabRect(i).center());
        EXPECT_EQ(pTab->GetCurrentPage(), i);
        QWidget* pShown = ShownPage(run.dialog);
        ASSERT_EQ(pShown, FindControl(run.dialog, kPageIds[i])) << i;
        // The page starts below the strip.
        EXPECT_GE(pShown->geometry().top(), pBar->mapTo(&run.dialog, pBar->rect().bottomLeft()).y()) << i;
    }
    // Ctrl+Tab steps forward round the pages, Ctrl+Shift+Tab back, from a field of the page.
    run.dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&run.dialog));
    for (const int nExpected : {2, 0, 1}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(pTab->GetCurrentPage(), nExpected);
        EXPECT_EQ(ShownPage(run.dialog), FindControl(run.dialog, kPageIds[nExpected]));
    }
    for (const int nExpected : {0, 2}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(pTab->GetCurrentPage(), nExpected);
    }
}

namespace {

// Clicks on a control that the user can reach: shown and enabled on the page in front.
void ClickReachable(QWidget& control) {
    ASSERT_TRUE(control.isVisible()) << control.objectName().toStdString();
    ASSERT_TRUE(control.isEnabled()) << control.objectName().toStdString();
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(6, control.height() / 2));
}

// Types into a reachable field, its old text selected first.
void TypeReachable(QWidget& field, const char* pszText) {
    ASSERT_TRUE(field.isVisible() && field.isEnabled()) << field.objectName().toStdString();
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&field, QString::fromLatin1(pszText));
}

} // namespace

TEST(OutputSettingsTabs, EveryPagesControlsAreReachedThroughItsTabAndTheirValuesLeaveWithOk) {
    COutputSettingsRun run;
    run.dialog.m_nTab = 0;
    run.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&run.dialog));
    QTabBar* pBar = FindControl<CPageTabCtrl>(run.dialog, COutputSettingsDlg::IDC_TAB)->TabBar();
    const auto showTab = [&](int nTab) {
        QTest::mouseClick(pBar, Qt::LeftButton, {}, pBar->tabRect(nTab).center());
    };

    TypeReachable(*run.Combo(COutPageCommonDlg::IDC_SCALE).lineEdit(), "150");

    showTab(1);
    ClickReachable(*FindControl(run.dialog, COutPagePrintDlg::IDC_PRINT_CUT_LINES));
    ClickReachable(*FindControl(run.dialog, COutPagePrintDlg::IDC_ROTATE_180));

    showTab(2);
    QComboBox& rotation = run.Combo(COutPageCuttingDlg::IDC_ROTATE);
    ASSERT_TRUE(rotation.isVisible() && rotation.isEnabled());
    rotation.setCurrentIndex(rotation.findData(90));
    ClickReachable(*FindControl(run.dialog, COutPageCuttingDlg::IDC_TILING));
    TypeReachable(run.Edit(COutPageCuttingDlg::IDC_TILE_WIDTH), "200");
    TypeReachable(run.Edit(COutPageCuttingDlg::IDC_TILE_LENGTH), "150");
    TypeReachable(run.Edit(COutPageCuttingDlg::IDC_OVERLAP), "10");

    FindControl<QPushButton>(run.dialog, IDOK)->click();
    ASSERT_EQ(run.dialog.result(), QDialog::Accepted) << testing::PrintToString(run.prompter.Shown().size());
    const COutputSettings& settings = run.dialog.m_settings;
    EXPECT_EQ(settings.m_nScale, 150);
    EXPECT_EQ(settings.m_bPrintCutLines, 1);
    EXPECT_EQ(settings.m_nPrintRotation, 180);
    EXPECT_EQ(settings.m_nOutputRotation, 90);
    EXPECT_EQ(settings.m_bTiling, 1);
    EXPECT_EQ(settings.m_nTileWidth, 20000);
    EXPECT_EQ(settings.m_nTileHeight, 15000);
    EXPECT_EQ(settings.m_nOverlap, 10);
    EXPECT_EQ(run.dialog.m_nTab, 2) << "the page shown last";
}
