/*
 * Checks the memory-card file from the save command down to its bytes. The command asks for a
 * name, runs the output job for the plot data and joins that with the saved document into one
 * card: two headers of 128 bytes, the scrambled plot data, then the scrambled document without its
 * own header. The tests drive this through the fixture's host, whose dialog and message answers
 * must be queued before the command runs. Failures are checked by what stays on disk: the older
 * card unchanged and no temporary file left in either folder.
 */
#include "document/CardFile.h"

#include "common/SettingsContext.h"
#include "document/CardFileJoiner.h"
#include "document/CardFileName.h"
#include "document/DocScrambler.h"
#include "document/tests/OutputJobFixture.h"
#include "platform/file/BufferedFile.h"
#include "model/LineObject.h"
#include "output/PlotWriter.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/FileSizeLimit.h"
#include "platform/tests/ScopedVariable.h"
#include "platform/tests/TempDir.h"

#include <functional>
#include <gmock/gmock.h>
#include <unistd.h>

namespace {

using ::testing::ElementsAre;

// Reads a little-endian value without a bounds check, so the caller makes sure that four bytes
// follow the offset.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t nOffset) {
    return static_cast<uint32_t>(bytes[nOffset] | bytes[nOffset + 1] << 8 | bytes[nOffset + 2] << 16 |
                                 bytes[nOffset + 3] << 24);
}

// Works on a copy of the bytes from nFrom up to but not including nTo. Scrambling the stored bytes
// once more gives the plain ones, so no separate inverse is needed.
std::vector<uint8_t> Descrambled(const std::vector<uint8_t>& bytes, size_t nFrom, size_t nTo) {
    std::vector<uint8_t> plain(bytes.begin() + static_cast<std::ptrdiff_t>(nFrom),
                               bytes.begin() + static_cast<std::ptrdiff_t>(nTo));
    CBufferedFile::ScrambleBytes(plain.data(), plain.size());
    return plain;
}

// The line document of the output job for model 103, which cuts from a card, with the temporary
// folder of its own so that left-over temporary files show.
class CardFile : public OutputJobFixture {
protected:
    // The model is set before the paths are prepared and laid out, so that both steps run with the
    // card model in the settings.
    CardFile() {
        GetSettingsContext().m_nPlotterModel = 103;
        m_doc.PrepareCutPaths();
        Layout();
        m_doc.SetPlotterOutput(&m_output);
    }

    // Save to SD Card under the name, answering the failure's message when one comes.
    void SaveToCard(const std::string& strPath, bool bFails = false) {
        // The answers are queued first because the command asks for them while it runs; one queued
        // for a message that never comes would be left over for the next one.
        m_host.m_saveAnswers.push_back(strPath);
        if (bFails)
            m_host.m_prompter.QueueAnswer(IDOK);
        m_doc.OnFileSaveToCard();
    }
    std::string CardPath() const { return m_dir.File("LINE.ZVP"); }

    CTempDir m_dir;
    CTempDir m_tmp;
    // Takes its value from m_tmp, so it must be declared after it.
    CScopedVariable m_tmpdir{"TMPDIR", m_tmp.Path().c_str()};
};

TEST_F(CardFile, TheCardCarriesTheJobsStreamAndTheDocumentsBody) {
    const std::string strDocument = m_dir.File("line.ZVD");
    // Saved before the card, to have the document's bytes to compare the card's last part with;
    // the card then takes over as the document's path, as checked at the end.
    ASSERT_TRUE(m_doc.OnSaveDocument(strDocument));
    SaveToCard(CardPath());
    ASSERT_TRUE(m_host.m_prompter.Shown().empty());

    ASSERT_EQ(m_host.m_saveRequests.size(), 1u);
    const SaveFileRequest& request = m_host.m_saveRequests[0];
    EXPECT_EQ(request.nFilterId, 626u);
    EXPECT_EQ(request.nTitleId, 1502u);
    EXPECT_EQ(request.strDefaultExtension, ".ZVP");
    EXPECT_EQ(request.strProposedName, "");
    EXPECT_TRUE(request.bOverwritePrompt);

    // The stream the job loop writes for a card of this document.
    const std::string strStream = m_dir.File("stream");
    // Running the job a second time gives the reference stream, which relies on the job writing
    // the same bytes for an unchanged document.
    ASSERT_TRUE(m_output.OutputToCard(strStream));
    const std::vector<uint8_t> stream = ReadFileBytes(strStream);
    // The file route of the small-cutter header puts the orientation before the line's page.
    EXPECT_EQ(std::string(stream.begin(), stream.end()), std::string("FN0,\x03") + kLinePage);

    const std::vector<uint8_t> card = ReadFileBytes(CardPath());
    const std::vector<uint8_t> document = ReadFileBytes(strDocument);
    // Stops here when the two headers are not complete, since the fixed offsets below would read
    // past the end.
    ASSERT_GE(card.size(), 256u);
    // The second header starts at 128 with the length of the plot data.
    const uint32_t nL = U32At(card, 128);
    EXPECT_EQ(std::string(card.begin(), card.begin() + 16), "QUORVANE PRT&CUT");
    EXPECT_EQ(U32At(card, 16), 6u);
    EXPECT_EQ(U32At(card, 20), 1u);
    // The second header and the plot data together. Counted from the end of the first header, this
    // is where the document's body begins: with 1000 bytes of plot data it holds 1128, and the
    // body starts at 128 + 1128 = 1256.
    EXPECT_EQ(U32At(card, 24), nL + 128);
    EXPECT_EQ(U32At(card, 28), 0u);
    EXPECT_EQ(card[164] & 1, 1);
    ASSERT_EQ(nL, stream.size());
    // The document's own 128-byte header is left out of the card, hence the subtraction.
    ASSERT_EQ(card.size(), 256 + nL + document.size() - 128);
    EXPECT_EQ(Descrambled(card, 256, 256 + nL), stream);
    EXPECT_EQ(Descrambled(card, 256 + nL, card.size()),
              std::vector<uint8_t>(document.begin() + 128, document.end()));

    // The second header carries the job header's design bounds and the scrambled zeros.
    CPlotWriter::SdJobHeader jobHeader;
    CPlotWriter().FillSdJobHeader(jobHeader, m_doc.m_page, m_doc.m_jobSettings, 103);
    // The 32 bytes keep their place relative to the header: offset 4 of the job header is 128 + 4
    // = 132 in the card.
    EXPECT_TRUE(std::equal(jobHeader.begin() + 4, jobHeader.begin() + 36, card.begin() + 132));
    std::array<uint8_t, 16> hidden;
    // Filled with ones first, so that the zeros expected below must come from Gather and not from
    // the initial value.
    hidden.fill(0xFF);
    CDocScrambler::Gather(std::span<const uint8_t, 16>(card.data() + 192, 16), hidden.data(), 16);
    EXPECT_EQ(hidden, (std::array<uint8_t, 16>{}));

    EXPECT_EQ(m_doc.GetPathName(), CardPath());
    EXPECT_FALSE(m_doc.m_bCardOutput);
    EXPECT_THAT(m_tmp.Names(), ElementsAre());
}

TEST_F(CardFile, TheCardReopensWithTheLineAndIsNeverSavedInPlace) {
    SaveToCard(CardPath());
    ASSERT_TRUE(std::filesystem::exists(CardPath()));

    // A second document on the same host, so its dialog request is added to the one the card save
    // already made.
    CKELMORNDoc reopened(m_host);
    ASSERT_TRUE(reopened.OnOpenDocument(CardPath()));
    ASSERT_EQ(reopened.m_page.m_objects.size(), 1u);
    const auto* pLine = dynamic_cast<const CLineObject*>(reopened.m_page.m_objects[0].get());
    ASSERT_NE(pLine, nullptr);
    EXPECT_EQ(pLine->m_ptStart.x, 0.0);
    EXPECT_EQ(pLine->m_ptStart.y, 0.0);
    EXPECT_EQ(pLine->m_ptEnd.x, 297.0);
    EXPECT_EQ(pLine->m_ptEnd.y, 210.0);
    EXPECT_FALSE(reopened.m_bNeedsSaveAs);

    const std::vector<uint8_t> card = ReadFileBytes(CardPath());
    // No name means that the dialog is cancelled.
    m_host.m_saveAnswers.push_back(std::nullopt);
    reopened.OnFileSave();
    ASSERT_EQ(m_host.m_saveRequests.size(), 2u);
    // A plain save of a reopened card asks for a name with filter 620, not the card's 626, and
    // proposes none; the cancelled dialog then leaves the card's bytes alone.
    EXPECT_EQ(m_host.m_saveRequests[1].nFilterId, 620u);
    EXPECT_EQ(m_host.m_saveRequests[1].strProposedName, "");
    EXPECT_EQ(ReadFileBytes(CardPath()), card);
}

// A failed output, or one that wrote nothing, must not make a card without plot data.
TEST_F(CardFile, AFailedOrEmptyOutputLeavesTheOlderCardAsItWas) {
    // Each fault changes the settings so that the job either fails or, with no copies, ends
    // without writing a byte; both must lead to the same message.
    const struct {
        const char* pszCase;
        std::function<void(CSettingsContext&, COutputSettings&)> fault;
    } rows[] = {
        {"unknown step size", [](CSettingsContext& context, COutputSettings&) { context.m_nStepSize = -1; }},
        {"no copies", [](CSettingsContext&, COutputSettings& output) { output.m_nCopies = 0; }},
    };
    const std::vector<uint8_t> older{'o', 'l', 'd', 0, 1, 2};
    for (const auto& row : rows) {
        // Both settings are copied before the fault and put back after the row, so that each row
        // has only its own fault.
        const CSettingsContext savedContext = GetSettingsContext();
        const COutputSettings savedOutput = m_doc.m_jobSettings.m_output;
        WriteFileBytes(CardPath(), older);
        row.fault(GetSettingsContext(), m_doc.m_jobSettings.m_output);
        // The prompter keeps the messages of earlier rows, so one new message is counted from
        // here.
        const size_t nShown = m_host.m_prompter.Shown().size();
        SaveToCard(CardPath(), true);
        ASSERT_EQ(m_host.m_prompter.Shown().size(), nShown + 1) << row.pszCase;
        EXPECT_EQ(m_host.m_prompter.Shown().back().m_stringId, 1625u) << row.pszCase;
        EXPECT_EQ(ReadFileBytes(CardPath()), older) << row.pszCase;
        // The card's folder is checked too, because a half-written file could also be left beside
        // the card.
        EXPECT_THAT(m_dir.Names(), ElementsAre("LINE.ZVP")) << row.pszCase;
        EXPECT_THAT(m_tmp.Names(), ElementsAre()) << row.pszCase;
        EXPECT_FALSE(m_doc.m_bCardOutput);
        GetSettingsContext() = savedContext;
        m_doc.m_jobSettings.m_output = savedOutput;
    }
    // The older card has to go first, or its mere presence would pass the check below.
    std::filesystem::remove(CardPath());
    SaveToCard(CardPath());
    EXPECT_TRUE(std::filesystem::exists(CardPath())) << "the faults were put back";
}

TEST_F(CardFile, AFailedJoinLeavesTheOlderCardAsItWas) {
    // Kept out of the card's folder, so that the listings of that folder below show nothing but
    // the card.
    const std::string strDocument = m_tmp.File("doc");
    ASSERT_TRUE(m_doc.OnSaveDocument(strDocument));
    const std::vector<uint8_t> document = ReadFileBytes(strDocument);
    // No value means that the plot file does not exist, while an empty vector makes a file of zero
    // bytes. The third row has usable plot data, but its document ends at 100 bytes, short of the
    // 128-byte header.
    const struct {
        const char* pszCase;
        std::vector<uint8_t> documentBytes;
        std::optional<std::vector<uint8_t>> plotBytes;
    } rows[] = {
        {"no plot data file", document, std::nullopt},
        {"empty plot data", document, std::vector<uint8_t>{}},
        {"document cut inside its header", std::vector<uint8_t>(document.begin(), document.begin() + 100),
         std::vector<uint8_t>{'F', 'N', '0', ','}},
    };
    const std::vector<uint8_t> older{'o', 'l', 'd'};
    for (const auto& row : rows) {
        // A new folder for each row, so that the plot file of one row cannot stand in for the
        // missing one of another.
        CTempDir inputs;
        WriteFileBytes(inputs.File("doc"), row.documentBytes);
        if (row.plotBytes)
            WriteFileBytes(inputs.File("plot"), *row.plotBytes);
        WriteFileBytes(CardPath(), older);
        EXPECT_EQ(JoinCardFile(CardPath(), inputs.File("doc"), inputs.File("plot"), m_doc.m_page,
                               m_doc.m_jobSettings),
                  DocSaveResult::writeFailed)
            << row.pszCase;
        EXPECT_EQ(ReadFileBytes(CardPath()), older) << row.pszCase;
        EXPECT_THAT(m_dir.Names(), ElementsAre("LINE.ZVP")) << row.pszCase;
    }
    // A write that fails halfway through the card: a file-size limit stops it, also for a
    // privileged user, in a child process that keeps the limit to itself.
    CTempDir inputs;
    WriteFileBytes(inputs.File("doc"), document);
    // Large enough that the card must pass the limit: 256 + 65536 bytes against 4096. The inputs
    // are written before the limit applies.
    WriteFileBytes(inputs.File("plot"), std::vector<uint8_t>(65536, 'D'));
    const auto join = [&] {
        return JoinCardFile(CardPath(), inputs.File("doc"), inputs.File("plot"), m_doc.m_page,
                            m_doc.m_jobSettings);
    };
    // The comparison is made inside the callback and only its truth is reported; the older card is
    // then checked on disk from the test itself.
    ExpectTrueUnderFileSizeLimit(4096, [&] { return join() == DocSaveResult::writeFailed; });
    EXPECT_EQ(ReadFileBytes(CardPath()), older);
    EXPECT_THAT(m_dir.Names(), ElementsAre("LINE.ZVP"));

    // The same inputs join without the limit.
    EXPECT_EQ(join(), DocSaveResult::saved);
    EXPECT_EQ(ReadFileBytes(CardPath()).size(), 256 + 65536 + document.size() - 128);
}

TEST_F(CardFile, AnUnusableNameAsksAgainAndCancelEndsTheCommand) {
    // The answers are used in this order: a name with a question mark, OK to the message, then a
    // cancelled second dialog.
    m_host.m_saveAnswers.push_back(m_dir.File("what?.ZVP"));
    m_host.m_prompter.QueueAnswer(IDOK);
    m_host.m_saveAnswers.push_back(std::nullopt);
    m_doc.OnFileSaveToCard();
    EXPECT_THAT(m_host.ShownIds(), ElementsAre(1676u));
    EXPECT_EQ(m_host.m_prompter.Shown()[0].m_strText, "Contains characters that cannot be used.");
    // Two requests show that the dialog came back after the message instead of the command ending
    // there.
    EXPECT_EQ(m_host.m_saveRequests.size(), 2u);
    EXPECT_THAT(m_dir.Names(), ElementsAre());
}

TEST(CardFileName, OnlyNamesOfSingleBytesWithoutTheNineCharactersAreUsable) {
    const CSettingsContext saved = GetSettingsContext();
    // The same name can be usable in one language and not in the other, so the language is part of
    // each row. The names are given without folder or extension.
    const struct {
        const char* pszName;
        bool bJapanese;
        bool bUsable;
    } rows[] = {
        {"Line", false, true},
        {"with spaces", false, true},
        {"Caf\xC3\xA9", false, true},              // one byte of the Western code page
        {"Caf\xC3\xA9", true, false},              // none of the Japanese one
        {"\xEF\xBD\xB1", true, true},              // a half-width katakana is one byte there
        {"\xE6\x97\xA5\xE6\x9C\xAC", true, false}, // double-byte characters
        {"\xE6\x97\xA5", false, false},
        {"\xC3", false, false}, // broken UTF-8
        {"a?b", false, false},
        {"a:b", false, false},
        {"a*b", false, false},
        {"a\\b", false, false},
        {"a\"b", false, false},
        {"a<b", false, false},
        {"a>b", false, false},
        {"a|b", false, false},
        {"a/b", false, false},
    };
    for (const auto& row : rows) {
        GetSettingsContext().m_nLanguageId = row.bJapanese ? CSettingsContext::kJapaneseLanguageId : 1033;
        // An EXPECT lets the loop go on after a mismatch, so the shared settings are still put
        // back at the end.
        EXPECT_EQ(IsUsableCardName(row.pszName), row.bUsable) << row.pszName;
    }
    GetSettingsContext() = saved;
}

TEST_F(CardFile, SaveToCardIsEnabledOnlyForTheModelsThatCutFromACard) {
    for (const int nModel : {103, 104, 105, 106, 204, 205}) {
        // The model is changed after the document was made, so the command has to look at the
        // current setting each time it is asked.
        GetSettingsContext().m_nPlotterModel = nModel;
        EXPECT_TRUE(m_doc.OnUpdateFileSaveToCard()) << nModel;
    }
    // Includes direct neighbours of the card models, such as 102, 107, 203 and 206, which a check
    // by range could let through.
    for (const int nModel : {0, 1, 2, 101, 102, 107, 201, 202, 203, 206, 501, 503, 1001, 1002}) {
        GetSettingsContext().m_nPlotterModel = nModel;
        EXPECT_FALSE(m_doc.OnUpdateFileSaveToCard()) << nModel;
    }
}

} // namespace
