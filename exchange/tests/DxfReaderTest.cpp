/*
 * Feeds small DXF texts, mostly put together from pairs of group code and value, to the import and
 * checks the layers, objects and extents that come out. Two tests work lower down and drive
 * CDxfFile directly, for the splitting of lines and the pairing of groups. The others build a text
 * from header, table and entity groups, import it and look at m_layers and m_page. Each import
 * fills these anew, so results have to be checked before the next import in the same test. The
 * last test also swaps the installed progress sink and has to put the old one back.
 */
#include "common/AciColors.h"
#include "common/NotSupportedException.h"
#include "exchange/tests/DxfFixture.h"
#include "model/EllipseObject.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/SplineObject.h"
#include "platform/tests/StoppingSink.h"

#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

// A single line from (1, 2) to (3, 4). Tests search the finished text for code 10 with value 1 and
// code 20 with value 2, so new coordinates here need new search strings there.
const DxfGroups kOneLine = {{"0", "LINE"}, {"8", "A"}, {"10", "1"}, {"20", "2"}, {"11", "3"}, {"21", "4"}};

class DxfReaderTest : public DxfFixture {};

} // namespace

TEST_F(DxfReaderTest, LinesEndAtLfCrLfOrALoneCrAndLongLinesGoOnAsTheNext) {
    const std::string strLong(1500, 'x');
    for (const char* pszEnd : {"\n", "\r\n", "\r"}) {
        const std::string strPath = m_dir.File("lines.txt");
        // Six lines come out: a, an empty one, the 1500 x split into 1023 and 477, the 1023 y, and
        // last, which has no line end. One call gives at most 1023 characters.
        WriteBytes(strPath, "a" + std::string(pszEnd) + pszEnd + strLong + pszEnd + std::string(1023, 'y') +
                                pszEnd + "last");
        CDxfFile file;
        ASSERT_TRUE(file.Open(strPath, CDxfFile::modeRead));
        char buf[CDxfFile::kValueSize];
        std::vector<std::string> lines;
        while (file.ReadLine(buf, sizeof buf))
            lines.push_back(buf);
        EXPECT_EQ(file.m_bLoneCR, std::string(pszEnd) == "\r");
        ASSERT_EQ(lines.size(), 6u) << "line end " << static_cast<int>(pszEnd[0]);
        EXPECT_EQ(lines[0], "a");
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(lines[2], std::string(1023, 'x'));
        EXPECT_EQ(lines[3], std::string(1500 - 1023, 'x'));
        EXPECT_EQ(lines[4], std::string(1023, 'y')); // a full buffer, then its own line end
        EXPECT_EQ(lines[5], "last");                 // the end of the file ends the last line
    }
}

TEST_F(DxfReaderTest, GroupCodesAndSectionEndsFollowTheRules) {
    struct Row {
        const char* pszWhat;
        std::string text;
        int32_t nResult;
    };
    const std::string strGood = DxfFileText({}, {}, kOneLine);
    // Changes the first place where the text occurs. If it occurs nowhere, find gives npos and
    // replace throws, so a row cannot pass on an unchanged file.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = strGood;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // A well-formed file without a usable entity gives dxfNoValidData, not a format error. A blank
    // before a code is allowed but a tab is not. The two cut files differ in where they stop:
    // before the 0 of the last EOF, or after that 0, which leaves a code without its value.
    const Row rows[] = {
        {"a blank before the code", replaced("10\n1\n", " 10\n1\n"), dxfLoaded},
        {"a letter in the code", replaced("10\n1\n", "1O\n1\n"), dxfFormatError},
        {"a tab in the code", replaced("10\n1\n", "\t10\n1\n"), dxfFormatError},
        {"an empty code line is code 0", replaced("0\nEOF\n", "\nEOF\n"), dxfLoaded},
        {"a section end in lower case", replaced("0\nENDSEC\n", "0\nendsec\n"), dxfFormatError},
        {"no EOF", strGood.substr(0, strGood.rfind("0\nEOF")), dxfFormatError},
        {"the file ends between code and value", strGood.substr(0, strGood.rfind("EOF")), dxfFormatError},
        {"a number that is nan", replaced("10\n1\n", "10\nnan\n"), dxfFormatError},
        {"a number that is inf", replaced("20\n2\n", "20\n-inf\n"), dxfFormatError},
        {"a number beyond the doubles", replaced("20\n2\n", "20\n1e400\n"), dxfFormatError},
        {"only a TEXT", DxfFileText({}, {}, {{"0", "TEXT"}, {"8", "0"}, {"1", "hello"}}), dxfNoValidData},
        {"entities inside BLOCKS", replaced("2\nENTITIES\n", "2\nBLOCKS\n"), dxfNoValidData},
        {"an empty file", "", dxfFormatError},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ImportText(row.text), row.nResult) << row.pszWhat;
    EXPECT_EQ(ImportFile(m_dir.File("missing.dxf")), dxfNotFound);
    std::filesystem::create_directory(m_dir.File("folder.dxf"));
    EXPECT_EQ(ImportFile(m_dir.File("folder.dxf")), dxfFileError);
}

TEST_F(DxfReaderTest, ALongValueFillsTheValueAndShiftsThePairing) {
    CDxfFile file;
    const std::string strPath = m_dir.File("long.dxf");
    // The first ReadGroup takes code 1 and 1023 of the 1500 characters. The other 477 are still in
    // the file and the second call takes them for its code line, so it throws.
    WriteBytes(strPath, "1\n" + std::string(1500, 'v') + "\n0\nEOF\n");
    ASSERT_TRUE(file.Open(strPath, CDxfFile::modeRead));
    ASSERT_TRUE(file.ReadGroup());
    EXPECT_EQ(file.m_nGroupCode, 1);
    EXPECT_EQ(std::string(file.m_szValue), std::string(1023, 'v'));
    // The rest of the value is read as a code line, which it cannot be.
    EXPECT_THROW(file.ReadGroup(), CNotSupportedException);
}

TEST_F(DxfReaderTest, LayerEntriesGiveColourAndSwitchAndAFileWithoutThemLayerZero) {
    auto layerEntry = [](const std::string& strName, const std::string& strColor) {
        return DxfGroups{{"0", "LAYER"}, {"2", strName}, {"70", "0"}, {"62", strColor}, {"6", "CONTINUOUS"}};
    };
    DxfGroups tables = {{"0", "TABLE"}, {"2", "LAYER"}, {"70", "4"}};
    // The sign of the colour is the switch and its size the index: -3 is index 3, off. 300 is no
    // valid index and gives 0. -2147483648 has no positive counterpart in 32 bits; it gives index
    // 0 too but still counts as off. The name of 300 letters is cut to 255.
    for (const auto& [name, color] :
         std::vector<std::pair<std::string, std::string>>{{"OFF", "-3"},
                                                          {"BIG", "300"},
                                                          {"", "1"},
                                                          {std::string(300, 'n'), "7"},
                                                          {"NEG", "-2147483648"}}) {
        const DxfGroups entry = layerEntry(name, color);
        tables.insert(tables.end(), entry.begin(), entry.end());
    }
    tables.push_back({"0", "ENDTAB"});
    // A table of another kind: its DASHED entry must not turn up among the layers.
    tables.insert(tables.end(),
                  {{"0", "TABLE"}, {"2", "LTYPE"}, {"0", "LTYPE"}, {"2", "DASHED"}, {"0", "ENDTAB"}});
    ASSERT_EQ(ImportText(DxfFileText({}, tables, kOneLine)), dxfLoaded);
    ASSERT_EQ(m_layers.GetCount(), 4u); // the entry without a name is not kept
    struct Want {
        std::string strName;
        int32_t nIndex;
        uint32_t crColor;
        int32_t nFlag;
    };
    const Want want[] = {
        {"OFF", 3, 0x00FF00, 0}, {"BIG", 0, 0, 1}, {std::string(255, 'n'), 7, 0, 1}, {"NEG", 0, 0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        const CLayer& layer = m_layers.GetAt(i);
        EXPECT_EQ(layer.m_strName, want[i].strName);
        EXPECT_EQ(layer.m_nColorIndex, want[i].nIndex) << layer.m_strName;
        EXPECT_EQ(layer.m_crColor, want[i].crColor) << layer.m_strName;
        EXPECT_EQ(layer.m_nFlag, want[i].nFlag) << layer.m_strName;
    }

    // Without a layer entry the import supplies layer 0 with colour 7. The count of 1 also shows
    // that the four layers of the first import are gone.
    ASSERT_EQ(ImportText(DxfFileText({}, {}, kOneLine)), dxfLoaded);
    ASSERT_EQ(m_layers.GetCount(), 1u);
    EXPECT_EQ(m_layers.GetAt(0).m_strName, "0");
    EXPECT_EQ(m_layers.GetAt(0).m_nColorIndex, 7);
}

TEST_F(DxfReaderTest, ObjectsTakeTheirLayerAndColour) {
    // The entries stand without a TABLE around them and are still taken. Their order sets the
    // layer index, RED 0 and BLUE 1.
    const DxfGroups tables = {{"0", "LAYER"}, {"2", "RED"},  {"62", "1"},
                              {"0", "LAYER"}, {"2", "BLUE"}, {"62", "5"}};
    const DxfGroups entities = {
        {"0", "LINE"}, {"8", "BLUE"}, // by layer
        {"0", "LINE"}, {"8", "RED"},
        {"62", "3"},                                 // its own index
        {"0", "LINE"}, {"8", "GONE"},                // unknown layer: the first one's
        {"0", "LINE"}, {"8", std::string(300, 'L')}, // cut to a document's 255 bytes
        {"0", "LINE"}, {"62", "0"},                  // no layer, index 0 keeps black
    };
    ASSERT_EQ(ImportText(DxfFileText({}, tables, entities)), dxfLoaded);
    struct Want {
        std::string strLayer;
        int32_t nLayerIndex;
        int32_t nColor;
        uint32_t crColor;
    };
    // An object keeps its layer name even when no layer has it, but index and colour then come
    // from the first layer, RED. Its own 62 wins over the layer, even when it is 0, which gives
    // black and not RED's colour.
    const Want want[] = {{"BLUE", 1, 5, 0xFF0000},
                         {"RED", 0, 3, 0x00FF00},
                         {"GONE", 0, 1, 0x0000FF},
                         {std::string(255, 'L'), 0, 1, 0x0000FF},
                         {"", 0, 0, 0}};
    ASSERT_EQ(m_page.m_objects.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const CDrawObject& object = *m_page.m_objects[i];
        EXPECT_EQ(object.m_strLayer, want[i].strLayer) << i;
        EXPECT_EQ(object.m_nLayerIndex, want[i].nLayerIndex) << i;
        EXPECT_EQ(object.m_nColorIndex, want[i].nColor) << i;
        EXPECT_EQ(object.m_crPen, want[i].crColor) << i;
    }
}

TEST_F(DxfReaderTest, ExtentsFallBackToTheLimitsAndThenToTheObjects) {
    auto point = [](const char* pszName, const char* x, const char* y) {
        return DxfGroups{{"9", pszName}, {"10", x}, {"20", y}, {"30", "0"}};
    };
    auto header = [&](const char* pszExt, const char* pszLim) {
        DxfGroups h;
        for (const DxfGroups& g : {point("$EXTMIN", pszExt, pszExt), point("$EXTMAX", pszExt, pszExt),
                                   point("$LIMMIN", "0", "0"), point("$LIMMAX", pszLim, pszLim)})
            h.insert(h.end(), g.begin(), g.end());
        h.insert(h.end(), {{"9", "$ANGDIR"}, {"70", "1"}, {"9", "$ACADVER"}, {"1", "AC1015"}});
        return h;
    };
    // The second line has both ends at (0, 0), so its box is empty. Were it counted, the smallest
    // y would be 0 and not 3.
    const DxfGroups entities = {{"0", "LINE"},   {"10", "-5"}, {"20", "3"},  {"11", "7"}, {"21", "9"},
                                {"0", "LINE"},   {"10", "0"},  {"20", "0"},  {"11", "0"}, {"21", "0"},
                                {"0", "CIRCLE"}, {"10", "20"}, {"20", "20"}, {"40", "2"}};
    struct Row {
        const char* pszExt;
        const char* pszLim;
        CPointD ptMin;
        CPointD ptMax;
    };
    // The extents come first, then the limits, then the objects. In the last row the line gives
    // the minimum (-5, 3) and the circle the maximum 20 + 2 = 22.
    const Row rows[] = {
        {"5", "100", {5, 5}, {5, 5}},     // a point away from 0 is kept
        {"0", "100", {0, 0}, {100, 100}}, // the limits
        {"0", "0", {-5, 3}, {22, 22}},    // the boxes, the empty one left out
    };
    for (const Row& row : rows) {
        ASSERT_EQ(ImportText(DxfFileText(header(row.pszExt, row.pszLim), {}, entities)), dxfLoaded);
        EXPECT_EQ(m_page.m_nAngleDir, 1);
        EXPECT_NEAR(m_page.m_ptExtMin.x, row.ptMin.x, 1e-9) << row.pszExt << " " << row.pszLim;
        EXPECT_NEAR(m_page.m_ptExtMin.y, row.ptMin.y, 1e-9) << row.pszExt << " " << row.pszLim;
        EXPECT_NEAR(m_page.m_ptExtMax.x, row.ptMax.x, 1e-9) << row.pszExt << " " << row.pszLim;
        EXPECT_NEAR(m_page.m_ptExtMax.y, row.ptMax.y, 1e-9) << row.pszExt << " " << row.pszLim;
    }
}

TEST_F(DxfReaderTest, EllipsesAreClosedWhenTheirSweepRoundsUpToAFullTurn) {
    struct Row {
        const char* pszStart;
        const char* pszEnd;
        int32_t nClosed;
    };
    // In degrees 6.27 is 359.24 and 6.25 is 358.10, so the border between closed and open lies
    // between them. From 5.0 to 1.0 the sweep runs through 0 and covers 1.0 - 5.0 + 2 pi = 2.28.
    // At -1e300 a full turn is far below the precision of a double: adding turns one by one would
    // never end, and the import still has to return.
    const Row rows[] = {{"0", "6.283185307179586", 1}, {"0", "6.27", 1},  {"0", "6.25", 0}, {"5.0", "1.0", 0},
                        {"-3.14159", "3.14159", 1},    {"-1e300", "1", 0}};
    for (const Row& row : rows) {
        const DxfGroups entities = {{"0", "ELLIPSE"},     {"10", "1"},       {"20", "2"},
                                    {"11", "4"},          {"21", "3"},       {"40", "0.5"},
                                    {"41", row.pszStart}, {"42", row.pszEnd}};
        ASSERT_EQ(ImportText(DxfFileText({}, {}, entities)), dxfLoaded) << row.pszStart;
        const auto& e = Object<CEllipseObject>(0);
        EXPECT_EQ(e.m_nClosed, row.nClosed) << row.pszStart << " to " << row.pszEnd;
        // Start and end stay as the file gives them, neither sorted nor brought into 0 to 2 pi, so
        // even -1e300 comes back exactly.
        EXPECT_EQ(e.m_dStartParam, std::stod(row.pszStart));
        EXPECT_EQ(e.m_dEndParam, std::stod(row.pszEnd));
        // The rotation is the axis tilt, not a parameter.
        EXPECT_NEAR(e.m_dRotation, std::atan2(3.0, 4.0) * 180.0 / std::numbers::pi, 1e-9);
    }
}

TEST_F(DxfReaderTest, PolylinesBecomeLinesOnlyWhenStraightAndOpenWithTwoVertices) {
    // Nine entities in turn: a straight pair, a pair with bulge 1, a closed pair with flags 129, a
    // single vertex, one with no vertex, three points of which the second lacks its y, a POLYLINE
    // with SEQEND, one without, and a LINE. The one with no vertex makes nothing, hence eight
    // objects.
    const DxfGroups entities = {
        {"0", "LWPOLYLINE"}, {"70", "0"},         {"10", "0"},         {"20", "0"},
        {"10", "5"},         {"20", "1"},         {"0", "LWPOLYLINE"}, {"70", "0"},
        {"10", "0"},         {"20", "0"},         {"42", "1"},         {"10", "5"},
        {"20", "0"},         {"0", "LWPOLYLINE"}, {"70", "129"},       {"10", "0"},
        {"20", "0"},         {"10", "5"},         {"20", "0"},         {"0", "LWPOLYLINE"},
        {"10", "3"},         {"20", "4"},         {"0", "LWPOLYLINE"}, {"70", "1"},
        {"0", "LWPOLYLINE"}, {"10", "1"},         {"20", "7"},         {"10", "2"},
        {"10", "3"},         {"20", "8"},         {"0", "POLYLINE"},   {"8", "P"},
        {"62", "2"},         {"70", "1"},         {"10", "0"},         {"20", "0"},
        {"0", "VERTEX"},     {"10", "1"},         {"20", "1"},         {"0", "VERTEX"},
        {"10", "9"},         {"20", "9"},         {"70", "16"},        {"0", "VERTEX"},
        {"10", "2"},         {"20", "0"},         {"42", "-0.5"},      {"0", "SEQEND"},
        {"8", "P"},          {"0", "POLYLINE"},   {"70", "0"},         {"0", "VERTEX"},
        {"10", "1"},         {"20", "1"},         {"0", "VERTEX"},     {"10", "2"},
        {"20", "2"},         {"0", "LINE"},       {"10", "7"},         {"20", "7"},
        {"11", "8"},         {"21", "8"},
    };
    ASSERT_EQ(ImportText(DxfFileText({}, {}, entities)), dxfLoaded);
    ASSERT_EQ(m_page.m_objects.size(), 8u);
    const auto& first = Object<CLineObject>(0);
    EXPECT_EQ(first.m_ptEnd.x, 5.0);
    EXPECT_EQ(first.m_ptEnd.y, 1.0);
    EXPECT_EQ(Object<CPolylineObject>(1).m_vertices.at(0).bulge, 1.0); // a half circle stays one
    EXPECT_EQ(Object<CPolylineObject>(2).m_nFlags, 129);               // closed: a there-and-back
    EXPECT_EQ(Object<CPolylineObject>(3).m_vertices.size(), 1u);
    const auto& shared = Object<CPolylineObject>(4).m_vertices;
    ASSERT_EQ(shared.size(), 3u);
    EXPECT_EQ(shared[1].y, 7.0); // a vertex without its own y keeps the one before
    // The POLYLINE's own point (0, 0) is not a vertex either: left are (1, 1) and (2, 0) with its
    // bulge. Layer and colour come from the POLYLINE record.
    const auto& framed = Object<CPolylineObject>(5);
    EXPECT_EQ(framed.m_strLayer, "P");
    EXPECT_EQ(framed.m_nColorIndex, 2);
    ASSERT_EQ(framed.m_vertices.size(), 2u); // the frame control point is left out
    EXPECT_EQ(framed.m_vertices[1].bulge, -0.5);
    EXPECT_EQ(Object<CLineObject>(6).m_ptEnd.x, 2.0); // two vertices without SEQEND
    // The LINE that ends the unfinished POLYLINE has to be read as an object of its own and not be
    // swallowed.
    EXPECT_EQ(Object<CLineObject>(7).m_ptStart.x, 7.0);
}

// A cubic needs as many knots as control points plus 4. So 4 control points with 8 knots pass,
// while 7 knots for 4 points, or 5 for 2, make no object.
TEST_F(DxfReaderTest, SplineListsAreWhatTheFileGives) {
    // Groups 73 and 74 state 4 and 2 whatever the lists hold, and 72 states what the caller likes,
    // so the stated counts can differ from the values written.
    auto spline = [](const std::string& strKnotCount, int nKnots, int nControl, int nFit) {
        DxfGroups g = {{"0", "SPLINE"},      {"70", "8"}, {"71", "3"},
                       {"72", strKnotCount}, {"73", "4"}, {"74", "2"}};
        for (int i = 0; i < nKnots; ++i)
            g.push_back({"40", std::to_string(i < 4 ? 0 : i < nKnots - 4 ? i - 3 : nKnots - 7) + ".5"});
        for (int i = 0; i < nControl; ++i)
            g.insert(g.end(), {{"10", std::to_string(i * 10)}, {"20", std::to_string(i)}, {"30", "0"}});
        for (int i = 0; i < nFit; ++i)
            g.insert(g.end(), {{"11", std::to_string(i)}, {"21", std::to_string(-i)}, {"31", "0"}});
        return g;
    };
    ASSERT_EQ(ImportText(DxfFileText({}, {}, spline("8", 8, 4, 2))), dxfLoaded);
    const auto& s = Object<CSplineObject>(0);
    ASSERT_EQ(s.m_knots.size(), 8u);
    EXPECT_EQ(s.m_controlPoints.size(), 4u);
    ASSERT_EQ(s.m_fitPoints.size(), 2u);
    EXPECT_EQ(s.m_fitPoints[1].y, -1.0);
    // Fit point i takes knot i + 2 as its parameter: two points take knots 2 and 3.
    EXPECT_EQ(s.m_fitParams, (std::vector<double>{s.m_knots[2], s.m_knots[3]}));
    EXPECT_EQ(s.m_nDegree, 3);
    EXPECT_EQ(s.m_nFlags, 8);

    // The stated count of 999999999 must not decide the size of the list; the 8 knots present do.
    // Of the 9 fit points number 5 takes knot 7, the last, and number 6 would need knot 8.
    ASSERT_EQ(ImportText(DxfFileText({}, {}, spline("999999999", 8, 4, 9))), dxfLoaded);
    const auto& many = Object<CSplineObject>(0);
    EXPECT_EQ(many.m_knots.size(), 8u);
    ASSERT_EQ(many.m_fitParams.size(), 9u);
    EXPECT_EQ(many.m_fitParams[5], many.m_knots[7]);
    EXPECT_EQ(many.m_fitParams[6], 0.0); // no knot of its own

    // Lists that make no curve make no object.
    for (const auto& [nKnots, nControl] : {std::pair{7, 4}, std::pair{5, 2}, std::pair{0, 0}})
        EXPECT_EQ(ImportText(DxfFileText({}, {}, spline("8", nKnots, nControl, 2))), dxfNoValidData)
            << nKnots << " knots, " << nControl << " control points";
}

TEST_F(DxfReaderTest, ArcsAndCirclesBecomeEllipses) {
    const DxfGroups entities = {{"0", "ARC"}, {"10", "150"},   {"20", "50"}, {"40", "10"}, {"50", "350"},
                                {"51", "10"}, {"0", "CIRCLE"}, {"10", "5"},  {"20", "6"},  {"40", "2"}};
    ASSERT_EQ(ImportText(DxfFileText({}, {}, entities)), dxfLoaded);
    // An arc is an ellipse with ratio 1 whose axis is the radius along x. Its angles turn into
    // radians but are not put in order, so the start stays the larger.
    const auto& arc = Object<CEllipseObject>(0);
    EXPECT_EQ(arc.m_ptAxis.x, 10.0);
    EXPECT_EQ(arc.m_dRatio, 1.0);
    EXPECT_NEAR(arc.m_dStartParam, 6.108652, 1e-6);
    EXPECT_NEAR(arc.m_dEndParam, 0.174533, 1e-6);
    EXPECT_EQ(arc.m_nClosed, 0);
    const auto& circle = Object<CEllipseObject>(1);
    EXPECT_EQ(circle.m_dStartParam, 0.0);
    EXPECT_EQ(circle.m_dEndParam, 2.0 * std::numbers::pi);
    EXPECT_EQ(circle.m_nClosed, 1);
    EXPECT_NEAR(circle.m_rcBounds.maxX, 7.0, 1e-9);
}

TEST_F(DxfReaderTest, TheSinkOfTheReadingThreadCancelsTheImportNotTheUserFlag) {
    const std::string text = DxfFileText({}, {}, kOneLine);
    // InstallProgressSink gives back the sink it replaces. Installing none first yields the one to
    // restore at the end.
    CProgressSink* pSaved = InstallProgressSink(nullptr);
    CStoppingSink counting(0);
    InstallProgressSink(&counting);
    ASSERT_EQ(ImportText(text), dxfLoaded);
    // The first run counts the pumps of a whole import. The text is the same each time, so
    // stopping at pump 1, 2 and so on tries each cancel point once.
    for (int nStop = 1; nStop <= counting.m_nPumps; ++nStop) {
        CStoppingSink stopping(nStop);
        InstallProgressSink(&stopping);
        EXPECT_EQ(ImportText(text), dxfCancelled) << "stop at pump " << nStop;
    }
    CStoppingSink goingOn(0);
    InstallProgressSink(&goingOn);
    // Set while a sink that never stops is in place: the import finishes, so the flag alone does
    // not cancel it.
    g_bUserAbort = 1;
    EXPECT_EQ(ImportText(text), dxfLoaded);
    InstallProgressSink(pSaved);
}
