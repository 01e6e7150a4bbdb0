// Weld Shapes and Offset Shapes on the editing view: the records the welding module is given, what
// its answers make of the document, and the commands' enable rules. A fake module answers most
// tests; the last ones run the real one.

#include "common/SettingsContext.h"
#include "document/GroupList.h"
#include "model/LineObject.h"
#include "model/MetafileObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/TextObject.h"
#include "platform/MemoryByteSink.h"
#include "platform/PromptStyle.h"
#include "platform/module/ModuleLibrary.h"
#include "platform/qt/CmdUI.h"
#include "platform/tests/TempDir.h"
#include "view/WeldRecords.h"
#include "view/tests/ViewFixture.h"
#include "view/tests/fakes/FakeWelding.h"

#include <filesystem>

namespace {

// Parent of the program folders the tests switch between: "canned" holds the fake that answers,
// while "absent" and "without_exec" serve the cases where the module can't be used.
const std::filesystem::path kFakeFolder = FAKE_WELDING_FOLDER;

// Gives a closed ring of five points, the last repeating the first, as the module's polyline
// records do. Index 2 is the corner (x1, y1), which tests of single vertices rely on.
std::vector<WeldRecordPoint> Square(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// The absolute value makes the result independent of the direction in which the outline runs. The
// polyline needs at least one vertex.
double PolylineArea(const CPolylineObject& polyline) {
    std::vector<WeldRecordPoint> points;
    for (const CPolyVertex& v : polyline.m_vertices)
        points.push_back({v.x, v.y});
    // Closes the ring for the shoelace sum. Where the polyline already ends at its start, the
    // extra edge has no length and adds no area.
    points.push_back(points.front());
    return std::abs(ShoelaceArea(points));
}

// The test opens the same library file that the program folder leads the view to, so both work on
// one loaded instance: what Answer() stores is what the view's next weld is given, and LastCall()
// shows what the view passed. Objects are put on the page first, then SelectPage() makes the
// selection, then a command runs.
class WeldShapesTest : public ViewTest {
protected:
    void SetUp() override {
        // The base must run first, since it creates the view whose line and fill are set below.
        ViewTest::SetUp();
        UseProgramFolder(kFakeFolder / "canned");
        ASSERT_TRUE(m_fake.Open(kFakeFolder / "canned" / "HALVERN.so")) << m_fake.GetError();
        m_pfnAnswer = m_fake.FindFunction<FakeWeldingAnswerFunction>(kFakeWeldingAnswerName);
        m_pfnLastCall = m_fake.FindFunction<FakeWeldingLastCallFunction>(kFakeWeldingLastCallName);
        ASSERT_TRUE(m_pfnAnswer && m_pfnLastCall);
        m_pView->m_lineCurrent.m_crColor = 0x0000FF;
        m_pView->m_lineCurrent.m_nWidth = 7;
        // A solid current fill lets a test tell that the outlines take the current fill record but
        // are made transparent.
        m_pView->m_fillCurrent.m_nFillType = CDrawObject::fmSolid;
        m_pView->m_fillCurrent.m_crFill = 0x00FF00;
    }
    // The settings context is shared by the whole process, so a program folder or unit left behind
    // would reach later tests.
    void TearDown() override { GetSettingsContext() = m_savedContext; }

    void UseProgramFolder(const std::filesystem::path& folder) {
        GetSettingsContext().m_programFolder = folder;
    }
    // The count is passed apart from the block, so an answer can claim a number of records
    // independently of its bytes. Setting an answer also starts the call count afresh, which is
    // why tests can expect exactly one call, or none, after it.
    void Answer(int32_t nCode, const CWeldRecordBlock& block, int32_t nCount) {
        m_pfnAnswer(nCode, block.Data(), block.Size(), nCount);
    }
    const FakeWeldingCall& LastCall() const { return *m_pfnLastCall(); }

    // The reference is taken before the pointer is moved into the page. The object itself stays
    // where it is on the heap, so the reference holds for as long as the page owns the object.
    template <class TObject> TObject& AddToPage(std::unique_ptr<TObject> pObject) {
        TObject& object = *pObject;
        m_doc.AssignLayer(object);
        // The flag is what puts the object into the selection when SelectPage() rebuilds it.
        object.m_bSelected = true;
        m_doc.m_page.m_objects.push_back(std::move(pObject));
        return object;
    }
    void AddRect(double x0, double y0, double x1, double y1) {
        auto pRect = std::make_unique<CRectObject>();
        pRect->m_ptCorner = {CPointD{x0, y0}, CPointD{x1, y0}, CPointD{x1, y1}, CPointD{x0, y1}};
        pRect->m_ptFrame = pRect->m_ptCorner;
        pRect->m_bOutput = true;
        AddToPage(std::move(pRect));
    }
    void AddLine(CPointD a, CPointD b) {
        auto pLine = std::make_unique<CLineObject>();
        pLine->m_ptStart = a;
        pLine->m_ptEnd = b;
        AddToPage(std::move(pLine));
    }
    // "A" in DejaVu Sans: two contours.
    CTextObject& AddText() {
        auto pText = std::make_unique<CTextObject>();
        pText->m_dWidth = 10.0;
        pText->m_dHeight = 10.0;
        pText->m_dWidthFactor = 1.0;
        pText->SetFaceName("DejaVu Sans");
        pText->SetText("A");
        pText->m_ptInsert = {20.0, 30.0};
        pText->m_bOutline = true;
        // The text is measured and its glyphs laid out before it joins the page, so that its
        // contours are ready for GetContourLists() and for the weld.
        EXPECT_TRUE(pText->MeasureText());
        pText->LayoutGlyphs();
        return AddToPage(std::move(pText));
    }
    // Two squares of 10 by 10 that share a corner of 5 by 5, so their union has an area of 100 +
    // 100 - 25 = 175.
    void SelectOverlappingRects() {
        AddRect(0, 0, 10, 10);
        AddRect(5, 5, 15, 15);
        SelectPage();
    }
    // Run this after each change to the page's objects or their flags. Rebuilding is the
    // document's work, so the view's own active flag has to be brought into line by hand.
    void SelectPage() {
        ASSERT_TRUE(m_doc.RebuildSelection());
        m_pView->m_bSelectionActive = !m_doc.m_selection.m_objects.empty();
    }
    bool IsEnabled(uint32_t nID) {
        CCmdUI cmdUI(nID);
        EXPECT_TRUE(m_pView->OnUpdateCmdUI(cmdUI));
        return cmdUI.m_bEnabled;
    }
    void Weld() {
        // A failed weld shows its prompt inside the command call, so the answer must be waiting
        // beforehand. A weld that succeeds leaves it unused.
        if (IsEnabled(ID_EDIT_WELD_SHAPES))
            m_host.m_prompter.QueueAnswer(IDOK);
        ASSERT_TRUE(m_pView->OnCmdMsg(ID_EDIT_WELD_SHAPES));
    }
    // The page is as the two rectangles left it: nothing hidden, nothing added.
    void ExpectTwoRectsUntouched() {
        ASSERT_EQ(m_doc.m_page.m_objects.size(), 2u);
        for (const auto& pObject : m_doc.m_page.m_objects) {
            EXPECT_EQ(pObject->GetType(), otRect);
            EXPECT_FALSE(pObject->m_bDeleted);
        }
        EXPECT_EQ(m_doc.m_selection.m_objects.size(), 2u);
        EXPECT_EQ(m_doc.m_groups.GetCount(), 0u);
    }

    // Copied while the fixture is constructed, thus before SetUp() changes the program folder.
    CSettingsContext m_savedContext = GetSettingsContext();
    // Must stay open as long as the two function pointers below are used, since they point into
    // this library.
    CModuleLibrary m_fake;
    FakeWeldingAnswerFunction m_pfnAnswer = nullptr;
    FakeWeldingLastCallFunction m_pfnLastCall = nullptr;
};

TEST_F(WeldShapesTest, TheModuleGetsOneRecordPerLineOutlineAndContour) {
    AddLine({1.5, 2.5}, {3.5, 4.5});
    AddRect(0, 0, 10, 20);
    CTextObject& text = AddText();
    std::vector<std::vector<CPointD>> contours;
    text.GetContourLists(contours);
    ASSERT_EQ(contours.size(), 2u);
    SelectPage();
    Answer(kWeldResultNothing, {}, 0);
    Weld();

    const FakeWeldingCall& call = LastCall();
    // The count is checked before the input bytes are read, as they mean nothing without a call.
    ASSERT_EQ(call.nCalls, 1);
    // One record for the line, one for the rectangle and two for the contours of the "A".
    EXPECT_EQ(call.nRecords, 4);
    // Welding is an offset by a distance of 0, with fixed values for the join, the miter limit and
    // the join parameter.
    EXPECT_EQ(call.dDistance, 0.0);
    EXPECT_EQ(call.nJoin, 0);
    EXPECT_EQ(call.dMiterLimit, 5.0);
    EXPECT_EQ(call.dJoinParameter, 2.0);
    const size_t nTextBytes =
        WeldShapeRecord::PolylineSize(contours[0].size()) + WeldShapeRecord::PolylineSize(contours[1].size());
    // A line takes 2 bytes of kind and four doubles, 2 + 32 = 34. A polyline takes a 6-byte header
    // and 16 bytes a point, so the rectangle's five points make 6 + 80 = 86. The records follow
    // each other without padding, which is why the pointer below advances by just these sizes.
    ASSERT_EQ(call.input.size(), 34u + 86u + nTextBytes);
    const unsigned char* p = call.input.data();
    EXPECT_EQ(std::vector<unsigned char>(p, p + 2), (std::vector<unsigned char>{0, 0}));
    EXPECT_EQ(WeldShapeRecord::ReadDouble(p, WeldShapeRecord::kLineX0Offset), 1.5);
    EXPECT_EQ(WeldShapeRecord::ReadDouble(p, WeldShapeRecord::kLineY1Offset), 4.5);
    p += 34;
    // A 16-bit kind of 1 and a 32-bit count of 5, low byte first. The rectangle has four corners,
    // and the fifth point repeats the first to close it.
    EXPECT_EQ(std::vector<unsigned char>(p, p + 6), (std::vector<unsigned char>{1, 0, 5, 0, 0, 0}));
    EXPECT_EQ(WeldShapeRecord::ReadDouble(p, WeldShapeRecord::PointXOffset(4)),
              WeldShapeRecord::ReadDouble(p, WeldShapeRecord::PointXOffset(0)));
    EXPECT_EQ(WeldShapeRecord::ReadDouble(p, WeldShapeRecord::PointYOffset(4)),
              WeldShapeRecord::ReadDouble(p, WeldShapeRecord::PointYOffset(0)));
    EXPECT_EQ(WeldShapeRecord::ReadDouble(p, WeldShapeRecord::PointYOffset(2)), 20.0);
    p += 86;
    // The two text records are read back by the same reader that parses the module's answers, so
    // both directions share one layout.
    EXPECT_EQ(ReadWeldOutlines(p, 2).outlines.size(), 2u);
    EXPECT_EQ(WeldShapeRecord::ReadDouble(p, WeldShapeRecord::PointXOffset(0)), contours[0][0].x);
    // The module found nothing: the user is told and the shapes stay.
    EXPECT_EQ(m_host.ShownIds(), std::vector<uint32_t>{kIdsWeldFailed});
    EXPECT_EQ(m_doc.m_page.m_objects.size(), 3u);
}

TEST_F(WeldShapesTest, AFailureWithABlockIsReportedAndChangesNothing) {
    SelectOverlappingRects();
    CWeldRecordBlock block;
    block.AddPolyline(Square(0, 0, 15, 15));
    // The block holds a usable outline on purpose: the result code alone must decide, or the
    // outline would replace the rectangles.
    Answer(kWeldResultFailed, block, 1);
    Weld();
    ASSERT_EQ(m_host.m_prompter.Shown().size(), 1u);
    const CShownPrompt& shown = m_host.m_prompter.Shown()[0];
    EXPECT_EQ(shown.m_stringId, kIdsWeldFailed);
    EXPECT_EQ(shown.m_strText, "Failed to get outline of shapes.");
    EXPECT_EQ(shown.m_buttons, PromptButtons::ok);
    EXPECT_EQ(shown.m_icon, PromptIcon::exclamation);
    ExpectTwoRectsUntouched();
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(WeldShapesTest, ASuccessThatMakesNoOutlineIsAFailure) {
    SelectOverlappingRects();
    CWeldRecordBlock unknownKind;
    // A line is a valid record to send but not an outline to receive, so converting it yields no
    // object even though the code reports success.
    unknownKind.AddLine({0, 0}, {1, 1});
    struct Case {
        const char* pszName;
        int32_t nCode;
        // Held by reference, so the blocks must be declared before the table and outlive it.
        const CWeldRecordBlock& block;
        int32_t nCount;
    };
    const CWeldRecordBlock none;
    const Case cases[]{
        {"no outline", kWeldResultOk, none, 0},
        {"a record of another kind", kWeldResultOk, unknownKind, 1},
        {"invalid input", kWeldResultInvalid, none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A new prompter drops the prompts of the previous case, so the single expected id belongs
        // to this one. The rectangles need no renewal, as a failure leaves them selected.
        m_host.m_prompter = {};
        Answer(c.nCode, c.block, c.nCount);
        Weld();
        EXPECT_EQ(LastCall().nCalls, 1);
        EXPECT_EQ(m_host.ShownIds(), std::vector<uint32_t>{kIdsWeldFailed});
        ExpectTwoRectsUntouched();
    }
}

TEST_F(WeldShapesTest, AMissingModuleOrEntryPointIsReported) {
    for (const char* pszFolder : {"absent", "without_exec"}) {
        SCOPED_TRACE(pszFolder);
        m_host.m_prompter = {};
        UseProgramFolder(kFakeFolder / pszFolder);
        // Each round puts its own two rectangles on the page, and the clearing at its end keeps
        // the count at two for the next.
        SelectOverlappingRects();
        Weld();
        EXPECT_EQ(m_host.ShownIds(), std::vector<uint32_t>{kIdsWeldFailed});
        ExpectTwoRectsUntouched();
        m_doc.m_page.m_objects.clear();
    }
    // A module of that name beside the test must not stand in for the program folder's.
    m_host.m_prompter = {};
    UseProgramFolder({});
    SelectOverlappingRects();
    Weld();
    EXPECT_EQ(m_host.ShownIds(), std::vector<uint32_t>{kIdsWeldFailed});
    // The fake stays loaded in this process through m_fake, so a count of 0 shows that none of
    // these welds found its way to it.
    EXPECT_EQ(LastCall().nCalls, 0);
}

TEST_F(WeldShapesTest, TwoOutlinesBecomeOneSelectedGroupThatOneUndoTakesBack) {
    AddRect(0, 0, 10, 10);
    AddRect(20, 0, 30, 10);
    SelectPage();
    CWeldRecordBlock block;
    block.AddPolyline(Square(0, 0, 10, 10));
    // Differs from the second rectangle on purpose: the frame checked below, (20, -1) to (31, 12),
    // can then come only from the answer's points and not from the shape it replaces.
    block.AddPolyline(Square(20, -1, 31, 12));
    Answer(kWeldResultOk, block, 2);
    Weld();

    EXPECT_TRUE(m_host.m_prompter.Shown().empty());
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 2u);
    for (const auto& pObject : m_doc.m_page.m_objects) {
        const auto& polyline = dynamic_cast<const CPolylineObject&>(*pObject);
        EXPECT_TRUE(polyline.IsClosed());
        EXPECT_TRUE(polyline.m_bSelected);
        EXPECT_EQ(polyline.m_vertices.size(), 5u);
        EXPECT_EQ(polyline.GetLineAttributes(), m_pView->m_lineCurrent);
        // The expected fill is the view's current record with nothing but the type changed.
        CFillRecord fill = m_pView->m_fillCurrent;
        fill.m_nFillType = CDrawObject::fmTransparent;
        EXPECT_EQ(polyline.GetFillRecord(), fill);
    }
    const auto& second = dynamic_cast<const CPolylineObject&>(*m_doc.m_page.m_objects[1]);
    ExpectPoint(second.m_ptFrame[0], 20, -1);
    ExpectPoint(second.m_ptFrame[2], 31, 12);
    ASSERT_EQ(m_doc.m_groups.GetCount(), 1u);
    // Group indices are positions in the page's object list. With two objects there, 0 and 1 are
    // the outlines themselves, so the rectangles have left the list rather than being hidden in
    // it.
    EXPECT_EQ(m_doc.m_groups.GetAt(0).GetIndices(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(m_doc.m_selection.m_objects.size(), 2u);
    EXPECT_TRUE(m_pView->m_bSelectionActive);
    EXPECT_TRUE(m_doc.IsModified());

    // A single step must bring back both rectangles and remove both outlines.
    ASSERT_TRUE(m_doc.Undo());
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 2u);
    for (const auto& pObject : m_doc.m_page.m_objects) {
        EXPECT_EQ(pObject->GetType(), otRect);
        EXPECT_FALSE(pObject->m_bDeleted);
    }
}

TEST_F(WeldShapesTest, NothingThatTakesPartMeansNoCallAndNoMessage) {
    AddToPage(std::make_unique<CMetafileObject>());
    // Both ways to have nothing to weld: a selected metafile, which gives no record, and an empty
    // selection. Each returns 1, the same value as a success, because nothing failed.
    for (bool bSelected : {true, false}) {
        m_doc.m_page.m_objects[0]->m_bSelected = bSelected;
        SelectPage();
        EXPECT_EQ(m_pView->WeldSelectedShapes(0.0, 0, 5.0, 2.0), 1);
    }
    EXPECT_EQ(LastCall().nCalls, 0);
    EXPECT_TRUE(m_host.m_prompter.Shown().empty());
    EXPECT_EQ(m_doc.m_page.m_objects.size(), 1u);
}

TEST_F(WeldShapesTest, WeldWantsTwoShapesOrATextAndOffsetOneAndItsDialog) {
    struct Case {
        const char* pszName;
        // Run inside the loop, after the page has been cleared, so each case starts from an empty
        // page.
        std::function<void()> fill;
        bool bWeld;
        bool bOffset;
    };
    const std::vector<Case> cases{
        {"nothing", [] {}, false, false},
        {"one rectangle", [&] { AddRect(0, 0, 10, 10); }, false, true},
        {"a rectangle and a metafile",
         [&] {
             AddRect(0, 0, 10, 10);
             AddToPage(std::make_unique<CMetafileObject>());
         },
         false, true},
        {"two rectangles",
         [&] {
             AddRect(0, 0, 10, 10);
             AddRect(5, 5, 15, 15);
         },
         true, true},
        {"one text", [&] { AddText(); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_doc.m_page.m_objects.clear();
        c.fill();
        SelectPage();
        EXPECT_EQ(IsEnabled(ID_EDIT_WELD_SHAPES), c.bWeld);
        // Without a dialog to run, Offset Shapes is disabled whatever is selected. With one, only
        // the shapes decide: the metafile doesn't count, and a lone text is enough for both
        // commands.
        m_pView->m_pfnRunOffsetDialog = nullptr;
        EXPECT_FALSE(IsEnabled(ID_EDIT_OFFSET_SHAPES));
        m_pView->m_pfnRunOffsetDialog = [](int) { return std::optional<COffsetChoice>(); };
        EXPECT_EQ(IsEnabled(ID_EDIT_OFFSET_SHAPES), c.bOffset);
    }
}

TEST_F(WeldShapesTest, OffsetShapesPassesTheDialogsChoiceAndCancelDoesNothing) {
    AddRect(0, 0, 10, 10);
    SelectPage();
    GetSettingsContext().m_nSettingUnit = 1;
    int nShownUnit = -1;
    // The dialog below captures this variable by reference, so assigning to it changes what the
    // next run of the command is told.
    std::optional<COffsetChoice> answer = COffsetChoice{COffsetChoice::dirInside, 1.5, kWeldJoinBevel, 3.0};
    m_pView->m_pfnRunOffsetDialog = [&](int nUnit) {
        nShownUnit = nUnit;
        return answer;
    };
    // With nothing found, the rectangle stays as it is and can be offset again, but each accepted
    // choice ends in a prompt that needs a queued answer.
    Answer(kWeldResultNothing, {}, 0);
    m_host.m_prompter.QueueAnswer(IDOK);
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_EDIT_OFFSET_SHAPES));
    EXPECT_EQ(nShownUnit, 1);
    EXPECT_EQ(LastCall().nCalls, 1);
    // The direction becomes the sign of the distance: inside by 1.5 is passed as -1.5, outside by
    // 2.0 as 2.0 further down.
    EXPECT_EQ(LastCall().dDistance, -1.5);
    EXPECT_EQ(LastCall().nJoin, kWeldJoinBevel);
    EXPECT_EQ(LastCall().dMiterLimit, 3.0);
    // The join parameter isn't part of the choice and stays at the value that welding uses too.
    EXPECT_EQ(LastCall().dJoinParameter, 2.0);

    answer = COffsetChoice{COffsetChoice::dirOutside, 2.0, kWeldJoinRound, 0.0};
    m_host.m_prompter.QueueAnswer(IDOK);
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_EDIT_OFFSET_SHAPES));
    EXPECT_EQ(LastCall().dDistance, 2.0);
    EXPECT_EQ(LastCall().nJoin, kWeldJoinRound);

    answer.reset();
    // Restarts the call count, so the 0 expected after the cancelled dialog isn't hidden by the
    // earlier calls.
    Answer(kWeldResultNothing, {}, 0);
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_EDIT_OFFSET_SHAPES));
    EXPECT_EQ(LastCall().nCalls, 0);
    // Both prompts come from the two accepted choices; cancelling adds none.
    EXPECT_EQ(m_host.m_prompter.Shown().size(), 2u);
}

// Puts a bad record between two good ones and claims three. A record's length follows from its
// kind and count, so behind a bad one the start of the next can't be found: the outline before it
// is kept and the good one after it is dropped.
TEST(WeldRecordsToObjects, AnUnknownKindOrANegativeCountEndsTheConversion) {
    CWeldRecordBlock good;
    good.AddPolyline(Square(0, 0, 1, 1));
    for (const int16_t nKind : {int16_t{1}, int16_t{0}, int16_t{7}}) {
        SCOPED_TRACE(nKind);
        std::vector<unsigned char> bytes(good.Data(), good.Data() + good.Size());
        std::vector<unsigned char> bad(WeldShapeRecord::kPolylineHeaderSize);
        WeldShapeRecord::WriteInt16(bad.data(), WeldShapeRecord::kKindOffset, nKind);
        // Kind 1 is the valid polyline kind, so there the count of -1 is what makes the record
        // bad. For kinds 0 and 7 the kind is, and the count is an ordinary 1.
        WeldShapeRecord::WriteInt32(bad.data(), WeldShapeRecord::kCountOffset, nKind == 1 ? -1 : 1);
        bytes.insert(bytes.end(), bad.begin(), bad.end());
        bytes.insert(bytes.end(), good.Data(), good.Data() + good.Size());
        const auto objects = WeldRecordsToObjects(3, bytes.data());
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0]->m_vertices.size(), 5u);
        EXPECT_EQ(objects[0]->m_vertices[2].x, 1.0);
    }
    // The count alone governs: with 0 the bytes aren't turned into an object, though they hold a
    // good record.
    EXPECT_TRUE(WeldRecordsToObjects(0, good.Data()).empty());
}

// The real module from the program folder, which holds this test program.
class RealWeldingTest : public WeldShapesTest {
protected:
    void SetUp() override {
        WeldShapesTest::SetUp();
        // Has to follow the base's SetUp(), which points the program folder at the fake. The
        // address of a function in this program serves to find the folder the program was loaded
        // from.
        UseProgramFolder(FolderOfCodeAt(reinterpret_cast<const void*>(&PolylineArea)));
    }
};

TEST_F(RealWeldingTest, TwoOverlappingRectanglesBecomeOneOutlineThatIsPlottedAndSaved) {
    SelectOverlappingRects();
    Weld();
    EXPECT_TRUE(m_host.m_prompter.Shown().empty());
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 1u);
    const auto& outline = dynamic_cast<const CPolylineObject&>(*m_doc.m_page.m_objects[0]);
    EXPECT_TRUE(outline.IsClosed());
    // The union of the two squares has eight corners, and the ninth vertex repeats the first. The
    // area is 100 + 100 - 25 = 175.
    EXPECT_EQ(outline.m_vertices.size(), 9u);
    EXPECT_NEAR(PolylineArea(outline), 175.0, 1e-9);
    EXPECT_EQ(outline.GetLineAttributes(), m_pView->m_lineCurrent);
    EXPECT_EQ(outline.m_nFillMode, CDrawObject::fmTransparent);
    EXPECT_EQ(m_doc.m_groups.GetCount(), 1u);

    m_doc.PrepareCutPaths();
    // The outline must reach the cutter as one chain with one entry, referring to object 0, the
    // only one on the page.
    ASSERT_EQ(m_doc.m_jobSettings.m_paths.m_chains.size(), 1u);
    ASSERT_EQ(m_doc.m_jobSettings.m_paths.m_chains[0].m_points.size(), 1u);
    EXPECT_EQ(m_doc.m_jobSettings.m_paths.m_chains[0].m_points[0].m_nObject, 0);
    CMemoryByteSink sink;
    m_doc.m_page.m_dScale = 1.0;
    EXPECT_TRUE(m_doc.m_page.m_objects[0]->Plot(sink, m_doc.m_page, -1));
    // One cut round the outline, through the far corner of the second rectangle.
    const std::string& stream = sink.GetBytes();
    EXPECT_EQ(std::count(stream.begin(), stream.end(), 'M'), 1) << stream;
    EXPECT_EQ(std::count(stream.begin(), stream.end(), 'D'), 9) << stream;
    EXPECT_NE(stream.find("D20015,20015"), std::string::npos) << stream;

    // The round trip through a file uses a second document, so closure, vertices and area can come
    // only from what was saved.
    const CTempDir dir;
    const std::string strPath = dir.File("weld.ZVD");
    ASSERT_TRUE(m_doc.OnSaveDocument(strPath));
    CKELMORNDoc reloaded{m_host};
    ASSERT_TRUE(reloaded.OnOpenDocument(strPath));
    ASSERT_EQ(reloaded.m_page.m_objects.size(), 1u);
    const auto& loaded = dynamic_cast<const CPolylineObject&>(*reloaded.m_page.m_objects[0]);
    EXPECT_TRUE(loaded.IsClosed());
    EXPECT_EQ(loaded.m_vertices.size(), 9u);
    EXPECT_NEAR(PolylineArea(loaded), 175.0, 1e-9);
}

// Each area follows from the square of side 10. Outside by 1 gives 12 × 12 = 144 with mitred
// corners, the limit of 1.5 being above the 1.414 a right angle needs. A bevel cuts a triangle of
// 0.5 off each of the four corners, leaving 142. Inside by 1 gives 8 × 8 = 64, as corners that
// shrink inward stay sharp whatever the join.
TEST_F(RealWeldingTest, ASquareOffsetThroughTheModuleTakesTheChosenJoin) {
    AddRect(0, 0, 10, 10);
    struct Case {
        const char* pszName;
        COffsetChoice choice;
        double dArea;
    };
    const Case cases[]{
        {"bevel outside", {COffsetChoice::dirOutside, 1.0, kWeldJoinBevel, 0.0}, 142.0},
        {"miter outside", {COffsetChoice::dirOutside, 1.0, kWeldJoinMiter, 1.5}, 144.0},
        {"round inside", {COffsetChoice::dirInside, 1.0, kWeldJoinRound, 0.0}, 64.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        SelectPage();
        EXPECT_EQ(m_pView->ApplyOffsetChoice(c.choice), 1);
        ASSERT_EQ(m_doc.m_page.m_objects.size(), 1u);
        const auto& outline = dynamic_cast<const CPolylineObject&>(*m_doc.m_page.m_objects[0]);
        EXPECT_NEAR(PolylineArea(outline), c.dArea, 1e-9);
        // Brings the square back for the next case, which selects it again; otherwise that case
        // would offset this one's result.
        ASSERT_TRUE(m_doc.Undo());
        ASSERT_EQ(m_doc.m_page.m_objects.size(), 1u);
        ASSERT_EQ(m_doc.m_page.m_objects[0]->GetType(), otRect);
    }
    EXPECT_TRUE(m_host.m_prompter.Shown().empty());

    // Inward by more than half the width leaves nothing: the square stays.
    SelectPage();
    m_host.m_prompter.QueueAnswer(IDOK);
    // Taking 6 off both sides of a width of 10 leaves 10 - 12 = -2, so there is no outline. The
    // return value is 0 here, against 1 for the offsets above.
    EXPECT_EQ(m_pView->ApplyOffsetChoice({COffsetChoice::dirInside, 6.0, kWeldJoinBevel, 0.0}), 0);
    EXPECT_EQ(m_host.ShownIds(), std::vector<uint32_t>{kIdsWeldFailed});
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 1u);
    EXPECT_EQ(m_doc.m_page.m_objects[0]->GetType(), otRect);
    EXPECT_FALSE(m_doc.m_page.m_objects[0]->m_bDeleted);
}

} // namespace
