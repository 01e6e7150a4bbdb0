/*
 * Runs the built module through its entry point and compares codes, counts and outlines with known
 * answers. Valid input is built with CWeldRecordBlock; broken input is patched into its bytes or
 * written by hand and passed through CallRaw. A count still at -7 shows that the module returned
 * without writing it. The last tests look at the library itself: what it exports and whether
 * closing unloads it.
 */
#include "WeldingModule.h"

#include "platform/tests/ToolRun.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace {

using Points = std::vector<WeldRecordPoint>;

// Points are compared by position, so the starting corner and the direction count, not just the
// shape. A size mismatch leaves this helper but not the calling test.
void ExpectPoints(const Points& actual, const Points& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t k = 0; k < actual.size(); ++k) {
        EXPECT_NEAR(actual[k].x, expected[k].x, 1e-9) << "point " << k;
        EXPECT_NEAR(actual[k].y, expected[k].y, 1e-9) << "point " << k;
    }
}

// The module lives for this one call, so the tests look at the result after it has been closed.
CWeldingModule::Result WeldSquares(const std::vector<std::array<double, 4>>& squares) {
    const CWeldingModule module;
    CWeldRecordBlock block;
    for (const auto& [x0, y0, x1, y1] : squares) {
        block.AddPolyline(SquarePoints(x0, y0, x1, y1));
    }
    return module.Call(block);
}

TEST(WeldingModule, ASquareComesBackAsItsFivePoints) {
    const auto result = WeldSquares({{0, 0, 10, 10}});
    ASSERT_EQ(result.code, 1);
    ASSERT_EQ(result.count, 1);
    ExpectPoints(result.outlines.outlines[0], SquarePoints(0, 0, 10, 10));
}

TEST(WeldingModule, OverlappingSquaresWeldIntoOneCounterClockwiseOutline) {
    const auto result = WeldSquares({{0, 0, 10, 10}, {5, 5, 15, 15}});
    ASSERT_EQ(result.code, 1);
    ASSERT_EQ(result.count, 1);
    const Points& outline = result.outlines.outlines[0];
    ExpectPoints(outline, {{0, 0}, {10, 0}, {10, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 10}, {0, 10}, {0, 0}});
    // Two squares of 100 less their common 25 give 175, and the positive sign shows that the
    // outline runs counterclockwise.
    EXPECT_NEAR(ShoelaceArea(outline), 175.0, 1e-9);
}

TEST(WeldingModule, DisjointShapesComeInTheOrderOfTheirLowestSegment) {
    const CWeldingModule module;
    CWeldRecordBlock block;
    // The second square is given first, partly as line records.
    block.AddLine({20, 0}, {30, 0});
    // This polyline is open by itself. Its ends, (30, 0) and (20, 0), are those of the line record
    // before it, so the two records together close one square.
    block.AddPolyline({{30, 0}, {30, 10}, {20, 10}, {20, 0}});
    block.AddPolyline(SquarePoints(0, 0, 10, 10));
    const auto result = module.Call(block);
    ASSERT_EQ(result.code, 1);
    ASSERT_EQ(result.count, 2);
    // The outline that comes first is the one holding the first record, although it lies further
    // right.
    ExpectPoints(result.outlines.outlines[0], SquarePoints(20, 0, 30, 10));
    ExpectPoints(result.outlines.outlines[1], SquarePoints(0, 0, 10, 10));
}

TEST(WeldingModule, TheBlockHoldsExactlyItsRecordsAndIsFreedWithFree) {
    const auto result = WeldSquares({{0, 0, 10, 10}, {5, 5, 15, 15}, {40, 0, 50, 10}});
    ASSERT_EQ(result.code, 1);
    ASSERT_EQ(result.count, 2);
    // An outline takes 6 bytes of header and 16 per point. The two overlapping squares weld into 9
    // points, 150 bytes, and the separate one keeps its 5, 86 bytes, which makes 236.
    EXPECT_EQ(result.outlines.blockSize, (6u + 16u * 9u) + (6u + 16u * 5u));
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator knows the exact size asked for.
    EXPECT_EQ(result.allocatedSize, result.outlines.blockSize);
#else
    // An ordinary allocator may round a request up, so here the usable size is just a lower limit
    // check.
    EXPECT_GE(result.allocatedSize, result.outlines.blockSize);
#endif
}

CWeldRecordBlock Stacked(int copies, const std::vector<WeldRecordPoint>& ring) {
    CWeldRecordBlock block;
    for (int k = 0; k < copies; ++k) {
        block.AddPolyline(ring);
    }
    return block;
}

TEST(WeldingModule, CopiesAndRepeatedPointsWeldAsTheShapeDoesOnce) {
    const CWeldingModule module;
    const Points square = SquarePoints(0, 0, 10, 10);
    Points everyVertexThrice;
    for (const WeldRecordPoint p : square) {
        // The five points become fifteen, with two zero-length pieces at each of them.
        everyVertexThrice.insert(everyVertexThrice.end(), 3, p);
    }
    // Round the square, back the other way, and round again.
    Points retraced = square;
    // The square already ends at the point where its reverse begins, so that point is skipped, and
    // likewise in the next line. The result has 5 + 4 + 4 = 13 points and no zero-length piece.
    retraced.insert(retraced.end(), square.rbegin() + 1, square.rend());
    retraced.insert(retraced.end(), square.begin() + 1, square.end());
    CWeldRecordBlock sharedEdge;
    sharedEdge.AddPolyline(square);
    // The edge at x = 10 belongs to both squares and must vanish, leaving one rectangle of 20 by
    // 10 without corners at (10, 0) and (10, 10).
    sharedEdge.AddPolyline(SquarePoints(10, 0, 20, 10));
    CWeldRecordBlock pointsBefore;
    pointsBefore.AddPolyline(Points(8000, {0, 0}));
    pointsBefore.AddPolyline(square);
    CWeldRecordBlock pointsAfter;
    pointsAfter.AddPolyline(square);
    pointsAfter.AddPolyline(Points(8000, {0, 0}));
    const struct {
        const char* name;
        CWeldRecordBlock block;
        CWeldRecordBlock once; // no records: nothing welds
        double distance = 0.0;
    } cases[] = {
        {"one square", Stacked(1, square), Stacked(1, square)},
        {"2 stacked squares", Stacked(2, square), Stacked(1, square)},
        {"3 stacked squares", Stacked(3, square), Stacked(1, square)},
        {"250 stacked squares", Stacked(250, square), Stacked(1, square)},
        {"250 stacked squares offset outward", Stacked(250, square), Stacked(1, square), 1.0},
        {"250 stacked squares offset inward", Stacked(250, square), Stacked(1, square), -1.0},
        {"a square with every vertex repeated", Stacked(1, everyVertexThrice), Stacked(1, square)},
        {"a square retraced", Stacked(1, retraced), Stacked(1, square)},
        {"two squares sharing an edge exactly", sharedEdge, Stacked(1, SquarePoints(0, 0, 20, 10))},
        {"2 points at one point", Stacked(1, Points(2, {3, 4})), {}},
        {"65,536 points at one point", Stacked(1, Points(65536, {3, 4})), {}},
        {"a line retraced 1,000 times", Stacked(500, {{0, 0}, {10, 0}, {0, 0}}), {}},
        // Each point's pieces touch the corner: given first, they fill the adjacent sides' cut points
        // up to the cap, and the sides lose their own ends.
        {"8,000 points at a corner before the square", pointsBefore, {}},
        {"8,000 points at a corner after the square", pointsAfter, Stacked(1, square)},
    };
    for (const auto& c : cases) {
        const auto result = module.Call(c.block, c.distance, 1);
        // An empty reference block stands for a shape that encloses nothing. It is not handed to
        // the module, since a record count of 0 is refused with -2 and would not give the 0
        // expected here.
        if (c.once.RecordCount() == 0) {
            EXPECT_EQ(result.code, 0) << c.name;
            EXPECT_FALSE(result.bPointerSet) << c.name;
            continue;
        }
        // The reference goes through the same module with the same distance and join mode, so the
        // offset cases need no written outline, and both results must start at the same corner.
        const auto once = module.Call(c.once, c.distance, 1);
        ASSERT_EQ(once.code, 1) << c.name;
        ASSERT_EQ(result.code, 1) << c.name;
        ASSERT_EQ(result.outlines.outlines.size(), 1u) << c.name;
        // ExpectPoints reports only point indexes, so the trace adds which case failed.
        SCOPED_TRACE(c.name);
        ExpectPoints(result.outlines.outlines[0], once.outlines.outlines[0]);
    }
}

// A polyline record whose point count is written as given, with no points behind it.
std::array<unsigned char, 6> PolylineHeader(int32_t pointCount) {
    std::array<unsigned char, 6> header{};
    WeldShapeRecord::WriteInt16(header.data(), WeldShapeRecord::kKindOffset, WeldShapeRecord::kKindPolyline);
    WeldShapeRecord::WriteInt32(header.data(), WeldShapeRecord::kCountOffset, pointCount);
    return header;
}

TEST(WeldingModule, InvalidInputIsRefusedWithoutReadingPastIt) {
    const CWeldingModule module;
    CWeldRecordBlock open;
    // Well-formed records that enclose nothing give code 0, unlike the broken ones below, which
    // give -2.
    open.AddPolyline({{0, 0}, {10, 0}, {10, 10}});
    CWeldRecordBlock onePoint;
    onePoint.AddPolyline({{1, 1}});
    CWeldRecordBlock kindTwo;
    kindTwo.AddPolyline(SquarePoints(0, 0, 10, 10));
    kindTwo.AddLine({0, 0}, {5, 5});
    std::vector<unsigned char> kindTwoBytes(kindTwo.Data(), kindTwo.Data() + kindTwo.Size());
    // The line is the last record, so its kind field starts one line size before the end. The
    // valid square ahead of it shows that a bad record later in the block refuses the whole call.
    WeldShapeRecord::WriteInt16(kindTwoBytes.data() + kindTwo.Size() - WeldShapeRecord::kLineSize, 0, 2);

    const auto negative = PolylineHeader(-1);
    // The smallest count whose record no longer fits: 134,217,727 points take 2,147,483,638 bytes,
    // while one more takes 2,147,483,654, above the 32-bit limit of 2,147,483,647. Just the six
    // header bytes exist, so the module has to refuse it before touching any point.
    const auto tooLarge = PolylineHeader((INT32_MAX - 6) / 16 + 1);
    const struct {
        const char* name;
        const void* records;
        int32_t recordCount;
        int32_t code;
        int32_t count; // -7: not written
    } cases[] = {
        {"an open polyline", open.Data(), 1, 0, 0},
        {"a lone one-point polyline", onePoint.Data(), 1, -2, 0},
        {"kind 2 after valid records", kindTwoBytes.data(), 2, -2, 0},
        {"a negative point count", negative.data(), 1, -2, 0},
        {"a record larger than 32-bit sizes", tooLarge.data(), 1, -2, 0},
        {"no block", nullptr, 1, -2, -7},
        {"a count of 0", open.Data(), 0, -2, -7},
        {"a negative count", open.Data(), -1, -2, -7},
    };
    for (const auto& c : cases) {
        const auto result = module.CallRaw(c.records, c.recordCount);
        EXPECT_EQ(result.code, c.code) << c.name;
        // The count tells two refusals apart: a missing block or a record count below 1 leaves it
        // unwritten, while a bad record found during reading sets it to 0.
        EXPECT_EQ(result.count, c.count) << c.name;
        EXPECT_FALSE(result.bPointerSet) << c.name;
    }
}

TEST(WeldingModule, OffsetArgumentsAreCheckedBeforeAnything) {
    const CWeldingModule module;
    CWeldRecordBlock square;
    square.AddPolyline(SquarePoints(0, 0, 10, 10));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Which argument matters depends on the join mode. Mode 0 refuses a miter limit of -0.00001
    // that mode 2 would ignore, mode 2 refuses a round step below 1, and mode 1 accepts -5 and 0
    // for the two. In the last case, moving both sides of a 10 wide square inward by 6 leaves
    // nothing, which gives -1.
    const struct {
        double distance;
        int32_t joinMode;
        double miterLimit;
        double roundStep;
        int32_t code;
    } cases[] = {
        {0.00001, 7, -1, 0, 1}, // no offset: nothing else is looked at
        {-0.00001, 7, nan, nan, 1}, {1, 3, 5, 2, -2},    {1, -1, 5, 2, -2},
        {1, 0, -0.00001, 2, -2},    {1, 0, nan, 2, -2},  {1, 2, 5, 0.999, -2},
        {1, 2, 5, nan, -2},         {-1, 2, -5, 1.0, 1}, // checks passed: offset
        {1, 0, -0.000009, 2, 1},    {1, 1, -5, 0, 1},    {0.000011, 0, 5, 2, 1},
        {-6, 1, 5, 2, -1}, // the square collapses
    };
    for (const auto& c : cases) {
        const auto result = module.Call(square, c.distance, c.joinMode, c.miterLimit, c.roundStep);
        EXPECT_EQ(result.code, c.code)
            << c.distance << " " << c.joinMode << " " << c.miterLimit << " " << c.roundStep;
        EXPECT_EQ(result.bPointerSet, c.code == 1);
        // Refused arguments leave the count at -7, a collapsed shape writes 0, and success writes
        // the one outline.
        EXPECT_EQ(result.count, c.code == 1 ? 1 : c.code == -2 ? -7 : 0);
    }
}

TEST(WeldRecordBlock, ReadingStopsAtARecordItCannotTrust) {
    CWeldRecordBlock block;
    block.AddPolyline(SquarePoints(0, 0, 10, 10));
    block.AddPolyline(SquarePoints(0, 0, 1, 1));
    std::vector<unsigned char> bytes(block.Data(), block.Data() + block.Size());
    // The first record has five points, 6 + 16 * 5 = 86 bytes, so the second begins at 86.
    const size_t second = WeldShapeRecord::PolylineSize(5);
    const struct {
        const char* name;
        size_t offset;
        bool bKind;
        int32_t value;
    } cases[] = {
        {"a negative point count", WeldShapeRecord::kCountOffset, false, -1},
        {"a line record", WeldShapeRecord::kKindOffset, true, 0},
        {"an unknown kind", WeldShapeRecord::kKindOffset, true, 7},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one damaged field from carrying over into the next.
        std::vector<unsigned char> changed = bytes;
        if (c.bKind) {
            // The kind is a 16-bit field and the count a 32-bit one; writing the kind with the
            // wider function would also overwrite part of the count.
            WeldShapeRecord::WriteInt16(changed.data() + second, c.offset, static_cast<int16_t>(c.value));
        } else {
            WeldShapeRecord::WriteInt32(changed.data() + second, c.offset, c.value);
        }
        const WeldOutlines read = ReadWeldOutlines(changed.data(), 2);
        EXPECT_EQ(read.outlines.size(), 1u) << c.name;
        // The size stops in front of the damaged record, so it covers just what was read, even
        // though two records were announced.
        EXPECT_EQ(read.blockSize, second) << c.name;
    }
    // The unchanged bytes give both outlines, so the shorter results above come from the damage.
    EXPECT_EQ(ReadWeldOutlines(bytes.data(), 2).outlines.size(), 2u);
}

TEST(WeldingModule, ExportsOnlyItsEntryPoint) {
    const CToolRun symbols = RunTool({"nm", "-D", "--defined-only", CWeldingModule::Path().string()});
    ASSERT_TRUE(symbols.Succeeded());
    const std::string& output = symbols.m_strOutput;
    // T marks a symbol defined in the code section, and the line break makes sure that the name
    // ends there. An unmangled name is needed because the entry point is looked up by its plain
    // text.
    EXPECT_NE(output.find(" T GetWeldingExec\n"), std::string::npos) << output;
    // C++ names mangled on this platform begin with _Z, so finding one would mean that an internal
    // function is exported.
    EXPECT_EQ(output.find("_Z"), std::string::npos) << output;
}

TEST(WeldingModule, IsLetGoWhenClosed) {
    {
        // The inner scope destroys the object before the last check. Another CWeldingModule alive
        // at that moment would keep the library loaded and fail the test.
        const CWeldingModule module;
        EXPECT_TRUE(CModuleLibrary::IsLoaded(CWeldingModule::Path()));
    }
    EXPECT_FALSE(CModuleLibrary::IsLoaded(CWeldingModule::Path()));
}

} // namespace
