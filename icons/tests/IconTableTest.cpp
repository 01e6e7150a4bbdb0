// The table of command pictures and the drawings behind it: every picture is there, legible and
// unlike every other, and the resource holds nothing else.

#include "icons/CommandIcons.h"
#include "icons/IconSet.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/tests/ToolRun.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// A set, because names repeat: "edit-undo" is in both command tables but is one drawing.
std::set<std::string> NamesInTables() {
    std::set<std::string> names;
    for (const auto table : {CommandIconTable(), MarkCommandIconTable()})
        for (const CCommandIcon& icon : table)
            names.insert(icon.m_pszName);
    for (const char* pszName : ProgramIconNames())
        names.insert(pszName);
    return names;
}

// The ratio is fixed at 1.0 so that nSize counts real pixels, and the format is fixed because
// images of different formats never compare equal.
QImage Rendered(const QIcon& icon, int nSize, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(QSize(nSize, nSize), 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels that are drawn (not see-through) and the number of different colours among them.
struct CInk {
    int m_nPixels = 0;
    size_t m_nColours = 0;
};

// Colours are counted with their alpha, so the same red at two opacities counts as two.
CInk InkOf(const QImage& image) {
    CInk ink;
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                ++ink.m_nPixels;
                colours.insert(image.pixel(x, y));
            }
    ink.m_nColours = colours.size();
    return ink;
}

} // namespace

TEST(IconTable, EveryCommandHasOneRowAndEveryOtherIdOfACommandLeadsToARow) {
    for (const auto table : {CommandIconTable(), MarkCommandIconTable()}) {
        std::set<uint32_t> ids;
        // insert() reports false in second when the id was already in the set.
        for (const CCommandIcon& icon : table)
            EXPECT_TRUE(ids.insert(icon.m_nID).second) << icon.m_nID << " has two rows";
    }
    std::set<uint32_t> ids;
    for (const CCommandIcon& icon : CommandIconTable())
        ids.insert(icon.m_nID);
    for (const CSameCommand& same : SameCommandTable()) {
        // FindCommandIcon follows the pair first, so a row under this id could never be returned.
        EXPECT_FALSE(ids.contains(same.m_nID)) << same.m_nID << " has a row of its own besides";
        const CCommandIcon* pIcon = FindCommandIcon(same.m_nID);
        // An assertion, because the pointer is dereferenced next.
        ASSERT_NE(pIcon, nullptr) << same.m_nID;
        // Shows that the pair led straight to the row it names.
        EXPECT_EQ(pIcon->m_nID, same.m_nSameAs);
    }
    EXPECT_EQ(FindCommandIcon(40418)->m_pszName, std::string("weld"));
    // Compares addresses: both ids must reach the very same row, not just equal names.
    EXPECT_EQ(FindCommandIcon(41802), FindCommandIcon(40204));
    EXPECT_EQ(FindCommandIcon(41400), nullptr);
    // Each program looks its ids up in its own table.
    EXPECT_EQ(FindMarkCommandIcon(32795)->m_pszName, std::string("brush"));
    EXPECT_EQ(FindCommandIcon(32795), nullptr);
    EXPECT_EQ(FindMarkCommandIcon(40418), nullptr);
}

// Our drawings are read once and rendered by our own engine; what it gives must be what Qt's SVG
// icon of the same file gives, in every look, size and pixel ratio, painted or as a picture.
TEST(IconTable, EveryDrawingLooksAsQtsOwnIconOfTheFileDrawsIt) {
    TestApp();
    // The canvas is 40 by 40 logical units, so 80 by 80 pixels at ratio 2.0. The ratio is set
    // before the painter opens so that the rectangle is taken in logical units.
    const auto painted = [](const QIcon& icon, const QRect& rect, qreal dRatio) {
        QImage image(QSize(40, 40) * dRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dRatio);
        image.fill(0);
        QPainter painter(&image);
        icon.paint(&painter, rect);
        painter.end();
        return image;
    };
    for (const std::string& strName : NamesInTables()) {
        const QIcon drawn = DrawnIcon(strName.c_str());
        // Given a path, QIcon chooses Qt's own engine for the file, which makes this the
        // reference.
        const QIcon qts(DrawnIconPath(strName.c_str()));
        EXPECT_FALSE(drawn.isNull()) << strName;
        // The 32 by 20 size is there to show that both keep the drawing's proportions.
        for (const QSize size : {QSize(16, 16), QSize(24, 24), QSize(48, 48), QSize(32, 20)}) {
            EXPECT_EQ(drawn.actualSize(size), qts.actualSize(size)) << strName;
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
                for (const qreal dRatio : {1.0, 2.0}) {
                    const QPixmap ours = drawn.pixmap(size, dRatio, mode);
                    const QPixmap theirs = qts.pixmap(size, dRatio, mode);
                    // Checked apart from the pixels, because comparing QImages does not take their
                    // pixel ratio into account.
                    ASSERT_EQ(ours.devicePixelRatio(), theirs.devicePixelRatio()) << strName;
                    ASSERT_EQ(ours.toImage(), theirs.toImage()) << strName << " " << mode;
                }
        }
        // The rectangle is off the origin and not square, so wrong placement or stretching would
        // show. It ends at 33,29, inside the canvas.
        for (const qreal dRatio : {1.0, 2.0})
            EXPECT_EQ(painted(drawn, QRect(3, 5, 30, 24), dRatio), painted(qts, QRect(3, 5, 30, 24), dRatio))
                << strName;
    }
}

TEST(IconTable, EveryDrawingShowsAtEachGridSizeInMoreThanOneColour) {
    TestApp();
    for (const std::string& strName : NamesInTables()) {
        const QIcon icon = DrawnIcon(strName.c_str());
        for (const int nSize : {16, 24, 32}) {
            const QImage image = Rendered(icon, nSize);
            ASSERT_EQ(image.size(), QSize(nSize, nSize)) << strName;
            // With integer division the least number of drawn pixels is 25 at size 16, 57 at 24
            // and 102 at 32.
            const CInk ink = InkOf(image);
            // A tenth of the square at least (a line tool is thin), and more than a flat patch.
            EXPECT_GE(ink.m_nPixels, nSize * nSize / 10) << strName << " at " << nSize;
            EXPECT_GE(ink.m_nColours, 3u) << strName << " at " << nSize;
        }
    }
}

// Pictures are compared within one table only; the two programs may share a drawing. The theme is
// left out by using DrawnIcon, so the result does not depend on the desktop.
TEST(IconTable, NoTwoCommandsOfAProgramShowTheSamePictureAndDisabledLooksDifferent) {
    TestApp();
    for (const auto table : {CommandIconTable(), MarkCommandIconTable()}) {
        std::vector<std::pair<std::string, QImage>> seen;
        for (const CCommandIcon& row : table) {
            const QIcon icon = DrawnIcon(row.m_pszName);
            const QImage image = Rendered(icon, 24);
            // Each picture meets only the earlier ones, which covers every pair once.
            for (const auto& [strOther, other] : seen)
                EXPECT_NE(image, other) << row.m_pszName << " looks like " << strOther;
            EXPECT_NE(Rendered(icon, 24, QIcon::Disabled), image) << row.m_pszName;
            // Added after the loop above, or the picture would be compared with itself.
            seen.emplace_back(row.m_pszName, image);
        }
    }
}

TEST(IconTable, AHighDensityScreenGetsTheDrawingAtItsOwnPixels) {
    TestApp();
    const QIcon icon = DrawnIcon("weld");
    // 24 logical units at ratio 2.0 make 48 pixels.
    const QPixmap pixmap = icon.pixmap(QSize(24, 24), 2.0);
    EXPECT_EQ(pixmap.size(), QSize(48, 48));
    EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
    // Drawn at 48 pixels, not the 24 pixel picture blown up.
    EXPECT_EQ(pixmap.toImage().convertToFormat(QImage::Format_ARGB32), Rendered(icon, 48));
    // Fast scaling repeats each pixel of the small picture as a 2 by 2 block, which a true
    // rendering at 48 must differ from.
    EXPECT_NE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32),
              Rendered(icon, 24).scaled(48, 48, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// Sets are compared for equality, so a drawing that no table names fails just as a missing one
// does.
TEST(IconTable, TheResourceAndTheSourceFolderHoldExactlyTheDrawingsTheTablesName) {
    TestApp();
    std::set<std::string> inResource;
    // Only the last suffix is dropped, so "weld.svg" becomes "weld", the form used in the tables.
    for (const QString& strFile : QDir(QStringLiteral(":/icons")).entryList(QDir::Files))
        inResource.insert(QFileInfo(strFile).completeBaseName().toStdString());
    EXPECT_EQ(inResource, NamesInTables());
    std::set<std::string> inSources;
    // Every entry of the folder counts, whatever its suffix; a stray file fails the comparison
    // unless its stem is a name in the tables.
    for (const auto& entry : std::filesystem::directory_iterator(VOLTARI_ICON_SOURCES))
        inSources.insert(entry.path().stem().string());
    EXPECT_EQ(inSources, NamesInTables());
}

// Reads the source files themselves, so it needs no Qt application but does need xmllint on the
// machine.
TEST(IconTable, EveryDrawingIsWellFormedXml) {
    for (const auto& entry : std::filesystem::directory_iterator(VOLTARI_ICON_SOURCES)) {
        ASSERT_EQ(entry.path().extension(), ".svg") << entry.path();
        // With --noout the document itself is not printed, which leaves the parser's messages as
        // the output shown on failure.
        const CToolRun run = RunTool({"xmllint", "--noout", entry.path().string()});
        EXPECT_EQ(run.m_nExitCode, 0) << entry.path() << run.m_strOutput;
    }
}
