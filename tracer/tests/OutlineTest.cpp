/*
 * Builds small outlines by hand and compares storing, editing, hit testing and drawing of COtlObj
 * with coordinates worked out beforehand. Types and points run in parallel: a loop has one start
 * entry and then three entries for each segment, the last of which repeats the start. The square
 * used in most tests thus takes 13 entries with anchors at 0, 3, 6, 9 and 12, and the indices in
 * the tests follow from that. Questions go to a scripted prompter whose answers are queued before
 * the edit, and drawing goes to a recording context whose calls are read afterwards.
 */
#include "platform/RecordingDC.h"
#include "platform/ScriptedPrompter.h"
#include "tracer/ByteArchive.h"
#include "tracer/OtlObj.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using namespace PathType;

// The three entries of a segment in order: first control, second control, end anchor. The anchor
// carries no control flag, which is what tells it apart.
constexpr uint8_t S1 = kStraight | kFirstControl, S2 = kStraight | kSecondControl, S3 = kStraight;
constexpr uint8_t C1 = kCurve | kFirstControl, C2 = kCurve | kSecondControl, C3 = kCurve;

// Appends a loop through the corners; bCurves[i] makes the segment from corner i a curve whose
// controls lie at the thirds pulled outwards by 10.
void AddLoop(std::vector<uint8_t>& types, std::vector<CPathPoint>& points,
             const std::vector<CPathPoint>& corners, const std::vector<bool>& curves) {
    // The start entry takes the first corner, and the modulus below makes the last segment end
    // there again, which closes the loop. The corner list must not be empty, and curves needs a
    // value for each corner.
    types.push_back(kLoopStart);
    points.push_back(corners[0]);
    for (size_t i = 0; i < corners.size(); ++i) {
        const CPathPoint a = corners[i], b = corners[(i + 1) % corners.size()];
        if (curves[i]) {
            types.insert(types.end(), {C1, C2, C3});
            // The chord turned by a right angle and divided by 6, so a side of 60 moves its
            // controls by 10. From (20, 20) to (80, 20) the offset is (0, 10) and the controls are
            // (40, 30) and (60, 30).
            const int32_t nx = -(b.y - a.y) / 6, ny = (b.x - a.x) / 6;
            points.insert(points.end(), {{(2 * a.x + b.x) / 3 + nx, (2 * a.y + b.y) / 3 + ny},
                                         {(a.x + 2 * b.x) / 3 + nx, (a.y + 2 * b.y) / 3 + ny},
                                         b});
        } else {
            types.insert(types.end(), {S1, S2, S3});
            // A straight segment keeps its controls on its own ends, the first on a and the second
            // on b. Several tests below rely on this form.
            points.insert(points.end(), {a, b, b});
        }
    }
}

const std::vector<CPathPoint> kSquare = {{20, 20}, {80, 20}, {80, 80}, {20, 80}};
// Two corners make a loop that goes out and comes back, with 1 + 2 * 3 = 7 entries.
const std::vector<CPathPoint> kSmall = {{5, 5}, {10, 5}};

// The optional small loop follows the square, so its start entry has index 13.
COtlObj Outline(const std::vector<bool>& curves, bool bSecondLoop = false, int32_t nCanvas = 100) {
    std::vector<uint8_t> types;
    std::vector<CPathPoint> points;
    AddLoop(types, points, kSquare, curves);
    if (bSecondLoop)
        AddLoop(types, points, kSmall, {false, false});
    return COtlObj(nCanvas, nCanvas, std::move(types), std::move(points));
}

// For the curved first side of the square this lies at x 50 and y (20 + 3 * 30 + 3 * 30 + 20) / 8
// = 27.5, before it becomes whole.
CPathPoint MidOfFirstSegment(const COtlObj& outline) {
    return COtlObj::BezierPoint(&outline.GetPoints()[0], 0.5);
}

} // namespace

TEST(Outline, StoredFormReadsBackAndBadCountsAreRefused) {
    const COtlObj outline = Outline({false, true, false, true}, true);
    CByteWriter out;
    outline.Store(out);
    CByteReader in(out.Bytes());
    COtlObj back;
    back.Load(in);
    EXPECT_EQ(back, outline);
    // Four segments give 1 + 4 * 3 = 13 entries and two give 7, so the loop boundary survived
    // storing as well.
    EXPECT_EQ(back.GetLoopLengths(), (std::vector<int32_t>{13, 7}));

    std::vector<uint8_t> bytes = out.Bytes();
    bytes[8] = 0xFF; // the count far beyond the bytes left
    bytes[9] = 0xFF;
    CByteReader bad(bytes);
    EXPECT_THROW(back.Load(bad), CFileException);
}

TEST(Outline, DeletingTheBreakBetweenTwoStraightSegmentsGivesOneStraightSegment) {
    COtlObj outline = Outline({false, false, false, false});
    CScriptedPrompter prompter;
    outline.DeleteBreak(6, prompter); // the corner (80, 80)
    // One segment's three entries go, 13 - 3 = 10. The joined segment runs from index 3 to index 6
    // with its controls on its ends, so it is straight in the stored form too.
    ASSERT_EQ(outline.GetCount(), 10);
    EXPECT_EQ(outline.GetTypes()[4], S1);
    EXPECT_EQ(outline.GetTypes()[6], S3);
    EXPECT_EQ(outline.GetPoints()[4], (CPathPoint{80, 20}));
    EXPECT_EQ(outline.GetPoints()[5], (CPathPoint{20, 80}));
    EXPECT_EQ(outline.GetPoints()[6], (CPathPoint{20, 80}));
}

TEST(Outline, DeletingTheLoopStartMergesTheLastSegmentIntoTheFirst) {
    COtlObj outline = Outline({false, false, false, false});
    CScriptedPrompter prompter;
    // The anchor before the start, (20, 80) at index 9, becomes the new start. It must then appear
    // at both ends of the array, or the loop would be open.
    outline.DeleteBreak(0, prompter);
    ASSERT_EQ(outline.GetLoopLengths(), (std::vector<int32_t>{10}));
    EXPECT_EQ(outline.GetPoints()[0], (CPathPoint{20, 80}));
    EXPECT_EQ(outline.GetPoints()[3], (CPathPoint{80, 20}));
    EXPECT_EQ(outline.GetPoints()[9], (CPathPoint{20, 80})); // still closed
}

TEST(Outline, DeletingTheBreakBetweenStraightAndCurveGivesACurveThroughIt) {
    // Far enough inside a large canvas that the solved control needs no clamping.
    std::vector<uint8_t> types;
    std::vector<CPathPoint> points;
    AddLoop(types, points, {{320, 320}, {380, 320}, {380, 380}, {320, 380}}, {false, true, false, false});
    COtlObj outline(1000, 1000, std::move(types), std::move(points));
    // Copied before the edit, which rewrites the point array.
    const CPathPoint removed = outline.GetPoints()[3];
    CScriptedPrompter prompter;
    outline.DeleteBreak(3, prompter);
    ASSERT_EQ(outline.GetCount(), 10);
    EXPECT_EQ(outline.GetTypes()[1], C1);
    EXPECT_EQ(outline.GetTypes()[3], C3);
    // The curve passes the removed corner within a pixel or two.
    const CPathPoint* p = &outline.GetPoints()[0];
    // Takes the closest of 1001 sampled points. BezierPoint returns whole coordinates, so a small
    // distance remains even for a curve that goes exactly through the corner.
    double nBest = 1e9;
    for (int i = 0; i <= 1000; ++i) {
        const CPathPoint q = COtlObj::BezierPoint(p, i / 1000.0);
        nBest = std::min(nBest, std::hypot(double(q.x - removed.x), double(q.y - removed.y)));
    }
    EXPECT_LE(nBest, 2.0);
}

TEST(Outline, SmallLoopsAskBeforeGoingAndTheLastLoopStays) {
    COtlObj two = Outline({false, false, false, false}, true);
    CScriptedPrompter prompter;
    // Index 13 starts the two-segment loop, which cannot lose a break and remain a loop, so the
    // deletion would remove it whole. The first answer, no, must leave both loops in place; the
    // second, yes, leaves the square.
    prompter.QueueAnswer(IDNO);
    two.DeleteBreak(13, prompter);
    EXPECT_EQ(two.GetLoopLengths().size(), 2u);
    prompter.QueueAnswer(IDYES);
    two.DeleteBreak(13, prompter);
    EXPECT_EQ(two.GetLoopLengths(), (std::vector<int32_t>{13}));
    ASSERT_EQ(prompter.Shown().size(), 2u);
    EXPECT_EQ(prompter.Shown()[0].m_strText, "Beim Löschen geht die Krümmung verloren. Durchführen?");

    std::vector<uint8_t> types;
    std::vector<CPathPoint> points;
    AddLoop(types, points, kSmall, {false, false});
    COtlObj last(100, 100, std::move(types), std::move(points));
    prompter.QueueAnswer(IDOK);
    last.DeleteBreak(0, prompter);
    // All 7 entries are still there: the message is a notice, and its answer does not lead to a
    // removal.
    EXPECT_EQ(last.GetCount(), 7);
    EXPECT_EQ(prompter.Shown().back().m_strText, "Letzte Schleife kann nicht entfernt werden.");
}

TEST(Outline, InsertThenDeleteGivesBackTheStraightSegment) {
    const COtlObj before = Outline({false, false, false, false});
    COtlObj outline = before;
    // With the last argument true the call reports that a break can go here but changes nothing,
    // as the comparison after it shows.
    EXPECT_TRUE(outline.InsertBreak({50, 21}, 3, true));
    EXPECT_EQ(outline, before);
    ASSERT_TRUE(outline.InsertBreak({50, 21}, 3, false));
    ASSERT_EQ(outline.GetCount(), 16);
    // The click was one unit off the side, and the new anchor is set on the side itself.
    EXPECT_EQ(outline.GetPoints()[3], (CPathPoint{50, 20}));
    CScriptedPrompter prompter;
    outline.DeleteBreak(3, prompter);
    EXPECT_EQ(outline, before);
    // The middle of the square is 30 units from each side, so no segment is near enough to take
    // the break.
    EXPECT_FALSE(outline.InsertBreak({50, 50}, 3, false));
}

TEST(Outline, InsertOnACurveKeepsOneOldControlInEachHalf) {
    COtlObj outline = Outline({true, false, false, false});
    const CPathPoint oldFirst = outline.GetPoints()[1], oldSecond = outline.GetPoints()[2];
    const CPathPoint click = MidOfFirstSegment(outline);
    ASSERT_TRUE(outline.InsertBreak({click.x, click.y + 2}, 3, false));
    // The halves now occupy 0 to 3 and 3 to 6. The old second control has moved from index 2 to 5,
    // and indices 2 and 4 hold the handles made for the new anchor.
    const CPathPoint mid = outline.GetPoints()[3];
    EXPECT_LE(std::abs(mid.x - click.x) + std::abs(mid.y - click.y), 2);
    EXPECT_EQ(outline.GetPoints()[1], oldFirst);
    EXPECT_EQ(outline.GetPoints()[5], oldSecond);
    // The new handles are parallel to the chord, on either side of the new anchor.
    EXPECT_EQ(outline.GetPoints()[2].y, mid.y);
    EXPECT_EQ(outline.GetPoints()[4].y, mid.y);
    EXPECT_LT(outline.GetPoints()[2].x, mid.x);
    EXPECT_GT(outline.GetPoints()[4].x, mid.x);
}

TEST(Outline, ToggleTwiceBetweenStraightNeighboursGivesTheStraightSegmentBack) {
    const COtlObj before = Outline({false, false, false, false});
    COtlObj outline = before;
    ASSERT_TRUE(outline.ToggleSegmentKind({50, 20}, 3, false));
    EXPECT_EQ(outline.GetTypes()[3], C3);
    // The controls go to the thirds of the side, 20 + 60 / 3 = 40 and 60, without any bulge. The
    // shape stays the same, so toggling back can restore the outline exactly.
    EXPECT_EQ(outline.GetPoints()[1], (CPathPoint{40, 20}));
    EXPECT_EQ(outline.GetPoints()[2], (CPathPoint{60, 20}));
    ASSERT_TRUE(outline.ToggleSegmentKind({50, 20}, 3, false));
    EXPECT_EQ(outline, before);
}

TEST(Outline, ClicksSelectACurveWithinSixDevicePixels) {
    const COtlObj outline = Outline({true, false, false, false});
    const CPathPoint mid = MidOfFirstSegment(outline);
    struct Case {
        double nScale; // device pixels a logical unit
        int32_t nOffset;
        OutlineSelection expected;
    };
    // The reach is measured after scaling: at scale 2 an offset of 2 is 4 device pixels and hits,
    // while 4 is 8 device pixels and misses.
    for (const Case& c : {Case{1, 5, OutlineSelection::curve}, Case{1, -5, OutlineSelection::curve},
                          Case{1, 7, OutlineSelection::none}, Case{2, 2, OutlineSelection::curve},
                          Case{2, 4, OutlineSelection::none}}) {
        CRecordingDC dc;
        dc.SetWorldTransform(CWorldTransform{c.nScale, 0, 0, c.nScale, 0, 0});
        // Starts at a value that is no index, so a result the call never wrote cannot pass for 0.
        int32_t nIndex = -2;
        const OutlineSelection kind = outline.HitTest(dc, {mid.x, mid.y + c.nOffset}, nIndex);
        EXPECT_EQ(kind, c.expected) << c.nScale << " " << c.nOffset;
        if (kind == OutlineSelection::curve) {
            EXPECT_EQ(nIndex, 0);
        }
    }
}

TEST(Outline, HitTestKindsAtAnchors) {
    const COtlObj outline = Outline({true, true, false, false});
    CRecordingDC dc;
    struct Case {
        CPathPoint pt;
        OutlineSelection kind;
        int32_t nIndex;
    };
    // The reported index is not always the anchor's own. (80, 20) is point 3 but gives 2, the
    // second control of the curve arriving there, and (80, 80) is point 6 but gives 5. Between two
    // straight segments (20, 80) gives its own index 9, and the loop's start gives 0.
    const Case cases[] = {
        {{80, 21}, OutlineSelection::anchorBetweenCurves, 2},
        {{80, 80}, OutlineSelection::anchorAtStraight, 5},
        {{20, 80}, OutlineSelection::anchor, 9},
        {{21, 20}, OutlineSelection::anchorAtStraight, 0},
    };
    for (const Case& c : cases) {
        int32_t nIndex = -2;
        EXPECT_EQ(outline.HitTest(dc, c.pt, nIndex), c.kind) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(nIndex, c.nIndex) << c.pt.x << "," << c.pt.y;
    }
}

TEST(Outline, DraggingTheLoopStartKeepsTheLoopClosed) {
    COtlObj outline = Outline({false, true, false, false});
    const CDeviceRect canvas{0, 0, 100, 100};
    // DragFits answers without moving anything. A shift of 5 stays on the canvas, while -30 would
    // take x from 20 to -10.
    EXPECT_TRUE(outline.DragFits(0, 5, 5, false, canvas));
    EXPECT_FALSE(outline.DragFits(0, -30, 0, false, canvas));
    // Points 0 and 12 are the same corner and must move together. The straight controls 1 and 11
    // lie on it and have to follow, or both sides would lose their straight form.
    outline.ApplyDrag(0, 5, 5, false);
    EXPECT_EQ(outline.GetPoints()[0], (CPathPoint{25, 25}));
    EXPECT_EQ(outline.GetPoints()[12], (CPathPoint{25, 25}));
    EXPECT_EQ(outline.GetPoints()[1], (CPathPoint{25, 25})); // the straight control on it
    EXPECT_EQ(outline.GetPoints()[11], (CPathPoint{25, 25}));
}

TEST(Outline, SmoothHandleDragTurnsTheOppositeHandle) {
    const COtlObj before = Outline({true, true, false, false});
    COtlObj outline = before;
    const CPathPoint anchor = outline.GetPoints()[3];
    // Point 2 is the handle before anchor 3 and point 4 the one after it. The move takes point 2
    // from (60, 30) to (60, 10), and the last argument asks for the smooth behaviour.
    outline.ApplyDrag(2, 0, -20, true);
    // The opposite handle turns with the moved one about the anchor: the angle between them and
    // the opposite's distance (the moved handle kept its own) stay.
    const auto angle = [&](CPathPoint p) {
        return std::atan2(double(p.y - anchor.y), double(p.x - anchor.x));
    };
    const auto distance = [&](CPathPoint p) {
        return std::hypot(double(p.x - anchor.x), double(p.y - anchor.y));
    };
    const auto between = [&](const COtlObj& o) {
        // The remainder brings the difference into the range from -pi to pi, so the jump in
        // atan2's result at pi does not matter.
        return std::remainder(angle(o.GetPoints()[4]) - angle(o.GetPoints()[2]), 2 * std::numbers::pi);
    };
    // Both tolerances leave room for the turned handle being rounded to whole coordinates.
    EXPECT_NEAR(between(outline), between(before), 0.05);
    EXPECT_NEAR(distance(outline.GetPoints()[4]), distance(before.GetPoints()[4]), 1.0);
    EXPECT_NE(outline.GetPoints()[4], before.GetPoints()[4]);

    COtlObj rough = before;
    rough.ApplyDrag(2, 0, -20, false);
    EXPECT_EQ(rough.GetPoints()[4], before.GetPoints()[4]);
}

TEST(Outline, DrawsStraightAndCurvedSegmentsInTheirColours) {
    const COtlObj outline = Outline({true, false, false, false});
    CRecordingDC dc;
    outline.Draw(dc, 0x00FF00, 0xFF0000);
    const auto beziers = dc.CallsOf(CRecordedCall::Op::polyBezier);
    // Straight segments are drawn as Beziers too, one call for each segment in loop order, so the
    // first call is the curve.
    ASSERT_EQ(beziers.size(), 4u);
    EXPECT_EQ(beziers[0]->m_state.m_pen.m_crColor, 0xFF0000u);
    EXPECT_EQ(beziers[1]->m_state.m_pen.m_crColor, 0x00FF00u);
    EXPECT_EQ(beziers[0]->m_points.front(), (CDevicePoint{20, 20}));
    EXPECT_EQ(beziers[0]->m_points.back(), (CDevicePoint{80, 20}));
}

TEST(Outline, AVisibleRectangleDrawsOnlyWhatReachesIntoIt) {
    const COtlObj outline = Outline({true, false, false, false});
    // The top and the left side reach into the corner; the right and the bottom side stay out.
    const CDeviceRect corner{0, 0, 50, 30};
    CRecordingDC dc;
    outline.Draw(dc, 0x00FF00, 0xFF0000, &corner);
    const auto beziers = dc.CallsOf(CRecordedCall::Op::polyBezier);
    ASSERT_EQ(beziers.size(), 2u);
    EXPECT_EQ(beziers[0]->m_state.m_pen.m_crColor, 0xFF0000u);
    EXPECT_EQ(beziers[1]->m_state.m_pen.m_crColor, 0x00FF00u);
    // The second call is the loop's last segment, from (20, 80) back to the start; the two sides
    // between were skipped.
    EXPECT_EQ(beziers[1]->m_points.front(), (CDevicePoint{20, 80}));
    CRecordingDC handles;
    outline.DrawHandles(handles, OutlineSelection::none, -1, 0, 0xFF0000, 0, &corner);
    EXPECT_EQ(handles.CallsOf(CRecordedCall::Op::ellipse).size(), 2u); // the loop's start and its close
    // A rectangle that meets nothing draws nothing.
    const CDeviceRect away{200, 200, 300, 300};
    CRecordingDC none;
    outline.Draw(none, 0x00FF00, 0xFF0000, &away);
    EXPECT_TRUE(none.CallsOf(CRecordedCall::Op::polyBezier).empty());
}

TEST(Outline, HandlesShowOnlyForTheSelection) {
    const COtlObj outline = Outline({true, false, false, false});
    CRecordingDC none, curve;
    outline.DrawHandles(none, OutlineSelection::none, -1, 0, 0xFF0000, 0);
    // Index 0 names the curve by its starting point, so the handles shown are those at indices 1
    // and 2.
    outline.DrawHandles(curve, OutlineSelection::curve, 0, 0, 0xFF0000, 0);
    // Five anchors (the loop's closing point repeats its start), plus the two shown handles.
    EXPECT_EQ(none.CallsOf(CRecordedCall::Op::ellipse).size(), 5u);
    EXPECT_EQ(curve.CallsOf(CRecordedCall::Op::ellipse).size(), 7u);
    // Two lines, one for each handle shown.
    EXPECT_EQ(curve.CallsOf(CRecordedCall::Op::lineTo).size(), 2u);
}
