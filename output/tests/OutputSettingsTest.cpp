/*
 * Checks how output settings travel through the tagged record format and how the object itself
 * compares, copies and derives sizes. Records are either produced by WriteRecord and RoundTrip
 * from a filled object, or put together field by field with Group and given to ReadRecord. After
 * reading, a test looks at the loaded members and at m_bAtEnd and m_bPaperSizeRejected, which tell
 * whether the record was used up and why it was refused. The interface language in the shared
 * settings context changes what is loaded, so tests that depend on it set it before reading.
 */
#include "output/OutputSettings.h"

#include "common/NotSupportedException.h"
#include "model/FieldType.h"
#include "output/tests/RecordBytes.h"

#include <gtest/gtest.h>

namespace {

class OutputSettingsTest : public RecordFileTest {
protected:
    // An output group of the given fields.
    static CFieldBytes Group(uint8_t nCount) { return std::move(CFieldBytes().Tag(0xA00, ftGroup, nCount)); }
    // Width and height share one 0x805 field, hence a group count of 1 but a field count of 2.
    // Width comes first.
    static CFieldBytes PaperGroup(uint32_t nWidth, uint32_t nHeight) {
        return std::move(Group(1).Tag(0x805, ftDword, 2).Dword(nWidth).Dword(nHeight));
    }
};

} // namespace

TEST_F(OutputSettingsTest, DefaultsNameTheA4Paper) {
    const COutputSettings settings;
    EXPECT_EQ(settings.m_paper.m_nId, 900);
    EXPECT_EQ(settings.m_paper.m_strName, "ISO A4");
    EXPECT_EQ(settings.m_paper.m_nWidth, 21000);
    EXPECT_EQ(settings.m_paper.m_nHeight, 29700);
    // A stored print paper index of 0xFFFF loads as this same -1.
    EXPECT_EQ(settings.m_nPrintPaperIndex, -1);
}

TEST_F(OutputSettingsTest, WritesTheTwentyNineFieldsInTheirOrderAndTypes) {
    COutputSettings settings;
    settings.m_strPrinter = "A";
    // Set so that a written port would show up: the reader takes the port from tag 0x803, which is
    // absent from the expected list.
    settings.m_strPort = "FILE:";
    const std::vector<uint8_t> bytes = WriteRecord(settings);

    // Walk the fields: header, then the value by its type.
    const std::vector<std::pair<uint16_t, uint8_t>> expected = {
        {0x801, ftString}, {0x802, ftString}, {0x804, ftString}, {0x805, ftDword}, {0x81B, ftByte},
        {0x827, ftByte},   {0x81A, ftWord},   {0x809, ftByte},   {0x80A, ftDword}, {0x80B, ftDword},
        {0x80C, ftByte},   {0x80D, ftDword},  {0x822, ftByte},   {0x820, ftByte},  {0x821, ftWord},
        {0x823, ftWord},   {0x824, ftDword},  {0x825, ftDword},  {0x826, ftWord},  {0x808, ftWord},
        {0x80E, ftByte},   {0x80F, ftByte},   {0x810, ftDword},  {0x81E, ftByte},  {0x81F, ftByte},
        {0x811, ftByte},   {0x81C, ftDword},  {0x81D, ftDword},  {0x814, ftDword},
    };
    // Stops the test here on a short record, since the iterators below would run past the end.
    ASSERT_GE(bytes.size(), 4u);
    // Tags are stored low byte first, so 0xA00 becomes 00 0A. The type byte and the count follow,
    // and the count of 29 equals the number of entries in the expected list.
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4)),
              (std::vector<uint8_t>{0x00, 0x0A, 0x00, 29}));
    size_t pos = 4;
    for (const auto& [nTag, nType] : expected) {
        // Covers the four header bytes only. A value that is cut short shows at the next header or
        // in the final position check.
        ASSERT_LE(pos + 4, bytes.size());
        EXPECT_EQ(bytes[pos] | bytes[pos + 1] << 8, nTag);
        EXPECT_EQ(bytes[pos + 2], nType) << std::hex << nTag;
        const uint8_t nCount = bytes[pos + 3];
        pos += 4;
        switch (nType) {
        case ftString:
            // For a string the count is its length in bytes, so the port text "FILE:" would take
            // 5.
            pos += nCount;
            break;
        case ftByte:
            // Bytes and words move on by one value whatever the count says. A field holding more
            // would leave the position inside its value and upset the next header.
            pos += 1;
            break;
        case ftWord:
            pos += 2;
            break;
        default:
            // Dword fields may hold several values: the paper size in 0x805 has two, so 8 bytes
            // are skipped.
            pos += 4u * nCount;
            break;
        }
    }
    // Ending exactly on the last byte shows that nothing follows the listed fields and that the
    // last value is complete.
    EXPECT_EQ(pos, bytes.size());
}

TEST_F(OutputSettingsTest, RoundTripKeepsTheStoredMembersButNotMirrorOrPort) {
    COutputSettings written;
    written.m_strPrinter = "A";
    written.m_strDriver = "raw";
    written.m_strPort = "FILE:";
    written.m_paper.m_strName = "User Size 3";
    written.m_paper.m_nWidth = 20000;
    // Must stay within the limits that the reader enforces (at most 102500), or the round trip
    // would throw instead of loading.
    written.m_paper.m_nHeight = 100000;
    written.m_bCarrierSheet = 1;
    written.m_bLandscape = 0;
    // Lies inside 25 to 400; a scale outside that range would load as 100 and make the comparison
    // fail.
    written.m_nScale = 250;
    written.m_bOffset = 1;
    written.m_nOffsetX = -1500;
    written.m_nOffsetY = 2500;
    written.m_bWeedBorder = 1;
    written.m_nWeedBorderWidth = 300;
    written.m_nPrintRotation = 180;
    written.m_bPrintMirror = 1;
    written.m_bPrintCutLines = 1;
    written.m_nPrintPaperIndex = 9;
    written.m_nPrintPaperWidth = 2100;
    written.m_nPrintPaperHeight = 2970;
    written.m_nPrintOrientation = 1;
    written.m_nOutputRotation = 270;
    written.m_bFeedMedia = 1;
    written.m_nFeedFrom = 0;
    written.m_nFeedLength = 5000;
    written.m_bEjectMedia = 0;
    written.m_bPreventOverrun = 0;
    written.m_bTiling = 1;
    written.m_nTileWidth = 20000;
    written.m_nTileHeight = 30000;
    written.m_nOverlap = 10;

    COutputSettings read;
    RoundTrip(written, read);
    EXPECT_TRUE(m_bAtEnd);
    // Checked on the written object, not the loaded one: saving itself changes these two members,
    // so the caller's settings are no longer what was assigned above.
    EXPECT_EQ(written.m_bPrintMirror, 0);    // not kept across saving
    EXPECT_EQ(written.m_bPreventOverrun, 1); // always on outside the Japanese interface
    EXPECT_EQ(read.m_strPort, "");
    // Differs compares the port too, so it is evened out here to let the next check speak for the
    // other members.
    read.m_strPort = written.m_strPort;
    EXPECT_FALSE(read.Differs(written));
    EXPECT_EQ(read.m_paper.m_nId, 900); // the id is not stored
    EXPECT_EQ(read.m_nOffsetX, -1500);
    // Needs its own check because Differs ignores the carrier sheet.
    EXPECT_EQ(read.m_bCarrierSheet, 1);
}

TEST_F(OutputSettingsTest, TheJapaneseInterfaceKeepsTheOverrunChoice) {
    // Windows language ids: 1041 is Japanese, 1033 is US English.
    GetSettingsContext().m_nLanguageId = 1041;
    COutputSettings written;
    written.m_bPreventOverrun = 0;
    COutputSettings read;
    RoundTrip(written, read);
    EXPECT_EQ(read.m_bPreventOverrun, 0);

    // The same object still holds 0 from the first read, so the 1 expected below can only come
    // from this one, although the record again says 0. The language in force while reading
    // decides.
    GetSettingsContext().m_nLanguageId = 1033;
    ReadRecord(Group(1).Tag(0x81F, ftByte, 1).Byte(0).Bytes(), read);
    EXPECT_EQ(read.m_bPreventOverrun, 1);
}

// Sizes are in hundredths of a millimetre, and both limits are inclusive: width 5080 to 21590,
// height 5080 to 102500. Each refused case has just one side out of range, so 5079 x 29700 fails
// by its width alone. The last case, 0xFFFFFFFF, would be -1 as a signed width and must be refused
// as well.
TEST_F(OutputSettingsTest, PaperSizeLimits) {
    struct Case {
        uint32_t nWidth;
        uint32_t nHeight;
        bool bAccepted;
    };
    const Case cases[] = {
        {5080, 5080, true},     {21590, 102500, true}, {5079, 29700, false},       {21591, 29700, false},
        {21000, 102501, false}, {21000, 5079, false},  {0xFFFFFFFF, 29700, false},
    };
    for (const Case& c : cases) {
        COutputSettings read;
        if (c.bAccepted) {
            ReadRecord(PaperGroup(c.nWidth, c.nHeight).Bytes(), read);
            EXPECT_EQ(read.m_paper.m_nWidth, static_cast<int32_t>(c.nWidth));
            EXPECT_EQ(read.m_paper.m_nHeight, static_cast<int32_t>(c.nHeight));
        } else {
            EXPECT_THROW(ReadRecord(PaperGroup(c.nWidth, c.nHeight).Bytes(), read), CNotSupportedException)
                << c.nWidth << "x" << c.nHeight;
        }
        // The exception type alone does not tell a bad size from an unknown tag; this flag does.
        EXPECT_EQ(m_bPaperSizeRejected, !c.bAccepted) << c.nWidth << "x" << c.nHeight;
    }
}

TEST_F(OutputSettingsTest, ReaderTakesPortAndOlderFieldsAndRefusesUnknownTags) {
    COutputSettings read;
    // The group count has to match the four fields that follow. Tag 0x820 is also among the fields
    // that are written, yet a stored 1 must leave no difference behind.
    ReadRecord(Group(4)
                   .Tag(0x803, ftString, 5)
                   .Text("FILE:")
                   .Tag(0x813, ftDword, 1)
                   .Dword(77)
                   .Tag(0x807, ftByte, 1)
                   .Byte(1)
                   .Tag(0x820, ftByte, 1)
                   .Byte(1)
                   .Bytes(),
               read);
    // Fields without effect must still be consumed to their full length, or the fields after them
    // would be misread.
    EXPECT_TRUE(m_bAtEnd);
    EXPECT_EQ(read.m_strPort, "FILE:");
    EXPECT_EQ(read.m_bPrintMirror, 0);
    COutputSettings expected;
    expected.m_strPort = "FILE:";
    EXPECT_FALSE(read.Differs(expected)); // the older values went nowhere

    COutputSettings unknown;
    EXPECT_THROW(ReadRecord(Group(1).Tag(0x830, ftByte, 1).Byte(0).Bytes(), unknown), CNotSupportedException);
    EXPECT_FALSE(m_bPaperSizeRejected);
}

TEST_F(OutputSettingsTest, WordFieldsLoadSoundValues) {
    struct Case {
        uint16_t nTag;
        unsigned stored;
        // A pointer to member lets a single loop check fields that load into different members.
        int32_t COutputSettings::*pMember;
        int32_t nLoaded;
    };
    // For the paper index only 0xFFFF is special and becomes -1; 0xFFFE stays 65534 rather than
    // turning into -2. A scale outside 25 to 400 falls back to 100, so 24 and 401 both load as 100
    // while 25 and 400 are kept.
    const Case cases[] = {
        {0x823, 0xFFFF, &COutputSettings::m_nPrintPaperIndex, -1},
        {0x823, 0xFFFE, &COutputSettings::m_nPrintPaperIndex, 0xFFFE},
        {0x823, 0, &COutputSettings::m_nPrintPaperIndex, 0},
        {0x81A, 0, &COutputSettings::m_nScale, 100},
        {0x81A, 24, &COutputSettings::m_nScale, 100},
        {0x81A, 25, &COutputSettings::m_nScale, 25},
        {0x81A, 400, &COutputSettings::m_nScale, 400},
        {0x81A, 401, &COutputSettings::m_nScale, 100},
        {0x808, 270, &COutputSettings::m_nOutputRotation, 270},
    };
    for (const Case& c : cases) {
        COutputSettings read;
        ReadRecord(Group(1).Tag(c.nTag, ftWord, 1).Word(c.stored).Bytes(), read);
        EXPECT_EQ(read.*c.pMember, c.nLoaded) << std::hex << c.nTag << " " << c.stored;
    }

    // The default index of -1 has to survive being squeezed into an unsigned word.
    COutputSettings written;
    COutputSettings read;
    RoundTrip(written, read);
    EXPECT_EQ(read.m_nPrintPaperIndex, -1);
}

// Landscape puts the long paper side across, and a rotation of 90 or 270 swaps the sides once more
// for the cut size. With landscape and 90 the oriented width is 297, the cut width is back at 210,
// and the 100 x 50 document becomes 50 wide. Rotations of 0 and 180 swap nothing. Paper sides are
// divided by 100, document sides are not.
TEST_F(OutputSettingsTest, SizesFollowOrientationAndRotation) {
    COutputSettings settings;
    settings.m_paper.m_nWidth = 21000;
    settings.m_paper.m_nHeight = 29700;
    settings.m_dDocWidth = 100;
    settings.m_dDocHeight = 50;
    struct Case {
        int32_t bLandscape;
        int32_t nRotation;
        double dCutWidth;
        double dOrientedWidth;
        double dDocWidth;
    };
    const Case cases[] = {
        {1, 90, 210, 297, 50},  {1, 0, 297, 297, 100},   {0, 0, 210, 210, 100},
        {0, 270, 297, 210, 50}, {1, 180, 297, 297, 100},
    };
    for (const Case& c : cases) {
        settings.m_bLandscape = c.bLandscape;
        settings.m_nOutputRotation = c.nRotation;
        EXPECT_DOUBLE_EQ(settings.GetCutWidth(), c.dCutWidth) << c.bLandscape << " " << c.nRotation;
        // 507 is 210 + 297, so the height must be whichever side the width did not take. The 150
        // below is 100 + 50 for the document.
        EXPECT_DOUBLE_EQ(settings.GetCutHeight(), 507 - c.dCutWidth);
        EXPECT_DOUBLE_EQ(settings.GetOrientedPaperWidth(), c.dOrientedWidth);
        EXPECT_DOUBLE_EQ(settings.GetOrientedPaperHeight(), 507 - c.dOrientedWidth);
        EXPECT_DOUBLE_EQ(settings.GetRotatedDocWidth(), c.dDocWidth);
        EXPECT_DOUBLE_EQ(settings.GetRotatedDocHeight(), 150 - c.dDocWidth);
    }
}

TEST_F(OutputSettingsTest, DiffersSkipsTheCarrierSheetAndTheLayout) {
    COutputSettings a;
    COutputSettings b;
    b.m_bCarrierSheet = 1;
    b.m_nTilesX = 4;
    b.m_placements.push_back(CRectD{0, 0, 1, 1});
    EXPECT_FALSE(b.Differs(a));
    b.m_nPageTo = 3;
    EXPECT_TRUE(b.Differs(a));
    // Resets b so that the next change is the only one being compared.
    b.Assign(a);
    b.m_strPort = "FILE:";
    EXPECT_TRUE(b.Differs(a));
    b.Assign(a);
    // Differs from the default name by case alone, which must count.
    b.m_paper.m_strName = "iso a4";
    EXPECT_TRUE(b.Differs(a));

    COutputSettings copy;
    copy.Assign(b);
    // Assigning an object to itself must leave its contents intact.
    copy.Assign(copy);
    EXPECT_FALSE(copy.Differs(b));
    EXPECT_TRUE(copy.m_placements.empty());
}

TEST_F(OutputSettingsTest, LongNamesAreCutToWhatAFieldHolds) {
    COutputSettings written;
    // The field header has one byte for the count, so 255 characters are the most it can describe.
    // The name must be cut there, as a count of 300 would wrap to 44.
    written.m_strPrinter = std::string(300, 'p');
    COutputSettings read;
    RoundTrip(written, read);
    // Shows that the stored count agrees with the bytes actually written.
    EXPECT_TRUE(m_bAtEnd);
    EXPECT_EQ(read.m_strPrinter, std::string(255, 'p'));
}
