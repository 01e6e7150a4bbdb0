/*
 * Tests three small widgets by their visible effects: the pixels an image button paints, the page
 * a tab control shows and the commands a browse bar sends. Each test builds its own widgets and
 * drives them through direct calls or clicks, with no real pointer involved.
 */
#include "dialogs/BrowseBar.h"
#include "dialogs/ImageButton.h"
#include "dialogs/PageTabCtrl.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QDialog>
#include <QPushButton>
#include <QTabBar>
#include <gtest/gtest.h>

TEST(ImageButton, SeeThroughGreyShowsTheBarAndTheFrameOnlyWhileThePointerIsInside) {
    TestApp();
    QWidget bar;
    bar.setAutoFillBackground(true);
    QPalette palette = bar.palette();
    palette.setColor(QPalette::Window, Qt::blue);
    bar.setPalette(palette);
    bar.resize(120, 40);
    // The picture is as large as the button, which sits at (10, 5) in the bar, so picture pixel
    // (x, y) appears at bar pixel (10 + x, 5 + y). The single red pixel shows that only the grey
    // is left out.
    QImage picture(99, 23, QImage::Format_RGB32);
    picture.fill(QColor(0xC0, 0xC0, 0xC0));
    picture.setPixel(50, 11, qRgb(255, 0, 0));
    auto* pButton = new CImageButton(&bar);
    pButton->LoadBitmap(picture, 0xC0C0C0);
    pButton->setGeometry(10, 5, 99, 23);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));

    QImage shown = bar.grab().toImage();
    EXPECT_EQ(shown.pixelColor(10 + 20, 5 + 11), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(10 + 50, 5 + 11), QColor(Qt::red));
    const QColor edge = shown.pixelColor(10, 5);
    EXPECT_EQ(edge, QColor(Qt::blue)) << "a frame without the pointer";

    // The position is in the button's own coordinates. The frame is then light at its first pixel
    // and dark at its last, (98, 22) in a button of 99 by 23.
    pButton->TrackPointer({40, 10});
    EXPECT_TRUE(pButton->IsHighlighted());
    shown = bar.grab().toImage();
    EXPECT_EQ(shown.pixel(10, 5), pButton->palette().color(QPalette::Light).rgb());
    EXPECT_EQ(shown.pixel(10 + 98, 5 + 22), pButton->palette().color(QPalette::Dark).rgb());

    // Column 99 is the first one outside a width of 99, so this tests the exact edge.
    pButton->TrackPointer({99, 10});
    EXPECT_FALSE(pButton->IsHighlighted());

    // Without a see-through colour the grey stays.
    pButton->LoadBitmap(picture, CImageButton::kNoTransparentColor);
    // Bar pixel (30, 16) is picture pixel (20, 11), the same spot that let the blue through above.
    EXPECT_EQ(bar.grab().toImage().pixelColor(30, 16), QColor(0xC0, 0xC0, 0xC0));
}

TEST(PageTabCtrl, FirstPageShowsTheOthersWaitAndReselectingChangesNothing) {
    TestApp();
    QDialog holder;
    holder.resize(400, 300);
    auto* pTabs = new CPageTabCtrl(&holder);
    pTabs->setGeometry(10, 10, 380, 280);
    QWidget* pages[3];
    for (QWidget*& pPage : pages)
        pPage = new QDialog(&holder, Qt::Widget);
    EXPECT_EQ(pTabs->FindPage(pages[0]), -1);
    for (int i = 0; i < 3; ++i)
        pTabs->AddPage(pages[i], QStringLiteral("Page %1").arg(i));
    holder.show();

    EXPECT_EQ(pTabs->GetPageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i]->isVisible(), i == 0) << i;
        EXPECT_EQ(pages[i]->isEnabled(), i == 0) << i;
        EXPECT_EQ(pages[i]->pos(), pTabs->DisplayArea().topLeft()) << i;
        EXPECT_EQ(pTabs->FindPage(pages[i]), i);
    }
    EXPECT_EQ(pTabs->FindPage(&holder), -1);

    pTabs->TabBar()->setCurrentIndex(2);
    EXPECT_EQ(pTabs->GetCurrentPage(), 2);
    EXPECT_FALSE(pages[0]->isVisible());
    EXPECT_FALSE(pages[0]->isEnabled());
    EXPECT_TRUE(pages[2]->isVisible());

    pages[2]->setEnabled(false); // a page state the tab control did not set
    // Index 2 is already current. Had the control applied the page switch again, it would have
    // enabled the page.
    pTabs->TabBar()->setCurrentIndex(2);
    EXPECT_FALSE(pages[2]->isEnabled());
}

TEST(PageTabCtrl, APagesCloseRequestClosesTheHolder) {
    TestApp();
    QDialog holder;
    auto* pTabs = new CPageTabCtrl(&holder);
    auto* pPage = new QDialog(&holder, Qt::Widget);
    pTabs->AddPage(pPage, QStringLiteral("Only"));
    holder.show();
    // The page is only a child, so its accept() has to be passed on to end the holder with the
    // same result.
    pPage->accept();
    EXPECT_FALSE(holder.isVisible());
    EXPECT_EQ(holder.result(), QDialog::Accepted);
}

TEST(BrowseBar, ButtonsSendTheirCommandsAndEnableApart) {
    TestApp();
    // The callback holds this list by reference, so the list is declared before the bar and
    // outlives it.
    std::vector<uint32_t> commands;
    CBrowseBar bar(nullptr, [&](uint32_t nID) { commands.push_back(nID); });
    auto* pOpen = FindControl<QPushButton>(bar, 42200);
    auto* pCancel = FindControl<QPushButton>(bar, 42201);
    ASSERT_TRUE(pOpen && pCancel);
    EXPECT_EQ(bar.objectName(), QStringLiteral("2404"));
    pOpen->click();
    pCancel->click();
    EXPECT_EQ(commands, (std::vector<uint32_t>{42200, 42201}));
    bar.EnableOpen(false);
    EXPECT_FALSE(pOpen->isEnabled());
    EXPECT_TRUE(pCancel->isEnabled());
}
