/*
 * Runs a document through opening, saving, closing and creating, with real files in the fixture's
 * folder and the fake host in place of the user. A test queues the answers first, calls the
 * document, then reads the messages and host calls that resulted. Several tests load the written
 * file again through CDocContents, which shows what is stored without the preparation a document
 * does on opening. The later tests cover registration marks, layers, output bounds and cut flags
 * directly on the document's page and job settings.
 */
#include "document/KELMORNDoc.h"

#include "common/StringTable.h"
#include "document/tests/DocFileFixture.h"
#include "document/tests/DocTestObjects.h"
#include "document/tests/FakeDocumentHost.h"
#include "model/DrawObject.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// The host is declared before the document because the document is built on a reference to it;
// members are destroyed in reverse, so the host also outlives the document.
class KELMORNDocTest : public DocFileFixture {
protected:
    // A document file on disk with the contents.
    std::string SaveFile(CDocContents& contents, const std::string& strName) {
        // The save is checked with EXPECT because ASSERT cannot be used in a function that returns
        // a value.
        const std::string strPath = m_dir.File(strName);
        EXPECT_EQ(contents.Save(strPath), DocSaveResult::saved);
        return strPath;
    }
    // A document opened from a file with three lines, the first two red and grouped.
    std::string GroupedFile() {
        // The third line has another colour and no group id, so the file gives two colour rows and
        // one group of two.
        CDocContents contents;
        AddLine(contents.m_page, 0, 0x0000FF, 0);
        AddLine(contents.m_page, 10, 0x0000FF, 0);
        AddLine(contents.m_page, 20, 0x00FF00);
        return SaveFile(contents, "grouped.zvd");
    }

    CFakeDocumentHost m_host;
    CKELMORNDoc m_doc{m_host};
};

} // namespace

TEST_F(KELMORNDocTest, EveryFailureResultShowsItsMessage) {
    struct Row {
        DocLoadResult result;
        uint32_t nId;
        const char* pszText;
    };
    // The last row casts a bare 7 and expects the general load message 1622, the same as for
    // readError.
    const Row rows[] = {
        {DocLoadResult::outOfMemory, 1617, "Insufficient working memory or disk space."},
        {DocLoadResult::notFound, 1618, "The file cannot be found."},
        {DocLoadResult::readError, 1622, "The file cannot be loaded."},
        {DocLoadResult::formatError, 1619, "There is an error in the file contents."},
        {DocLoadResult::noValidData, 1620, "No valid data."},
        {DocLoadResult::cancelled, 1621, "File loading aborted."},
        {DocLoadResult::newerVersion, 1626,
         "This is new version of file.\nThis file cannot be read by this software."},
        {DocLoadResult::paperSizeRejected, 1689,
         "This file is outside the range of the paper size which can be drawn up."},
        {static_cast<DocLoadResult>(7), 1622, "The file cannot be loaded."},
    };
    for (const Row& row : rows) {
        // Queued before each report, since the report shows its message at once and needs the
        // answer then.
        m_host.m_prompter.QueueAnswer(IDOK);
        m_doc.ReportLoadFailure(row.result);
        ASSERT_FALSE(m_host.m_prompter.Shown().empty());
        // The prompter keeps the messages of the earlier rows, so the newest one is at the back.
        const CShownPrompt& shown = m_host.m_prompter.Shown().back();
        EXPECT_EQ(shown.m_stringId, row.nId);
        EXPECT_EQ(shown.m_strText, row.pszText);
        EXPECT_EQ(shown.m_buttons, PromptButtons::ok);
    }
    const struct {
        DocSaveResult result;
        uint32_t nId;
        const char* pszText;
    } saveRows[] = {
        {DocSaveResult::outOfMemory, 1617, "Insufficient working memory or disk space."},
        {DocSaveResult::cannotCreate, 1624, "A file cannot be created."},
        {DocSaveResult::writeFailed, 1625, "Cannot write to file."},
    };
    for (const auto& row : saveRows) {
        m_host.m_prompter.QueueAnswer(IDOK);
        m_doc.ReportSaveFailure(row.result);
        const CShownPrompt& shown = m_host.m_prompter.Shown().back();
        EXPECT_EQ(shown.m_stringId, row.nId);
        EXPECT_EQ(shown.m_strText, row.pszText);
    }
    // No answers are queued from here on; the count has to stay the same through the four reports
    // that follow.
    const size_t nShown = m_host.m_prompter.Shown().size();
    // The success values are not failures and show nothing, even outside a conversion.
    m_doc.ReportLoadFailure(DocLoadResult::loaded);
    m_doc.ReportSaveFailure(DocSaveResult::saved);
    // The conversion run from the command line shows nothing.
    m_host.m_bCommandLineConversion = true;
    m_doc.ReportLoadFailure(DocLoadResult::formatError);
    m_doc.ReportSaveFailure(DocSaveResult::cannotCreate);
    EXPECT_EQ(m_host.m_prompter.Shown().size(), nShown);
}

TEST_F(KELMORNDocTest, OpeningADocumentPreparesItForEditing) {
    // Set before the open, because opening works out the carrier sheet from the plotter model.
    GetSettingsContext().m_nPlotterModel = 104;
    const std::string strPath = GroupedFile();
    ASSERT_TRUE(m_doc.OnOpenDocument(strPath));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_FALSE(m_doc.m_bNeedsSaveAs);
    EXPECT_FALSE(m_doc.m_bLoading);
    EXPECT_EQ(m_doc.m_jobSettings.m_output.m_bCarrierSheet, 1); // model 104 cuts on a carrier sheet
    ASSERT_EQ(m_doc.m_groups.GetCount(), 1u);
    EXPECT_EQ(m_doc.m_groups.GetAt(0).GetIndices(), (std::vector<int32_t>{0, 1}));
    // Opening moves the ids from the page into m_groups, so the objects themselves read as loose.
    EXPECT_EQ(GroupIds(m_doc.m_page), (std::vector<int32_t>{-1, -1, -1}));
    // Three lines but two colours: the red lines share one row.
    EXPECT_EQ(m_doc.m_jobSettings.m_cutLines.m_colorRows.size(), 2u);
    EXPECT_EQ(m_doc.m_selection.m_ptExtMax.x, m_doc.m_page.m_ptExtMax.x);
    // The page is A4 lying on its side, 297 mm wide. The printer paper asked for below is the same
    // sheet upright, in tenths of a millimetre.
    EXPECT_EQ(m_doc.m_jobSettings.m_output.m_dDocWidth, 297.0);
    // The stored printer paper is unset: the printer paper that holds the A4 paper is chosen.
    EXPECT_TRUE(m_host.WasAsked("SelectFittingPrinterPaper 2100x2970"));
    // This checks that the calls came, not their order. The next check pins down the one position
    // that matters: EndOpen comes last, after the printer work.
    EXPECT_THAT(m_host.m_calls,
                ::testing::IsSupersetOf({"BeginOpen", "ApplyPrinterSettings", "FindPlotterPrinter"}));
    EXPECT_EQ(m_host.m_calls.back(), "EndOpen");
    EXPECT_TRUE(m_host.m_prompter.Shown().empty());
}

TEST_F(KELMORNDocTest, ExtensionsAreRecognisedWithoutRegardToCase) {
    CDocContents contents;
    // The same valid contents are saved under each name in this test, so the extension alone
    // decides the outcome.
    EXPECT_TRUE(m_doc.OnOpenDocument(SaveFile(contents, "lower.zvd")));
    CKELMORNDoc card(m_host);
    EXPECT_TRUE(card.OnOpenDocument(SaveFile(contents, "card.Zvp")));
    for (const char* pszName : {"template.ZVT", "sheet.CON"}) {
        CKELMORNDoc doc(m_host);
        // The two extensions are refused with message 1623 although the contents would load.
        m_host.m_prompter.QueueAnswer(IDOK);
        EXPECT_FALSE(doc.OnOpenDocument(SaveFile(contents, pszName))) << pszName;
        EXPECT_EQ(m_host.ShownIds().back(), 1623u) << pszName;
    }
    // A drawing-exchange file is read as one, whatever it holds.
    CKELMORNDoc drawing(m_host);
    m_host.m_prompter.QueueAnswer(IDOK);
    // The contents are a valid document, but the extension sends them to the drawing-exchange
    // reader, which finds a format error.
    EXPECT_FALSE(drawing.OnOpenDocument(SaveFile(contents, "drawing.dxf")));
    EXPECT_EQ(m_host.ShownIds().back(), 1619u);
}

TEST_F(KELMORNDocTest, AFailedOpenShowsItsMessageAndReleasesTheWindow) {
    m_host.m_prompter.QueueAnswer(IDOK);
    EXPECT_FALSE(m_doc.OnOpenDocument(m_dir.File("missing.zvd")));
    EXPECT_THAT(m_host.ShownIds(), ElementsAre(1618u));
    EXPECT_FALSE(m_doc.m_bLoading);
    // The whole list is compared: a failed open must not go on to the printer calls, yet still
    // ends both the wait cursor and the open.
    EXPECT_THAT(m_host.m_calls, ElementsAre("BeginOpen", "BeginWaitCursor", "EndWaitCursor", "EndOpen"));
}

TEST_F(KELMORNDocTest, HeaderRulesReachTheUser) {
    CDocContents contents;
    // A good file serves as the pattern, so that each case below differs from a readable file in
    // one byte.
    const std::vector<uint8_t> bytes = ReadFileBytes(SaveFile(contents, "good.zvd"));
    const struct {
        size_t nOffset; // of the header word changed
        uint8_t nValue;
        const char* pszName;
        uint32_t nMessageId;
    } cases[] = {
        {16, 7, "newer.zvd", 1626}, // version 7
        {20, 5, "kind.ZVD", 1619},  // kind 5
        {20, 5, "kind.zvp", 1619},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row, otherwise the change of one row would carry over into the
        // next.
        std::vector<uint8_t> changed = bytes;
        changed[c.nOffset] = c.nValue;
        WriteFileBytes(m_dir.File(c.pszName), changed);
        CKELMORNDoc doc(m_host);
        m_host.m_prompter.QueueAnswer(IDOK);
        EXPECT_FALSE(doc.OnOpenDocument(m_dir.File(c.pszName))) << c.pszName;
        EXPECT_EQ(m_host.ShownIds().back(), c.nMessageId) << c.pszName;
    }
    // Three bytes end before the header words at 16 and 20; this counts as an error in the
    // contents, not as a read error.
    WriteFileBytes(m_dir.File("short.zvd"), {1, 2, 3});
    m_host.m_prompter.QueueAnswer(IDOK);
    EXPECT_FALSE(m_doc.OnOpenDocument(m_dir.File("short.zvd")));
    EXPECT_EQ(m_host.ShownIds().back(), 1619u);
}

TEST_F(KELMORNDocTest, GroupsAreSavedAsPositionsAndComeBack) {
    for (const int32_t nId : {5, -1, 5, 2, 2})
        AddLine(m_doc.m_page, 0, 0, nId);
    // Moves the ids into the group list, the state an open document keeps them in while it is
    // edited.
    m_doc.m_groups.RebuildGroups(m_doc.m_page);
    const std::string strPath = m_dir.File("groups.zvd");
    ASSERT_TRUE(m_doc.OnSaveDocument(strPath));
    // The positions are on the objects just for the file; after the save the page reads -1 again
    // and the list still has both groups.
    EXPECT_EQ(GroupIds(m_doc.m_page), (std::vector<int32_t>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(m_doc.m_groups.GetCount(), 2u);

    // Loaded without a document, because opening would turn the ids into groups again and hide
    // what was stored. Id 5 came first and is stored as 0, id 2 as 1.
    CDocContents stored;
    ASSERT_EQ(stored.Load(strPath), DocLoadResult::loaded);
    EXPECT_EQ(GroupIds(stored.m_page), (std::vector<int32_t>{0, -1, 0, 1, 1}));

    CKELMORNDoc reopened(m_host);
    ASSERT_TRUE(reopened.OnOpenDocument(strPath));
    ASSERT_EQ(reopened.m_groups.GetCount(), 2u);
    EXPECT_EQ(reopened.m_groups.GetAt(0).GetIndices(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(reopened.m_groups.GetAt(1).GetIndices(), (std::vector<int32_t>{3, 4}));
}

TEST_F(KELMORNDocTest, ASaveIntoAMissingFolderFailsWithItsMessage) {
    // Set so that the test can tell that a failed save keeps the flag; otherwise the changes could
    // be lost without a question.
    m_doc.SetModifiedFlag(true);
    m_host.m_prompter.QueueAnswer(IDOK);
    // The folder does not exist, so the file cannot be created, which is message 1624.
    EXPECT_FALSE(m_doc.OnSaveDocument(m_dir.File("missing/doc.zvd")));
    EXPECT_THAT(m_host.ShownIds(), ElementsAre(1624u));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_FALSE(m_host.WasAsked("UpdateAllViews"));
    // The wait cursor is given back on the failing path as well.
    EXPECT_EQ(m_host.m_calls.back(), "EndWaitCursor");
}

TEST_F(KELMORNDocTest, ASuccessfulSaveClearsTheModifiedFlagAndTheNeedForAName) {
    // Both flags are set by hand, so that it must be the save that clears them.
    m_doc.m_bNeedsSaveAs = true;
    m_doc.SetModifiedFlag(true);
    ASSERT_TRUE(m_doc.OnSaveDocument(m_dir.File("doc.zvd")));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_FALSE(m_doc.m_bNeedsSaveAs);
    EXPECT_TRUE(m_host.WasAsked("UpdateAllViews"));
}

TEST_F(KELMORNDocTest, SaveModifiedAsksOnlyForAModifiedDocument) {
    // No answer is queued: an unmodified document lets the caller go on without asking.
    EXPECT_TRUE(m_doc.SaveModified());
    EXPECT_TRUE(m_host.m_prompter.Shown().empty());

    const std::string strPath = GroupedFile();
    ASSERT_TRUE(m_doc.OnOpenDocument(strPath));
    m_doc.SetModifiedFlag(true);
    m_host.m_prompter.QueueAnswer(IDNO);
    // True means the caller may go on, here with the changes dropped. The flag stays set, so the
    // next call asks again.
    EXPECT_TRUE(m_doc.SaveModified());
    EXPECT_EQ(m_host.m_prompter.Shown().back().m_strText, "Save changes to " + strPath + "?");
    EXPECT_EQ(m_host.m_prompter.Shown().back().m_buttons, PromptButtons::yesNoCancel);

    m_host.m_prompter.QueueAnswer(IDCANCEL);
    // False tells the caller to stop what it was about to do.
    EXPECT_FALSE(m_doc.SaveModified());
    EXPECT_EQ(m_doc.GetPathName(), strPath); // a document with a file keeps its name

    // Yes saves in place.
    m_doc.m_page.m_objects.pop_back();
    // No save path is queued, so the fake host would throw if the document opened a save dialog
    // instead of using its own file.
    m_host.m_prompter.QueueAnswer(IDYES);
    EXPECT_TRUE(m_doc.SaveModified());
    EXPECT_FALSE(m_doc.IsModified());
    CDocContents stored;
    ASSERT_EQ(stored.Load(strPath), DocLoadResult::loaded);
    // The file held three lines and one was removed from the page, so two lines show that it was
    // written again.
    EXPECT_EQ(stored.m_page.m_objects.size(), 2u);
}

TEST_F(KELMORNDocTest, SaveModifiedOfANewDocumentAsksForAName) {
    ASSERT_TRUE(m_doc.OnNewDocument());
    m_doc.SetModifiedFlag(true);
    // The name comes from the host's counter, which starts at 1 for this test's host.
    EXPECT_EQ(m_doc.GetTitle(), "Untitled1");

    // Two answers are needed: Yes to the question, then a cancelled save dialog.
    m_host.m_prompter.QueueAnswer(IDYES);
    m_host.m_saveAnswers.push_back(std::nullopt);
    // Cancelling the dialog counts as cancelling the whole step, although the question was
    // answered with Yes.
    EXPECT_FALSE(m_doc.SaveModified());
    ASSERT_EQ(m_host.m_saveRequests.size(), 1u);
    const SaveFileRequest& request = m_host.m_saveRequests[0];
    EXPECT_EQ(request.initialFolder, m_host.m_cutFolder);
    EXPECT_EQ(request.strProposedName, "Untitled1.ZVD");
    EXPECT_EQ(request.strDefaultExtension, ".ZVD");
    // Label and pattern are separated by a bar, and two bars end the list.
    EXPECT_EQ(LoadString(request.nFilterId), "ZVD File (*.ZVD)|*.ZVD||");
    EXPECT_EQ(LoadString(request.nTitleId), "Save As");
    EXPECT_TRUE(request.bOverwritePrompt);
    // A cancelled SaveModified leaves the path empty, while a cancelled OnFileSave leaves the
    // title there, as a later test checks.
    EXPECT_EQ(m_doc.GetPathName(), "");

    const std::string strChosen = m_dir.File("chosen.ZVD");
    m_host.m_prompter.QueueAnswer(IDYES);
    m_host.m_saveAnswers.push_back(strChosen);
    EXPECT_TRUE(m_doc.SaveModified());
    // The chosen path becomes the document's path, and the title is its file name.
    EXPECT_EQ(m_doc.GetPathName(), strChosen);
    EXPECT_EQ(m_doc.GetTitle(), "chosen.ZVD");
    EXPECT_FALSE(m_doc.m_bNeedsSaveAs);
    EXPECT_TRUE(std::filesystem::exists(strChosen));
}

TEST_F(KELMORNDocTest, AMemoryCardFileIsNeverRewrittenInPlace) {
    CDocContents contents;
    const std::string strCard = SaveFile(contents, "card.ZVP");
    // Kept to prove at the end that neither attempt to save touched the card file.
    const std::vector<uint8_t> bytes = ReadFileBytes(strCard);
    ASSERT_TRUE(m_doc.OnOpenDocument(strCard));
    EXPECT_EQ(m_doc.GetTitle(), "card.ZVP");
    m_doc.SetModifiedFlag(true);

    // Just a dialog answer is queued, because OnFileSave goes straight to the save dialog without
    // the yes or no question.
    m_host.m_saveAnswers.push_back(std::nullopt);
    m_doc.OnFileSave();
    ASSERT_EQ(m_host.m_saveRequests.size(), 1u);
    EXPECT_EQ(m_host.m_saveRequests[0].strProposedName, ""); // no name proposed
    // The dialog starts in the folder of the card file, not in the host's cut folder as for a new
    // document.
    EXPECT_EQ(m_host.m_saveRequests[0].initialFolder, m_dir.Path());

    // The same through SaveModified, which asks first: Yes, then the cancelled dialog.
    m_host.m_prompter.QueueAnswer(IDYES);
    m_host.m_saveAnswers.push_back(std::nullopt);
    EXPECT_FALSE(m_doc.SaveModified());
    EXPECT_EQ(m_doc.GetPathName(), strCard);
    EXPECT_EQ(ReadFileBytes(strCard), bytes);
}

TEST_F(KELMORNDocTest, SaveOfANewDocumentProposesTheDocumentFolder) {
    ASSERT_TRUE(m_doc.OnNewDocument());
    m_doc.SetModifiedFlag(true);
    m_host.m_saveAnswers.push_back(std::nullopt);
    m_doc.OnFileSave();
    EXPECT_EQ(m_host.m_saveRequests.back().initialFolder, m_host.m_cutFolder);
    EXPECT_EQ(m_doc.GetPathName(), "Untitled1"); // back to the title after the cancel

    // The cancel has left a path that names no file, so the second save must ask again.
    m_host.m_saveAnswers.push_back(m_dir.File("new.ZVD"));
    m_doc.OnFileSave();
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetPathName(), m_dir.File("new.ZVD"));
}

TEST_F(KELMORNDocTest, ANewDocumentNeedsTheSettingsDialog) {
    // A refused settings dialog means that no new document comes about.
    m_host.m_runDocumentSettings = [](CDocSettingValues&) { return false; };
    EXPECT_FALSE(m_doc.OnNewDocument());
    // Without a callback the fake accepts the values as they come.
    m_host.m_runDocumentSettings = nullptr;
    ASSERT_TRUE(m_doc.OnNewDocument());
    // A new document has no file yet, so the first save has to ask for a name, but an untouched
    // one is not modified.
    EXPECT_TRUE(m_doc.m_bNeedsSaveAs);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_host.WasAsked("RunDocumentSettings(new)"));
    EXPECT_TRUE(m_host.WasAsked("ApplyPrinterSettings"));
    EXPECT_EQ(m_doc.m_jobSettings.m_output.m_dDocHeight, 210.0);
}

namespace {

// The printer and marks of the mark-fit table: at print rotation 0 the marks reach past the
// printable area's right edge, turned by 180 they fit. Returns the settings step of the host.
std::function<bool(CDocSettingValues&)> MarksFitOnlyTurned(CFakeDocumentHost& host, CKELMORNDoc& doc,
                                                           bool bFitsTurned) {
    // These reach the document when it calls ApplyPrinterSettings, where the host copies them into
    // the output settings.
    host.m_printerCaps = {600, 600, 100, 200, 2000, 2000, 2400, 2400};
    // The document is held by reference and the step is stored in the host, so it must not run
    // once that document is gone. The marks are set inside the step, so nothing the new document
    // sets up before the dialog can replace them.
    return [&doc, bFitsTurned](CDocSettingValues& values) {
        values.bUseRegMarks = 1;
        CRegMarkSettings& marks = doc.m_jobSettings.m_regMarks;
        // The pattern is the one thing that differs between the two cases. With legs inward the
        // turned print fits; with legs outward turning does not help and the rotation stays 0.
        marks.m_nPattern = bFitsTurned ? CRegMarkSettings::legsInward : CRegMarkSettings::legsOutward;
        marks.m_dMarkSize = 5.0;
        marks.m_dLineWidth = 0.5;
        marks.m_dOriginX = marks.m_dOriginY = 20.0;
        marks.m_dDistance12 = marks.m_dDistance13 = 70.0;
        doc.m_page.m_ptExtMax = {100.0, 100.0};
        return true;
    };
}

} // namespace

TEST_F(KELMORNDocTest, MarksThatFitOnlyTurnedTurnThePrint) {
    GetSettingsContext().m_nPlotterModel = 1; // keeps the marks' pattern as given
    m_host.m_runDocumentSettings = MarksFitOnlyTurned(m_host, m_doc, true);
    ASSERT_TRUE(m_doc.OnNewDocument());
    EXPECT_EQ(m_doc.m_jobSettings.m_output.m_nPrintRotation, 180);

    CKELMORNDoc doc(m_host);
    // The step is made anew because it writes to the document it was given; the first one would
    // set the marks of m_doc.
    m_host.m_runDocumentSettings = MarksFitOnlyTurned(m_host, doc, false);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_jobSettings.m_output.m_nPrintRotation, 0);
}

TEST_F(KELMORNDocTest, TheFirstPlacedObjectBringsLayerZero) {
    CLineObject line;
    line.m_ptEnd = {4.0, 3.0};
    line.m_strLayer = "0";
    // Set so that the test can see AssignLayer clear it.
    line.m_bOutput = true;
    m_doc.AssignLayer(line);
    // The layer list was empty; the line's layer name alone brings the layer into being.
    ASSERT_EQ(m_doc.m_layers.GetCount(), 1u);
    EXPECT_EQ(m_doc.m_layers.GetAt(0).m_strName, "0");
    EXPECT_EQ(m_doc.m_layers.GetAt(0).m_nColorIndex, 7);
    EXPECT_EQ(line.m_nLayerIndex, 0);
    EXPECT_FALSE(line.m_bOutput);
    // The test never calls RecalcBounds, so the bounds up to the end point at x = 4 come from
    // AssignLayer.
    EXPECT_EQ(line.m_rcBounds.maxX, 4.0);
}

TEST_F(KELMORNDocTest, OutputBoundsCoverTheCutObjectsInPagePositiveMillimetres) {
    // An empty page gives a zero box.
    EXPECT_EQ(m_doc.GetOutputBounds().maxX, 0.0);
    AddLine(m_doc.m_page, 0).m_bOutput = false;
    // The references stay good while more lines are added, because the page holds pointers to its
    // objects.
    CLineObject& first = AddLine(m_doc.m_page, 30);
    CLineObject& second = AddLine(m_doc.m_page, -20);
    CLineObject& deleted = AddLine(m_doc.m_page, 100);
    // The bounds are worked out before the box is asked for. The deleted line also gets its output
    // flag, so that being deleted is the one reason to leave it out.
    for (CLineObject* pLine : {&first, &second, &deleted}) {
        pLine->m_bOutput = true;
        pLine->RecalcBounds();
    }
    deleted.m_bDeleted = true;
    m_doc.m_page.m_ptExtMin = {-50.0, 10.0};
    // The page minimum of -50 shifts x by 50: the line at -20 starts at 30, and the line at 30,
    // which ends at 40, reaches 90. The deleted line at 100 would have stretched the box beyond
    // that. The y minimum is 10, so y is not shifted.
    const CRectD bounds = m_doc.GetOutputBounds();
    EXPECT_EQ(bounds.minX, 30.0);
    EXPECT_EQ(bounds.maxX, 90.0);
    EXPECT_EQ(bounds.minY, 0.0); // only negative minima move the box
    EXPECT_EQ(bounds.maxY, 5.0);

    // With nothing left to cut the box is zero and the shift of 50 is not applied to it.
    first.m_bOutput = second.m_bOutput = false;
    const CRectD none = m_doc.GetOutputBounds();
    EXPECT_EQ(none.minX, 0.0);
    EXPECT_EQ(none.maxX, 0.0);
}

TEST_F(KELMORNDocTest, TheCutFlagsFollowTheRowsThatApply) {
    CLineObject& red = AddLine(m_doc.m_page, 0, 0x0000FF);
    CLineObject& green = AddLine(m_doc.m_page, 10, 0x00FF00);
    // Colour rows start out enabled, so at first both lines are cut.
    m_doc.PrepareCutPaths();
    EXPECT_TRUE(red.m_bOutput);
    EXPECT_TRUE(green.m_bOutput);
    // The row is found through the object's own colour index, and the change takes effect only at
    // the next PrepareCutPaths.
    m_doc.m_jobSettings.m_cutLines.m_colorRows[green.m_nColorIndex].m_bEnabled = 0;
    m_doc.PrepareCutPaths();
    EXPECT_TRUE(red.m_bOutput);
    EXPECT_FALSE(green.m_bOutput);

    // By layer the layer rows decide.
    CLayer layer;
    layer.m_strName = "A";
    m_doc.m_layers.AddTail(layer);
    // Mode 1 switches the decision from the colour rows to the layer rows.
    m_doc.m_jobSettings.m_cutLines.m_nCutMode = 1;
    m_doc.PrepareCutPaths();
    EXPECT_FALSE(red.m_bOutput); // a new layer row is not enabled
    m_doc.m_jobSettings.m_cutLines.m_layerRows[0].m_bEnabled = 1;
    m_doc.PrepareCutPaths();
    EXPECT_TRUE(red.m_bOutput);
    // Green is cut again although its colour row is still off: in this mode the colour rows have
    // no say.
    EXPECT_TRUE(green.m_bOutput);
}

TEST_F(KELMORNDocTest, TheConversionSavesItsDesignWithNothingSelected) {
    for (const bool bConversion : {false, true}) {
        SCOPED_TRACE(bConversion ? "converting" : "editing");
        // The host flag is the one difference between the two passes: an editing save must keep
        // the user's selection, a conversion drops it.
        m_host.m_bConversion = bConversion;
        // The document is used for both passes, so the lines of the first are removed.
        m_doc.m_page.m_objects.clear();
        AddLine(m_doc.m_page, 0).m_bSelected = true;
        AddLine(m_doc.m_page, 10).m_bSelected = true;
        ASSERT_TRUE(m_doc.OnSaveDocument(m_dir.File("converted.zvd")));
        for (const auto& pObject : m_doc.m_page.m_objects)
            EXPECT_EQ(pObject->m_bSelected, !bConversion);
    }
}
