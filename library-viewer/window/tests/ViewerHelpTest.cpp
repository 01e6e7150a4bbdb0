// F1 in the viewer: its help page from the factory data folder beside its program folder.

#include "library-viewer/window/tests/ViewerFixture.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QTextBrowser>

namespace {

void PressF1(QWidget& widget) {
    // sendEvent returns after the key has been handled, so the caller can check the result at
    // once.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&widget, &f1);
}

} // namespace

TEST(ViewerHelp, F1OpensTheHelpPageOrNamesTheMissingFile) {
    CViewerFixture viewer;
    ASSERT_TRUE(viewer.Start());
    const std::filesystem::path page = viewer.m_library.Dir() / "share" / "voltari" / "Vistrel.html";
    // The page does not exist yet, so the first F1 brings a warning, which needs an answer.
    viewer.m_prompter.QueueAnswer(IDOK);
    PressF1(viewer.Grid());
    ASSERT_EQ(viewer.m_prompter.Shown().size(), 1u);
    EXPECT_EQ(viewer.m_prompter.Shown()[0].m_strText, "The help page cannot be found:\n" + page.string());
    EXPECT_EQ(viewer.m_prompter.Shown()[0].m_strCaption, "Warning");

    std::filesystem::create_directories(page.parent_path());
    std::ofstream(page) << "<html><body>My Library</body></html>";
    QTextBrowser browser;
    // Sends file addresses to the browser's setSource slot instead of the desktop's own program.
    // The handler is removed while the browser still exists.
    QDesktopServices::setUrlHandler("file", &browser, "setSource");
    PressF1(viewer.Tree());
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(browser.source(), QUrl::fromLocalFile(QString::fromStdString(page.string())));
    // Still the one prompt from before: the second F1 found its page.
    EXPECT_EQ(viewer.m_prompter.Shown().size(), 1u);
}
