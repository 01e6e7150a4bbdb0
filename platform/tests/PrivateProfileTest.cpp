/*
 * Exercises reading and writing of INI files through the Windows-style profile functions, each
 * test on a file in its own temporary folder. The write tests compare the whole file byte for
 * byte, so that a change to one key cannot disturb comments, spacing, line endings or other
 * sections. The read tests cover lookup, trimming, defaults and number parsing, and the last ones
 * cover writes that must be refused or must fail.
 */
#include "platform/PrivateProfile.h"

#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Reads raw bytes, so line endings reach the comparison untranslated.
std::string ReadText(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

void WriteText(const std::string& path, const std::string& text) {
    WriteFileBytes(path, {text.begin(), text.end()});
}

// Changes only the first match. If the text lacks the wanted part, the test is marked as failed
// and the text comes back unchanged, so a mistyped case cannot pass unnoticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A condition file as a user might have edited it on the other platform: CRLF, comments, odd
// spacing and case, a blank line, and a last line without its line ending.
const std::string kConditionFile = "; Cutting condition\r\n"
                                   "[Generic]\r\n"
                                   "Product=Version 5.30\r\n"
                                   "\r\n"
                                   "[settings]\r\n"
                                   "  ConditionNumber = 3  \r\n"
                                   "Speed=30\r\n"
                                   "; tuned for vinyl\r\n"
                                   "Force=\t12\r\n"
                                   "Quality=5";

// One write and its expected effect: the file afterwards must equal kConditionFile with from
// replaced by to.
struct CWriteCase {
    const char* section;
    const char* key;
    const char* value;
    const char* from; // what of the file changes
    const char* to;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CWriteCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const CWriteCase& c, std::ostream* os) {
    *os << c.section << "/" << c.key << "=" << c.value;
}

class PrivateProfileWrite : public testing::TestWithParam<CWriteCase> {};

} // namespace

TEST_P(PrivateProfileWrite, ChangesOnlyItsLine) {
    const CWriteCase& c = GetParam();
    CTempDir dir;
    const std::string path = dir.File("Vinyl.zcf");
    WriteText(path, kConditionFile);

    ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, path));
    EXPECT_EQ(ReadText(path), Replaced(kConditionFile, c.from, c.to));
    // Reading back goes through the parser, which checks that the written line is also found under
    // the spelling used for the write.
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "none", path), c.value);
}

// The lambda at the end names each test by its key, so keys must be unique among the cases and
// made only of characters that a test name allows.
INSTANTIATE_TEST_SUITE_P(
    CrlfFileWithComments, PrivateProfileWrite,
    testing::Values(
        CWriteCase{"Settings", "Speed", "45", "Speed=30\r\n", "Speed=45\r\n"},
        // The key keeps its spelling and the spacing before its value.
        CWriteCase{"SETTINGS", "conditionnumber", "7", "  ConditionNumber = 3  \r\n",
                   "  ConditionNumber = 7\r\n"},
        CWriteCase{"settings", "force", "80", "Force=\t12\r\n", "Force=\t80\r\n"},
        CWriteCase{"Settings", "Quality", "", "Quality=5", "Quality="},
        CWriteCase{"Generic", "Product", "Version 6", "Product=Version 5.30\r\n", "Product=Version 6\r\n"},
        // A new key follows the section's last key, the last line gaining its line ending.
        CWriteCase{"Settings", "Blade", "60", "Quality=5", "Quality=5\r\nBlade=60\r\n"},
        CWriteCase{"Generic", "Maker", "x", "Product=Version 5.30\r\n\r\n",
                   "Product=Version 5.30\r\nMaker=x\r\n\r\n"},
        // A new section goes to the end, after a blank line.
        CWriteCase{"Tool", "Offset", "0.25", "Quality=5", "Quality=5\r\n\r\n[Tool]\r\nOffset=0.25\r\n"}),
    [](const testing::TestParamInfo<CWriteCase>& info) { return std::string(info.param.key); });

// In [A] the new key lands right after x=1, leaving the comment with the section it introduces.
// [Empty] has no key to follow, so there it comes straight after the header. The file uses bare
// LF, and the added lines do too.
TEST(PrivateProfile, NewKeyGoesBeforeTheBlankLinesAndCommentsThatCloseItsSection) {
    CTempDir dir;
    const std::string path = dir.File("a.ini");
    WriteText(path, "[A]\nx=1\n; about the next section\n\n[B]\ny=2\n[Empty]\n\n[C]\n");

    ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", path));
    ASSERT_TRUE(WritePrivateProfileString("Empty", "k", "v", path));
    EXPECT_EQ(ReadText(path), "[A]\nx=1\nz=3\n; about the next section\n\n[B]\ny=2\n[Empty]\nk=v\n\n[C]\n");
}

// The blocks [A] and [a] count as one section. The existing y is changed where it stands, in the
// second block, while the new w joins the end of the first.
TEST(PrivateProfile, RepeatedSectionIsSearchedInEveryBlockAndGrowsInItsFirst) {
    CTempDir dir;
    const std::string path = dir.File("a.ini");
    WriteText(path, "[A]\nx=1\n[B]\nq=0\n[a]\ny=2\n");

    EXPECT_EQ(GetPrivateProfileInt("A", "y", -1, path), 2);
    ASSERT_TRUE(WritePrivateProfileString("A", "y", "5", path));
    ASSERT_TRUE(WritePrivateProfileString("A", "w", "6", path));
    EXPECT_EQ(ReadText(path), "[A]\nx=1\nw=6\n[B]\nq=0\n[a]\ny=5\n");
}

// The first write creates the file and the second adds a section to it. With no existing line
// endings to follow, both use CRLF.
TEST(PrivateProfile, MissingFileIsCreatedWithWindowsLineEndings) {
    CTempDir dir;
    const std::string path = dir.File("New.zcf");

    ASSERT_TRUE(WritePrivateProfileString("Generic", "Product", "Version 5.30", path));
    ASSERT_TRUE(WritePrivateProfileInt("Settings", "Speed", 30, path));
    EXPECT_EQ(ReadText(path), "[Generic]\r\nProduct=Version 5.30\r\n\r\n[Settings]\r\nSpeed=30\r\n");
}

TEST(PrivateProfile, IntWriteIsUnsignedTextThatReadsBackAsTheSameInt) {
    CTempDir dir;
    const std::string path = dir.File("a.ini");

    // The cast gives 4294967295, which is stored as such; reading it into a 32-bit int takes off
    // 4294967296 and returns -1.
    ASSERT_TRUE(WritePrivateProfileInt("Settings", "ConditionNumber", static_cast<unsigned>(-1), path));
    EXPECT_EQ(GetPrivateProfileString("Settings", "ConditionNumber", "", path), "4294967295");
    EXPECT_EQ(GetPrivateProfileInt("Settings", "ConditionNumber", 1, path), -1);
}

TEST(PrivateProfile, LookupsIgnoreCaseAndLayout) {
    CTempDir dir;
    const std::string path = dir.File("a.ini");
    // The text opens with a UTF-8 byte order mark, which must not hide the first header, and that
    // header has blanks inside its brackets.
    WriteText(path, "\xEF\xBB\xBF[ Generic ]\n"
                    "Product = \"Version 5.30\" \n"
                    "Path='C:\\Cut'\n"
                    "Formula=a=b\n"
                    ";Hidden=1\n"
                    "Lonely\n"
                    "Empty=\n"
                    "[Other]\n"
                    "Hidden=2\n");

    // "Formula" shows that the value begins after the first "=" and may hold more of them.
    // "Hidden" is a comment in one section and a key in the other, so a search that ignored either
    // rule would return the wrong text.
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Generic", "Product", "Version 5.30"}, // trimmed, one pair of quotes taken off
        {"GENERIC", "product", "Version 5.30"},
        {"generic", "PATH", "C:\\Cut"},
        {"Generic", "Formula", "a=b"},
        {"Generic", "Empty", ""},
        {"Generic", "Hidden", "default"}, // a comment is no key
        {"Generic", "Lonely", "default"}, // nor a line without "="
        {"Other", "hidden", "2"},
        {"Missing", "Product", "default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "default", path), c.expected)
            << c.section << "/" << c.key;
}

// The trimming applies to the caller's default as well, so a default of one blank comes back
// empty.
TEST(PrivateProfile, MissingValueGivesTheDefaultWithoutTrailingBlanks) {
    CTempDir dir;
    EXPECT_EQ(GetPrivateProfileString("A", "b", "Default.zcf  ", dir.File("none.ini")), "Default.zcf");
    EXPECT_EQ(GetPrivateProfileString("A", "b", " ", dir.File("none.ini")), "");
}

TEST(PrivateProfile, IntReadTakesTheLeadingInteger) {
    CTempDir dir;
    const std::string path = dir.File("a.ini");
    WriteText(path, "[Settings]\n"
                    "a=30abc\n"
                    "b=abc\n"
                    "c=-5\n"
                    "d=+7\n"
                    "e=  42  \n"
                    "f=\"12\"\n"
                    "g=4294967306\n"
                    "h=-\n"
                    "i=\n");

    // The default of 99 keeps two outcomes apart: text without a leading number, like "abc" or a
    // lone "-", reads as 0, while a missing or empty value gives 99. For g, 4294967306 less
    // 4294967296 leaves 10.
    const struct {
        const char* key;
        int expected;
    } cases[] = {
        {"a", 30},       {"b", 0},  {"c", -5}, {"d", 7}, {"e", 42}, {"f", 12}, {"g", 10}, // wraps at 32 bits
        {"h", 0},        {"i", 99}, // an empty value reads as missing
        {"missing", 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("Settings", c.key, 99, path), c.expected) << c.key;
    EXPECT_EQ(GetPrivateProfileInt("Nowhere", "a", 99, path), 99);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "a", 99, dir.File("none.ini")), 99);
}

// Each absent key returns the default passed with the call, and Speed is asked for with 0, so its
// 30 can only come from the file.
TEST(PrivateProfile, ConditionFileWithOnlySpeedReadsItsDefaults) {
    CTempDir dir;
    const std::string path = dir.File("Thin.zcf");
    WriteText(path, "[Settings]\r\nSpeed=30\r\n");

    EXPECT_EQ(GetPrivateProfileInt("Settings", "ConditionNumber", 1, path), 1);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Speed", 0, path), 30);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Force", 0, path), 0);
}

TEST(PrivateProfile, NamesAndValuesThatCouldNotBeReadBackAreRefused) {
    CTempDir dir;
    const std::string path = dir.File("a.ini");
    WriteText(path, kConditionFile);

    // Each case would be read back as something else: ";Speed" as a comment, "[Speed" as a header,
    // "Sp=eed" as the key "Sp", and outer blanks would be trimmed away. A line break would start a
    // new line, so "1\r\n[X]" would add a section of its own.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Settings", "", "1"},        {"Settings", " Speed", "1"},       {"Settings", "Sp=eed", "1"},
        {"Settings", ";Speed", "1"},  {"Settings", "[Speed", "1"},       {"Sett]ings", "Speed", "1"},
        {"Settings ", "Speed", "1"},  {"Settings", "Speed", "1\r\n[X]"}, {"Settings", "Sp\need", "1"},
        {"Set\ntings", "Speed", "1"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, path)) << c.section << "/" << c.key;
    // Checked once after all the refusals: none of them may have touched a byte.
    EXPECT_EQ(ReadText(path), kConditionFile);
}

TEST(PrivateProfile, WriteFailsWhereNoFileCanBe) {
    CTempDir dir;
    // A missing folder makes the write fail; it is not created along the way, as the next check
    // confirms.
    EXPECT_FALSE(WritePrivateProfileString("A", "b", "c", dir.File("no-folder/a.ini")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("no-folder")));

    // Here the path exists but is a folder, which must survive the failed write.
    std::filesystem::create_directory(dir.File("folder.ini"));
    EXPECT_FALSE(WritePrivateProfileString("A", "b", "c", dir.File("folder.ini")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.ini")));
}
