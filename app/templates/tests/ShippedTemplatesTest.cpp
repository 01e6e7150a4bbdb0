// The shipped set as the program finds it: every file of the table written by MakeTemplates, read
// back by the document loader with the table's objects, groups, colours and boxes, byte for byte the
// same in every run.
#include "app/templates/ShippedTemplates.h"

#include "document/ClipShape.h"
#include "document/DocumentFile.h"
#include "model/BoxBuilder.h"
#include "model/DrawObject.h"
#include "model/DrawPage.h"
#include "model/LayerList.h"
#include "model/PolylineObject.h"
#include "output/JobSettings.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// The set the build itself made, its path compiled in through a macro.
const fs::path kBuiltSet = VOLTARI_TEMPLATES_DIR;

void MakeSet(const fs::path& folder) {
    const CToolRun run = RunTool({VOLTARI_MAKE_TEMPLATES, folder.string()});
    // A failed ASSERT returns from this helper alone; the calling test carries on after it.
    ASSERT_EQ(run.m_nExitCode, 0) << run.m_strErrors;
}

std::string FileBytes(const fs::path& file) {
    // Binary mode keeps line ends untranslated, so the comparison sees the bytes on disk.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The directory iterator gives no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

// Members are constructed in the order declared. The result has to come last, because its
// initialiser loads the file into the layers, page and settings above it.
struct CLoaded {
    CLayerList layers;
    CDrawPage page;
    CJobSettings settings;
    DocLoadResult result;

    explicit CLoaded(const fs::path& file) : result(LoadDocument(file.string(), layers, page, settings, 0)) {}
};

} // namespace

TEST(ShippedTemplates, EveryFileLoadsWithTheTablesFiguresGroupsColoursAndBox) {
    CTempDir dir;
    MakeSet(dir.Path());
    for (const CTemplateEntry& entry : ShippedTemplates()) {
        SCOPED_TRACE(entry.m_strFileName);
        const CLoaded loaded(dir.Path() / entry.m_strFileName);
        ASSERT_EQ(loaded.result, DocLoadResult::loaded);
        const auto& objects = loaded.page.m_objects;
        // The loop indexes the table's figures by object number, so the counts must agree before
        // it starts.
        ASSERT_EQ(objects.size(), entry.m_figures.size());
        CBoxBuilder box;
        for (size_t i = 0; i < objects.size(); ++i) {
            const CDrawObject& object = *objects[i];
            box.Take(object.m_rcBounds);
            EXPECT_EQ(object.m_crPen, entry.m_figures[i].m_crPen) << i;
            EXPECT_EQ(object.m_nGroupId, entry.m_bGrouped ? 0 : -1) << i;
            // The cast turns a negative index into a huge value, so an object without a layer
            // fails here and does not reach GetAt. The colour index below is checked the same way.
            ASSERT_LT(static_cast<size_t>(object.m_nLayerIndex), loaded.layers.GetCount());
            EXPECT_EQ(loaded.layers.GetAt(static_cast<size_t>(object.m_nLayerIndex)).m_strName, "0");
            const auto& rows = loaded.settings.m_cutLines.m_colorRows;
            ASSERT_LT(static_cast<size_t>(object.m_nColorIndex), rows.size());
            EXPECT_EQ(rows[static_cast<size_t>(object.m_nColorIndex)].m_crColor, object.m_crPen);
        }
        // The union of the loaded objects' bounds, compared with the table's box to a thousandth
        // of a millimetre.
        const CRectD bounds = box.Sorted();
        EXPECT_NEAR(bounds.minX, entry.m_rcBox.minX, 0.001);
        EXPECT_NEAR(bounds.minY, entry.m_rcBox.minY, 0.001);
        EXPECT_NEAR(bounds.maxX, entry.m_rcBox.maxX, 0.001);
        EXPECT_NEAR(bounds.maxY, entry.m_rcBox.maxY, 0.001);
        // The page holds the figures and no more, so that their thumbnail is filled.
        EXPECT_NEAR(loaded.page.m_ptExtMax.x, entry.m_rcBox.maxX, 0.001);
        EXPECT_NEAR(loaded.page.m_ptExtMax.y, entry.m_rcBox.maxY, 0.001);
        // A shape is one outline that can clip an image.
        if (fs::path(entry.m_strFileName).extension() == ".con") {
            EXPECT_EQ(objects.size(), 1u);
            // Compares pointers: the clip shape found must be the page's own first object.
            EXPECT_EQ(FindClipShape(loaded.page), objects.front().get());
        }
    }
}

// Three sets are compared: two fresh runs and the one the build made. The first run is the
// reference for the other two.
TEST(ShippedTemplates, TheBuildShipsTheWholeTableAndEveryRunWritesTheSameBytes) {
    CTempDir first;
    CTempDir second;
    MakeSet(first.Path());
    MakeSet(second.Path());
    std::vector<std::string> expected;
    size_t nTemplates = 0;
    for (const CTemplateEntry& entry : ShippedTemplates()) {
        expected.push_back(entry.m_strFileName);
        nTemplates += fs::path(entry.m_strFileName).extension() == ".zvt" ? 1 : 0;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_GE(nTemplates, 30u);
    // What is left after taking out the .zvt files, at least 12 of them.
    EXPECT_GE(expected.size() - nTemplates, 12u);
    // Equal sorted lists rule out missing and surplus files alike, and the byte comparison below
    // relies on each name being in all three folders.
    ASSERT_EQ(NamesIn(first.Path()), expected);
    ASSERT_EQ(NamesIn(kBuiltSet), expected);
    for (const std::string& strName : expected) {
        const std::string strBytes = FileBytes(first.Path() / strName);
        EXPECT_EQ(FileBytes(second.Path() / strName), strBytes) << strName;
        EXPECT_EQ(FileBytes(kBuiltSet / strName), strBytes) << strName;
    }
}

TEST(ShippedTemplates, FivePointedStarAlternatesBetweenItsTwoRadiiFromTheTop) {
    const CLoaded loaded(kBuiltSet / "Star 5.zvt");
    ASSERT_EQ(loaded.result, DocLoadResult::loaded);
    ASSERT_EQ(loaded.page.m_objects.size(), 1u);
    const auto* pStar = dynamic_cast<const CPolylineObject*>(loaded.page.m_objects[0].get());
    ASSERT_TRUE(pStar);
    EXPECT_TRUE(pStar->IsClosed());
    // Five outer and five inner corners; the closing edge adds no vertex.
    ASSERT_EQ(pStar->m_vertices.size(), 10u);
    EXPECT_NEAR(pStar->m_vertices[0].x, 50.0, 0.001);
    // The centre is (50, 50) and the outer radius 50, so a first corner at 90 degrees lies at (50,
    // 100).
    EXPECT_NEAR(pStar->m_vertices[0].y, 100.0, 0.001);
    for (size_t i = 0; i < pStar->m_vertices.size(); ++i) {
        const CPolyVertex& vertex = pStar->m_vertices[i];
        // Even indices lie on the outer radius and odd ones on the inner, in the order the
        // figure's corners are generated.
        EXPECT_NEAR(std::hypot(vertex.x - 50.0, vertex.y - 50.0), i % 2 == 0 ? 50.0 : 19.0983, 0.001) << i;
        // A bulge of zero means a straight edge.
        EXPECT_EQ(vertex.bulge, 0.0);
    }
}
