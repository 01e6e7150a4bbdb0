/*
 * Checks how job settings are stored and what the reader does with partial, older or damaged
 * records. Tests either write settings and read them back, or build a record field by field and
 * read it into settings whose members are then compared. A job group holds marker fields, each
 * followed by the group of one member, so the byte builders have to put the marker first. The last
 * test goes one step further and passes what was loaded to the layout computation, since values
 * that load must also be usable there.
 */
#include "output/JobSettings.h"

#include "common/NotSupportedException.h"
#include "model/FieldType.h"
#include "output/OutputLayout.h"
#include "output/tests/RecordBytes.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

class JobSettingsTest : public RecordFileTest {
protected:
    // The index is left at its default; a caller that puts a row anywhere but first has to set it.
    static CCutLine Row(const std::string& strName, uint32_t crColor, std::vector<std::string> conditions) {
        CCutLine row;
        row.m_strName = strName;
        row.m_crColor = crColor;
        row.m_bEnabled = 1;
        row.m_conditions = std::move(conditions);
        row.m_nLineKind = 1;
        return row;
    }

    // The contour is fixed at 2, a value that differs from the -1 found after reading, so its loss
    // in the record is visible.
    static CPathPoint Point(int32_t nObject, int32_t bReversed, int32_t bJoined) {
        CPathPoint point;
        point.m_nObject = nObject;
        point.m_nContour = 2;
        point.m_bReversed = bReversed;
        point.m_bJoined = bJoined;
        return point;
    }

    // Job settings whose every member differs from its default.
    static CJobSettings Filled() {
        CJobSettings job;
        job.m_cutLines.m_nCutMode = 1;
        // The conditions include a lone space here and an empty string in the layer row, so
        // trimming or dropping blank entries would show up as a difference.
        job.m_cutLines.m_colorRows = {Row("RGB(255,   0,   0)", 0x0000FF, {"Vinyl", " "}),
                                      Row("RGB(  0,   0, 255)", 0xFF0000, {"Use Default"})};
        // Reading numbers the rows by position, so the second row must already carry 1 to compare
        // equal after a round trip.
        job.m_cutLines.m_colorRows[1].m_nIndex = 1;
        job.m_cutLines.m_layerRows = {Row("0", 0xFFFFFF, {"", "Card"})};
        job.m_cutLines.m_strDefaultCondition = "Vinyl";
        job.m_cutLines.m_dDashLength = 1.5;
        job.m_cutLines.m_dDashSpacing = 3.25;
        job.m_output.m_strPrinter = "Cutter";
        job.m_output.m_nScale = 200;
        job.m_cutOrder.m_nCutOrderMode = 2;
        job.m_cutOrder.m_nJoinDistance1 = 7;
        job.m_cutOrder.m_nJoinDistance2 = 9;
        job.m_cutOrder.m_nOptimizeLevel = 80;
        CPointList chain;
        const CPathPoint points[] = {Point(0, 0, 0), Point(3, 1, 1)};
        chain.Append(points, 2);
        job.m_paths.Append(chain);
        // An empty chain between filled data has to survive as a chain of its own.
        job.m_paths.Append(CPointList());
        job.m_paths.m_extraPoints.Append(points + 1, 1);
        job.m_regMarks.m_bUseRegMarks = 1;
        job.m_regMarks.m_dDistance12 = 180;
        job.m_grid.m_bShowGrid = 1;
        job.m_grid.m_nGridType = CGridSetting::gridDots;
        job.m_grid.m_dSpacing = 12.7;
        job.m_grid.m_bSnapToGrid = 1;
        return job;
    }

    // The paths are left out on purpose of comparison here: after reading they differ in the
    // contour index, while after Assign they do not, so each caller compares them in its own way.
    static void ExpectSame(const CJobSettings& read, const CJobSettings& written) {
        EXPECT_FALSE(read.m_cutLines.Differs(written.m_cutLines));
        EXPECT_FALSE(read.m_output.Differs(written.m_output));
        EXPECT_FALSE(read.m_cutOrder.Differs(written.m_cutOrder));
        EXPECT_FALSE(read.m_regMarks.Differs(written.m_regMarks));
        EXPECT_FALSE(read.m_grid.Differs(written.m_grid));
    }

    // The contour index is not stored: it comes back as the whole object.
    static CPathList WithoutContours(CPathList paths) {
        const auto clear = [](CPointList& chain) {
            for (CPathPoint& point : chain.m_points) {
                point.m_nContour = -1;
            }
        };
        std::for_each(paths.m_chains.begin(), paths.m_chains.end(), clear);
        clear(paths.m_extraPoints);
        return paths;
    }

    // A job settings group holding only the given output settings group.
    static CFieldBytes JobWithOutput(const CFieldBytes& output) {
        return std::move(CFieldBytes().Tag(0x600, ftGroup, 1).Tag(0x602, ftGroup, 0).Append(output.Bytes()));
    }
};

// Copies n bytes starting at pos. The range is not checked, so pos + n must not exceed the size.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t pos, size_t n) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(pos),
            bytes.begin() + static_cast<std::ptrdiff_t>(pos + n)};
}

} // namespace

TEST_F(JobSettingsTest, RoundTripKeepsEveryMember) {
    CJobSettings written = Filled();
    CJobSettings read;
    RoundTrip(written, read);
    EXPECT_TRUE(m_bAtEnd);
    ExpectSame(read, written);
    // Paths are compared against a copy with its contours cleared to -1, because the record has no
    // place for them.
    EXPECT_EQ(read.m_paths, WithoutContours(written.m_paths));
    EXPECT_EQ(read.m_cutLines.m_colorRows.at(0).m_conditions, (std::vector<std::string>{"Vinyl", " "}));

    CJobSettings copy;
    copy.Assign(written);
    ExpectSame(copy, written);
    // Unlike the record, Assign carries the contour index over, so the paths are compared
    // unaltered.
    EXPECT_EQ(copy.m_paths, written.m_paths);
}

TEST_F(JobSettingsTest, OutputGroupFollowsItsMarkerByteForByte) {
    CJobSettings job;
    const std::vector<uint8_t> bytes = WriteRecord(job);
    // Tag 0x600 is a group of 6 members and is followed at once by the first marker, 0x601 with
    // count 0.
    EXPECT_EQ(Slice(bytes, 0, 8), (std::vector<uint8_t>{0x00, 0x06, 0x00, 0x06, 0x01, 0x06, 0x00, 0x00}));
    // The marker 0x602 comes right after the cut-line settings.
    CFieldBytes cutLines;
    cutLines.Tag(0x700, ftGroup, 6)
        .Tag(0x701, ftByte, 1)
        .Byte(2)
        .Tag(0x702, ftDword, 1)
        .Dword(0)
        .Tag(0x703, ftDword, 1)
        .Dword(0)
        .Tag(0x704, ftString, 0)
        .Tag(0x705, ftDouble, 1)
        .Double(2.0)
        .Tag(0x706, ftDouble, 1)
        .Double(4.0);
    // Stops the test on a mismatch, because the offsets below are derived from this length: 4 + 5
    // + 8 + 8 + 4 + 12 + 12 = 53 bytes, which puts the marker 0x602 at 8 + 53 = 61.
    ASSERT_EQ(Slice(bytes, 8, cutLines.Bytes().size()), cutLines.Bytes());
    const size_t marker = 8 + cutLines.Bytes().size();
    // The second half is the header of the output group itself: tag 0xA00, type group, 0x1D = 29
    // fields.
    EXPECT_EQ(Slice(bytes, marker, 8),
              (std::vector<uint8_t>{0x02, 0x06, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x1D}));

    COutputSettings output;
    const std::vector<uint8_t> outputBytes = WriteRecord(output);
    // The output group inside a job is identical to one written alone, so the next marker, 0x603,
    // starts right behind it.
    EXPECT_EQ(Slice(bytes, marker + 4, outputBytes.size()), outputBytes);
    EXPECT_EQ(Slice(bytes, marker + 4 + outputBytes.size(), 4),
              (std::vector<uint8_t>{0x03, 0x06, 0x00, 0x00}));
}

TEST_F(JobSettingsTest, WhatTheGroupLacksIsReadAsDefault) {
    // The target starts out filled, so the checks fail if the reader merely leaves absent members
    // untouched instead of resetting them.
    CJobSettings read = Filled();
    ReadRecord(JobWithOutput(CFieldBytes().Tag(0xA00, ftGroup, 1).Tag(0x801, ftString, 1).Text("P")).Bytes(),
               read);
    EXPECT_EQ(read.m_output.m_strPrinter, "P");
    EXPECT_EQ(read.m_cutLines.m_nCutMode, 2);
    EXPECT_TRUE(read.m_cutLines.m_colorRows.empty());
    EXPECT_DOUBLE_EQ(read.m_cutLines.m_dDashLength, 2.0);
    EXPECT_DOUBLE_EQ(read.m_cutLines.m_dDashSpacing, 4.0);
    EXPECT_EQ(read.m_cutOrder.m_nJoinDistance1, 5);
    EXPECT_EQ(read.m_cutOrder.m_nJoinDistance2, 5);
    EXPECT_TRUE(read.m_paths.m_chains.empty());
    EXPECT_FALSE(read.m_regMarks.Differs(CRegMarkSettings()));
    EXPECT_FALSE(read.m_grid.Differs(CGridSetting()));
}

TEST_F(JobSettingsTest, RowsReadByThePartsTheyHold) {
    // A row of five fields has no line kind: solid. Its stored index is replaced by its position.
    const CFieldBytes oldRow = std::move(CFieldBytes()
                                             .Tag(0xB00, ftGroup, 5)
                                             .Tag(0xB01, ftDword, 1)
                                             .Dword(1000)
                                             .Tag(0xB02, ftString, 1)
                                             .Text("A")
                                             .Tag(0xB03, ftDword, 1)
                                             .Dword(0x00FF00)
                                             .Tag(0xB04, ftByte, 1)
                                             .Byte(1)
                                             .Tag(0xB05, ftByte, 1)
                                             .Byte(2)
                                             .Byte(5)
                                             .Text("Vinyl")
                                             .Byte(0));
    CCutLineSettings read;
    // The group count of 2 covers the fields 0x703 and 0x704 only. The two rows belong to the
    // value of 0x703 and are not counted. In a row, 0xB05 gives the number of conditions, here 2,
    // and each is a length byte and its text; length 0 is a valid empty condition.
    ReadRecord(CFieldBytes()
                   .Tag(0x700, ftGroup, 2)
                   .Tag(0x703, ftDword, 1)
                   .Dword(2)
                   .Append(oldRow.Bytes())
                   .Append(oldRow.Bytes())
                   .Tag(0x704, ftString, 0)
                   .Bytes(),
               read);
    EXPECT_TRUE(m_bAtEnd);
    ASSERT_EQ(read.m_layerRows.size(), 2u);
    // Both rows store index 1000, yet come back as 0 and 1.
    EXPECT_EQ(read.m_layerRows[0].m_nIndex, 0);
    EXPECT_EQ(read.m_layerRows[1].m_nIndex, 1);
    EXPECT_EQ(read.m_layerRows[1].m_nLineKind, 0);
    EXPECT_EQ(read.m_layerRows[1].m_crColor, 0x00FF00u);
    EXPECT_EQ(read.m_layerRows[1].m_conditions, (std::vector<std::string>{"Vinyl", ""}));
    EXPECT_EQ(read.m_strDefaultCondition, "");
}

TEST_F(JobSettingsTest, CutOrderValuesKeepTheirLowByte) {
    CLayoutSettings written;
    // 300 is 0x12C, and its low byte 0x2C is 44. A level above 255 therefore does not survive
    // being saved.
    written.m_nOptimizeLevel = 300;
    CLayoutSettings read;
    RoundTrip(written, read);
    EXPECT_EQ(read.m_nOptimizeLevel, 44);
}

TEST_F(JobSettingsTest, PointGroupsKeepThePreviousPointsValuesAndDropTheOldField) {
    CPointList read;
    // The first point sets object 4 and the joined flag; its field 0xD04 is read past and leaves
    // no trace. The second group holds only the reversed flag, so object and joined come from the
    // point before it. A writer may thus leave out unchanged fields, but the reader must keep one
    // running point across groups.
    ReadRecord(CFieldBytes()
                   .Tag(0xC00, ftGroup, 1)
                   .Tag(0xC01, ftDword, 1)
                   .Dword(2)
                   .Tag(0xD00, ftGroup, 3)
                   .Tag(0xD01, ftDword, 1)
                   .Dword(4)
                   .Tag(0xD03, ftByte, 1)
                   .Byte(1)
                   .Tag(0xD04, ftByte, 1)
                   .Byte(9)
                   .Tag(0xD00, ftGroup, 1)
                   .Tag(0xD02, ftByte, 1)
                   .Byte(1)
                   .Bytes(),
               read);
    ASSERT_EQ(read.m_points.size(), 2u);
    EXPECT_EQ(read.m_points[0], (CPathPoint{4, -1, 0, 1}));
    EXPECT_EQ(read.m_points[1], (CPathPoint{4, -1, 1, 1}));
}

TEST_F(JobSettingsTest, BadInputFailsClearlyOrLoadsSoundValues) {
    CJobSettings filled = Filled();
    const std::vector<uint8_t> whole = WriteRecord(filled);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool bLoads;
    };
    // The refused inputs all have to end in the same exception type, whatever breaks first. That
    // matters for the row count 0xFFFFFFFF with no data behind it: reserving room for that many
    // rows up front could fail with a different exception. A row name of count 0 is refused,
    // although the default condition may have count 0.
    const Case cases[] = {
        {"unknown member tag", CFieldBytes().Tag(0x600, ftGroup, 1).Tag(0x607, ftGroup, 0).Bytes(), false},
        {"unknown output tag",
         JobWithOutput(CFieldBytes().Tag(0xA00, ftGroup, 1).Tag(0x830, ftByte, 1).Byte(0)).Bytes(), false},
        {"unknown grid tag",
         CFieldBytes()
             .Tag(0x600, ftGroup, 1)
             .Tag(0x606, ftGroup, 0)
             .Tag(0xF00, ftGroup, 1)
             .Tag(0xF05, ftByte, 1)
             .Byte(0)
             .Bytes(),
         false},
        {"row name of count 0",
         CFieldBytes()
             .Tag(0x600, ftGroup, 1)
             .Tag(0x601, ftGroup, 0)
             .Tag(0x700, ftGroup, 1)
             .Tag(0x702, ftDword, 1)
             .Dword(1)
             .Tag(0xB00, ftGroup, 1)
             .Tag(0xB02, ftString, 0)
             .Bytes(),
         false},
        {"row count beyond the data",
         CFieldBytes()
             .Tag(0x600, ftGroup, 1)
             .Tag(0x601, ftGroup, 0)
             .Tag(0x700, ftGroup, 1)
             .Tag(0x702, ftDword, 1)
             .Dword(0xFFFFFFFF)
             .Bytes(),
         false},
        {"truncated record", Slice(whole, 0, whole.size() / 2), false},
        {"truncated double", Slice(whole, 0, whole.size() - 3), false},
        {"empty file", {}, false},
        {"zero scale",
         JobWithOutput(CFieldBytes().Tag(0xA00, ftGroup, 1).Tag(0x81A, ftWord, 1).Word(0)).Bytes(), true},
        {"tile 0, overlap 1000",
         JobWithOutput(CFieldBytes()
                           .Tag(0xA00, ftGroup, 4)
                           .Tag(0x811, ftByte, 1)
                           .Byte(1)
                           .Tag(0x81C, ftDword, 1)
                           .Dword(0)
                           .Tag(0x81D, ftDword, 1)
                           .Dword(0)
                           .Tag(0x814, ftDword, 1)
                           .Dword(1000))
             .Bytes(),
         true},
    };
    for (const Case& c : cases) {
        CJobSettings read;
        if (c.bLoads) {
            EXPECT_NO_THROW(ReadRecord(c.bytes, read)) << c.what;
            // Both loading cases end at 100: the stored scale 0 is replaced, and the tile case
            // stores no scale and gets the default.
            EXPECT_EQ(read.m_output.m_nScale, 100) << c.what;
            // What loads also lays out: a tiling that cannot cover the medium is switched off.
            read.m_output.m_printerCaps = PrinterCaps{254, 254, 0, 0, 2970, 2100, 2970, 2100};
            // The tile case loads with tiling on, tile size 0 and overlap 1000; layout has to turn
            // that into a single page and still succeed.
            EXPECT_EQ(ComputeLayout(read.m_output, false), LayoutResult::ok) << c.what;
            EXPECT_EQ(read.m_output.m_bTiling, 0) << c.what;
            EXPECT_EQ(read.m_output.m_pageFrames.size(), 1u) << c.what;
        } else {
            EXPECT_THROW(ReadRecord(c.bytes, read), CNotSupportedException) << c.what;
        }
    }
}
