// Inserted and dropped files sorted by extension.
#include "exchange/InsertFileKind.h"

#include <gtest/gtest.h>

namespace {

// Case is ignored and just the file name's last dot counts, so "dir.x/name" has no extension. An
// extension outside the known lists gives ifkOther: "jpeg" lands there although "jpg" is a raster.
TEST(InsertFileKind, ExtensionsGiveKinds) {
    const struct {
        const char* pszPath;
        InsertFileKind kind;
    } cases[] = {
        {"/home/u/shape.dxf", ifkDocument},
        {"/a/b.ZVD", ifkDocument},
        {"logo.Emf", ifkMetafile},
        {"old.wmf", ifkMetafile},
        {"photo.jpeg", ifkOther},
        {"photo.jpg", ifkRaster},
        {"scan.Tif", ifkRaster},
        {"dir.x/name", ifkNone},
        {"card.ZVT", ifkTemplate},
        {"plot.ZVP", ifkOther},
        {"", ifkNone},
        {"a.ras", ifkRaster},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetInsertFileKind(c.pszPath), c.kind) << c.pszPath;
}

// Files of kind ifkOther or ifkNone do not end the search: "/d/a.txt" is passed over for
// "/d/t.zvt", which then wins over the later drawing. With no known kind the last path decides, so
// a last "b.jpeg" is tried as an image while a last "noext" gives no action.
TEST(InsertFileKind, DropsAreRoutedByTheFirstKnownKindElseTheLast) {
    const struct {
        std::vector<std::string> paths;
        DropAction action;
        const char* pszPath;
    } cases[] = {
        {{"/d/noext", "/d/photo.JPG", "/d/logo.Emf"}, DropAction::insertImage, "/d/photo.JPG"},
        {{"/d/a.txt", "/d/b.jpeg"}, DropAction::insertImage, "/d/b.jpeg"},
        {{"/d/a.ZVD"}, DropAction::openDocument, "/d/a.ZVD"},
        {{"/d/a.txt", "/d/t.zvt", "/d/s.dxf"}, DropAction::insertTemplate, "/d/t.zvt"},
        {{"/d/logo.emf", "/d/a.bmp"}, DropAction::insertMetafile, "/d/logo.emf"},
        {{"/d/a.txt", "/d/noext"}, DropAction::none, "/d/noext"},
    };
    for (const auto& c : cases) {
        const CDropRoute route = RouteDroppedFiles(c.paths);
        EXPECT_EQ(route.m_action, c.action) << c.pszPath;
        EXPECT_EQ(route.m_strPath, c.pszPath);
    }
    // An empty drop has no last path to fall back on and must still return a route.
    EXPECT_EQ(RouteDroppedFiles({}).m_action, DropAction::none);
}

} // namespace
