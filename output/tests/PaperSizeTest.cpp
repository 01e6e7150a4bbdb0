/*
 * Checks paper sizes on three levels: the text form and comparison of a single size, the built-in
 * table with the rows it lists for each plotter model, and the tests of a size against the carrier
 * sheet and A3. Table and list take language, model and the letter plotter flag from the shared
 * settings context, so results change when a test changes that context. Tests that do so use the
 * PaperTest fixture, which puts the context back afterwards.
 */
#include "output/PaperSize.h"

#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "output/PaperSizeList.h"
#include "output/PaperTable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class PaperTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the context is restored even when
    // an ASSERT ends a test early.
    ~PaperTest() override { GetSettingsContext() = m_saved; }

    // "name width x height" of the rows that the document settings list for a model.
    static std::vector<std::string> ListedRows(int nModel, bool bCarrierSheet) {
        const CPaperTable table;
        std::vector<std::string> rows;
        for (int i = 0; i < table.GetCount(); ++i) {
            if (table.IsListed(i, nModel, bCarrierSheet)) {
                // Rows keep the table's order, which is why the expected lists below also fix
                // whether A4 or Letter comes first.
                rows.push_back(LoadString(static_cast<uint32_t>(table.GetNameId(i))) + " " +
                               std::to_string(table.GetWidth(i)) + "x" + std::to_string(table.GetHeight(i)));
            }
        }
        return rows;
    }

    // Has to be a copy taken before the test body runs; a reference would follow the changes and
    // restore nothing.
    const CSettingsContext m_saved = GetSettingsContext();
};

} // namespace

// Parse stores name, width and height one after the other and does not roll back, so a failure
// leaves the parts already read in place.
TEST(PaperSize, ParseReadsTheTextFormAndStopsAtTheFirstBadStep) {
    struct Case {
        const char* text;
        bool bResult;
        const char* name;
        int32_t nWidth;
        int32_t nHeight;
    };
    // Each parse starts from an entry of 1 x 2, so that what a failure leaves behind shows.
    const Case cases[] = {
        {"User Size 1,21000,29700", true, "User Size 1", 21000, 29700},
        {",100,200", true, "", 100, 200},
        {"A,210.5,297", false, "A", 1, 2},
        {"A,100,200,300", false, "A", 100, 2},
        {"A,0,200", false, "A", 0, 2},
        {"A,100,", false, "A", 100, 0},
        {"A100", false, "", 1, 2},
        {"", false, "", 1, 2},
        {"A,100", false, "A", 1, 2},
        {"A,+100,200", false, "A", 1, 2},
        {"A,100, 200", false, "A", 100, 2},
        {"A,2147483647,2147483647", true, "A", 2147483647, 2147483647},
        {"A,2147483648,200", false, "A", 1, 2},
        {"A,100,99999999999999999999", false, "A", 100, 2},
    };
    for (const Case& c : cases) {
        CPaperSize paper;
        paper.m_nId = 950;
        paper.m_strName = "old";
        paper.m_nWidth = 1;
        paper.m_nHeight = 2;
        EXPECT_EQ(paper.Parse(c.text), c.bResult) << c.text;
        // The name is replaced even on failure. Without a comma, as in "A100", it ends up empty
        // rather than "old".
        EXPECT_EQ(paper.m_strName, c.name) << c.text;
        // A width is stored before it is tested for zero, so "A,0,200" leaves 0. It stays 1 when
        // the number overflows, has a sign, or is not followed by a comma, as in "A,210.5,297".
        EXPECT_EQ(paper.m_nWidth, c.nWidth) << c.text;
        // An empty height, as in "A,100,", is stored as 0 and then refused. Trailing text, as in
        // "A,100,200,300", keeps the old 2.
        EXPECT_EQ(paper.m_nHeight, c.nHeight) << c.text;
        // The text form carries no id, so Parse must leave it alone.
        EXPECT_EQ(paper.m_nId, 950) << c.text;
    }
}

TEST(PaperSize, FormatIsReadBackByParse) {
    CPaperSize paper;
    // A comma would end the name when it is parsed, so the name here has none.
    paper.m_strName = "Banner (wide)";
    // Larger than the 21590 x 102500 that stored output settings accept; the text form does not
    // apply those limits.
    paper.m_nWidth = 61000;
    paper.m_nHeight = 150000;
    EXPECT_EQ(paper.Format(), "Banner (wide),61000,150000");
    CPaperSize read;
    ASSERT_TRUE(read.Parse(paper.Format()));
    // The id is compared as well, and matches because neither object has changed its default.
    EXPECT_FALSE(read.Differs(paper));
}

TEST(PaperSize, DiffersComparesEveryFieldAndTheNameByCase) {
    CPaperSize a;
    a.m_nId = 967;
    a.m_strName = "Letter";
    EXPECT_FALSE(a.Differs(a));
    CPaperSize b;
    b.Assign(a);
    EXPECT_FALSE(b.Differs(a));
    b.m_strName = "letter";
    EXPECT_TRUE(b.Differs(a));
    // Assign returns the object itself, so one statement restores b and then changes a single
    // field.
    b.Assign(a).m_nId = 900;
    EXPECT_TRUE(b.Differs(a));
    b.Assign(a).m_nHeight = 29701;
    EXPECT_TRUE(b.Differs(a));
}

TEST_F(PaperTest, TheJapaneseTableLeavesOutTheArchRows) {
    // One table object serves both languages, so the row set must follow the context at each call
    // and not be fixed at construction.
    const CPaperTable table;
    GetSettingsContext().m_nLanguageId = 1033;
    ASSERT_EQ(table.GetCount(), 28);
    EXPECT_EQ(table.GetNameId(16), 930);
    EXPECT_EQ(table.GetNameId(27), 966);
    EXPECT_EQ(table.GetWidth(27), 21590);

    GetSettingsContext().m_nLanguageId = 1041;
    ASSERT_EQ(table.GetCount(), 23);
    EXPECT_EQ(table.GetNameId(15), 924);
    // Index 16 gave 930 under 1033, so a row index holds only for the language it was obtained in.
    EXPECT_EQ(table.GetNameId(16), 968);
    EXPECT_EQ(table.GetModelMask(22), 0x10);
    // 23 is a valid index in the 28-row table but the first one past the end here.
    EXPECT_THROW(table.GetNameId(23), std::out_of_range);
    EXPECT_THROW(table.GetNameId(-1), std::out_of_range);
}

TEST_F(PaperTest, ModelMasksGiveTheListsOfEachModel) {
    using Rows = std::vector<std::string>;
    // Model 103 lists no carrier sheet row even when asked for one; model 1 below does.
    EXPECT_EQ(ListedRows(103, true), (Rows{"ISO A4 21000x29700", "Letter 21000x27940"}));
    EXPECT_EQ(ListedRows(105, false), (Rows{"ISO A4 21000x29700", "Letter 21000x27940"}));
    EXPECT_EQ(ListedRows(104, true), (Rows{"Letter 21590x27940", "ISO A4 21000x29700"}));
    EXPECT_EQ(ListedRows(101, false), (Rows{"ISO A4 21000x29700", "Letter 21000x27940"}));
    EXPECT_EQ(ListedRows(1, true),
              (Rows{"ISO A4 21000x29700", "Letter 21000x27940", "Carrier sheet 21000x29700"}));

    // With this flag model 101 changes from A4 first to Letter first, and its Letter width goes
    // from 21000 to 21590. Model 104 gave that list without the flag.
    GetSettingsContext().m_bLetterPlotter = true;
    EXPECT_EQ(ListedRows(101, false), (Rows{"Letter 21590x27940", "ISO A4 21000x29700"}));
    EXPECT_EQ(ListedRows(202, true),
              (Rows{"Letter 21590x27940", "ISO A4 21000x29700", "Carrier sheet 21590x29700"}));
    EXPECT_EQ(ListedRows(106, true), (Rows{"Letter 21590x27940", "ISO A4 21000x29700"}));
}

TEST_F(PaperTest, CarrierSheetAndA3Tests) {
    struct Case {
        int nModel;
        double w;
        double h;
        bool bFits;
    };
    const Case cases[] = {
        {101, 21590, 29700, true}, {103, 21590, 29700, true},  {101, 21590, 30000, false},
        {103, 21590, 30000, true}, {103, 21590, 30500, true},  {205, 21590, 30501, false},
        {202, 5079, 20000, false}, {104, 21591, 20000, false}, {1, 42000, 29700, true},
        {1, 42001, 29700, false},  {1, 29700, 42000, true},    {503, 29701, 42000, false},
    };
    const CPaperSizeList papers;
    for (const Case& c : cases) {
        // The model reaches the list only through the context, so it has to be set before each
        // call.
        GetSettingsContext().m_nPlotterModel = c.nModel;
        // The greatest height depends on the model: at a width of 21590, 30000 is refused for 101
        // but accepted for 103, which goes up to 30500. Model 1 takes 42000 x 29700 either way
        // round, while 29701 x 42000 is too large for model 503 in both positions.
        EXPECT_EQ(papers.FitsCarrierSheet(c.w, c.h), c.bFits) << c.nModel << " " << c.w << "x" << c.h;
    }

    // A size exceeds A3 only when it is too large on both sides: 42000 x 29701 still passes
    // because its long side is just within the limit, and 29700 x 50000 because its short side is.
    EXPECT_FALSE(papers.ExceedsA3(42000, 29701));
    EXPECT_TRUE(papers.ExceedsA3(42001, 29701));
    EXPECT_TRUE(papers.ExceedsA3(29701, 42001));
    EXPECT_FALSE(papers.ExceedsA3(29700, 50000));
    GetSettingsContext().m_nLanguageId = 1041;
    EXPECT_TRUE(papers.ExceedsA3(29701, 42001));
}
