// The desktop theme's part: it gives the standard actions their pictures, never the field's own.

#include "icons/CommandIcons.h"
#include "icons/IconSet.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/tests/TempDir.h"

#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t kNew = 57600;
constexpr uint32_t kWeld = 40418;
const QColor kThemeColour(0x12, 0xC0, 0x34);

// A theme of one folder whose icons are squares of one colour, under the names given.
class CPlainTheme {
public:
    explicit CPlainTheme(std::initializer_list<const char*> names)
        : m_savedPaths(QIcon::themeSearchPaths()), m_strSavedName(QIcon::themeName()) {
        const std::filesystem::path theme = m_dir.Path() / "plain";
        std::filesystem::create_directories(theme / "24x24" / "actions");
        std::ofstream(theme / "index.theme") << "[Icon Theme]\nName=plain\nDirectories=24x24/actions\n\n"
                                                "[24x24/actions]\nSize=24\nType=Fixed\n";
        QImage square(24, 24, QImage::Format_ARGB32);
        square.fill(kThemeColour);
        for (const char* pszName : names)
            square.save(QString::fromStdString((theme / "24x24" / "actions" / pszName).string() + ".png"));
        QIcon::setThemeSearchPaths({QString::fromStdString(m_dir.Path().string())});
        QIcon::setThemeName(QStringLiteral("plain"));
    }
    ~CPlainTheme() {
        QIcon::setThemeName(m_strSavedName);
        QIcon::setThemeSearchPaths(m_savedPaths);
    }

private:
    CTempDir m_dir;
    QStringList m_savedPaths;
    QString m_strSavedName;
};

QImage At24(const QIcon& icon) {
    return icon.pixmap(QSize(24, 24), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool IsThemeSquare(const QImage& image) {
    return image.pixelColor(12, 12) == kThemeColour && image.pixelColor(0, 0) == kThemeColour;
}

} // namespace

TEST(IconTheme, AStandardActionTakesTheThemesPictureWhenTheThemeHasOne) {
    TestApp();
    const CPlainTheme theme({"document-new", "weld"});
    EXPECT_TRUE(IsThemeSquare(At24(CommandIcon(kNew))));
    // The theme's "weld" is not ours to show: the field's tools keep their own drawings.
    EXPECT_EQ(At24(CommandIcon(kWeld)), At24(DrawnIcon("weld")));
}

TEST(IconTheme, AStandardActionThatTheThemeLacksShowsOurOwnDrawing) {
    TestApp();
    const CPlainTheme theme({"document-open"});
    const QImage shown = At24(CommandIcon(kNew));
    EXPECT_FALSE(IsThemeSquare(shown));
    EXPECT_EQ(shown, At24(DrawnIcon("document-new")));
}
