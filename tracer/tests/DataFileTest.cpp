/*
 * Checks the data file in both directions: a traced picture is written, read back and compared,
 * and damaged copies of its bytes must be refused. The fixture runs the whole conversion before
 * each test, so the files hold a real outline. Read fills a content object and reports refusals
 * through the prompter, while ReadPreviewOutline takes just the outline and returns nothing when
 * there is none. Many tests patch bytes at fixed offsets and depend on the layout staying as it
 * is.
 */
#include "tracer/DataFile.h"

#include "platform/ScriptedPrompter.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"
#include "tracer/TraceConversion.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace {

const std::string kData = VOLTARI_TEST_DATA_DIR;

// Every test gets its own conversion, folder and prompter, so files and messages of one test
// cannot reach another.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
        // m_pOutline without checking it.
        ASSERT_EQ(m_conversion.m_source.LoadBmpFile(kData + "/sq.bmp"), CDIB::loadOk);
        ASSERT_TRUE(m_conversion.Binarize());
        ASSERT_TRUE(m_conversion.Convert(0, false, false));
    }
    // EXPECT is used because the ASSERT macros work only in functions that return void. A failed
    // write therefore goes on to the read.
    std::vector<uint8_t> Saved() {
        EXPECT_TRUE(DataFile::Write(m_strPath, *m_conversion.m_pOutline, &m_conversion.m_binary,
                                    m_conversion.m_nMargin));
        return ReadFileBytes(m_strPath);
    }

    CTraceConversion m_conversion;
    CTempDir m_dir;
    // Must stay below m_dir: members are initialised in the order of declaration, and this one
    // asks m_dir for its path.
    const std::string m_strPath = m_dir.File("sq.ZMK");
    CScriptedPrompter m_prompter;
};

} // namespace

TEST_F(DataFileTest, TracedSquareReadsBackFieldForField) {
    const auto bytes = Saved();
    // Guards the fixed offsets below, the highest of which is 29.
    ASSERT_GE(bytes.size(), 30u);
    // The header is stored as a length byte, 27, followed by that many characters without a
    // closing zero. The image flag takes bytes 28 and 29, low byte first.
    EXPECT_EQ(bytes[0], 27);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 28), "Ziru for QUORVAN Version1.0");
    EXPECT_EQ(bytes[28], 1);
    EXPECT_EQ(bytes[29], 0);

    CDataFileContent content;
    ASSERT_EQ(DataFile::Read(m_strPath, content, m_prompter), DataFile::ReadResult::ok);
    EXPECT_EQ(content.outline, *m_conversion.m_pOutline);
    EXPECT_TRUE(content.bHasImage);
    EXPECT_EQ(content.binary.GetBlock(), m_conversion.m_binary.GetBlock());
    EXPECT_EQ(content.binary.GetXPelsPerMeter(), 11811);
    EXPECT_EQ(content.nMargin, 0);
    EXPECT_EQ(content.outline.GetLoopLengths(), (std::vector<int32_t>{13}));
    EXPECT_TRUE(m_prompter.Shown().empty());
}

TEST_F(DataFileTest, OutlineWithoutImageAndTheLongLengthForms) {
    const COtlObj& outline = *m_conversion.m_pOutline;
    std::vector<uint8_t> bytes = DataFile::Encode(outline, nullptr, 7);
    // Everything behind the length byte and the 27 header characters, beginning with the image
    // flag.
    const std::vector<uint8_t> body(bytes.begin() + 28, bytes.end());
    // Rebuilds the file with another way of writing the header's length. A byte of 0xFF says that
    // a 16-bit length follows, and 0xFFFF in that place says that a 32-bit one does; the reader
    // has to take all three forms for 27.
    const auto withPrefix = [&](std::vector<uint8_t> prefix) {
        prefix.insert(prefix.end(), DataFile::kHeader.begin(), DataFile::kHeader.end());
        prefix.insert(prefix.end(), body.begin(), body.end());
        return prefix;
    };
    for (const auto& bytesOfFile :
         {bytes, withPrefix({0xFF, 27, 0}), withPrefix({0xFF, 0xFF, 0xFF, 27, 0, 0, 0})}) {
        const CDataFileContent content = DataFile::Decode(bytesOfFile);
        EXPECT_EQ(content.outline, outline);
        EXPECT_FALSE(content.bHasImage);
        EXPECT_TRUE(content.binary.IsEmpty());
        EXPECT_EQ(content.nMargin, 7);
    }
}

TEST_F(DataFileTest, RefusedFilesLeaveTheContentAsItWas) {
    auto bytes = Saved();
    struct Case {
        const char* pszName;
        std::vector<uint8_t> bytes;
    };
    auto version11 = bytes;
    // Byte 27 is the last character of the header, so just the version's final digit differs.
    version11[27] = '1';
    auto hugeCount = bytes;
    // The point count sits at 38 to 41, low byte first, and becomes 0x0FFFFFFF. At nine bytes a
    // point that is over 2 GB, which the reader must refuse by comparing with what the file holds.
    hugeCount[38] = 0xFF;
    hugeCount[39] = 0xFF;
    hugeCount[40] = 0xFF;
    hugeCount[41] = 0x0F;
    // A canvas side of 0 or below would leave nothing to fit into a window.
    auto noWidth = bytes;
    std::fill(noWidth.begin() + 30, noWidth.begin() + 34, 0);
    auto negativeHeight = bytes;
    // Four bytes of 0xFF read as a height of -1.
    std::fill(negativeHeight.begin() + 34, negativeHeight.begin() + 38, 0xFF);
    const Case cases[] = {
        {"Version11", version11},
        {"CutShort", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
        {"CutInTheImage", std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2)},
        {"HugeCount", hugeCount},
        {"NoWidth", noWidth},
        {"NegativeHeight", negativeHeight},
        {"Empty", {}},
    };
    for (const Case& c : cases) {
        WriteFileBytes(m_strPath, c.bytes);
        CDataFileContent content;
        // A value that no file here contains, so any partial filling of the content before the
        // refusal would show.
        content.nMargin = 99;
        CScriptedPrompter prompter;
        prompter.QueueAnswer(IDOK);
        EXPECT_EQ(DataFile::Read(m_strPath, content, prompter), DataFile::ReadResult::refused) << c.pszName;
        ASSERT_EQ(prompter.Shown().size(), 1u) << c.pszName;
        EXPECT_EQ(prompter.Shown()[0].m_strText, "Diese Datei kann nicht geladen werden.");
        EXPECT_EQ(content.nMargin, 99) << c.pszName;
        EXPECT_EQ(content.outline.GetCount(), 0) << c.pszName;
    }
    CDataFileContent content;
    // A file that cannot be opened has its own result, apart from one that opens but holds the
    // wrong bytes.
    EXPECT_EQ(DataFile::Read(m_dir.File("missing.ZMK"), content, m_prompter),
              DataFile::ReadResult::notOpened);
}

TEST_F(DataFileTest, FailedSaveSaysSoAndLeavesTheTarget) {
    const COtlObj& outline = *m_conversion.m_pOutline;
    // The parent folder does not exist here; in the second attempt the target's name belongs to a
    // folder.
    EXPECT_FALSE(DataFile::Write(m_dir.File("missing/sq.ZMK"), outline, nullptr, 0));
    std::filesystem::create_directory(m_dir.File("folder.ZMK"));
    EXPECT_FALSE(DataFile::Write(m_dir.File("folder.ZMK"), outline, nullptr, 0));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.File("folder.ZMK")));
    // The listing also proves that neither failed attempt leaves a partly written file behind.
    EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"folder.ZMK"}));
}

TEST_F(DataFileTest, APreviewReadsTheOutlineWithOrWithoutTheHeader) {
    const auto bytes = Saved();
    const COtlObj& outline = *m_conversion.m_pOutline;
    EXPECT_EQ(DataFile::ReadPreviewOutline(m_strPath), outline);
    // Without the header and the image flag the outline starts the file.
    WriteFileBytes(m_strPath, std::vector<uint8_t>(bytes.begin() + 30, bytes.end()));
    EXPECT_EQ(DataFile::ReadPreviewOutline(m_strPath), outline);
    // Its own bytes are enough: the image and the margin may be missing.
    const size_t nOutlineEnd = 30 + 12 + 9 * size_t(outline.GetCount());
    WriteFileBytes(m_strPath, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(nOutlineEnd)));
    EXPECT_EQ(DataFile::ReadPreviewOutline(m_strPath), outline);
}

TEST_F(DataFileTest, APreviewOfWhatIsNoOutlineIsNothing) {
    const auto good = Saved();
    // The fixed seed makes the noise the same on each run, so a failure can be repeated.
    std::mt19937 rng(1075);
    std::vector<uint8_t> noise(1 << 20);
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>(rng());
    // Three whole points remain while the count still promises more.
    std::vector<uint8_t> cut(good.begin(), good.begin() + 30 + 12 + 9 * 3);
    std::vector<uint8_t> version11 = good;
    version11[27] = '1'; // read from the start, the header is no outline
    std::vector<uint8_t> noCanvas = good;
    std::fill(noCanvas.begin() + 30, noCanvas.begin() + 34, 0);
    struct CCase {
        const char* pszCase;
        std::vector<uint8_t> bytes;
    };
    for (const CCase& c :
         {CCase{"noise", noise}, CCase{"cut short in the points", cut}, CCase{"another version", version11},
          CCase{"no canvas", noCanvas}, CCase{"empty", {}}}) {
        WriteFileBytes(m_strPath, c.bytes);
        EXPECT_FALSE(DataFile::ReadPreviewOutline(m_strPath)) << c.pszCase;
    }
    EXPECT_FALSE(DataFile::ReadPreviewOutline(m_dir.File("missing.ZMK")));
    // A folder's path must give nothing too, just like a missing file.
    EXPECT_FALSE(DataFile::ReadPreviewOutline(m_dir.Path()));
    EXPECT_TRUE(m_prompter.Shown().empty());
}
