// The import of files that ezdxf wrote, against what ezdxf reads in them.

#include "exchange/tests/support/DxfDump.h"
#include "exchange/tests/DxfFixture.h"
#include "model/EllipseObject.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"

#include <numbers>

namespace {

// An import fills m_layers and m_page, Dump turns both into JSON text, and RunOracle hands that
// text and the path of the same DXF file to the comparison with ezdxf.
class DxfOracleTest : public DxfFixture {
protected:
    std::string Dump() const { return DumpImportAsJson(m_layers, m_page); }

    // Returns 0 when ezdxf reads what the dump says; otherwise the differences stand in strOutput.
    int RunOracle(const std::string& strFixture, const std::string& strDump, std::string& strOutput) {
        return RunDxfOracle(strFixture, strDump, m_dir.File("dump.json"), strOutput);
    }
};

} // namespace

TEST_F(DxfOracleTest, EachFixtureImportsAsEzdxfReadsItWhateverItsLineEnds) {
    for (const char* pszName : {"r2000.dxf", "r12.dxf", "exact.dxf"}) {
        const std::string strFixture = FixturePath(pszName);
        ASSERT_EQ(ImportFile(strFixture), dxfLoaded) << pszName;
        // Taken before the loop below, as each ImportText fills m_layers and m_page anew. ezdxf is
        // asked once per file; the CR LF and CR forms only have to give this same text.
        const std::string strDump = Dump();
        std::string strDifferences;
        EXPECT_EQ(RunOracle(strFixture, strDump, strDifferences), 0)
            << pszName << " (python3-ezdxf installed?)";
        EXPECT_EQ(strDifferences, "") << pszName;
        const std::string text = ReadBytes(strFixture);
        for (const char* pszEnd : {"\r\n", "\r"}) {
            ASSERT_EQ(ImportText(WithLineEnds(text, pszEnd)), dxfLoaded) << pszName;
            // The second character tells the line ends apart in the message: 10 for CR LF, and 0,
            // the string's terminator, for a lone CR.
            EXPECT_EQ(Dump(), strDump) << pszName << " with line end " << static_cast<int>(pszEnd[1]);
        }
    }
}

TEST_F(DxfOracleTest, TheOracleSeesADifferentImport) {
    const std::string strFixture = FixturePath("exact.dxf");
    ASSERT_EQ(ImportFile(strFixture), dxfLoaded);
    // Shifts one coordinate by 1e-9, which shows that the comparison reaches the objects and has
    // no loose tolerance. In the expected line ezdxf's 110.0 stands left and the dump's value
    // right.
    static_cast<CLineObject&>(*m_page.m_objects[0]).m_ptEnd.x += 1e-9;
    std::string strDifferences;
    EXPECT_NE(RunOracle(strFixture, Dump(), strDifferences), 0);
    EXPECT_EQ(strDifferences, "dump.objects[0].end[0]: 110.0 != 110.000000001\n");
}

TEST_F(DxfOracleTest, TheExactDrawingGivesItsLayersObjectsAndExtents) {
    ASSERT_EQ(ImportFile(FixturePath("exact.dxf")), dxfLoaded);
    struct Layer {
        const char* pszName;
        int32_t nIndex;
        uint32_t crColor;
        int32_t nFlag;
    };
    // Colours hold red in the lowest byte, so index 1 gives 0x0000FF. Index 7 gives 0, black.
    const Layer layers[] = {{"0", 7, 0, 1}, {"Defpoints", 7, 0, 1}, {"CUT", 1, 0x0000FF, 1}};
    ASSERT_EQ(m_layers.GetCount(), std::size(layers));
    for (size_t i = 0; i < std::size(layers); ++i) {
        EXPECT_EQ(m_layers.GetAt(i).m_strName, layers[i].pszName);
        EXPECT_EQ(m_layers.GetAt(i).m_nColorIndex, layers[i].nIndex);
        EXPECT_EQ(m_layers.GetAt(i).m_crColor, layers[i].crColor);
        EXPECT_EQ(m_layers.GetAt(i).m_nFlag, layers[i].nFlag);
    }
    ASSERT_EQ(m_page.m_objects.size(), 5u); // the text makes nothing
    const auto& line = Object<CLineObject>(0);
    EXPECT_EQ(line.m_crPen, 0x0000FFu);
    EXPECT_EQ(line.m_ptStart.x, 10.0);
    EXPECT_EQ(line.m_ptEnd.x, 110.0);
    EXPECT_EQ(line.m_ptEnd.y, 10.0);
    const auto& circle = Object<CEllipseObject>(1);
    EXPECT_EQ(circle.m_ptAxis.x, 20.0);
    EXPECT_EQ(circle.m_ptAxis.y, 0.0);
    EXPECT_EQ(circle.m_dStartParam, 0.0);
    EXPECT_NEAR(circle.m_dEndParam, 6.283185, 1e-6);
    EXPECT_EQ(circle.m_nClosed, 1);
    EXPECT_EQ(circle.m_crPen, 0x00FF00u);
    const auto& arc = Object<CEllipseObject>(2);
    EXPECT_EQ(arc.m_ptAxis.x, 10.0);
    // 350 and 10 degrees in radians: 350 * pi / 180 = 6.108652. The start is larger than the end
    // since the arc runs through 0.
    EXPECT_NEAR(arc.m_dStartParam, 6.108652, 1e-6);
    EXPECT_NEAR(arc.m_dEndParam, 0.174533, 1e-6);
    EXPECT_EQ(arc.m_nClosed, 0);
    EXPECT_EQ(arc.m_crPen, 0u);
    const auto& rect = Object<CPolylineObject>(3);
    EXPECT_EQ(rect.m_vertices.size(), 4u);
    EXPECT_TRUE(rect.IsClosed());
    const auto& two = Object<CLineObject>(4);
    EXPECT_EQ(two.m_ptEnd.x, 250.0);
    EXPECT_EQ(two.m_ptEnd.y, 40.0);
    // ezdxf writes extents of 1e20 to -1e20: the limits take their place.
    EXPECT_EQ(m_page.m_ptExtMin.x, 0.0);
    EXPECT_EQ(m_page.m_ptExtMin.y, 0.0);
    EXPECT_EQ(m_page.m_ptExtMax.x, 420.0);
    EXPECT_EQ(m_page.m_ptExtMax.y, 297.0);
    // The bounds and the arc's box lie around the drawn part only, to the right of the centre.
    EXPECT_GT(arc.m_rcBounds.minX, 159.0);
    for (const CPointD& pt : arc.m_arcBox)
        EXPECT_GT(pt.x, 159.0);
}
