// Figures close, flatten and widen inside paths; figures of typed points, arcs to a point and arcs
// by angle draw on from the current position, arcs in the direction the picture sets.

#include "exchange/metafile/EmfRecordTypes.h"
#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "platform/RecordingDC.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <algorithm>
#include <bit>
#include <gtest/gtest.h>
#include <set>

namespace {

using Op = CRecordedCall::Op;
using Points = std::vector<CDevicePoint>;

// The builder's frame of 288 reference pixels onto as many device pixels: logical is device.
constexpr CDeviceRect kTarget{0, 0, 288, 288};
// The high bit marks a stock object, which can be selected without a record that makes it first.
constexpr uint32_t kNullPen = 0x80000008;
constexpr uint32_t kBlackBrush = 0x80000004;
constexpr uint32_t kNullBrush = 0x80000005;

// ptClose is a flag added to a line or curve type, as in 2 | 1 = 3. ptMove has the bits of ptLine
// and ptBezier together, so a type has to be compared whole once the flag is off, not tested bit
// by bit.
enum : uint8_t { ptClose = 1, ptLine = 2, ptBezier = 4, ptMove = 6 };

// POLYDRAW16: bounds, count, the points, then a type byte each, padded to a word.
CEmfBuilder& PolyDraw16(CEmfBuilder& builder, const CEmfBuilder::Points& points,
                        const std::vector<uint8_t>& types) {
    // The count comes from the points alone. The number of types is not checked against it, so a
    // test has to pass as many as it means to.
    std::vector<uint32_t> body{0, 0, 0, 0, static_cast<uint32_t>(points.size())};
    // Both halves go through uint16_t so that a negative x does not spread its sign over y: (-1,
    // 5) becomes 0x0005FFFF.
    for (const auto& [x, y] : points)
        body.push_back(static_cast<uint16_t>(x) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
    std::vector<uint8_t> bytes = types;
    // Rounds up to whole words with zero bytes: 4 types stay 4 bytes, 5 become 8. The loop below
    // relies on it when it reads four at a time.
    bytes.resize((bytes.size() + 3) / 4 * 4);
    // The first type goes into the lowest byte: 6, 2, 3, 2 becomes 0x02030206. The highest byte is
    // widened to unsigned before the shift, since a value of 128 or more would reach the sign bit
    // of an int.
    for (size_t i = 0; i < bytes.size(); i += 4)
        body.push_back(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | uint32_t{bytes[i + 3]} << 24);
    return builder.Record(emrPolyDraw16, body);
}

// Play has to return 0 for the ill-typed pictures as well: a record that cannot be drawn is passed
// over and does not fail the picture. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value.
CRecordingDC Recorded(const CEmfBuilder& builder) {
    CMetaFileDC picture;
    EXPECT_TRUE(picture.SetBits(builder.Bytes()));
    CRecordingDC dc;
    EXPECT_EQ(picture.Play(dc, kTarget), 0);
    return dc;
}

// The figure calls, as op, result and points.
struct Drawn {
    Op op;
    bool bResult;
    Points points;
    bool operator==(const Drawn&) const = default;
};

// Calls such as selecting, beginning a path or stroking are dropped, so the expected lists name
// figures and positions alone. Failed calls are kept with their result, since a refused close is
// part of what is tested.
std::vector<Drawn> FigureCalls(const CRecordingDC& dc) {
    static const std::set<Op> kFigureOps{Op::moveTo,      Op::lineTo,      Op::polyline,  Op::polyBezier,
                                         Op::closeFigure, Op::flattenPath, Op::widenPath, Op::arc};
    std::vector<Drawn> drawn;
    bool bStarted = false;
    for (const CRecordedCall& call : dc.Calls()) {
        // The player's own move to the origin before the records comes first.
        if (!bStarted) {
            // Everything up to and including the first move is skipped. This depends on the player
            // making that move itself; without it, the picture's own first move would be
            // swallowed.
            bStarted = call.m_op == Op::moveTo;
            continue;
        }
        if (kFigureOps.count(call.m_op))
            drawn.push_back({call.m_op, call.m_bResult, call.m_points});
    }
    return drawn;
}

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of Drawn.
// It makes a failed comparison of two lists readable.
void PrintTo(const Drawn& d, std::ostream* os) {
    *os << "op " << int(d.op) << (d.bResult ? "" : " failed") << " [";
    for (const CDevicePoint& pt : d.points)
        *os << " (" << pt.x << ", " << pt.y << ")";
    *os << " ]";
}

// The image is as large as the target, so the tests can read logical coordinates as pixels. It
// starts white, so a black pixel must have been drawn.
QImage Painted(const CEmfBuilder& builder) {
    CMetaFileDC picture;
    EXPECT_TRUE(picture.SetBits(builder.Bytes()));
    QImage image(288, 288, QImage::Format_RGB32);
    image.fill(Qt::white);
    CQtPainterDC dc(image);
    EXPECT_EQ(picture.Play(dc, kTarget), 0);
    return image;
}

// The match is exact: a grey pixel from a smoothed edge does not count as black.
bool IsBlack(const QImage& image, int x, int y) {
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

} // namespace

TEST(PathFigure, TypedPointsCloseAndPathCallsReachTheContext) {
    CEmfBuilder typed;
    // The types split the eight points into a closed figure of two lines, a curve of three points
    // that goes on from where the closing left off, and a separate line after the second move.
    PolyDraw16(typed, {{10, 10}, {50, 10}, {50, 50}, {60, 60}, {70, 60}, {80, 50}, {100, 100}, {110, 100}},
               {ptMove, ptLine, ptLine | ptClose, ptBezier, ptBezier, ptBezier, ptMove, ptLine});
    // The last line follows a closing one, so it has to start at (10, 10), where the figure began,
    // and not at (50, 50).
    CEmfBuilder inPath = CEmfBuilder{}.Record(emrBeginPath, {});
    PolyDraw16(inPath, {{10, 10}, {50, 10}, {50, 50}, {60, 60}}, {ptMove, ptLine, ptLine | ptClose, ptLine});
    // PolyDraw16 returns a reference to the local builder. The lambda's plain return type turns it
    // into a copy, which is what keeps it alive for the table.
    const auto illTyped = [](const std::vector<uint8_t>& types) {
        CEmfBuilder builder;
        return PolyDraw16(builder, {{10, 10}, {50, 10}, {50, 50}, {60, 60}}, types);
    };
    struct Case {
        const char* name;
        CEmfBuilder builder;
        std::vector<Drawn> drawn;
    };
    // On the surface there is no path to close, so closeFigure fails and the player draws the
    // closing edge itself with a line to (10, 10). In a path the close succeeds and just the
    // position moves back. The ill-typed records expect no call at all, not even their valid first
    // move, so the types must be checked before anything is drawn. In the last case closing works
    // only while the path is open, and flattening and widening only once it has ended.
    const std::vector<Case> cases = {
        {"typed points on the surface",
         typed,
         {{Op::moveTo, true, {{10, 10}}},
          {Op::polyline, true, {{10, 10}, {50, 10}, {50, 50}}},
          {Op::moveTo, true, {{50, 50}}},
          {Op::closeFigure, false, {}},
          {Op::lineTo, true, {{10, 10}}},
          {Op::moveTo, true, {{10, 10}}},
          {Op::polyBezier, true, {{10, 10}, {60, 60}, {70, 60}, {80, 50}}},
          {Op::moveTo, true, {{80, 50}}},
          {Op::moveTo, true, {{100, 100}}},
          {Op::polyline, true, {{100, 100}, {110, 100}}},
          {Op::moveTo, true, {{110, 100}}}}},
        {"typed points in a path close it there",
         inPath,
         {{Op::moveTo, true, {{10, 10}}},
          {Op::polyline, true, {{10, 10}, {50, 10}, {50, 50}}},
          {Op::moveTo, true, {{50, 50}}},
          {Op::closeFigure, true, {}},
          {Op::moveTo, true, {{10, 10}}},
          {Op::polyline, true, {{10, 10}, {60, 60}}},
          {Op::moveTo, true, {{60, 60}}}}},
        {"curves not in threes", illTyped({ptMove, ptBezier, ptBezier, ptLine}), {}},
        {"a closing move", illTyped({ptMove, ptLine, ptLine, ptMove | ptClose}), {}},
        {"an unknown type", illTyped({ptMove, ptLine, 8, ptLine}), {}},
        {"types past the record",
         CEmfBuilder{}.Record(emrPolyDraw16,
                              {0, 0, 0, 0, 4, 10 | 10 << 16, 50 | 10 << 16, 50 | 50 << 16, 60 | 60 << 16}),
         {}},
        {"close, flatten and widen in a path",
         CEmfBuilder{}
             .Pair(emrMoveToEx, 5, 5)
             .Record(emrBeginPath, {})
             .Pair(emrLineTo, 9, 9)
             .Record(emrCloseFigure, {})
             .Record(emrFlattenPath, {})
             .Record(emrEndPath, {})
             .Record(emrCloseFigure, {})
             .Record(emrFlattenPath, {})
             .Record(emrWidenPath, {}),
         {{Op::moveTo, true, {{5, 5}}},
          {Op::lineTo, true, {{9, 9}}},
          {Op::closeFigure, true, {}},
          {Op::flattenPath, false, {}},
          {Op::closeFigure, false, {}},
          {Op::flattenPath, true, {}},
          {Op::widenPath, true, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FigureCalls(Recorded(c.builder)), c.drawn);
    }
}

TEST(PathFigure, ArcsRunInTheDirectionSetAndDrawOnFromTheCurrentPosition) {
    enum : uint32_t { emrAngleArc = 41, emrArc = 45, emrArcTo = 55, emrSetArcDirection = 57 };
    const std::vector<uint32_t> box{0, 0, 100, 100, 100, 50, 50, 0}; // east to north
    // The centre is fixed at (100, 100). The angles are degrees, stored as the bits of a float.
    const auto angle = [](uint32_t nRadius, float start, float sweep) {
        return std::vector<uint32_t>{100, 100, nRadius, std::bit_cast<uint32_t>(start),
                                     std::bit_cast<uint32_t>(sweep)};
    };
    struct Case {
        const char* name;
        CEmfBuilder builder;
        CDevicePoint ptFirst; // of the arc, after the current position
        CDevicePoint ptLast;
        // On the screen y grows downward, so the lowest point has the largest y. It tells the two
        // ways round apart when the ends are the same: the quarter from (100, 50) to (50, 0) does
        // not get below its start at 50, while the three quarters pass through (50, 100).
        int32_t nLowest; // the arc's lowest y: its bulge
    };
    // In the last case the start would be at 100 + INT32_MAX and is held at INT32_MAX, while the
    // end, 100 - INT32_MAX, still fits.
    const std::vector<Case> cases = {
        {"counter-clockwise quarter", CEmfBuilder{}.Record(emrArcTo, box), {100, 50}, {50, 0}, 50},
        {"clockwise three quarters",
         CEmfBuilder{}.Record(emrSetArcDirection, {2}).Record(emrArcTo, box),
         {100, 50},
         {50, 0},
         100},
        {"by angle counter-clockwise",
         CEmfBuilder{}.Record(emrAngleArc, angle(50, 0, 90)),
         {150, 100},
         {100, 50},
         100},
        {"by angle clockwise",
         CEmfBuilder{}.Record(emrAngleArc, angle(50, 0, -90)),
         {150, 100},
         {100, 150},
         150},
        // The direction does not turn arcs by angle, which have their sweep's sign.
        {"by angle whatever the direction",
         CEmfBuilder{}.Record(emrSetArcDirection, {2}).Record(emrAngleArc, angle(50, 0, 90)),
         {150, 100},
         {100, 50},
         100},
        // Its start lies past the end of the range, where it is held.
        {"by angle of the largest radius",
         CEmfBuilder{}.Record(emrAngleArc, angle(INT32_MAX, 0, 90)),
         {INT32_MAX, 100},
         {100, 100 - INT32_MAX},
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra line to the origin shows where the arc left the position, and that a record
        // after it still draws.
        const CRecordingDC dc = Recorded(CEmfBuilder(c.builder).Pair(emrLineTo, 0, 0));
        const auto lines = dc.CallsOf(Op::polyline);
        // The arc arrives as a single polyline together with the line that joins it to the current
        // position, not as an arc call.
        ASSERT_EQ(lines.size(), 1u);
        const Points& pts = lines[0]->m_points;
        ASSERT_GE(pts.size(), 4u);
        EXPECT_EQ(pts[0], CDevicePoint{}) << "from the current position";
        EXPECT_EQ(pts[1], c.ptFirst);
        EXPECT_EQ(pts.back(), c.ptLast);
        // The search leaves out the first point, which is the old position and not part of the
        // arc.
        const auto lowest =
            std::max_element(pts.begin() + 1, pts.end(), [](auto a, auto b) { return a.y < b.y; });
        EXPECT_EQ(lowest->y, c.nLowest);
        const auto lineTo = dc.CallsOf(Op::lineTo);
        ASSERT_EQ(lineTo.size(), 1u);
        EXPECT_EQ(lineTo[0]->m_state.m_ptCurrent, CDevicePoint{}) << "the line ends where it was asked to";
        // The player's own opening move goes to the origin, so a last move elsewhere shows that
        // the arc made one of its own.
        EXPECT_NE(dc.CallsOf(Op::moveTo).back()->m_points[0], CDevicePoint{});
        EXPECT_EQ(dc.CallsOf(Op::moveTo).back()->m_points[0], c.ptLast) << "the arc moves the position";
    }

    // Arcs and their fills swap ends when clockwise; SAVEDC keeps the direction.
    const CRecordingDC dc = Recorded(CEmfBuilder{}
                                         .Record(emrArc, box)
                                         .Record(33, {})
                                         .Record(emrSetArcDirection, {2})
                                         .Record(emrArc, box)
                                         .Record(34, {0xFFFFFFFF})
                                         .Record(emrArc, box));
    // A clockwise arc from (100, 50) to (50, 0) covers the same three quarters as a
    // counter-clockwise one from (50, 0) to (100, 50), so swapping the ends is enough. The third
    // arc follows the restore and has its ends in the first order again.
    const auto arcs = dc.CallsOf(Op::arc);
    ASSERT_EQ(arcs.size(), 3u);
    EXPECT_EQ(arcs[0]->m_points, (Points{{100, 50}, {50, 0}}));
    EXPECT_EQ(arcs[1]->m_points, (Points{{50, 0}, {100, 50}}));
    EXPECT_EQ(arcs[2]->m_points, (Points{{100, 50}, {50, 0}}));
}

TEST(PathFigure, ClosedAndContinuedFiguresOnTheSurface) {
    // Two sides of a triangle are drawn. The missing one runs from (100, 100) back to (20, 20) and
    // so through (60, 60), the pixel that tells the two pictures apart. The pixel at (100, 60)
    // lies on a drawn side and shows that the open figure was stroked at all.
    const auto stroked = [](bool bClose) {
        CEmfBuilder builder = CEmfBuilder{}
                                  .Record(emrBeginPath, {})
                                  .Pair(emrMoveToEx, 20, 20)
                                  .Pair(emrLineTo, 100, 20)
                                  .Pair(emrLineTo, 100, 100);
        if (bClose)
            builder.Record(emrCloseFigure, {});
        return Painted(builder.Record(emrEndPath, {}).Record(emrStrokePath, {}));
    };
    EXPECT_TRUE(IsBlack(stroked(true), 60, 60)) << "the closing edge";
    EXPECT_FALSE(IsBlack(stroked(false), 60, 60));
    EXPECT_TRUE(IsBlack(stroked(false), 100, 60));

    // Figures drawn on from the current position stay one figure, which fills whole.
    const QImage filled = Painted(CEmfBuilder{}
                                      .Select(kNullPen)
                                      .Select(kBlackBrush)
                                      .Record(emrBeginPath, {})
                                      .Pair(emrMoveToEx, 20, 20)
                                      .Poly16(89, {{100, 20}})
                                      .Poly16(89, {{100, 100}, {20, 100}})
                                      .Record(emrEndPath, {})
                                      .Record(emrFillPath, {}));
    // Had the second polyline begun a figure of its own, just the triangle (100, 20), (100, 100),
    // (20, 100) would fill. It holds (90, 90) but not (40, 40), so both pixels together prove the
    // whole square.
    EXPECT_TRUE(IsBlack(filled, 40, 40));
    EXPECT_TRUE(IsBlack(filled, 90, 90));
    EXPECT_FALSE(IsBlack(filled, 110, 60));
}

TEST(PathFigure, WidenedPathsFillWhatThePenWouldStroke) {
    const auto painted = [](const std::vector<std::pair<uint32_t, std::vector<uint32_t>>>& figure) {
        CEmfBuilder builder =
            CEmfBuilder{}.Pen(1, 0, 10, 0).Select(1).Select(kBlackBrush).Record(emrBeginPath, {});
        for (const auto& [nType, body] : figure)
            builder.Record(nType, body);
        // The widening has to come while the pen of width 10 is still selected, as it takes its
        // outline from it. The null pen follows so that what is painted comes from the fill.
        builder.Record(emrEndPath, {}).Record(emrWidenPath, {}).Select(kNullPen).Record(emrFillPath, {});
        return Painted(builder);
    };
    // A pen of width 10 covers y from 45 to 55. The round cap reaches 5 past x = 20: (17, 50) is 3
    // away from the end point, while (17, 45) is about 5.8 away and outside.
    const QImage line = painted({{emrMoveToEx, {20, 50}}, {emrLineTo, {200, 50}}});
    EXPECT_TRUE(IsBlack(line, 100, 46));
    EXPECT_TRUE(IsBlack(line, 100, 53));
    EXPECT_FALSE(IsBlack(line, 100, 42));
    EXPECT_FALSE(IsBlack(line, 100, 57));
    EXPECT_TRUE(IsBlack(line, 17, 50)) << "the round cap";
    EXPECT_FALSE(IsBlack(line, 17, 45)) << "round, not square";
    EXPECT_FALSE(IsBlack(line, 12, 50));

    // A closed figure widens to a ring, whose inside stays empty in either fill mode.
    for (uint32_t nFillMode : {1u, 2u}) {
        SCOPED_TRACE(nFillMode);
        // The left side of the stroke covers x from 45 to 55, so 53 is in the ring and 60 is past
        // it. In mode 2 the hole stays only if the inner outline runs against the outer one.
        const QImage ring = painted({{19, {nFillMode}}, {43, {50, 50, 150, 150}}});
        EXPECT_TRUE(IsBlack(ring, 50, 100));
        EXPECT_TRUE(IsBlack(ring, 53, 100));
        EXPECT_FALSE(IsBlack(ring, 100, 100));
        EXPECT_FALSE(IsBlack(ring, 60, 100));
    }
    // Where the stroke of a sharp turn overlaps itself it fills once, in the alternate mode too.
    const QImage turn = painted({{emrMoveToEx, {20, 100}}, {emrLineTo, {200, 100}}, {emrLineTo, {20, 110}}});
    EXPECT_TRUE(IsBlack(turn, 100, 97));
    EXPECT_TRUE(IsBlack(turn, 100, 103));
    EXPECT_TRUE(IsBlack(turn, 100, 108));
    EXPECT_FALSE(IsBlack(turn, 100, 113));
}

TEST(PathFigure, FlattenedCurvesDrawWhereTheCurvesDo) {
    const auto curve = [](bool bFlatten) {
        CEmfBuilder builder =
            CEmfBuilder{}.Select(kNullBrush).Record(emrBeginPath, {}).Pair(emrMoveToEx, 20, 200);
        // The path is ended before it is flattened, because flattening an open path fails.
        builder.Poly16(88, {{60, 0}, {200, 0}, {260, 200}}).Record(emrEndPath, {});
        if (bFlatten)
            builder.Record(emrFlattenPath, {});
        return Painted(builder.Record(emrStrokePath, {}));
    };
    const QImage smooth = curve(false);
    const QImage flat = curve(true);
    // Every drawn pixel of one lies within a pixel of a drawn pixel of the other.
    const auto near = [](const QImage& image, int x, int y) {
        // The neighbours are held within the image, as a pixel outside it cannot be read.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (IsBlack(image, std::clamp(x + dx, 0, 287), std::clamp(y + dy, 0, 287)))
                    return true;
        return false;
    };
    // Counts the drawn pixels because two blank images would pass the comparison. The curve spans
    // 240 columns, so more than 200 are expected.
    int nDrawn = 0;
    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 288; ++x) {
            // Both directions are needed: one finds strokes the flattened curve has too many, the
            // other finds parts it has lost.
            if (IsBlack(flat, x, y)) {
                ++nDrawn;
                ASSERT_TRUE(near(smooth, x, y)) << x << ", " << y;
            }
            if (IsBlack(smooth, x, y)) {
                ASSERT_TRUE(near(flat, x, y)) << x << ", " << y;
            }
        }
    EXPECT_GT(nDrawn, 200);
}

TEST(PathFigure, PolyPolygonsFillAsOneFigureAndJoinAnOpenPath) {
    // The builder is taken by value, so a test can pass one that already sets the fill mode. With
    // bInPath an open triangle is begun first, and the polygons have to join it.
    const auto played = [](CEmfBuilder builder, bool bInPath) {
        builder.Select(kNullPen).Select(kBlackBrush);
        if (bInPath)
            builder.Record(emrBeginPath, {})
                .Pair(emrMoveToEx, 150, 150)
                .Pair(emrLineTo, 250, 150)
                .Pair(emrLineTo, 250, 250);
        // The counts 4 and 4 make up the 8 points. The inner square runs the same way round as the
        // outer one, which is what makes the two fill modes differ.
        builder.PolyPoly16(
            91, {4, 4}, 8,
            {{20, 20}, {120, 20}, {120, 120}, {20, 120}, {50, 50}, {90, 50}, {90, 90}, {50, 90}});
        if (bInPath)
            builder.Record(emrEndPath, {}).Record(emrFillPath, {});
        return Painted(builder);
    };
    // A ray from (70, 70) crosses both outlines, an even number, so the alternate mode leaves it
    // empty; from (30, 30) it crosses one.
    const QImage alternate = played(CEmfBuilder{}, false);
    EXPECT_TRUE(IsBlack(alternate, 30, 30));
    EXPECT_FALSE(IsBlack(alternate, 70, 70)) << "the inner polygon is a hole";
    // Both outlines wind the same way round (70, 70), which adds up to 2 and not 0, so the winding
    // mode fills it.
    const QImage winding = played(CEmfBuilder{}.Record(19, {2}), false);
    EXPECT_TRUE(IsBlack(winding, 70, 70)) << "wound the same way, the inner polygon fills";
    // The pixel (240, 160) lies in the triangle begun before the polygons and would stay white if
    // they had replaced the path. The hole has to stay too, as in the drawing without a path.
    const QImage inPath = played(CEmfBuilder{}, true);
    EXPECT_TRUE(IsBlack(inPath, 240, 160)) << "the path begun before it stays";
    EXPECT_TRUE(IsBlack(inPath, 30, 30));
    EXPECT_FALSE(IsBlack(inPath, 70, 70));
}
