/*
 * Checks what can be read from an enhanced metafile without playing it: outlines in millimetres,
 * chosen by kind and by the pen that draws them, along with frame, device size, pen suppression
 * and copies. Pictures come from the builder or from the fixture cut.emf. ExtractPolylines counts
 * the matching records and ExtractPaths gives the points of one of them, numbered from 1, in two
 * steps: a call without a buffer for the count, then one that fills a buffer.
 */
#include "exchange/metafile/MetaFileDC.h"

#include "exchange/metafile/tests/EmfBuilder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;
constexpr double kMmPerUnit = 25.4 / 288.0; // the builder's and cut.emf's scale

// A file that cannot be opened gives an empty vector rather than an error, so callers must check
// the size.
std::vector<uint8_t> ReadFixture(const std::string& strName) {
    std::ifstream in(std::string(VOLTARI_TEST_DATA_DIR) + "/" + strName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A cut-line pen: solid, of the colour, the width in points within 0.01 point.
CMetaPenCriteria CutPen(uint32_t crColor, double dPoints) {
    // The criteria hold style, width and width tolerance in millimetres, colour, and colour
    // tolerance. Half a point is 0.1764 mm, which is what a pen 2 units wide has at the builder's
    // 288 units to 25.4 mm.
    return {0, dPoints * kMmPerPoint, 0.01 * kMmPerPoint, crColor, 0};
}

// Red is in the lowest byte, as in the metafile's own colours.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | g << 8 | b << 16;
}

// A negative style, a negative width and a colour of all ones each match whatever the pen has.
const CMetaPenCriteria kAnyPen{-1, -1.0, 0.0, 0xFFFFFFFF, 0};

// Takes the count first and sizes the buffer by it. A failed count gives an empty vector, which
// the callers' size comparison then reports.
std::vector<CPointD> Points(const CMetaFileDC& dc, int nKind, const CMetaPenCriteria& pen, int n,
                            int nSub = 1) {
    const int nCount = dc.ExtractPaths(nKind, pen, n, std::nullopt, nSub);
    if (nCount < 0)
        return {};
    std::vector<CPointD> points(static_cast<size_t>(nCount));
    // The filling call does not return the count, so only its sign is checked.
    EXPECT_GE(dc.ExtractPaths(nKind, pen, n, std::span<CPointD>(points), nSub), 0);
    return points;
}

void ExpectPoints(const std::vector<CPointD>& got, const std::vector<CPointD>& want, const char* pszWhat) {
    // A fatal check, so that the loop never indexes past the end of the shorter list.
    ASSERT_EQ(got.size(), want.size()) << pszWhat;
    for (size_t i = 0; i < want.size(); ++i) {
        // The expected values are written to four decimals, hence the margin.
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << pszWhat << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << pszWhat << " point " << i;
    }
}

CMetaFileDC Made(const CEmfBuilder& builder) {
    CMetaFileDC dc;
    EXPECT_TRUE(dc.SetBits(builder.Bytes()));
    return dc;
}

} // namespace

TEST(MetaFileDC, CutLinesOfTheCutPensComeInMillimetresAndTheirPensSwitchOff) {
    const std::vector<uint8_t> bytes = ReadFixture("cut.emf");
    // The byte positions checked below hold only for this very fixture.
    ASSERT_EQ(bytes.size(), 348u);
    CMetaFileDC dc;
    ASSERT_TRUE(dc.SetBits(bytes));
    CDeviceRect frame;
    ASSERT_EQ(dc.GetFrame(frame), 0);
    // The frame is in hundredths of a millimetre: 2540 is 25.4 mm.
    EXPECT_EQ(frame, (CDeviceRect{0, 0, 2540, 2540}));
    const CMetaPenCriteria solid = CutPen(Rgb(249, 250, 250), 0.25);
    const CMetaPenCriteria dashed = CutPen(Rgb(250, 249, 250), 0.5);
    EXPECT_EQ(dc.ExtractPolylines(CMetaFileDC::mkPolyline, solid), 1);
    // The scale is 25.4 / 288 mm to a unit, so 100 units come out as 8.8194 and 50 as 4.4097.
    ExpectPoints(Points(dc, CMetaFileDC::mkPolyline, solid, 1),
                 {{0, 0}, {8.8194, 0}, {8.8194, 4.4097}, {0, 4.4097}}, "solid");
    ExpectPoints(Points(dc, CMetaFileDC::mkPolyline, dashed, 1),
                 {{0.8819, 0.8819}, {5.2917, 0.8819}, {5.2917, 3.5278}}, "dashed");
    // Asking for a second outline where only one matches is an error, not an empty result.
    EXPECT_EQ(dc.ExtractPaths(CMetaFileDC::mkPolyline, solid, 2, std::nullopt, 1), -1);
    for (const CMetaPenCriteria& pen : {CutPen(Rgb(250, 250, 249), 0.75), CutPen(Rgb(249, 250, 249), 1.0)})
        EXPECT_EQ(dc.ExtractPolylines(CMetaFileDC::mkPolyline, pen), 0);

    // Suppressing rewrites the style of the matching pens to 5, the null pen, within the bits
    // themselves.
    dc.SuppressPens(solid);
    dc.SuppressPens(dashed);
    std::vector<size_t> changed;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (dc.GetBits()[i] != bytes[i]) {
            changed.push_back(i);
            EXPECT_EQ(bytes[i], 0);
            EXPECT_EQ(dc.GetBits()[i], 5);
        }
    // The first pen record follows the 88-byte header, and its style comes after type, size and
    // handle: 88 + 12 = 100. Going from 0 to 5 changes only the low byte, so one byte per pen
    // differs and the rest must be untouched.
    EXPECT_EQ(changed, (std::vector<size_t>{100, 184}));
    EXPECT_EQ(dc.GetPicture(), bytes); // the picture as loaded
    // The criteria ask for style 0, which the suppressed pen no longer has. The polylines are
    // still there, as the next check with any pen shows.
    EXPECT_EQ(dc.ExtractPolylines(CMetaFileDC::mkPolyline, solid), 0);
    EXPECT_EQ(dc.ExtractPolylines(CMetaFileDC::mkPolyline, kAnyPen), 3);

    const std::unique_ptr<CMetaFileDC> pClone = dc.Clone();
    ASSERT_TRUE(pClone);
    // The copy is made from the altered bits, so the picture it calls loaded already has its pens
    // switched off.
    EXPECT_EQ(pClone->GetPicture(), dc.GetBits());
}

TEST(MetaFileDC, PenRulesOfTheWalks) {
    const uint32_t crDashed = Rgb(250, 249, 250);
    struct Row {
        const char* pszWhat;
        CEmfBuilder emf;
        CMetaPenCriteria pen;
        int nCount;
    };
    // Three points, the count expected below for a row that finds its outline.
    const CEmfBuilder::Points square{{0, 0}, {10, 0}, {10, 10}};
    // A unit is a quarter of a point, so a pen of 2 units matches 0.5 point and one of 3 units,
    // 0.75 point, does not. A window extent of 2 halves a pen of 4 units to the same 0.5 point.
    // Under the colour tolerance, 252 and 247 are each 2 away from the wanted 250 and 249.
    const Row rows[] = {
        {"the exact colour", CEmfBuilder().Pen(1, 0, 2, crDashed).Select(1).Poly16(87, square),
         CutPen(crDashed, 0.5), 1},
        {"another colour", CEmfBuilder().Pen(1, 0, 2, crDashed).Select(1).Poly16(87, square),
         CutPen(Rgb(249, 250, 250), 0.5), 0},
        {"within the colour tolerance",
         CEmfBuilder().Pen(1, 0, 2, Rgb(252, 247, 250)).Select(1).Poly16(87, square),
         {0, -1.0, 0.0, crDashed, -2},
         1},
        {"another width", CEmfBuilder().Pen(1, 0, 3, crDashed).Select(1).Poly16(87, square),
         CutPen(crDashed, 0.5), 0},
        {"another style", CEmfBuilder().Pen(1, 2, 2, crDashed).Select(1).Poly16(87, square),
         CutPen(crDashed, 0.5), 0},
        {"any style and colour of the width",
         CEmfBuilder()
             .Pen(1, 3, 2, 0x123456)
             .Select(1)
             .Poly16(87, square)
             .Pen(2, 0, 9, 0)
             .Select(2)
             .Poly16(87, square),
         {-1, 0.5 * kMmPerPoint, 0.01 * kMmPerPoint, 0xFFFFFFFF, 0},
         1},
        {"a stock pen keeps the match",
         CEmfBuilder().Pen(1, 0, 2, crDashed).Select(1).Select(0x80000007).Poly16(87, square),
         CutPen(crDashed, 0.5), 1},
        {"deleting the selected pen ends it until the next",
         CEmfBuilder()
             .Pen(1, 0, 2, crDashed)
             .Select(1)
             .Delete(1)
             .Poly16(87, square)
             .Pen(2, 0, 2, crDashed)
             .Select(2)
             .Poly16(87, square),
         CutPen(crDashed, 0.5), 1},
        {"handles beyond the table are ignored",
         CEmfBuilder().Handles(2).Pen(3, 0, 2, crDashed).Select(3).Poly16(87, square), CutPen(crDashed, 0.5),
         0},
        {"a window extent scales the width",
         CEmfBuilder().Pair(9, 2, 2).Pen(1, 0, 4, crDashed).Select(1).Poly16(87, square),
         CutPen(crDashed, 0.5), 1},
        {"a zero window extent leaves no scale",
         CEmfBuilder().Pair(9, 0, 5).Pen(1, 0, 2, crDashed).Select(1).Poly16(87, square), kAnyPen, 0},
        {"empty bounds leave no scale",
         CEmfBuilder().Bounds(5, 5, 5, 100).Pen(1, 0, 2, crDashed).Select(1).Poly16(87, square), kAnyPen, 0},
        {"a count beyond the record gives no outline",
         CEmfBuilder().Pen(1, 0, 2, crDashed).Select(1).Record(87, {0, 0, 0, 0, 1000, 0}), kAnyPen, 0},
    };
    for (const Row& row : rows) {
        const CMetaFileDC dc = Made(row.emf);
        EXPECT_EQ(dc.ExtractPolylines(CMetaFileDC::mkPolyline, row.pen), row.nCount) << row.pszWhat;
        // With no match the count above is 0, but asking for the first outline gives -1.
        EXPECT_EQ(dc.ExtractPaths(CMetaFileDC::mkPolyline, row.pen, 1, std::nullopt, 1), row.nCount ? 3 : -1)
            << row.pszWhat;
    }
}

TEST(MetaFileDC, PointsOfEachKind) {
    // Records 27 and 54 move and draw a line to (288, 288), where the polyline-to then starts.
    // Records 10 and 12 set the window and viewport origins only for the last polyline: (288, 0)
    // becomes (288 - 288, 0 + 288), that is (0, 25.4) in millimetres.
    const CMetaFileDC dc = Made(CEmfBuilder()
                                    .Pen(1, 0, 1, 0)
                                    .Select(1)
                                    .Pair(27, 288, 0)
                                    .Pair(54, 288, 288)
                                    .Poly16(89, {{0, 288}, {0, 0}})
                                    .Poly32(3, {{0, 0}, {-288, 0}, {0, 576}})
                                    .PolyPoly16(91, {4, 5, 6}, 15, CEmfBuilder::Points(15, {0, 0}))
                                    .PolyPoly16(91, {4, 5, 6}, 16, CEmfBuilder::Points(16, {0, 0}))
                                    .Pair(10, 288, 0)
                                    .Pair(12, 0, 288)
                                    .Poly16(87, {{288, 0}}));
    // A line and a polyline-to start at the current position.
    ExpectPoints(Points(dc, CMetaFileDC::mkLineTo, kAnyPen, 1), {{25.4, 0}, {25.4, 25.4}}, "line");
    // The starting point is not in the record, so two stored points give three. The record counts
    // as a polyline, which makes the later plain polyline the second of its kind.
    ExpectPoints(Points(dc, CMetaFileDC::mkPolyline, kAnyPen, 1), {{25.4, 25.4}, {0, 25.4}, {0, 0}},
                 "polyline to");
    ExpectPoints(Points(dc, CMetaFileDC::mkPolygon, kAnyPen, 1), {{0, 0}, {-25.4, 0}, {0, 50.8}}, "polygon");
    // Three figures of 4, 5 and 6 points; the second record's counts do not add up.
    EXPECT_EQ(dc.ExtractPolylines(CMetaFileDC::mkPolyPolygon, kAnyPen), 1);
    // The last argument picks the figure, from 1; the second has 5 points.
    EXPECT_EQ(dc.ExtractPaths(CMetaFileDC::mkPolyPolygon, kAnyPen, 1, std::nullopt, 2), 5);
    std::vector<CPointD> five(5);
    EXPECT_EQ(dc.ExtractPaths(CMetaFileDC::mkPolyPolygon, kAnyPen, 1, std::span<CPointD>(five), 2), 1);
    std::vector<CPointD> four(4);
    // A buffer that is too small is refused instead of being filled in part.
    EXPECT_EQ(dc.ExtractPaths(CMetaFileDC::mkPolyPolygon, kAnyPen, 1, std::span<CPointD>(four), 2), -1);
    EXPECT_EQ(dc.ExtractPaths(CMetaFileDC::mkPolyPolygon, kAnyPen, 1, std::nullopt, 4), -1);
    // The record whose counts add up to 15 against a stated 16 is skipped altogether, so there is
    // no second one to ask for.
    EXPECT_EQ(dc.ExtractPaths(CMetaFileDC::mkPolyPolygon, kAnyPen, 2, std::nullopt, 1), -1);
    // The origins move the points: window origin off, viewport origin on.
    ExpectPoints(Points(dc, CMetaFileDC::mkPolyline, kAnyPen, 2), {{0, 25.4}}, "moved");
    // No pen in the picture has this colour or width, so what kinds 11 and 13 find does not depend
    // on the pen.
    for (const auto& [nKind, nCount] :
         {std::pair{10, 0}, std::pair{11, 1}, std::pair{12, 0}, std::pair{13, 1}})
        EXPECT_EQ(dc.ExtractPolylines(nKind, CutPen(1, 99)), nCount) << nKind;
    // An unknown kind gives -1, apart from the 0 of a known kind without a match.
    for (const int nKind : {-1, 5, 9, 14})
        EXPECT_EQ(dc.ExtractPolylines(nKind, kAnyPen), -1) << nKind;
}

TEST(MetaFileDC, PointsAreTakenFromTheFramesTopLeft) {
    // The frame of 25.40 mm spans the 288 units of the bounds, and its corner lies at (5, 10) mm.
    // So x 100 becomes 8.8194 - 5 = 3.8194 and y 200 becomes 17.6389 - 10 = 7.6389.
    const CMetaFileDC dc = Made(CEmfBuilder()
                                    .Bounds(100, 200, 388, 488)
                                    .Frame(500, 1000, 3040, 3540)
                                    .Pen(1, 0, 1, 0)
                                    .Select(1)
                                    .Poly16(87, {{100, 200}, {388, 488}}));
    ExpectPoints(Points(dc, CMetaFileDC::mkPolyline, kAnyPen, 1), {{3.8194, 7.6389}, {29.2194, 33.0389}},
                 "offset");
}

TEST(MetaFileDC, OnlyEnhancedMetafilesArePictures) {
    CMetaFileDC dc;
    CDeviceRect rect;
    // Before a picture is loaded, queries give -1 and a copy is null.
    EXPECT_EQ(dc.GetBounds(rect), -1);
    EXPECT_EQ(dc.ExtractPolylines(1, kAnyPen), -1);
    EXPECT_FALSE(dc.Clone());
    std::vector<uint8_t> bytes = CEmfBuilder().Bytes();
    EXPECT_TRUE(dc.SetBits(bytes));
    CDeviceSize pixels;
    CDeviceSize mm;
    EXPECT_EQ(dc.GetDeviceSize(&pixels, &mm), 0);
    EXPECT_EQ(pixels, (CDeviceSize{2880, 2880}));
    EXPECT_EQ(mm, (CDeviceSize{254, 254}));
    // At least one of the two results has to be asked for.
    EXPECT_EQ(dc.GetDeviceSize(nullptr, nullptr), -1);
    const std::unique_ptr<CMetaFileDC> pClone = dc.Clone();
    // The header's signature starts at byte 40, after type, size, bounds and frame.
    bytes[40] = 'X'; // no signature
    EXPECT_FALSE(dc.SetBits(bytes));
    // A refused picture also drops the one held before, so the object ends up empty.
    EXPECT_FALSE(dc.IsLoaded());
    ASSERT_TRUE(pClone);
    EXPECT_TRUE(pClone->IsLoaded()); // a copy outlives what it was made from
    EXPECT_FALSE(dc.SetBits({}));
    EXPECT_EQ(dc.Load(std::string(VOLTARI_TEST_DATA_DIR) + "/missing.emf"), -1);
    // An object that has refused a picture can still load another.
    EXPECT_EQ(dc.Load(std::string(VOLTARI_TEST_DATA_DIR) + "/cut.emf"), 0);
}
