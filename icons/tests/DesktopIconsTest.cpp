// The programs' icons as the desktop's icon theme finds them in the build.

#include "icons/CommandIcons.h"
#include "icons/IconSet.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

// Checks the installed SVG byte for byte against its source, and each PNG by its size and one
// pixel.
TEST(DesktopIcons, EachProgramHasItsScalableIconAndPicturesOf48And256Pixels) {
    TestApp();
    const std::filesystem::path hicolor = VOLTARI_DESKTOP_ICONS;
    for (const char* pszName : ProgramIconNames()) {
        const std::string strName = pszName;
        const std::filesystem::path scalable = hicolor / "scalable" / "apps" / (strName + ".svg");
        // Stops here if the file is missing, since two unreadable files would both read as empty
        // and compare equal.
        ASSERT_TRUE(std::filesystem::is_regular_file(scalable)) << scalable;
        EXPECT_EQ(Contents(scalable),
                  Contents(std::filesystem::path(VOLTARI_ICON_SOURCES) / (strName + ".svg")));
        for (const int nSize : {48, 256}) {
            const std::string strSize = std::to_string(nSize);
            const std::filesystem::path file =
                hicolor / (strSize + "x" + strSize) / "apps" / (strName + ".png");
            const QImage picture(QString::fromStdString(file.string()));
            // Also catches a picture that failed to load, whose size is 0 by 0, before a pixel of
            // it is read.
            ASSERT_EQ(picture.size(), QSize(nSize, nSize)) << file;
            // The same drawing as the window's icon, not a placeholder.
            const QImage drawn = DrawnIcon(pszName).pixmap(QSize(nSize, nSize), 1.0).toImage();
            // Only the centre is compared, at 24,24 or 128,128, with both images in one format.
            EXPECT_EQ(picture.convertToFormat(QImage::Format_ARGB32).pixel(nSize / 2, nSize / 2),
                      drawn.convertToFormat(QImage::Format_ARGB32).pixel(nSize / 2, nSize / 2))
                << file;
        }
    }
}
