/*
 * Checks how printer blocks are created and edited and how papers are listed, against a fake
 * service that holds one office printer. The service keeps the blocks handed to its merge and to
 * its sheet, so the tests see both what reaches the driver and what comes back to the caller. A
 * block of the printer's own layout passes through whole, while a block of another driver gives up
 * some of its fields. An unknown printer yields no block and no papers.
 */
#include "output/PrinterBlocks.h"

#include "output/tests/PrinterFixtures.h"

#include <gtest/gtest.h>

namespace {

class PrinterBlocks : public ::testing::Test {
protected:
    void SetUp() override { m_service.AddPrinter(OfficePrinter()); }

    CDevMode OfficeDefault() { return *m_service.GetDefaultDevMode("office"); }

    // A block of another driver with every field set and nothing marked.
    static CDevMode ForeignBlock() {
        CDevMode devMode;
        devMode.m_strDeviceName = "office";
        devMode.m_strDriver = "Office Laser 3000";
        devMode.m_nOrientation = CDevMode::kLandscape;
        devMode.m_nPaperSize = 8;
        // No paper of the office printer has these sides, so 1111 or 2222 in a merged block can
        // only have come from here.
        devMode.m_nPaperWidth = 1111;
        devMode.m_nPaperLength = 2222;
        devMode.m_nCopies = 7;
        devMode.m_nPrintQuality = 300;
        return devMode;
    }

    CFakePrinterService m_service;
};

TEST_F(PrinterBlocks, CreateDevModeWithoutBaseOrWithOneOfTheSameLayout) {
    EXPECT_EQ(CreateDevMode(m_service, "office", nullptr), OfficeDefault());

    CDevMode same = OfficeDefault();
    same.m_nCopies = 4;
    same.m_nPaperSize = 70; // not a paper of the printer: the copy is taken as it is
    EXPECT_EQ(CreateDevMode(m_service, "office", &same), same);
    EXPECT_TRUE(m_service.MergeInputs().empty()) << "a block of the same layout is copied, not merged";

    EXPECT_EQ(CreateDevMode(m_service, "missing", nullptr), std::nullopt);
    EXPECT_EQ(CreateDevMode(m_service, "missing", &same), std::nullopt);
}

TEST_F(PrinterBlocks, CreateDevModeTakesOnlyTheNamedFieldsOfAnotherLayout) {
    const CDevMode base = ForeignBlock();
    const std::optional<CDevMode> created = CreateDevMode(m_service, "office", &base);
    // The result is checked in two stages: the block handed to the merge still has A4 sides beside
    // paper code 8, and the driver's answer has the sides of A3.
    ASSERT_EQ(m_service.MergeInputs().size(), 1u);
    const CDevMode& merged = m_service.MergeInputs()[0];
    EXPECT_EQ(merged.m_strDriver, "Office Laser 4000") << "the printer's own block takes the fields";
    EXPECT_EQ(merged.m_nOrientation, CDevMode::kLandscape);
    EXPECT_EQ(merged.m_nPaperSize, 8);
    EXPECT_EQ(merged.m_nPrintQuality, 300);
    // The printer's default block leaves the print quality unmarked, so its mark here must have
    // been set along with the value.
    EXPECT_TRUE(merged.IsMarked(CDevMode::kOrientation | CDevMode::kPaperSize | CDevMode::kPrintQuality));
    EXPECT_EQ(merged.m_nCopies, 1) << "copies are not taken";
    EXPECT_EQ(merged.m_nPaperWidth, 2100) << "unmarked sides of a known paper are not taken";
    EXPECT_EQ(merged.m_nPaperLength, 2970);

    ASSERT_TRUE(created);
    EXPECT_EQ(created->m_nPaperSize, 8);
    EXPECT_EQ(created->m_nPaperWidth, 2970) << "the driver fitted A3";
    EXPECT_EQ(created->m_nPaperLength, 4200);
}

TEST_F(PrinterBlocks, CreateDevModeTakesTheSidesWhenMarkedOrOfAPaperOfItsOwn) {
    struct Case {
        const char* pszName;
        int32_t nCode;
        uint32_t dwFields;
        int32_t nExpectedWidth;
        int32_t nExpectedLength;
    };
    // A marked side replaces just that side: with paper 8 and the width marked, 1111 joins the
    // printer's own length of 2970. Codes 256 and 0 bring both sides without a mark.
    const Case cases[] = {
        {"width marked", 8, CDevMode::kPaperWidth, 1111, 2970},
        {"length marked", 8, CDevMode::kPaperLength, 2100, 2222},
        {"paper code 256", 256, 0, 1111, 2222},
        {"paper code 0", 0, 0, 1111, 2222},
    };
    for (const Case& c : cases) {
        CDevMode base = ForeignBlock();
        base.m_nPaperSize = c.nCode;
        base.m_dwFields = c.dwFields;
        CreateDevMode(m_service, "office", &base);
        // The service collects merge inputs over the whole loop, so the latest one belongs to this
        // case.
        const CDevMode& merged = m_service.MergeInputs().back();
        EXPECT_EQ(merged.m_nPaperWidth, c.nExpectedWidth) << c.pszName;
        EXPECT_EQ(merged.m_nPaperLength, c.nExpectedLength) << c.pszName;
    }
}

TEST_F(PrinterBlocks, PromptDevModeAcceptedCancelledAndFailed) {
    CDevMode given = OfficeDefault();
    given.m_nOrientation = CDevMode::kLandscape;
    CDevMode edited = given;
    edited.m_nCopies = 3;

    // One answer is queued for three prompts that reach the sheet. The first prompt uses it up,
    // and the later ones count as cancelled.
    m_service.QueueSheetAnswer(edited);
    EXPECT_EQ(PromptDevMode(m_service, "office", &given), edited);
    EXPECT_EQ(m_service.SheetInputs().back(), given) << "the sheet starts from the given block";

    EXPECT_EQ(PromptDevMode(m_service, "office", &given), given) << "Cancel returns the input";

    const CDevMode foreign = ForeignBlock();
    EXPECT_EQ(PromptDevMode(m_service, "office", &foreign), OfficeDefault())
        << "a block of another layout is not shown; Cancel returns the printer's own";
    EXPECT_EQ(m_service.SheetInputs().back(), OfficeDefault());

    EXPECT_EQ(PromptDevMode(m_service, "missing", &given), std::nullopt);
}

TEST_F(PrinterBlocks, EnumPaperSizesNeedsEveryNameAndAKnownPrinter) {
    CFakePrinter wide = OfficePrinter("wide");
    wide.m_papers = {{256, std::string(70, 'x'), 9000, 12000}, {9, "A4", 2100, 2970}};
    m_service.AddPrinter(wide);

    std::vector<PrinterPaper> papers;
    PrinterSelection choice{"office", "Office Laser 4000", "socket://10.0.0.5", std::nullopt, std::nullopt};
    EXPECT_EQ(EnumPaperSizes(m_service, &papers, choice), 3);
    EXPECT_EQ(papers, OfficePrinter().m_papers);
    EXPECT_EQ(EnumPaperSizes(m_service, nullptr, choice), 3) << "counting without a list";

    choice.strDevice = "wide";
    // The list still holds the three office papers; the long name at index 0 shows that they are
    // replaced, not added to.
    EXPECT_EQ(EnumPaperSizes(m_service, &papers, choice), 2);
    EXPECT_EQ(papers[0].strName, std::string(kPaperNameChars, 'x'));

    papers.clear();
    choice.strDevice = "unknown";
    EXPECT_EQ(EnumPaperSizes(m_service, &papers, choice), 0);
    choice.strDevice = "office";
    // The device is known again, so the empty port alone brings the count to 0.
    choice.strPort.clear();
    EXPECT_EQ(EnumPaperSizes(m_service, &papers, choice), 0);
    EXPECT_TRUE(papers.empty());
}

} // namespace
