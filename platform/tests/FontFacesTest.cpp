// The face list of the font engine against fontTools' reading of the installed files, the scripts
// of the code page bits, and the vertical form of a Japanese face.
#include "platform/FontEngine.h"
#include "platform/FontScripts.h"
#include "platform/tests/OwnFontConfig.h"
#include "platform/tests/ToolRun.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What fontTools reads of one file.
struct CFileFacts {
    // Absent when the tool prints "-" in place of the code page range; nCodePages and dAspect then
    // keep their zeros.
    bool bHasOs2 = false;
    uint32_t nCodePages = 0;
    // Average character width divided by cell height, so 500 over 1000 gives 0.5.
    double dAspect = 0.0;
    std::string strFamily;
};

// Asks about all files in one run and pairs answers with files by position, so the tool must print
// one line for each file in the order of its arguments. The result is keyed by bare file name; of
// two files with the same name in different folders, the later one wins.
std::map<std::string, CFileFacts> ReadFilesWithFontTools(const std::vector<std::string>& files) {
    std::vector<std::string> args{"/usr/bin/python3", VOLTARI_GLYPH_METRICS, "--faces"};
    args.insert(args.end(), files.begin(), files.end());
    const CToolRun run = RunTool(args);
    EXPECT_EQ(run.m_nExitCode, 0) << "fontTools could not read the fonts";
    std::map<std::string, CFileFacts> facts;
    std::istringstream in(run.m_strOutput);
    // The loop counts files, not output lines. If the output ends early, strRange stays empty and
    // std::stoul throws, which ends the test as a failure.
    for (const std::string& file : files) {
        std::string strRange, strAverage, strCell;
        CFileFacts fileFacts;
        in >> strRange >> strAverage >> strCell >> std::ws;
        // Family names contain spaces, so the rest of the line is the name. The std::ws before it
        // has eaten the separating blank, which would otherwise begin the name.
        std::getline(in, fileFacts.strFamily);
        if (strRange != "-") {
            fileFacts.bHasOs2 = true;
            // The range may use its top bit, hence the unsigned parse: std::stoi would throw from
            // 2147483648 upwards.
            fileFacts.nCodePages = static_cast<uint32_t>(std::stoul(strRange));
            fileFacts.dAspect = std::stod(strAverage) / std::stod(strCell);
        }
        facts[std::filesystem::path(file).filename().string()] = fileFacts;
    }
    return facts;
}

// Takes the files from fontconfig's own listing, so that the expected faces follow whatever fonts
// the machine has.
std::vector<std::string> TrueTypeFiles() {
    const CToolRun run = RunTool({"fc-list", ":fontformat=TrueType", "file"});
    EXPECT_EQ(run.m_nExitCode, 0);
    std::vector<std::string> files;
    std::istringstream in(run.m_strOutput);
    for (std::string line; std::getline(in, line);) {
        // fc-list puts a colon and a blank after each path: "/a/b.ttf: " becomes "/a/b.ttf". The
        // cast is needed because std::isspace is undefined for negative values, which the bytes of
        // a non-ASCII path can have.
        while (!line.empty() && (line.back() == ':' || std::isspace(static_cast<unsigned char>(line.back()))))
            line.pop_back();
        if (!line.empty())
            files.push_back(line);
    }
    return files;
}

// Works byte by byte, and the lambda takes unsigned char so that std::tolower gets no negative
// value. Used to order names, not to show them.
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The result points into the caller's vector and is valid only while that vector lives unchanged.
// It is null when no face has exactly that name, case included.
const CFontFace* FindFace(const std::vector<CFontFace>& faces, const std::string& strName) {
    const auto it =
        std::find_if(faces.begin(), faces.end(), [&](const CFontFace& f) { return f.m_strName == strName; });
    return it != faces.end() ? &*it : nullptr;
}

std::filesystem::path FixtureFolder() {
    return VOLTARI_TEST_DATA_DIR;
}

struct CBox {
    // The limits start inside out, so the first point taken sets all four. An outline without
    // points keeps them inverted.
    double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
};

// Bounds the start points and the curves' points, control points included, which may be more than
// the drawn shape covers. A quarter turn maps points to points, so the boxes of an upright and a
// turned glyph can still be compared.
CBox BoxOf(const CGlyphOutline& outline) {
    CBox box;
    const auto take = [&](const CGlyphOutline::PointFx& pt) {
        box.xMin = std::min(box.xMin, pt.x.ToDouble());
        box.xMax = std::max(box.xMax, pt.x.ToDouble());
        box.yMin = std::min(box.yMin, pt.y.ToDouble());
        box.yMax = std::max(box.yMax, pt.y.ToDouble());
    };
    for (const CGlyphOutline::Polygon& polygon : outline.m_polygons) {
        // The start point is held apart from the curves' own points and has to be taken
        // separately.
        take(polygon.start);
        for (const CGlyphOutline::Curve& curve : polygon.curves)
            std::for_each(curve.points.begin(), curve.points.end(), take);
    }
    return box;
}

} // namespace

// The sets are compared as vectors, so they must come in ascending order of their bits: 0x80000001
// has bits 0 and 31 and gives 0, then 2.
TEST(FontFaces, CodePageBitsGiveTheScriptsWindowsReadsFromThem) {
    struct Case {
        uint32_t nRange;
        std::vector<int32_t> charSets;
    };
    const std::vector<Case> cases{
        {0x600001FF, {0, 238, 204, 161, 162, 177, 178, 186, 163}},
        {0x003F0000, {222, 128, 134, 129, 136, 130}},
        // Macintosh, OEM and the reserved bits name no set; the top bit is the symbol set.
        {0x7FC0FE00, {}},
        {0x80000001, {0, 2}},
        {0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharSetsOfCodePageRange(c.nRange), c.charSets) << std::hex << c.nRange;
    EXPECT_EQ(ScriptName(128), "Japanese");
    EXPECT_EQ(ScriptName(0), "Western");
    // Set 130 belongs to the second list although its bit, 21, lies right beside those of the
    // double-byte sets.
    for (const int32_t nCharSet : {128, 129, 134, 136})
        EXPECT_TRUE(IsDoubleByteCharSet(nCharSet)) << nCharSet;
    for (const int32_t nCharSet : {0, 1, 2, 130, 222, 238})
        EXPECT_FALSE(IsDoubleByteCharSet(nCharSet)) << nCharSet;
}

// The expected list is built from the tool's reading and compared with the engine's, so the test
// adapts to the installed fonts and needs only the two packages asserted below.
TEST(FontFaces, EachInstalledFamilyIsListedOnceByItsWindowsNameWithTheScriptsAndAspectOfItsFiles) {
    const std::vector<std::string> files = TrueTypeFiles();
    ASSERT_FALSE(files.empty());
    const std::map<std::string, CFileFacts> facts = ReadFilesWithFontTools(files);
    // The set folds the files of one family, such as its regular and bold, into a single name.
    std::set<std::string> families;
    for (const auto& [strFile, fileFacts] : facts)
        families.insert(fileFacts.strFamily);
    // The Windows faces fontconfig binds to the Liberation families, when those are installed.
    const std::map<std::string, std::string> kMetricCompatible{{"Arial", "Liberation Sans"},
                                                               {"Arial Narrow", "Liberation Sans Narrow"},
                                                               {"Courier New", "Liberation Mono"},
                                                               {"Times New Roman", "Liberation Serif"}};
    // Copied out of the set because its order puts capitals before small letters, while the
    // engine's list ignores case: "Zeta" comes before "alpha" in the set but after it in the list.
    std::vector<std::string> expected(families.begin(), families.end());
    for (const auto& [strWindows, strFamily] : kMetricCompatible)
        if (families.contains(strFamily))
            expected.push_back(strWindows);
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return Lowered(a) < Lowered(b); });
    // These two stop the test early, since the checks below look up files of both families and
    // facts.at would throw without them.
    ASSERT_TRUE(families.contains("DejaVu Sans Condensed")) << "fonts-dejavu-core installed?";
    ASSERT_TRUE(families.contains("Liberation Sans")) << "fonts-liberation installed?";

    const std::vector<CFontFace> faces = CFontEngine().ListFaces();
    std::vector<std::string> names;
    for (const CFontFace& face : faces)
        names.push_back(face.m_strName);
    // Comparing the whole vectors covers the order and any name listed twice, not just which names
    // are there.
    EXPECT_EQ(names, expected);

    const struct {
        const char* pszFace;
        const char* pszRegularFile;
        size_t nScripts;
    } checked[] = {{"DejaVu Sans", "DejaVuSans.ttf", 9},
                   {"Liberation Sans", "LiberationSans-Regular.ttf", 6},
                   {"Arial", "LiberationSans-Regular.ttf", 6},
                   {"DejaVu Sans Condensed", "DejaVuSansCondensed.ttf", 9}};
    for (const auto& c : checked) {
        SCOPED_TRACE(c.pszFace);
        const CFontFace* pFace = FindFace(faces, c.pszFace);
        ASSERT_NE(pFace, nullptr);
        const CFileFacts& regular = facts.at(c.pszRegularFile);
        // The bits that name a set in the first test: 0 to 8, 16 to 21 and 31. The others are
        // masked off before counting.
        constexpr uint32_t kScriptBits = 0x803F01FF;
        // Pins the count to a known number. Without it, a reading of zero bits would match an
        // engine that found no scripts.
        EXPECT_EQ(static_cast<size_t>(std::popcount(regular.nCodePages & kScriptBits)), c.nScripts);
        EXPECT_EQ(pFace->m_charSets, CharSetsOfCodePageRange(regular.nCodePages));
        // The tolerance is one percent of the aspect itself, so 0.5 allows 0.005 either way.
        EXPECT_NEAR(pFace->m_dAspect, regular.dAspect, regular.dAspect * 0.01);
    }
}

TEST(FontFaces, AJapaneseFaceIsListedInItsVerticalFormWhoseDoubleByteCharactersTurnIntoTheirCell) {
    // Declared before the engine, so that it is in force when the engine is made and is destroyed
    // after it.
    COwnFontConfig config({FixtureFolder()});
    const CFontEngine engine;
    const std::vector<CFontFace> faces = engine.ListFaces();
    // The face without an OS/2 table shares its family with the one whose table names no script:
    // Western either way. The cubic face and the broken file are no TrueType faces.
    const std::vector<CFontFace> expected{
        {"@Fixture Kanji", {0, 128}, 0.75},
        {"Fixture Contours", {0}, 0.5},
        {"Fixture Kanji", {0, 128}, 0.75},
    };
    // The order counts here too: "@" sorts before the letters, which puts the vertical form first.
    EXPECT_EQ(faces, expected);

    // One description serves both fonts with only the face name changed, so any difference
    // measured below comes from the vertical form.
    CLogicalFont lf;
    lf.m_nHeight = 1000;
    lf.m_nCharSet = 128;
    lf.m_strFaceName = "Fixture Kanji";
    const std::unique_ptr<CTrueTypeFont> upright = engine.CreateFont(lf);
    lf.m_strFaceName = "@Fixture Kanji";
    const std::unique_ptr<CTrueTypeFont> vertical = engine.CreateFont(lf);
    ASSERT_NE(upright, nullptr);
    ASSERT_NE(vertical, nullptr);
    const int32_t nCell = vertical->GetTextMetrics().tmHeight;
    EXPECT_EQ(nCell, 1000);

    const uint32_t kHiraganaA = 0x82A0; // U+3042 in Shift-JIS
    const CBox h = BoxOf(upright->GetGlyphOutline(kHiraganaA, {}));
    const CBox v = BoxOf(vertical->GetGlyphOutline(kHiraganaA, {}));
    // A quarter turn counter-clockwise: the upright top edge becomes the left one.
    EXPECT_NEAR(v.xMax - v.xMin, h.yMax - h.yMin, 1e-6);
    // Width and height trade places in the turn, hence the crossed axes in this check and the one
    // before.
    EXPECT_NEAR(v.yMax - v.yMin, h.xMax - h.xMin, 1e-6);
    // An upright point at height y lands at x = ascent - y, so the highest point gives the
    // smallest x. With an ascent of 800 and a top at 700, the left edge would be 100.
    EXPECT_NEAR(v.xMin, upright->GetTextMetrics().tmAscent - h.yMax, 1e-6);
    const CTrueTypeFont::AbcWidths abc = vertical->GetCharABCWidths(kHiraganaA);
    // The three widths add up to the advance, which for a turned character is the cell height. The
    // cast keeps the sum signed, as A and C may be negative.
    EXPECT_EQ(abc.abcA + static_cast<int32_t>(abc.abcB) + abc.abcC, nCell);
    // Four bytes make two characters, so the extent is 2 * 1000 and not four advances.
    EXPECT_EQ(vertical->GetTextExtentPoint32("\x82\xA0\x82\xA0", 0).cx, 2 * nCell);
    EXPECT_EQ(upright->GetTextExtentPoint32("\x82\xA0\x82\xA0", 0).cx, 2000);

    // Single-byte characters stay as they are.
    const CBox hA = BoxOf(upright->GetGlyphOutline('A', {}));
    const CBox vA = BoxOf(vertical->GetGlyphOutline('A', {}));
    // Compared exactly, without the tolerance used above: a character that is not turned must keep
    // the very same outline.
    EXPECT_EQ(std::tie(hA.xMin, hA.xMax, hA.yMin, hA.yMax), std::tie(vA.xMin, vA.xMax, vA.yMin, vA.yMax));
    EXPECT_EQ(vertical->GetTextExtentPoint32("A", 0).cx, 500);
}

TEST(FontFaces, AFaceWhoseFileNoLongerOpensIsNotListed) {
    // The fonts are copied because the test overwrites one of them, and the fixtures must stay
    // intact for other tests.
    CTempDir fonts;
    for (const char* pszName : {"contours.ttf", "kanji.ttf"})
        std::filesystem::copy_file(FixtureFolder() / pszName, fonts.Path() / pszName);
    COwnFontConfig config({fonts.Path()});
    // Three faces from two files: Fixture Contours, Fixture Kanji and its "@" form. The call also
    // writes the cache that the next step relies on.
    ASSERT_EQ(CFontEngine().ListFaces().size(), 3u) << "the cache now knows both files";
    // Rewritten in place, the folder's cache still lists the file.
    std::ofstream(fonts.File("kanji.ttf"), std::ios::binary | std::ios::trunc) << "no font";
    const std::vector<CFontFace> faces = CFontEngine().ListFaces();
    // Both forms of the overwritten face must go, and the size is asserted before faces[0] is
    // read.
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].m_strName, "Fixture Contours");
}
