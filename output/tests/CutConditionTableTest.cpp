/*
 * Checks how a job's colour or layer rows turn into the cut conditions of each pass. The fixture
 * points the global settings at a scratch folder and writes three condition files there, so names
 * in the rows resolve to known numbers. A test fills the rows and calls Prepare with a model,
 * which settles the default condition and the number of passes. BuildPass then fills the table for
 * one pass, and GetCondition reads it by row index.
 */
#include "output/CutConditionTable.h"

#include "common/SettingsContext.h"
#include "output/ConditionFile.h"
#include "output/JobSettings.h"
#include "platform/tests/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Condition files in a scratch user folder: "Vinyl" is tool 3, "Paper" tool 5.
class CutConditionTableTest : public ::testing::Test {
protected:
    CutConditionTableTest() {
        // The folder is redirected first, because the condition files below are written through
        // the global settings.
        GetSettingsContext().m_userDataFolder = m_dir.Path() / "data";
        std::filesystem::create_directories(CConditionFile::GetSettingsFolder());
        WriteCondition("Vinyl", 3, 40, 55, 7);
        WriteCondition("Paper", 5, 20, 10, 2);
        WriteCondition("Base", 2, 30, 30, 3);
        m_job.m_cutLines.m_strDefaultCondition = "Base";
    }
    // Runs before the members are destroyed, so the global settings no longer point at the scratch
    // folder when m_dir goes.
    ~CutConditionTableTest() override { GetSettingsContext() = m_saved; }

    static void WriteCondition(const std::string& strName, int32_t n, int32_t v, int32_t f, int32_t q) {
        CCutCondition condition;
        condition.m_nNumber = n;
        condition.m_nSpeed = v;
        condition.m_nForce = f;
        condition.m_nQuality = q;
        ASSERT_TRUE(CConditionFile(strName).WriteCondition(condition));
    }
    static CCutLine Row(int32_t nIndex, bool bEnabled, std::vector<std::string> conditions,
                        int32_t nLineKind = 0) {
        CCutLine row;
        // The stored index, not the position in the vector, chooses the table slot the row fills.
        row.m_nIndex = nIndex;
        row.m_bEnabled = bEnabled;
        row.m_conditions = std::move(conditions);
        row.m_nLineKind = nLineKind;
        return row;
    }
    // The condition numbers of the table's rows in one pass.
    std::vector<int32_t> PassNumbers(unsigned nPass, int nModel, size_t nRows) {
        // The table holds one pass at a time, so GetCondition calls made after this helper still
        // read the pass built here.
        m_table.BuildPass(nPass, nModel);
        std::vector<int32_t> numbers;
        for (size_t i = 0; i < nRows; ++i) {
            numbers.push_back(m_table.GetCondition(static_cast<int>(i)).m_nNumber);
        }
        return numbers;
    }

    // Initialised before the constructor body changes the settings, so it holds the state to put
    // back.
    const CSettingsContext m_saved = GetSettingsContext();
    CTempDir m_dir;
    CJobSettings m_job;
    CCutConditionTable m_table;
};

using Numbers = std::vector<int32_t>;

} // namespace

// Names are counted, not the highest position used: {"", "Vinyl"} gives 1 although the name stands
// second. In the case that gives 3, the first row makes the count 1, and of positions 1 to 3 in
// the next row only "Paper" and "Vinyl" are not blank.
TEST_F(CutConditionTableTest, PassCountFollowsTheLongestListOfNames) {
    struct Case {
        const char* what;
        std::vector<CCutLine> rows;
        unsigned nPasses;
    };
    const Case cases[] = {
        {"no rows", {}, 0},
        {"one name, blanks after it", {Row(0, true, {"Vinyl", " ", " "})}, 1},
        {"empty names do not count", {Row(0, true, {"", "Vinyl"})}, 1},
        {"disabled rows do not count", {Row(0, false, {"Vinyl", "Paper"}), Row(1, true, {"Vinyl"})}, 1},
        // The second row's names after the first count's position each add one, wherever they are.
        {"names from the count on", {Row(0, true, {"Vinyl"}), Row(1, true, {"x", "Paper", " ", "Vinyl"})}, 3},
        {"a shorter row adds nothing", {Row(0, true, {"A", "B"}), Row(1, true, {"C", "D"})}, 2},
    };
    for (const Case& c : cases) {
        m_job.m_cutLines.m_colorRows = c.rows;
        ASSERT_TRUE(m_table.Prepare(m_job, 1));
        EXPECT_EQ(m_table.GetPassCount(), c.nPasses) << c.what;
        // The small cutters cut one pass whenever there is a row.
        ASSERT_TRUE(m_table.Prepare(m_job, 101));
        EXPECT_EQ(m_table.GetPassCount(), c.rows.empty() ? 0u : 1u) << c.what;
    }
}

TEST_F(CutConditionTableTest, GeneralModelsReadTheNamedConditionsPassByPass) {
    m_job.m_cutLines.m_colorRows = {Row(0, true, {"Vinyl", "Paper"}), Row(1, true, {"use DEFAULT", " "}),
                                    Row(2, true, {"Missing", "Vinyl"}), Row(3, false, {"Vinyl"}),
                                    Row(4, true, {})};
    ASSERT_TRUE(m_table.Prepare(m_job, 1));
    EXPECT_EQ(m_table.GetDefault().m_nNumber, 2);
    EXPECT_EQ(m_table.GetDefault().m_nSpeed, 30);
    // Row 1 gets the default 2 because its text contains the word default, row 2 because no file
    // has its name. The disabled row and the row without names get -1.
    EXPECT_EQ(PassNumbers(0, 1, 5), (Numbers{3, 2, 2, -1, -1}));
    EXPECT_EQ(m_table.GetCondition(0).m_nSpeed, 40);
    EXPECT_EQ(PassNumbers(1, 1, 5), (Numbers{5, -1, 3, -1, -1}));

    // Without its file the default condition is a default-constructed one.
    m_job.m_cutLines.m_strDefaultCondition = "Gone";
    ASSERT_TRUE(m_table.Prepare(m_job, 1002));
    EXPECT_EQ(m_table.GetDefault().m_nNumber, 1);
    EXPECT_EQ(m_table.GetDefault().m_nSpeed, 0);
    EXPECT_EQ(PassNumbers(0, 1002, 3), (Numbers{3, 1, 1}));
}

// The rows all name Vinyl, whose file says 3, so 1 and 2 can only come from the line kind: kind 1
// gives 1 and kind 0 gives 2.
TEST_F(CutConditionTableTest, SmallCuttersAndThe500SeriesCutByLineKind) {
    m_job.m_cutLines.m_colorRows = {Row(0, true, {"Vinyl"}, 1), Row(1, true, {"Vinyl"}, 0),
                                    Row(2, false, {"Vinyl"}, 1)};
    ASSERT_TRUE(m_table.Prepare(m_job, 101));
    EXPECT_EQ(PassNumbers(0, 101, 3), (Numbers{1, 2, -1}));
    EXPECT_EQ(m_table.GetCondition(1).m_nSpeed, 0);
    // The 500 series takes its default from the file but its numbers from the line kind.
    ASSERT_TRUE(m_table.Prepare(m_job, 502));
    EXPECT_EQ(PassNumbers(0, 502, 3), (Numbers{1, 2, -1}));
    EXPECT_EQ(m_table.GetCondition(1).m_nSpeed, 30);
}

TEST_F(CutConditionTableTest, ConditionsGoByLayerRowsInLayerMode) {
    m_job.m_cutLines.m_colorRows = {Row(0, true, {"Vinyl"})};
    m_job.m_cutLines.m_layerRows = {Row(0, true, {"Paper"}), Row(1, true, {"Vinyl"})};
    // Mode 1 makes the layer rows count; the colour row would give 3 in the first slot instead of
    // 5.
    m_job.m_cutLines.m_nCutMode = 1;
    ASSERT_TRUE(m_table.Prepare(m_job, 1));
    EXPECT_EQ(PassNumbers(0, 1, 2), (Numbers{5, 3}));
}

TEST_F(CutConditionTableTest, IndicesOutsideTheRowsGiveTheDefault) {
    // Before a pass, every key gives the default.
    EXPECT_EQ(m_table.GetCondition(0).m_nNumber, 1);
    // A row whose stored index lies outside the row set fills nothing.
    m_job.m_cutLines.m_colorRows = {Row(7, true, {"Vinyl"}), Row(-1, true, {"Vinyl"}),
                                    Row(1, true, {"Paper"})};
    ASSERT_TRUE(m_table.Prepare(m_job, 1));
    // Three rows make slots 0 to 2, so the stored 7 and -1 fall outside and the third row fills
    // slot 1. A slot that no row fills is -1, whereas a key outside the slots gives the default 2.
    EXPECT_EQ(PassNumbers(0, 1, 3), (Numbers{-1, 5, -1}));
    for (const int nKey : {-1, 3, 255, 1 << 30}) {
        EXPECT_EQ(m_table.GetCondition(nKey).m_nNumber, 2) << nKey;
    }
}
