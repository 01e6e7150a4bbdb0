/*
 * Saves and loads whole documents through CDocContents and checks the stored bytes as well as the
 * result codes. The tests build contents or raw bytes, send them through the fixture's SavedBytes
 * and LoadBytes, and inspect m_loaded; small helpers put a chosen header or second block before a
 * valid body, so that one field decides the outcome. Loading also depends on shared state, namely
 * the plotter model in the settings context and the user abort flag, so a test must set these
 * before it loads. Where a save fails, the folder is checked too.
 */
#include "document/DocumentFile.h"

#include "document/tests/DocFileFixture.h"
#include "document/tests/DocTestObjects.h"
#include "model/DocFile.h"
#include "model/EllipseObject.h"
#include "model/TextObject.h"
#include "output/tests/RecordBytes.h"
#include "platform/tests/FileSizeLimit.h"

#include <numbers>
#include <unistd.h>

namespace {

// The second block of a memory-card file has this size as well.
constexpr size_t kHeaderSize = 128;
// A plotter model whose rules leave loaded registration marks as they were stored.
constexpr int kGeneralModel = 1001;

// A header with the given words and a magic that is not the system's: the magic is not checked.
std::vector<uint8_t> Header(int32_t nVersion, int32_t nKind, uint32_t nExtraLength) {
    // The text fills 16 bytes and the four words another 16: version at offset 16, kind at 20,
    // extra length at 24, then a zero. Zeros pad the rest to 128. A kind of -1 is stored as
    // 0xFFFFFFFF.
    CFieldBytes bytes;
    bytes.Text("NOT THE MAGIC!!!").Dword(static_cast<uint32_t>(nVersion)).Dword(static_cast<uint32_t>(nKind));
    bytes.Dword(nExtraLength).Dword(0);
    std::vector<uint8_t> header = bytes.Bytes();
    header.resize(kHeaderSize, 0);
    return header;
}

// Takes the first vector by value, so a caller's vector stays as it was and a temporary is not
// copied.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class DocumentFileTest : public DocFileFixture {
protected:
    // The body of an empty document: everything after its header.
    std::vector<uint8_t> EmptyBody() {
        // The body comes from a real save, so a test that puts its own header before it varies
        // nothing but the header.
        CDocContents empty;
        const std::vector<uint8_t> bytes = SavedBytes(empty);
        return {bytes.begin() + kHeaderSize, bytes.end()};
    }
    std::vector<uint8_t> JobSettingsBytes(CJobSettings& jobSettings) {
        const std::string strPath = m_dir.File("job.bin");
        CDocFile file;
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(file.Open(strPath, CDocFile::modeCreate | CDocFile::modeWrite));
        jobSettings.Write(file);
        // Closed before the file is read back, so that no written bytes are still waiting in a
        // buffer.
        file.Close();
        return ReadFileBytes(strPath);
    }
};

} // namespace

TEST_F(DocumentFileTest, AnEmptyDocumentIsTheHeaderThreeGroupsAndLoadsBackEqual) {
    // With a model that adjusted the marks on loading, the second save at the end could differ
    // from the first.
    GetSettingsContext().m_nPlotterModel = kGeneralModel;
    CDocContents empty;
    const std::vector<uint8_t> bytes = SavedBytes(empty);

    CFieldBytes expected;
    // Version 6, kind 1 and no extra length, so the body follows the header directly.
    expected.Text("QUORVANE PRT&CUT").Dword(6).Dword(1).Dword(0).Dword(0);
    std::vector<uint8_t> header = expected.Bytes();
    header.resize(kHeaderSize, 0);
    CFieldBytes body;
    // A tag's last number is a count: group 0x100 has one field, the number of layers, and group
    // 0x300 has five, 0x301 to 0x305.
    body.Tag(0x100, 0, 1).Tag(0x101, 3, 1).Dword(0);
    body.Tag(0x300, 0, 5).Tag(0x301, 3, 1).Dword(0);
    body.Tag(0x302, 4, 2).Double(0).Double(0).Tag(0x303, 4, 2).Double(297).Double(210);
    body.Tag(0x304, 4, 2).Double(0).Double(0).Tag(0x305, 4, 2).Double(0).Double(0);
    CJobSettings defaults;
    // These bytes come from the settings' own writer, so this test fixes where they stand in the
    // file and not what they contain.
    body.Append(JobSettingsBytes(defaults));
    EXPECT_EQ(bytes, Concat(header, body.Bytes()));

    ASSERT_EQ(LoadBytes(bytes), DocLoadResult::loaded);
    EXPECT_EQ(m_loaded->m_layers.GetCount(), 0u);
    EXPECT_TRUE(m_loaded->m_page.m_objects.empty());
    EXPECT_EQ(m_loaded->m_page.m_ptExtMax.x, 297.0);
    EXPECT_EQ(m_loaded->m_page.m_ptExtMax.y, 210.0);
    // Saving the loaded document again compares everything that is stored, also the fields not
    // checked one by one.
    EXPECT_EQ(SavedBytes(*m_loaded), bytes);
}

TEST_F(DocumentFileTest, ADocumentWithContentsLoadsBackEqual) {
    GetSettingsContext().m_nPlotterModel = kGeneralModel;
    CDocContents contents;
    CLayer layer;
    layer.m_strName = "Cut";
    layer.m_crColor = 0x123456;
    contents.m_layers.AddTail(layer);
    AddLine(contents.m_page, 0, 0x0000FF, 0);
    AddLine(contents.m_page, 10, 0x00FF00, -1);
    contents.m_page.m_ptExtMin = {-5.0, -7.5};
    // A changed value, as a default one would look right even if the load had skipped it.
    contents.m_jobSettings.m_cutOrder.m_nJoinDistance1 = 9;
    const std::vector<uint8_t> bytes = SavedBytes(contents);

    ASSERT_EQ(LoadBytes(bytes), DocLoadResult::loaded);
    ASSERT_EQ(m_loaded->m_layers.GetCount(), 1u);
    EXPECT_EQ(m_loaded->m_layers.GetAt(0).m_strName, "Cut");
    ASSERT_EQ(m_loaded->m_page.m_objects.size(), 2u);
    EXPECT_EQ(GroupIds(m_loaded->m_page), (std::vector<int32_t>{0, -1}));
    // The bounds are not stored: the load computes them.
    const CRectD& box = m_loaded->m_page.m_objects[1]->m_rcBounds;
    // AddLine drew the second line from (10, 0) to (20, 5), which gives exactly this box.
    EXPECT_EQ(box.minX, 10.0);
    EXPECT_EQ(box.maxX, 20.0);
    EXPECT_EQ(box.maxY, 5.0);
    EXPECT_EQ(m_loaded->m_jobSettings.m_cutOrder.m_nJoinDistance1, 9);
    EXPECT_EQ(SavedBytes(*m_loaded), bytes);
}

TEST_F(DocumentFileTest, TheLoadGivesAnEllipseItsArcBox) {
    CDocContents contents;
    auto pEllipse = std::make_unique<CEllipseObject>();
    pEllipse->m_ptCenter = {50.0, 50.0};
    // A half axis of 20 along x and a ratio of 0.5 give a half axis of 10 along y, so the quarter
    // arc runs from (70, 50) to (50, 60).
    pEllipse->m_ptAxis = {20.0, 0.0};
    pEllipse->m_dRatio = 0.5;
    pEllipse->m_dEndParam = std::numbers::pi / 2;
    pEllipse->RecalcFrame(true);
    contents.m_page.m_objects.push_back(std::move(pEllipse));
    ASSERT_EQ(LoadBytes(SavedBytes(contents)), DocLoadResult::loaded);
    ASSERT_EQ(m_loaded->m_page.m_objects.size(), 1u);
    // The cast is unchecked; it relies on the ellipse being the one object that was saved.
    const auto& ellipse = static_cast<const CEllipseObject&>(*m_loaded->m_page.m_objects[0]);
    // The quarter arc's box reaches from the centre to the arc's two ends.
    EXPECT_NEAR(ellipse.m_arcBox[0].x, 50.0, 1e-9);
    EXPECT_NEAR(ellipse.m_arcBox[0].y, 50.0, 1e-9);
    EXPECT_NEAR(ellipse.m_arcBox[2].x, 70.0, 1e-9);
    EXPECT_NEAR(ellipse.m_arcBox[2].y, 60.0, 1e-9);
}

TEST_F(DocumentFileTest, OnlyATextDrawnAsOutlinesStaysCut) {
    CDocContents contents;
    // The plain text goes in first, so it is object 0 after the load and the outlined one is
    // object 1.
    for (const bool bOutline : {false, true}) {
        auto pText = std::make_unique<CTextObject>();
        pText->SetText("Cut");
        pText->m_dHeight = 10.0;
        pText->m_bOutline = bOutline;
        // Both are stored as cut, so the difference found afterwards is made by the load.
        pText->m_bOutput = true;
        contents.m_page.m_objects.push_back(std::move(pText));
    }
    ASSERT_EQ(LoadBytes(SavedBytes(contents)), DocLoadResult::loaded);
    const auto& objects = m_loaded->m_page.m_objects;
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_FALSE(objects[0]->m_bOutput);
    EXPECT_TRUE(objects[1]->m_bOutput);
}

namespace {

// The header's words together with the file name, because the name's extension takes part in the
// decision.
struct HeaderCase {
    int32_t nVersion;
    int32_t nKind;
    uint32_t nExtraLength;
    const char* pszName;
    DocLoadResult result;
};

class DocumentHeaderTest : public DocumentFileTest, public ::testing::WithParamInterface<HeaderCase> {};

} // namespace

TEST_P(DocumentHeaderTest, HeaderRules) {
    const HeaderCase& c = GetParam();
    const std::vector<uint8_t> bytes = Concat(Header(c.nVersion, c.nKind, c.nExtraLength), EmptyBody());
    EXPECT_EQ(LoadBytes(bytes, c.pszName), c.result);
}

// The version is judged before the kind: 7 with kind 5 is a newer version, 6 with kind 5 a format
// error. Under a .ZVD name, in either letter case, kinds 5 and -1 fail while 0, 2 and 4 load;
// under .ZVT and .con the failing kinds load as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentHeaderTest,
    ::testing::Values(HeaderCase{7, 1, 0, "doc.ZVD", DocLoadResult::newerVersion},
                      HeaderCase{7, 5, 0, "doc.ZVD", DocLoadResult::newerVersion},
                      HeaderCase{6, 5, 0, "doc.ZVD", DocLoadResult::formatError},
                      HeaderCase{6, -1, 0, "doc.zvd", DocLoadResult::formatError},
                      HeaderCase{6, 5, 0, "doc.ZVT", DocLoadResult::loaded},
                      HeaderCase{6, -1, 0, "sheet.con", DocLoadResult::loaded},
                      HeaderCase{6, 4, 0, "doc.zvd", DocLoadResult::loaded},
                      HeaderCase{6, 0, 0, "doc.ZVD", DocLoadResult::loaded},
                      // Without version 6 and kind 1 an extra length announces no second block.
                      HeaderCase{5, 1, 999, "doc.ZVD", DocLoadResult::loaded},
                      HeaderCase{6, 2, 999, "doc.ZVD", DocLoadResult::loaded}));

namespace {

// A memory-card layout: the second block announces nSkip bytes of plot data and whether the body
// after them is scrambled.
std::vector<uint8_t> CardFile(const std::vector<uint8_t>& body, int32_t nSkip, bool bScramble) {
    CFieldBytes second;
    // The skip length is the block's first word, and byte 36 holds the scramble flag.
    second.Dword(static_cast<uint32_t>(nSkip));
    std::vector<uint8_t> block = second.Bytes();
    block.resize(kHeaderSize, 0);
    block[36] = bScramble ? 1 : 0;
    // A negative length would turn into a huge size in the cast, so it counts as no plot data
    // here.
    std::vector<uint8_t> plotData(static_cast<size_t>(std::max(nSkip, 0)), 0xEE);
    // Scrambling works in place, so it is done on a copy of the body.
    std::vector<uint8_t> stored = body;
    if (bScramble)
        CBufferedFile::ScrambleBytes(stored.data(), stored.size());
    // Counts the block and the plot data: a skip of 40 gives 128 + 40 = 168. It is never zero, so
    // with version 6 and kind 1 the block is announced even without plot data.
    const auto nExtra = static_cast<uint32_t>(kHeaderSize + plotData.size());
    return Concat(Concat(Concat(Header(6, 1, nExtra), block), plotData), stored);
}

} // namespace

TEST_F(DocumentFileTest, TheSecondBlockSkipsThePlotDataAndSwitchesDescramblingOn) {
    EXPECT_EQ(LoadBytes(CardFile(EmptyBody(), 40, true), "card.ZVP"), DocLoadResult::loaded);
    EXPECT_EQ(LoadBytes(CardFile(EmptyBody(), 0, false), "card.ZVP"), DocLoadResult::loaded);
    // Scrambled bytes read plainly are no document.
    EXPECT_EQ(LoadBytes(Concat(Header(6, 1, 0),
                               [&] {
                                   std::vector<uint8_t> body = EmptyBody();
                                   CBufferedFile::ScrambleBytes(body.data(), body.size());
                                   return body;
                               }())),
              DocLoadResult::formatError);
}

TEST_F(DocumentFileTest, ASkipBackwardsOrPastTheEndIsAFormatError) {
    std::vector<uint8_t> backwards = CardFile(EmptyBody(), 0, false);
    // The lowest byte comes first, so 00 FF FF FF reads as 0xFFFFFF00, which is -256 as a signed
    // number.
    backwards[kHeaderSize] = 0x00; // skip length -256
    backwards[kHeaderSize + 1] = 0xFF;
    backwards[kHeaderSize + 2] = 0xFF;
    backwards[kHeaderSize + 3] = 0xFF;
    EXPECT_EQ(LoadBytes(backwards, "card.ZVP"), DocLoadResult::formatError);

    std::vector<uint8_t> beyond = CardFile(EmptyBody(), 0, false);
    // Only the highest byte is set, to 0x7F, so the length 0x7F000000 stays positive and the end
    // of the file is what stops it.
    beyond[kHeaderSize + 3] = 0x7F; // about 2 GB
    EXPECT_EQ(LoadBytes(beyond, "card.ZVP"), DocLoadResult::formatError);
}

TEST_F(DocumentFileTest, OpenFailuresTellAMissingFileFromAnUnreadableOne) {
    CDocContents contents;
    EXPECT_EQ(contents.Load(m_dir.File("none.zvd")), DocLoadResult::notFound);
    // A folder exists but cannot be read as a document, so the result differs from that of a
    // missing file.
    EXPECT_EQ(contents.Load(m_dir.Path().string()), DocLoadResult::readError);
    if (::geteuid() == 0)
        return; // a privileged user may read any file
    const std::string strLocked = m_dir.File("locked.zvd");
    // A loadable document, so that only the missing permission can make the load fail.
    WriteFileBytes(strLocked, Concat(Header(6, 1, 0), EmptyBody()));
    ::chmod(strLocked.c_str(), 0);
    EXPECT_EQ(contents.Load(strLocked), DocLoadResult::readError);
}

TEST_F(DocumentFileTest, APaperSizeOutOfRangeHasItsOwnResult) {
    CDocContents contents;
    // The save stores this width without complaint; it is the load that refuses it.
    contents.m_jobSettings.m_output.m_paper.m_nWidth = 90000;
    EXPECT_EQ(LoadBytes(SavedBytes(contents)), DocLoadResult::paperSizeRejected);
}

namespace {

// Presses Escape at the first chance the load gives.
class CEscapeSink : public CProgressSink {
public:
    void Pump() override { g_bUserAbort = 1; }
    void Begin(std::string_view text, int) override { m_strText = text; }
    void SetRange(int, int) override {}
    void SetPos(int) override {}
    void OffsetPos(int) override {}
    void End() override { m_bEnded = true; }

    // An owned copy, as the view passed to Begin need not stay valid after the call.
    std::string m_strText;
    bool m_bEnded = false;
};

} // namespace

TEST_F(DocumentFileTest, AUserAbortCancelsTheLoad) {
    CDocContents contents;
    CLayer layer;
    layer.m_strName = "0";
    contents.m_layers.AddTail(layer);
    const std::vector<uint8_t> bytes = SavedBytes(contents);

    CEscapeSink sink;
    InstallProgressSink(&sink);
    EXPECT_EQ(LoadBytes(bytes, "escape.zvd"), DocLoadResult::cancelled);
    EXPECT_EQ(sink.m_strText, "Loading file escape.zvd (Press ESC key to cancel)");
    // A cancelled load must close its progress display just like a finished one.
    EXPECT_TRUE(sink.m_bEnded);

    // Already set: not even the open is tried.
    EXPECT_EQ(contents.Load(m_dir.File("none.zvd")), DocLoadResult::cancelled);
}

namespace {

struct MarksCase {
    int nModel;
    int nUnit;
    int32_t nCountMode;
    int32_t nPattern;
    double dLineWidth;
};

class LoadedMarksTest : public DocumentFileTest, public ::testing::WithParamInterface<MarksCase> {};

} // namespace

TEST_P(LoadedMarksTest, MarksFollowThePlotterModelChosenNow) {
    const MarksCase& c = GetParam();
    CDocContents contents;
    CRegMarkSettings& marks = contents.m_jobSettings.m_regMarks;
    marks.m_nCountMode = CRegMarkSettings::fourMarks;
    marks.m_nPattern = CRegMarkSettings::legsOutward;
    marks.m_dLineWidth = 0.3;
    const std::string strPath = m_dir.File("marks.zvd");
    // The stored marks are the same in each case, so the differences in the results come from the
    // load.
    ASSERT_EQ(contents.Save(strPath), DocSaveResult::saved);

    // Set between the save and the load, because the model at loading time is the one under test.
    GetSettingsContext().m_nPlotterModel = c.nModel;
    CDocContents loaded;
    ASSERT_EQ(loaded.Load(strPath, c.nUnit), DocLoadResult::loaded);
    const CRegMarkSettings& result = loaded.m_jobSettings.m_regMarks;
    EXPECT_EQ(result.m_nCountMode, c.nCountMode);
    EXPECT_EQ(result.m_nPattern, c.nPattern);
    EXPECT_DOUBLE_EQ(result.m_dLineWidth, c.dLineWidth);
}

// Model 1 reduces four marks to three and keeps the rest. Models 101 and 205 also turn the legs
// inward and replace the line width, here 0.5 with unit 0 and 0.508 with unit 1. Model 501 keeps
// all three values as stored.
INSTANTIATE_TEST_SUITE_P(
    Models, LoadedMarksTest,
    ::testing::Values(MarksCase{1, 0, CRegMarkSettings::threeMarks, CRegMarkSettings::legsOutward, 0.3},
                      MarksCase{101, 0, CRegMarkSettings::threeMarks, CRegMarkSettings::legsInward, 0.5},
                      MarksCase{205, 1, CRegMarkSettings::threeMarks, CRegMarkSettings::legsInward, 0.508},
                      MarksCase{501, 0, CRegMarkSettings::fourMarks, CRegMarkSettings::legsOutward, 0.3}));

TEST_F(DocumentFileTest, SavingIntoAMissingFolderCannotCreateTheFile) {
    CDocContents contents;
    EXPECT_EQ(contents.Save(m_dir.File("missing/doc.zvd")), DocSaveResult::cannotCreate);
    // The failed save has created neither the folder nor a file elsewhere in the test's directory.
    EXPECT_EQ(m_dir.Names().size(), 0u);
}

TEST_F(DocumentFileTest, ARecordThatCannotBeWrittenLeavesThePreviousFile) {
    const std::string strPath = m_dir.File("doc.zvd");
    CDocContents previous;
    ASSERT_EQ(previous.Save(strPath), DocSaveResult::saved);
    const std::vector<uint8_t> bytes = ReadFileBytes(strPath);

    CDocContents contents;
    AddLine(contents.m_page, 0);
    contents.m_layers.AddTail(CLayer{}); // a layer without a name cannot be stored
    EXPECT_EQ(contents.Save(strPath), DocSaveResult::writeFailed);
    EXPECT_EQ(ReadFileBytes(strPath), bytes);
    // One name only, so the failed save leaves no partial file beside the old document.
    EXPECT_EQ(m_dir.Names().size(), 1u);
}

TEST_F(DocumentFileTest, AWriteThatFailsHalfwayLeavesThePreviousFileByteForByte) {
    const std::string strPath = m_dir.File("doc.zvd");
    CDocContents previous;
    AddLine(previous.m_page, 0, 0x0000FF);
    ASSERT_EQ(previous.Save(strPath), DocSaveResult::saved);
    const std::vector<uint8_t> bytes = ReadFileBytes(strPath);

    CDocContents contents;
    // Enough lines to take the document past the limit of 4096 bytes, so that the write breaks off
    // midway and not at the start.
    for (int i = 0; i < 200; ++i)
        AddLine(contents.m_page, i);
    ExpectTrueUnderFileSizeLimit(4096, [&] { return contents.Save(strPath) == DocSaveResult::writeFailed; });
    EXPECT_EQ(ReadFileBytes(strPath), bytes);
    EXPECT_EQ(m_dir.Names().size(), 1u);
}
