/*
 * Checks how curve objects are stored as records and which malformed records are refused. Round
 * trips save an object, load the bytes into a fresh one, compare fields and save again; equal
 * bytes then cover fields that no comparison names. The refusal tests build records by hand with
 * CRecordBytes, usually changing one thing in an otherwise consistent record, and expect
 * CNotSupportedException. Both directions go through one file in the fixture's temporary
 * directory, so a save or load replaces what the previous one left there.
 */
#include "common/NotSupportedException.h"
#include "model/ArcObject.h"
#include "model/CircleObject.h"
#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "model/EllipseObject.h"
#include "model/RoundRectObject.h"
#include "model/SplineObject.h"
#include "model/StoredFields.h"
#include "model/tests/RecordBytes.h"
#include "platform/HeadlessProgressSink.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// One object record on disk, written by the object and read back as the object list reads it.
class CurveRecordTest : public ::testing::Test {
protected:
    // The file is closed before its bytes are read back, so the result is the complete record.
    std::vector<uint8_t> Save(const CDrawObject& o) {
        CDocFile file;
        EXPECT_TRUE(file.Open(m_strPath, CDocFile::modeCreate | CDocFile::modeWrite));
        o.Write(file);
        file.Close();
        return ReadFileBytes(m_strPath);
    }
    // The group header and the type code, then the object's own reader.
    void Load(const std::vector<uint8_t>& bytes, CDrawObject& o) {
        WriteFileBytes(m_strPath, bytes);
        CDocFile file;
        // A failed ASSERT here leaves only Load, not the calling test, which goes on with an
        // object that was not filled.
        ASSERT_TRUE(file.Open(m_strPath, CDocFile::modeRead));
        const int nCount = ReadGroupCount(file);
        uint16_t nTag = 0;
        uint8_t nType = 0;
        uint8_t nLength = 0;
        file.ReadTag(nTag, nType, nLength);
        ASSERT_EQ(nTag, CDrawObject::kTagType);
        int32_t nObjectType = -1;
        file.ReadDword(nObjectType);
        ASSERT_EQ(nObjectType, o.GetType());
        // The type code is one of the nCount fields and has been consumed already, so the object's
        // reader is told of one fewer.
        o.Read(file, nCount - 1);
        EXPECT_FALSE(file.HasMoreData()) << "the record is read to its end";
    }
    // A load that returns normally fails the check, and so does one that throws another exception
    // type.
    template <class T> void ExpectLoadFails(const CRecordBytes& bytes) {
        T o;
        EXPECT_THROW(Load(bytes.Get(), o), CNotSupportedException);
    }

    // Must stay declared before m_strPath, whose initialiser uses it; members are initialised in
    // declaration order.
    CTempDir m_dir;
    const std::string m_strPath = m_dir.File("object.bin");
};

// Compares exactly, without a tolerance: a stored double has to come back unchanged.
void ExpectSame(const CPointD& a, const CPointD& b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
}

TEST_F(CurveRecordTest, CirclesAndArcsRoundTrip) {
    CArcObject a;
    a.m_ptCenter = {1.25, -2.5};
    a.m_dRadius = 7.75;
    // A negative start and an end beyond a full turn show that the record keeps angles as given
    // instead of normalising them.
    a.m_dStartAngle = -30.5;
    a.m_dEndAngle = 400.25;
    a.m_nLayerIndex = 3;
    // Only this corner is set, to a point unrelated to the circle, so it can come back only from
    // the record and not from centre and radius.
    a.m_ptFrame[2] = {9, 8};
    const std::vector<uint8_t> bytes = Save(a);
    CArcObject b;
    Load(bytes, b);
    ExpectSame(b.m_ptCenter, a.m_ptCenter);
    EXPECT_EQ(b.m_dRadius, a.m_dRadius);
    EXPECT_EQ(b.m_dStartAngle, a.m_dStartAngle);
    EXPECT_EQ(b.m_dEndAngle, a.m_dEndAngle);
    EXPECT_EQ(b.m_nLayerIndex, 3);
    ExpectSame(b.m_ptFrame[2], a.m_ptFrame[2]);
    EXPECT_EQ(Save(b), bytes);

    CCircleObject c;
    c.m_ptCenter = {-4, 5.5};
    c.m_dRadius = 0.125;
    const std::vector<uint8_t> circle = Save(c);
    CCircleObject d;
    Load(circle, d);
    ExpectSame(d.m_ptCenter, c.m_ptCenter);
    EXPECT_EQ(d.m_dRadius, c.m_dRadius);
    EXPECT_EQ(Save(d), circle);
}

TEST_F(CurveRecordTest, EllipsesRoundTripWithoutTheirDerivedBox) {
    CEllipseObject e;
    e.m_ptCenter = {10, 20};
    e.m_ptAxis = {3, -4};
    e.m_dRatio = 0.375;
    e.m_dStartParam = -1.5;
    e.m_dEndParam = 2.25;
    e.m_nClosed = 1;
    // The box and the mark are set to values that must not survive: the loaded object has both at
    // their defaults, and saving it still gives the same bytes.
    e.m_arcBox[1] = {5, 5};
    e.m_bStartMark = true;
    const std::vector<uint8_t> bytes = Save(e);
    CEllipseObject f;
    Load(bytes, f);
    ExpectSame(f.m_ptCenter, e.m_ptCenter);
    ExpectSame(f.m_ptAxis, e.m_ptAxis);
    EXPECT_EQ(f.m_dRatio, e.m_dRatio);
    EXPECT_EQ(f.m_dStartParam, e.m_dStartParam);
    EXPECT_EQ(f.m_dEndParam, e.m_dEndParam);
    EXPECT_EQ(f.m_nClosed, 1);
    ExpectSame(f.m_arcBox[1], {0, 0});
    EXPECT_FALSE(f.m_bStartMark);
    EXPECT_EQ(Save(f), bytes);
}

TEST_F(CurveRecordTest, RoundedRectanglesRoundTripWithTheirCornerArcs) {
    CRoundRectObject r;
    r.m_ptFrame = {CPointD{0, 0}, CPointD{60, 0}, CPointD{60, 30}, CPointD{0, 30}};
    r.m_ptCorner = r.m_ptFrame;
    // The two divisors differ, so a reader that swapped them would be noticed.
    r.m_dRoundDivX = 1.5;
    r.m_dRoundDivY = 3.0;
    r.m_bMirrored = true;
    ASSERT_TRUE(r.RecalcFrame());
    r.SetUpCornerArcs();
    r.SelectAllNodes(1); // the radius mark is stored
    // Changed after the corner arcs are set up, and on one arc only, so the loaded colour shows
    // that each arc brings its own attributes.
    r.m_arcs[2].m_crPen = 0x112233;
    const std::vector<uint8_t> bytes = Save(r);
    CRoundRectObject s;
    Load(bytes, s);
    for (size_t i = 0; i < 4; ++i)
        ExpectSame(s.m_ptCorner[i], r.m_ptCorner[i]);
    EXPECT_TRUE(s.m_bMirrored);
    EXPECT_EQ(s.m_dRoundDivX, 1.5);
    EXPECT_EQ(s.m_dRoundDivY, 3.0);
    EXPECT_TRUE(s.m_bRadiusMark);
    for (size_t i = 0; i < 4; ++i) {
        const CCornerArcObject& a = r.m_arcs[i];
        const CCornerArcObject& b = s.m_arcs[i];
        for (size_t j = 0; j < 4; ++j)
            ExpectSame(b.m_ptFrame[j], a.m_ptFrame[j]);
        ExpectSame(b.m_ptCenter, a.m_ptCenter);
        EXPECT_EQ(b.m_dStartParam, a.m_dStartParam);
        EXPECT_EQ(b.m_dEndParam, a.m_dEndParam);
        ExpectSame(b.m_ptStart, a.m_ptStart);
        ExpectSame(b.m_ptEnd, a.m_ptEnd);
    }
    EXPECT_EQ(s.m_arcs[2].m_crPen, 0x112233u);
    EXPECT_EQ(Save(s), bytes);
}

TEST_F(CurveRecordTest, SplinesRoundTripEveryList) {
    CSplineObject s;
    s.m_nFlags = 0x41;
    // Degree 2 with three control points needs 2 + 3 + 1 = 6 knots, as the list below has; another
    // number would make the load fail.
    s.m_nDegree = 2;
    s.m_dTolerance = {1e-3, 2e-3, 3e-3};
    s.m_controlPoints = {{0, 0, 1, 1}, {1, 2, 0, 0}, {3, -1, 0, 0}};
    s.m_knots = {0, 0, 0, 1, 1, 1};
    s.m_fitPoints = {{0, 0, 1, 0}, {3, -1, 0, 1}};
    s.m_fitParams = {0, 1};
    const std::vector<uint8_t> bytes = Save(s);
    CSplineObject t;
    Load(bytes, t);
    EXPECT_EQ(t.m_nFlags, 0x41);
    EXPECT_EQ(t.m_nDegree, 2);
    EXPECT_EQ(t.m_dTolerance, s.m_dTolerance);
    ASSERT_EQ(t.m_controlPoints.size(), 3u);
    ExpectSame(t.m_controlPoints[2].Point(), {3, -1});
    EXPECT_EQ(t.m_controlPoints[0].nFirstMark, 0) << "marks are not stored";
    EXPECT_EQ(t.m_knots, s.m_knots);
    ASSERT_EQ(t.m_fitPoints.size(), 2u);
    ExpectSame(t.m_fitPoints[1].Point(), {3, -1});
    EXPECT_EQ(t.m_fitParams, s.m_fitParams);
    EXPECT_EQ(Save(t), bytes);
}

TEST_F(CurveRecordTest, TheObjectListReadsEveryCurveKind) {
    CDrawPage page;
    page.m_objects.push_back(std::make_unique<CArcObject>());
    page.m_objects.push_back(std::make_unique<CCircleObject>());
    page.m_objects.push_back(std::make_unique<CEllipseObject>());
    // A default spline has no usable lists and would be refused on reading. This is the smallest
    // one used here: degree 1, one control point and 1 + 1 + 1 = 3 knots.
    auto pSpline = std::make_unique<CSplineObject>();
    pSpline->m_nDegree = 1;
    pSpline->m_controlPoints.resize(1);
    pSpline->m_knots.resize(3);
    page.m_objects.push_back(std::move(pSpline));
    page.m_objects.push_back(std::make_unique<CRoundRectObject>());
    CHeadlessProgressSink progress;
    {
        // The writer has its own scope, so it is closed and gone before the same path is opened
        // for reading.
        CDocFile file;
        ASSERT_TRUE(file.Open(m_strPath, CDocFile::modeCreate | CDocFile::modeWrite));
        page.WriteObjects(file, progress);
        file.Close();
    }
    CDocFile file;
    ASSERT_TRUE(file.Open(m_strPath, CDocFile::modeRead));
    CDrawPage loaded;
    loaded.ReadObjects(file, progress);
    ASSERT_EQ(loaded.m_objects.size(), 5u);
    EXPECT_NE(dynamic_cast<CArcObject*>(loaded.m_objects[0].get()), nullptr);
    // Checked by type code because an arc is also a CCircleObject, so a cast to that class would
    // not tell the two apart.
    EXPECT_EQ(loaded.m_objects[1]->GetType(), otCircle);
    EXPECT_NE(dynamic_cast<CEllipseObject*>(loaded.m_objects[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<CSplineObject*>(loaded.m_objects[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<CRoundRectObject*>(loaded.m_objects[4].get()), nullptr);
}

// The start of a record of the type: its group counts the type code, the layer index and the
// type's field-count field.
CRecordBytes Start(uint32_t nType, uint32_t nTypeFields) {
    CRecordBytes b;
    b.ObjectStart(nType).TypeFieldCount(nTypeFields);
    return b;
}

// The ellipse and the rounded rectangle claim one field fewer than the 6 and 8 of the well-formed
// records below, the spline one more than its 8. A count off by one in either direction is
// refused.
TEST_F(CurveRecordTest, AWrongTypeFieldCountFailsTheLoad) {
    ExpectLoadFails<CCircleObject>(Start(3, 4).PointField(0x40A, 0, 0).Tag(0x413, 4, 1).Double(1));
    ExpectLoadFails<CArcObject>(Start(2, 2).PointField(0x40A, 0, 0).Tag(0x413, 4, 1).Double(1));
    ExpectLoadFails<CEllipseObject>(Start(4, 5));
    ExpectLoadFails<CRoundRectObject>(Start(9, 7));
    ExpectLoadFails<CSplineObject>(Start(5, 9));
    // The field-count field itself must be a single 32-bit value.
    CRecordBytes wide;
    // Two values stand under one header; a reader taking just the first would mistake the second
    // for the next field's header.
    wide.ObjectStart(3).Tag(0x408, 3, 2).Dword(2).Dword(0);
    ExpectLoadFails<CCircleObject>(wide);
}

// An ellipse block of a corner arc in a rounded rectangle's record.
CRecordBytes& Ellipse(CRecordBytes& b) {
    // Writes six fields, matching the type field count of 6 that callers put before it. The order
    // is fixed, since two points and two parameters share a tag and are told apart by position.
    b.PointField(0x40A, 5, 5).PointField(0x40A, 1, 0);
    b.Tag(0x415, 4, 1).Double(1).Tag(0x414, 4, 1).Double(0).Tag(0x414, 4, 1).Double(1.5);
    return b.DwordField(0x416, 0);
}

CRecordBytes RoundRectHead() {
    // Its eight fields are four points, a byte, two doubles and another byte. The four corner arcs
    // are left to the caller.
    CRecordBytes b = Start(9, 8);
    for (int i = 0; i < 4; ++i)
        b.PointField(0x40A, i, i);
    return b.Tag(0x416, 1, 1)
        .Raw({0})
        .Tag(0x415, 4, 1)
        .Double(2)
        .Tag(0x415, 4, 1)
        .Double(2)
        .Tag(0x416, 1, 1)
        .Raw({0});
}

TEST_F(CurveRecordTest, CornerArcRecordsMustBeEllipsesWithTheirBlock) {
    // The well-formed record is loaded first, so the failures below can be put down to their one
    // change and not to the builder.
    CRecordBytes good = RoundRectHead();
    for (int i = 0; i < 4; ++i) {
        good.ObjectStart(4).TypeFieldCount(6);
        Ellipse(good).TypeFieldCount(2).PointField(0x40A, 1, 2).PointField(0x40A, 3, 4);
    }
    CRoundRectObject r;
    Load(good.Get(), r);
    // The last point of the last arc has the right value only if the reader kept in step through
    // all four arcs.
    ExpectSame(r.m_arcs[3].m_ptEnd, {3, 4});

    CRecordBytes notEllipse = RoundRectHead();
    // Type 3 is a circle, which may not stand where a corner arc's ellipse is due.
    notEllipse.ObjectStart(3).TypeFieldCount(6);
    ExpectLoadFails<CRoundRectObject>(notEllipse);

    CRecordBytes noTypeCode = RoundRectHead();
    // The group has three fields, but 0x402 comes first where the type code is expected; the 0x401
    // field follows too late.
    noTypeCode.Tag(0x400, 0, 3).DwordField(0x402, 0).DwordField(0x401, 4);
    ExpectLoadFails<CRoundRectObject>(noTypeCode);

    CRecordBytes wrongBlock = RoundRectHead();
    wrongBlock.ObjectStart(4).TypeFieldCount(6);
    // The second block claims three fields, though the same two points follow as in the good
    // record.
    Ellipse(wrongBlock).TypeFieldCount(3).PointField(0x40A, 1, 2).PointField(0x40A, 3, 4);
    ExpectLoadFails<CRoundRectObject>(wrongBlock);
}

// A spline record of the given degree and lists; the fit list is empty.
CRecordBytes Spline(uint32_t nDegree, uint32_t nControls, uint32_t nKnots) {
    // The count of 8 covers flags, degree, three tolerances and three list counts; the list
    // elements themselves are not counted.
    CRecordBytes b = Start(5, 8);
    b.DwordField(0x416, 0).DwordField(0x417, nDegree);
    for (int i = 0; i < 3; ++i)
        b.Tag(0x418, 4, 1).Double(1e-7);
    b.DwordField(0x40D, nControls);
    for (uint32_t i = 0; i < nControls; ++i)
        b.PointField(0x40E, i, i);
    b.DwordField(0x40F, 0).DwordField(0x411, nKnots);
    for (uint32_t i = 0; i < nKnots; ++i)
        b.Tag(0x412, 4, 1).Double(i);
    return b;
}

// The knot count must be controls + degree + 1, here 4 + 3 + 1 = 8. The cases with a bad degree or
// no control point still meet that sum, so a check of the sum alone would let them through.
TEST_F(CurveRecordTest, SplinesWhoseListsMakeNoCurveFailTheLoad) {
    CSplineObject s;
    Load(Spline(3, 4, 8).Get(), s); // a clamped cubic of four control points
    EXPECT_EQ(s.m_knots.size(), 8u);

    ExpectLoadFails<CSplineObject>(Spline(9, 4, 14)); // degree above the control count
    ExpectLoadFails<CSplineObject>(Spline(3, 4, 5));  // knots too few
    ExpectLoadFails<CSplineObject>(Spline(3, 4, 9));  // and too many
    ExpectLoadFails<CSplineObject>(Spline(0, 4, 5));  // no degree
    // Read as a signed value the degree is -1, and 4 - 1 + 1 = 4 knots agrees with it.
    ExpectLoadFails<CSplineObject>(Spline(0xFFFFFFFF, 4, 4));
    ExpectLoadFails<CSplineObject>(Spline(3, 0, 4)); // no control point

    // Counts beyond what the file holds, or negative, fail before anything is allocated.
    CRecordBytes huge = Start(5, 8);
    huge.DwordField(0x416, 0).DwordField(0x417, 3);
    for (int i = 0; i < 3; ++i)
        huge.Tag(0x418, 4, 1).Double(1e-7);
    // Copied before the control count is added, so both records share a valid beginning and differ
    // from there on.
    CRecordBytes negative = huge;
    huge.DwordField(0x40D, 0x7FFFFFFF).PointField(0x40E, 0, 0);
    negative.DwordField(0x40D, 0xFFFFFFFF);
    ExpectLoadFails<CSplineObject>(huge);
    ExpectLoadFails<CSplineObject>(negative);
}

} // namespace
