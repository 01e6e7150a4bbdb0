/*
 * Tests the cutting-condition files on disk and the rows that tie conditions to layers. The
 * fixture points the global settings context at a temporary folder, so condition files are
 * written, read and listed there and not in the user's own folder. Most cases write a file as raw
 * text and read it through CConditionFile, or go the other way and check the result with an
 * independent reader. The last two tests work without the fixture.
 */
#include "output/ConditionFile.h"

#include "common/SettingsContext.h"
#include "model/LayerList.h"
#include "output/CutLineSettings.h"
#include "output/LayerConditions.h"
#include "output/tests/StrictIniReader.h"
#include "platform/tests/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Redirects the process-wide settings context for one test and puts it back afterwards, so tests
// do not see each other's folders.
class ConditionFileTest : public ::testing::Test {
protected:
    ConditionFileTest() {
        GetSettingsContext().m_userDataFolder = m_dir.Path() / "data";
        GetSettingsContext().m_programFolder = m_dir.Path() / "bin";
        // Comes after the two assignments because the settings folder is derived from the context.
        // Without the folder WriteText would fail silently, as a stream does not throw by default.
        std::filesystem::create_directories(CConditionFile::GetSettingsFolder());
    }
    ~ConditionFileTest() override { GetSettingsContext() = m_saved; }

    std::filesystem::path Settings(const std::string& strFile) const {
        return CConditionFile::GetSettingsFolder() / strFile;
    }
    // Binary mode keeps the line ends as given, and an existing file is replaced. The temporary
    // stream closes at the end of the statement, so the text is complete before anything reads it.
    static void WriteText(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static CCutCondition Condition(int32_t nNumber, int32_t nSpeed, int32_t nForce, int32_t nQuality) {
        CCutCondition condition;
        condition.m_nNumber = nNumber;
        condition.m_nSpeed = nSpeed;
        condition.m_nForce = nForce;
        condition.m_nQuality = nQuality;
        return condition;
    }
    static void ExpectCondition(const CCutCondition& c, int32_t nNumber, int32_t nSpeed, int32_t nForce,
                                int32_t nQuality) {
        EXPECT_EQ(c.m_nNumber, nNumber);
        EXPECT_EQ(c.m_nSpeed, nSpeed);
        EXPECT_EQ(c.m_nForce, nForce);
        EXPECT_EQ(c.m_nQuality, nQuality);
    }

    // Members are initialised before the constructor's body runs, so this copy holds the context
    // from before the redirection.
    const CSettingsContext m_saved = GetSettingsContext();
    CTempDir m_dir;
};

} // namespace

TEST_F(ConditionFileTest, WrittenFileReadsInAStrictIniReaderWithExactlyItsKeys) {
    const CConditionFile file("Vinyl");
    ASSERT_TRUE(file.WriteCondition(Condition(3, 40, 55, 7)));
    // The whole text is compared, so an extra, missing or reordered key fails the test, not just a
    // wrong value.
    EXPECT_EQ(ReadWithConfigParser(Settings("Vinyl.zcf")), "Generic.Product=Version 5.30\n"
                                                           "Settings.ConditionNumber=3\n"
                                                           "Settings.Speed=40\n"
                                                           "Settings.Force=55\n"
                                                           "Settings.Quality=7\n");
    CCutCondition read;
    ASSERT_TRUE(file.ReadCondition(read));
    ExpectCondition(read, 3, 40, 55, 7);
}

TEST_F(ConditionFileTest, MissingKeysTakeTheirDefaultsAndAMissingFileChangesNothing) {
    WriteText(Settings("Speedy.zcf"), "[Settings]\nSpeed=30\n");
    // Starting from 5 everywhere shows that absent keys are set to their defaults, 1 for the
    // number and 0 for the rest, and do not keep the caller's values.
    CCutCondition read = Condition(5, 5, 5, 5);
    ASSERT_TRUE(CConditionFile("Speedy").ReadCondition(read));
    ExpectCondition(read, 1, 30, 0, 0);

    CCutCondition untouched = Condition(5, 5, 5, 5);
    EXPECT_FALSE(CConditionFile("Absent").ReadCondition(untouched));
    ExpectCondition(untouched, 5, 5, 5, 5);
    // A folder that bears the name of a condition file must count as no file at all.
    std::filesystem::create_directory(Settings("Folder.zcf"));
    EXPECT_FALSE(CConditionFile("Folder").ReadCondition(untouched));
    ExpectCondition(untouched, 5, 5, 5, 5);
}

TEST_F(ConditionFileTest, ValuesFromTheFileAreBroughtIntoTheirRanges) {
    struct Case {
        const char* text;
        int32_t nNumber, nSpeed, nForce, nQuality;
    };
    // The ranges are 1 to 8 for the number, 0 to 100 for speed and force and 0 to 10 for quality.
    // In the third row 4294967295 ends at 1, as a negative number would, and not at 8; text
    // without digits reads as 0, and "12kg" gives its leading 12.
    const Case cases[] = {
        {"ConditionNumber=0\nSpeed=101\nForce=-1\nQuality=11\n", 1, 100, 0, 10},
        {"ConditionNumber=9\nSpeed=-40\nForce=250\nQuality=-1\n", 8, 0, 100, 0},
        {"ConditionNumber=4294967295\nSpeed=abc\nForce=12kg\nQuality=10\n", 1, 0, 12, 10},
        {"ConditionNumber=8\nSpeed=100\nForce=0\nQuality=0\n", 8, 100, 0, 0},
    };
    for (const Case& c : cases) {
        WriteText(Settings("Edited.zcf"), std::string("[Settings]\n") + c.text);
        CCutCondition read;
        ASSERT_TRUE(CConditionFile("Edited").ReadCondition(read)) << c.text;
        ExpectCondition(read, c.nNumber, c.nSpeed, c.nForce, c.nQuality);
    }
}

TEST_F(ConditionFileTest, NamesMatchWithoutRegardToCase) {
    WriteText(Settings("Vinyl.zcf"), "[Settings]\nConditionNumber=2\n");
    CCutCondition read;
    ASSERT_TRUE(CConditionFile("VINYL").ReadCondition(read));
    EXPECT_EQ(read.m_nNumber, 2);

    // Writing under another spelling must replace the file that is there. The listing proves it:
    // one entry, still with the first spelling, and the values read back are the new ones.
    ASSERT_TRUE(CConditionFile("vinyl").WriteCondition(Condition(6, 1, 2, 3)));
    EXPECT_EQ(CConditionFile::ListConditionFiles(), (std::vector<std::string>{"Vinyl"}));
    ASSERT_TRUE(CConditionFile("Vinyl").ReadCondition(read));
    ExpectCondition(read, 6, 1, 2, 3);
}

TEST_F(ConditionFileTest, ListingSkipsOtherFilesFoldersAndExcludedNames) {
    // "Card.ZCF" belongs in the list because the extension matches in any case. "zcf" has no
    // extension, and "paper.txt" has the wrong one.
    for (const char* name : {"vinyl.zcf", "Card.ZCF", "paper.txt", "zcf", "Use Default.zcf", "flex.zcf"}) {
        WriteText(Settings(name), "[Settings]\n");
    }
    std::filesystem::create_directory(Settings("folder.zcf"));
    const std::vector<std::string> exclude{"VINYL", "use default"};
    // Exclusion ignores case too, and the empty first argument stands for the settings folder.
    EXPECT_EQ(CConditionFile::ListConditionFiles({}, exclude), (std::vector<std::string>{"Card", "flex"}));
    // The order ignores case: by plain character codes "Use Default" would come before "flex".
    EXPECT_EQ(CConditionFile::ListConditionFiles(),
              (std::vector<std::string>{"Card", "flex", "Use Default", "vinyl"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(CConditionFile::ListConditionFiles(m_dir.Path() / "none").empty());
}

TEST_F(ConditionFileTest, NamesThatLeaveTheFolderAreRefused) {
    // Where "../escape" would land if it were joined to the settings folder, data/Settings.
    const std::filesystem::path outside = m_dir.Path() / "data" / "escape.zcf";
    // The last name is built with its length so that the zero character inside it survives; as a
    // plain C string it would end after "x" and be a valid name. The backslash is refused as well
    // as the slash.
    for (const std::string& name :
         std::vector<std::string>{"../escape", "a/b", "a\\b", "..", "", std::string("x\0y", 3)}) {
        const CConditionFile file(name);
        EXPECT_FALSE(file.WriteCondition(Condition(1, 2, 3, 4))) << name;
        CCutCondition read;
        EXPECT_FALSE(file.ReadCondition(read)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_TRUE(CConditionFile::ListConditionFiles().empty());
}

TEST_F(ConditionFileTest, FoldersComeFromTheSettingsContext) {
    // The empty last part gives the expected path a trailing separator; path comparison tells
    // "Settings/" from "Settings".
    EXPECT_EQ(CConditionFile::GetSettingsFolder(), m_dir.Path() / "data" / "Settings" / "");
    // The factory media are data of the installation, beside the program folder.
    const std::filesystem::path factory = m_dir.Path() / "share" / "voltari" / "DefSettings";
    EXPECT_EQ(CConditionFile::GetDefSettingsFolder(), factory / "");
    EXPECT_EQ(CConditionFile::GetDefaultConditionPath(true), factory / "Default.zcf");
    EXPECT_EQ(CConditionFile::GetDefaultConditionPath(false),
              m_dir.Path() / "data" / "Settings" / "Default.zcf");

    // Factory media are read from their own folder.
    std::filesystem::create_directories(CConditionFile::GetDefSettingsFolder());
    WriteText(CConditionFile::GetDefSettingsFolder() / "Card.zcf", "[Settings]\nForce=60\n");
    CCutCondition read;
    // The file lies only in the factory folder, so a read without a folder argument must not find
    // it.
    EXPECT_FALSE(CConditionFile("Card").ReadCondition(read));
    ASSERT_TRUE(CConditionFile("Card").ReadCondition(read, CConditionFile::GetDefSettingsFolder()));
    EXPECT_EQ(read.m_nForce, 60);

    // Without a per-user folder there is nothing to read or write, and nothing relative to the
    // working folder is touched.
    GetSettingsContext().m_userDataFolder.clear();
    EXPECT_TRUE(CConditionFile::GetSettingsFolder().empty());
    EXPECT_FALSE(CConditionFile("Card").WriteCondition(read));
    EXPECT_TRUE(CConditionFile::ListConditionFiles().empty());
}

TEST(ConditionFile, MaxNameLengthLeavesRoomForTheFolderAndExtension) {
    // The limit here is 255 less the folder's length: 250 leaves 5 and the three characters of
    // "/s/" leave 252. When nothing is left the result is -1, not 0.
    EXPECT_EQ(CConditionFile::GetMaxNameLength(std::string(250, 'f')), 5);
    EXPECT_EQ(CConditionFile::GetMaxNameLength(std::string(254, 'f')), 1);
    EXPECT_EQ(CConditionFile::GetMaxNameLength(std::string(255, 'f')), -1);
    EXPECT_EQ(CConditionFile::GetMaxNameLength("/s/"), 252);
}

// Rows are matched to layers by name. A row whose layer remains is kept with its settings, a row
// without a layer goes, and a new layer gets a fresh row at the end.
TEST(LayerConditions, RowsFollowTheLayers) {
    const auto layer = [](const char* name, uint32_t crColor) {
        CLayer l;
        l.m_strName = name;
        l.m_crColor = crColor;
        return l;
    };
    CLayerList layers;
    layers.AddTail(layer("A", 0x0000FF));
    layers.AddTail(layer("C", 0x00FF00));
    CCutLineSettings cutLines;
    RebuildLayerConditions(cutLines, layers, 101);
    ASSERT_EQ(cutLines.m_layerRows.size(), 2u);
    // Both rows are enabled by hand so that a kept row can be told from a new one, which starts
    // disabled.
    cutLines.m_layerRows[0].m_bEnabled = 1;
    cutLines.m_layerRows[1].m_bEnabled = 1;

    // Layer A is renamed to B: B gets a new row, not enabled, and A's row goes.
    CLayerList renamed;
    renamed.AddTail(layer("B", 0xFF0000));
    renamed.AddTail(layer("C", 0x00FF00));
    RebuildLayerConditions(cutLines, renamed, 205);
    ASSERT_EQ(cutLines.m_layerRows.size(), 2u);
    const CCutLine& c = cutLines.m_layerRows[0];
    const CCutLine& b = cutLines.m_layerRows[1];
    EXPECT_EQ(c.m_strName, "C");
    // C was the second row and moves up, so its index is renumbered from 1 to 0.
    EXPECT_EQ(c.m_nIndex, 0);
    EXPECT_EQ(c.m_bEnabled, 1);
    // The line kind passed in goes to new rows only: C keeps 101 from the first call, while B
    // takes 205.
    EXPECT_EQ(c.m_nLineKind, 101);
    EXPECT_EQ(b.m_strName, "B");
    EXPECT_EQ(b.m_nIndex, 1);
    EXPECT_EQ(b.m_bEnabled, 0);
    EXPECT_EQ(b.m_crColor, 0xFF0000u);
    EXPECT_EQ(b.m_conditions, (std::vector<std::string>{"Default.zcf"}));
    EXPECT_EQ(b.m_nLineKind, 205);

    RebuildLayerConditions(cutLines, CLayerList(), 0);
    EXPECT_TRUE(cutLines.m_layerRows.empty());
}
