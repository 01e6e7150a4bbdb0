/*
 * Checks that a window has the viewer's own icon even before its start, comparing rendered pixels
 * because QIcon offers no equality operator.
 */
#include "icons/CommandIcons.h"
#include "icons/IconSet.h"
#include "library-viewer/window/tests/ViewerFixture.h"

TEST(VistrelWindowIcon, TheWindowShowsTheViewersOwnPicture) {
    CViewerFixture viewer;
    const std::unique_ptr<CVistrelWindow> pWindow = viewer.Make();
    const auto at24 = [](const QIcon& icon) { return icon.pixmap(QSize(24, 24), 1.0).toImage(); };
    EXPECT_EQ(at24(pWindow->windowIcon()), at24(DrawnIcon(kVistrelIcon)));
    EXPECT_NE(at24(pWindow->windowIcon()), at24(DrawnIcon(kVoltariIcon)));
}
