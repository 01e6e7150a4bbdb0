/*
 * Checks both directions of the number text conversion: formatting, which writes '.' whatever the
 * user's separator is, and parsing, which follows the process-wide separator. Tests that parse
 * therefore use the fixture, choose a separator first and get '.' restored afterwards. The last
 * test joins the two directions by putting the user's separator into a formatted text and parsing
 * it back.
 */
#include "common/NumberText.h"

#include "common/DecimalSeparator.h"

#include <gtest/gtest.h>
#include <limits>
#include <span>
#include <string>

namespace {

struct FormatCase {
    double value;
    int decimals;
    const char* text;
};

struct ParseCase {
    const char* text;
    double value;
};

void ExpectAllParse(std::span<const ParseCase> cases) {
    for (const ParseCase& c : cases) {
        // Starts as true, so the check below passes only if the parser really clears the flag.
        bool bError = true;
        EXPECT_DOUBLE_EQ(ParseNumberText(c.text, &bError), c.value) << '"' << c.text << '"';
        EXPECT_FALSE(bError) << '"' << c.text << '"';
    }
}

// Sets the user's decimal separator for one test and restores the default afterwards.
class NumberTextWithSeparator : public ::testing::Test {
protected:
    void UseSeparator(char c) { SetDecimalSeparator(c); }
    // Runs after a failed assertion too, so a comma cannot leak into later tests of the same
    // process.
    void TearDown() override { SetDecimalSeparator('.'); }
};

} // namespace

TEST(NumberText, FormatsFixedDecimalsWithPoint) {
    // The pair 2.5 and 3.5 shows that exact halves go to the even digit, giving 2 and 4; 9.996
    // carries into a new leading digit.
    const FormatCase cases[] = {
        {1.5, 2, "1.50"},          {0.05, 2, "0.05"},   {-12.345, 1, "-12.3"}, {7.0, 0, "7."},
        {0.0, 2, "0.00"},          {-0.5, 1, "-0.5"},   {0.004, 3, "0.004"},   {0.0004, 2, "0.00"},
        {123456.0, 1, "123456.0"}, {9.996, 2, "10.00"}, {2.5, 0, "2."},        {3.5, 0, "4."},
        {-7.0, 0, "-7."},          {1.0, -3, "1."},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatNumberText(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
    }
}

TEST(NumberText, NegativeZeroAndValuesRoundingToZeroHaveNoSign) {
    EXPECT_EQ(FormatNumberText(-0.0, 2), "0.00");
    EXPECT_EQ(FormatNumberText(-0.001, 2), "0.00");
    EXPECT_EQ(FormatNumberText(-0.4, 0), "0.");
    // This one rounds to a digit other than zero, so the sign has to stay.
    EXPECT_EQ(FormatNumberText(-0.006, 2), "-0.01");
}

TEST(NumberText, NonFiniteValuesFormatAsZero) {
    EXPECT_EQ(FormatNumberText(std::numeric_limits<double>::quiet_NaN(), 2), "0.00");
    EXPECT_EQ(FormatNumberText(std::numeric_limits<double>::infinity(), 1), "0.0");
    EXPECT_EQ(FormatNumberText(-std::numeric_limits<double>::infinity(), 0), "0.");
}

TEST(NumberText, FormatsTheLargestDouble) {
    const std::string text = FormatNumberText(std::numeric_limits<double>::max(), 2);
    // 309 digits before the point, then the point and two decimals: 312 characters.
    EXPECT_EQ(text.size(), 309u + 3u);
    EXPECT_EQ(text.substr(0, 4), "1797");
    EXPECT_EQ(text.substr(text.size() - 3), ".00");
}

TEST_F(NumberTextWithSeparator, ParsesWithThePointSeparator) {
    UseSeparator('.');
    const ParseCase cases[] = {
        {"1.5", 1.5}, {"  -3  ", -3.0}, {"+2.25", 2.25}, {"\t12\n", 12.0},
        {"1.", 1.0},  {".5", 0.5},      {"007", 7.0},    {"-0.125", -0.125},
    };
    ExpectAllParse(cases);
}

TEST_F(NumberTextWithSeparator, ParsesWithTheCommaSeparator) {
    UseSeparator(',');
    const ParseCase cases[] = {{"1,5", 1.5}, {" -3 ", -3.0}, {"210,5", 210.5}, {",25", 0.25}};
    ExpectAllParse(cases);
}

TEST_F(NumberTextWithSeparator, RejectsMalformedTextsWithZero) {
    UseSeparator(',');
    // With the comma chosen, "1.5" is as wrong as a letter. Blanks are dropped at the ends only,
    // so "- 3" and "1 5" fail.
    const char* const texts[] = {
        "",    "   ", "1.5", "1,2,3", "-",   "+",    ",",   "-,",
        "--3", "+-3", "- 3", "1 5",   "1e3", "0x10", "abc", "3-",
    };
    for (const char* text : texts) {
        // Starts as false, the opposite of ExpectAllParse, so that the failure has to set it.
        bool bError = false;
        EXPECT_EQ(ParseNumberText(text, &bError), 0.0) << '"' << text << '"';
        EXPECT_TRUE(bError) << '"' << text << '"';
    }
}

TEST_F(NumberTextWithSeparator, SuccessClearsAnEarlierError) {
    UseSeparator('.');
    bool bError = false;
    ParseNumberText("x", &bError);
    ASSERT_TRUE(bError);
    EXPECT_DOUBLE_EQ(ParseNumberText("4.5", &bError), 4.5);
    EXPECT_FALSE(bError);
}

TEST_F(NumberTextWithSeparator, ErrorFlagIsOptional) {
    UseSeparator('.');
    EXPECT_DOUBLE_EQ(ParseNumberText("2.5"), 2.5);
    // The failure path must cope with the null pointer as well.
    EXPECT_EQ(ParseNumberText("-"), 0.0);
}

TEST_F(NumberTextWithSeparator, NumberBeyondTheDoubleRangeIsAnError) {
    UseSeparator('.');
    bool bError = false;
    // 400 nines pass the character check; it is the conversion that reports them as out of range.
    EXPECT_EQ(ParseNumberText(std::string(400, '9'), &bError), 0.0);
    EXPECT_TRUE(bError);
}

TEST_F(NumberTextWithSeparator, FormattedTextParsesBackAfterSeparatorSwap) {
    UseSeparator(',');
    std::string text = FormatNumberText(-8.27, 2);
    // The point lies at length - decimals - 1: "-8.27" has 5 characters, so 5 - 2 - 1 = 2.
    text[text.size() - 2 - 1] = GetDecimalSeparator();
    EXPECT_EQ(text, "-8,27");
    bool bError = true;
    EXPECT_DOUBLE_EQ(ParseNumberText(text, &bError), -8.27);
    EXPECT_FALSE(bError);
}
