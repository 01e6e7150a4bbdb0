// Modes 15 and 17: templates and shapes loaded from their files follow the pointer in a placement
// frame and a press puts them down, into the design's groups, layers and colour rows, or in Clip
// Image mode as the selected image's clip outline, fitted into the image's box.
#include "document/DocumentFile.h"
#include "document/ImagePlacement.h"
#include "model/CircleObject.h"
#include "model/LineObject.h"
#include "model/PlacementObject.h"
#include "output/JobSettings.h"
#include "model/tests/ImageFixtures.h"
#include "platform/tests/TempDir.h"
#include "raster/GrayImage.h"
#include "view/EditCommands.h"
#include "view/TemplateCommands.h"
#include "view/ToolCommands.h"
#include "view/tests/DragObjects.h"
#include "view/tests/FakeViewHost.h"
#include "view/tests/ViewFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace {

// Colours keep red in the lowest byte and blue in the third, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

// Builds a template document on disk: Add gathers objects and Save writes them through
// SaveDocument, the same format the design itself uses. An object's layer index is a position in
// layers, so a test that names layers must set them to match the indices it passes to Add.
struct CTemplateFile {
    std::vector<std::string> layers{"0"};
    std::vector<std::unique_ptr<CDrawObject>> objects;

    // Stamps pen, layer and group on the object, then recalculates its bounds so that it is saved
    // with a box that matches its geometry. A group of -1 means no group. Returning the builder
    // lets calls be chained, even on a temporary.
    CTemplateFile& Add(std::unique_ptr<CDrawObject> pObject, uint32_t crPen = 0, int32_t nLayer = 0,
                       int32_t nGroup = -1) {
        pObject->m_crPen = crPen;
        pObject->m_nLayerIndex = nLayer;
        pObject->m_nGroupId = nGroup;
        pObject->RecalcBounds();
        objects.push_back(std::move(pObject));
        return *this;
    }
    // Moves the gathered objects into the page it saves, so a builder gives its objects to one
    // file; a second Save without new Add calls would write an empty page.
    void Save(const std::string& strPath) {
        CLayerList layerList;
        for (const std::string& strName : layers) {
            CLayer layer;
            layer.m_strName = strName;
            layerList.AddTail(layer);
        }
        CDrawPage page;
        page.m_objects = std::move(objects);
        CJobSettings settings;
        // ASSERT_EQ returns from Save alone, so a failed save is recorded but the calling test
        // runs on.
        ASSERT_EQ(SaveDocument(strPath, layerList, page, settings), DocSaveResult::saved);
    }
};

// The frame is filled in by hand along with the end points: its corners run round the box from a,
// with b as corner 2. A horizontal line therefore gets a frame without height.
std::unique_ptr<CLineObject> Line(const CPointD& a, const CPointD& b) {
    auto pLine = std::make_unique<CLineObject>();
    pLine->m_ptStart = a;
    pLine->m_ptEnd = b;
    pLine->m_ptFrame = {a, CPointD{b.x, a.y}, b, CPointD{a.x, b.y}};
    return pLine;
}

// The frame is the square around the circle, starting at its smallest x and y: centre (50, 40)
// with radius 10 gives (40, 30) to (60, 50).
std::unique_ptr<CCircleObject> Circle(const CPointD& c, double r) {
    auto pCircle = std::make_unique<CCircleObject>();
    pCircle->m_ptCenter = c;
    pCircle->m_dRadius = r;
    pCircle->m_ptFrame = {CPointD{c.x - r, c.y - r}, CPointD{c.x + r, c.y - r}, CPointD{c.x + r, c.y + r},
                          CPointD{c.x - r, c.y + r}};
    return pCircle;
}

std::unique_ptr<CRasterImage> GreyImage(int32_t nSide) {
    return MakeImage(std::make_unique<CGrayImage>(), nSide, nSide, Palette(0).data(),
                     [](int32_t, int32_t) { return uint8_t{0x80}; });
}

void ExpectBox(const CRectD& box, const CRectD& expected, double dTolerance) {
    EXPECT_NEAR(box.minX, expected.minX, dTolerance);
    EXPECT_NEAR(box.minY, expected.minY, dTolerance);
    EXPECT_NEAR(box.maxX, expected.maxX, dTolerance);
    EXPECT_NEAR(box.maxY, expected.maxY, dTolerance);
}

// Drives the view as the program does: a template path or a picked file goes in through a command,
// hover events move the placement frame, and a click puts the page down. Frame shows the placement
// while it is under way, and is null before and after it.
class TemplateTool : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_pView->SetHost(&m_viewHost);
        // Presses are compared with exact coordinates, which snapping would pull to the nearest
        // grid point.
        m_doc.m_jobSettings.m_grid.m_bSnapToGrid = 0;
    }

    std::string Path(const std::string& strName) const { return m_dir.File(strName); }
    // The file placed as Insert My Library places a handed-over template, the pointer at the point.
    void InsertAt(const std::string& strName, const CPointD& pt) {
        // The pointer goes first because the frame appears where the pointer already is when the
        // command starts the placement.
        MovePointer(pt);
        // The path has to be waiting before the command runs, as the command takes no argument of
        // its own.
        m_pView->SetPendingTemplatePath(Path(strName));
        ASSERT_TRUE(m_pView->OnCmdMsg(ID_INSERT_MY_LIBRARY));
    }
    void MovePointer(const CPointD& pt) {
        // The trip through client coordinates can shift the point by a fraction of a pixel, so
        // frame positions are checked with a tolerance.
        const CDevicePoint ptClient = m_pView->DocToClient(Doc(pt));
        // No button is down, so the view sees a hover and not a drag or a press.
        QMouseEvent move(QEvent::MouseMove, QPointF(ptClient.x, ptClient.y), QPointF(), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_pView->viewport(), &move);
    }
    // A placement under way is held outside the page: in Clip Image mode it is reached through the
    // selected image, otherwise it is the only selected object. The cast gives null for anything
    // else, so tests can also use this to show that no placement is left.
    const CPlacementObject* Frame() const {
        const auto& objects = m_doc.m_selection.m_objects;
        if (m_pView->IsClipImageMode())
            return dynamic_cast<const CPlacementObject*>(m_doc.GetSelectedImage(true));
        return objects.size() == 1 ? dynamic_cast<const CPlacementObject*>(objects[0].get()) : nullptr;
    }
    // A prompt shown without a string id is listed as 0, so the list keeps one entry for each
    // prompt.
    std::vector<uint32_t> ShownIds() const {
        std::vector<uint32_t> ids;
        for (const CShownPrompt& shown : m_host.m_prompter.Shown())
            ids.push_back(shown.m_stringId.value_or(0));
        return ids;
    }
    // A 100 x 100 mm picture at (20, 30), selected, in Clip Image mode.
    void SelectImageInClipMode() {
        // 1000 pixels at 254 to the inch make 1000 / 254 * 25.4 = 100 mm a side, so the image
        // covers (20, 30) to (120, 130).
        ASSERT_TRUE(PlaceImage(m_doc, GreyImage(1000), 254, {20, 30}));
        // The image was put into the document directly, so the view's own selection flag is set by
        // hand before the command is sent.
        m_pView->m_bSelectionActive = true;
        ASSERT_TRUE(m_pView->OnCmdMsg(ID_EDIT_CLIP_IMAGE));
        ASSERT_TRUE(m_pView->IsClipImageMode());
    }

    CTempDir m_dir;
    // Stands in for the main window's file picker. m_strPicked is its answer, with an empty string
    // for Cancel, and m_pickers gets one entry a run: false for Templates, true for Shapes.
    CFakeViewHost m_viewHost;
};

} // namespace

TEST_F(TemplateTool, APressPutsCopiesDownByThePressLessTheOriginInNewGroupsOnTheDesignsLayersAndRows) {
    // The design holds a group of two lines and the layers "0" and "Cut".
    CLayer cut;
    cut.m_strName = "Cut";
    // The default layer has to be added before "Cut", so that "0" is index 0 and "Cut" index 1 in
    // the layer checks below.
    m_doc.m_layers.AddDefaultLayerIfEmpty();
    m_doc.m_layers.AddTail(cut);
    for (double x : {0.0, 20.0}) {
        auto pLine = Line({x, 0}, {x + 10, 5});
        pLine->m_nGroupId = 0;
        pLine->RecalcBounds();
        m_doc.m_page.m_objects.push_back(std::move(pLine));
    }
    // The lines went straight into the page, so the group table must be rebuilt from their group
    // ids before it knows of them.
    m_doc.m_groups.RebuildGroups(m_doc.m_page);
    ASSERT_EQ(m_doc.m_groups.GetCount(), 1u);

    // Its box starts at (10, 20); its layers are "Cut", "Extra" and "0".
    CTemplateFile file;
    // The order differs from the design's on purpose: copying the file's indices unchanged would
    // put the objects on the wrong layers, so only matching by name passes.
    file.layers = {"Cut", "Extra", "0"};
    file.Add(MakeRect({10, 20}, 30, 20), kRed, 2, 5)
        .Add(Circle({50, 40}, 10), kBlue, 0, 5)
        .Add(MakePolyline({{10, 60}, {60, 60}, {35, 70}}, true), 0, 1);
    file.Save(Path("pair.zvt"));

    InsertAt("pair.zvt", {100, 100});
    EXPECT_EQ(m_doc.m_nToolMode, tmTemplate);
    const CPlacementObject* pFrame = Frame();
    ASSERT_TRUE(pFrame);
    ExpectPoint(pFrame->m_ptSourceOrigin, 10, 20);
    // At the pointer, within its pixel.
    EXPECT_NEAR(pFrame->m_ptFrame[0].x, 100, 1.0);
    EXPECT_NEAR(pFrame->m_ptFrame[0].y, 100, 1.0);
    // The three objects together span x 10 to 60 and y 20 to 70, hence a frame of 50 x 50.
    ExpectPoint(
        {pFrame->m_ptFrame[2].x - pFrame->m_ptFrame[0].x, pFrame->m_ptFrame[2].y - pFrame->m_ptFrame[0].y},
        50, 50);
    // Until the press the template is only carried by the frame; the page still holds just the
    // design's two lines.
    EXPECT_EQ(m_doc.m_page.m_objects.size(), 2u);

    // The press decides the place, not the earlier hover at (100, 100). Press less origin is (40,
    // 60) - (10, 20) = (30, 40), and that offset is added to each object: the circle's centre goes
    // from (50, 40) to (80, 80), the polygon's third vertex from (35, 70) to (65, 110).
    Click({40, 60});
    EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
    const auto& page = m_doc.m_page.m_objects;
    ASSERT_EQ(page.size(), 5u);
    ASSERT_EQ(m_doc.m_selection.m_objects.size(), 3u);
    EXPECT_EQ(m_pView->GetToolState(), ToolState::selected);
    const auto& rect = dynamic_cast<const CRectObject&>(*page[2]);
    ExpectPoint(rect.m_ptCorner[0], 40, 60);
    ExpectPoint(rect.m_ptCorner[2], 70, 80);
    const auto& circle = dynamic_cast<const CCircleObject&>(*page[3]);
    ExpectPoint(circle.m_ptCenter, 80, 80);
    const auto& polygon = dynamic_cast<const CPolylineObject&>(*page[4]);
    EXPECT_NEAR(polygon.m_vertices[2].x, 65, 1e-9);
    EXPECT_NEAR(polygon.m_vertices[2].y, 110, 1e-9);
    // The template's group is a second group, not a part of the design's.
    ASSERT_EQ(m_doc.m_groups.GetCount(), 2u);
    // Group members are positions in the page. The file's group 5 comes out as a group of its own
    // holding objects 2 and 3.
    EXPECT_EQ(m_doc.m_groups.GetAt(0).GetIndices(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(m_doc.m_groups.GetAt(1).GetIndices(), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(m_doc.m_groups.GroupIndexOf(4), -1);
    // "0" and "Cut" by name; "Extra", which the design lacks, on its first layer.
    EXPECT_EQ(page[2]->m_nLayerIndex, 0);
    EXPECT_EQ(page[3]->m_nLayerIndex, 1);
    EXPECT_EQ(page[4]->m_nLayerIndex, 0);
    const auto& rows = m_doc.m_jobSettings.m_cutLines.m_colorRows;
    // Starts at 2 to pass over the design's own lines, which were never given a colour row here.
    for (size_t i = 2; i < page.size(); ++i) {
        // The cast turns a negative index into a huge one, so an object without a row fails here
        // before the table is read.
        ASSERT_LT(static_cast<size_t>(page[i]->m_nColorIndex), rows.size()) << i;
        EXPECT_EQ(rows[static_cast<size_t>(page[i]->m_nColorIndex)].m_crColor, page[i]->m_crPen) << i;
    }

    ASSERT_TRUE(m_pView->OnCmdMsg(ID_EDIT_UNDO));
    EXPECT_EQ(m_doc.m_page.m_objects.size(), 2u) << "the placement is one undo step";
}

// Each case loads a file that must end with no frame, the select tool and exactly the listed
// messages. The same open shapes give 1680 when placed as a template and 1681 when placed as
// shapes, and a foreign selection stops even a good file without any message.
TEST_F(TemplateTool, FilesThatGiveNothingToPlaceAreReportedAndLeaveNoPlacement) {
    CTemplateFile().Add(MakeRect({0, 0}, 10, 10)).Save(Path("good.zvt"));
    CTemplateFile().Save(Path("empty.zvt"));
    CTemplateFile().Add(MakeRect({0, 0}, 10, 10)).Save(Path("cut.zvt"));
    fs::resize_file(Path("cut.zvt"), fs::file_size(Path("cut.zvt")) - 20);
    CTemplateFile().Add(MakeRect({0, 0}, 10, 10)).Save(Path("newer.zvt"));
    {
        // Opening for both reading and writing keeps the file's contents, so only the byte at
        // offset 16 changes.
        std::fstream newer(Path("newer.zvt"), std::ios::in | std::ios::out | std::ios::binary);
        newer.seekp(16);
        newer.put(7);
    }
    // Neither the line nor the partial ellipse arc encloses an area, so nothing in the file can
    // clip an image.
    CTemplateFile()
        .Add(Line({0, 0}, {50, 0}))
        .Add(MakeEllipse({50, 50}, 20, 10, 0, 2))
        .Save(Path("open.zvt"));
    // Marked closed, but all its points lie on y = 0: the box is 100 wide and has no height to fit
    // into the image.
    CTemplateFile().Add(MakePolyline({{0, 0}, {50, 0}, {100, 0}}, true)).Save(Path("flat.zvt"));
    enum Setting { plain, selection, clipImage };
    const struct {
        const char* pszFile;
        Setting setting;
        bool bShapes;
        std::vector<uint32_t> messages;
    } cases[] = {
        {"missing.zvt", plain, false, {1618}}, {"cut.zvt", plain, false, {1619}},
        {"newer.zvt", plain, false, {1626}},   {"empty.zvt", plain, false, {1620}},
        {"good.zvt", selection, false, {}},    {"open.zvt", clipImage, false, {1680}},
        {"open.zvt", clipImage, true, {1681}}, {"flat.zvt", clipImage, true, {1681}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszFile);
        // Ends whatever the previous case left under way before the page is emptied, so that no
        // case starts inside another's mode.
        m_pView->EndMouseOperation();
        m_pView->LeaveClipImageMode();
        m_doc.m_page.m_objects.clear();
        // The prompter keeps its list across cases, so only the prompts after this count belong to
        // the current one.
        const size_t nShown = m_host.m_prompter.Shown().size();
        for (size_t i = 0; i < c.messages.size(); ++i)
            m_host.m_prompter.QueueAnswer(IDOK);
        if (c.setting == clipImage) {
            SelectImageInClipMode();
        } else if (c.setting == selection) {
            // A selection that is not the placing tool's own, such as a drag's.
            m_doc.m_selection.m_objects.push_back(MakeRect({0, 0}, 5, 5));
            m_doc.m_selection.m_objects.back()->m_bSelected = true;
        }
        m_pView->SetPendingTemplatePath(Path(c.pszFile));
        // Called directly rather than through a command, so that the case chooses between template
        // and shape placing.
        m_pView->PlaceTemplateFile(c.bShapes);
        const std::vector<uint32_t> shown = ShownIds();
        EXPECT_EQ(std::vector<uint32_t>(shown.begin() + static_cast<std::ptrdiff_t>(nShown), shown.end()),
                  c.messages);
        EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
        EXPECT_FALSE(Frame());
        // The tool mode is forced so that BeginCreation would take up a page if the failed load
        // had kept one; 0 shows there is none.
        m_doc.m_nToolMode = tmTemplate;
        EXPECT_EQ(m_pView->BeginCreation(0, 0), 0) << "no page waits for the next begin";
        m_doc.m_nToolMode = tmSelect;
        // The selection case added an object here by hand, which must not reach the next case.
        m_doc.m_selection.m_objects.clear();
    }
}

TEST_F(TemplateTool, EscapeAndTheCommandsThatAbandonDropThePageAndCancelKeepsTheTool) {
    CTemplateFile().Add(MakeRect({0, 0}, 10, 10)).Save(Path("box.zvt"));
    InsertAt("box.zvt", {50, 50});
    ASSERT_TRUE(Frame());
    Send(teEscape, {50, 50});
    EXPECT_FALSE(Frame());
    EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
    EXPECT_EQ(m_pView->BeginCreation(0, 0), 0);

    // Templates abandons the placement under way, then the picker's Cancel places nothing.
    InsertAt("box.zvt", {50, 50});
    ASSERT_TRUE(Frame());
    m_viewHost.m_strPicked.clear();
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_INSERT_TEMPLATE));
    EXPECT_EQ(m_viewHost.m_pickers, std::vector<bool>{false});
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());

    // Cancel leaves the tool that was chosen; a choice places in the command's mode.
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_DRAW_RECTANGLE));
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_INSERT_SHAPES));
    EXPECT_EQ(m_doc.m_nToolMode, tmRectangle);
    m_viewHost.m_strPicked = Path("box.zvt");
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_INSERT_SHAPES));
    EXPECT_EQ(m_viewHost.m_pickers, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(m_doc.m_nToolMode, tmShape);
    // While a shape is being placed its command stays enabled and shows as checked.
    CCmdUI shapes(ID_INSERT_SHAPES);
    ASSERT_TRUE(m_pView->OnUpdateCmdUI(shapes));
    EXPECT_TRUE(shapes.m_bEnabled);
    EXPECT_EQ(shapes.m_check, true);
    // Outside Clip Image mode a shape goes into the page like a template.
    Click({30, 30});
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 1u);

    // Without the main window there is no picker to run.
    m_pView->SetHost(nullptr);
    EXPECT_FALSE(IsEnabled(ID_INSERT_TEMPLATE));
    EXPECT_FALSE(IsEnabled(ID_INSERT_SHAPES));
}

// The fitted size is the source box scaled by one factor until it touches the image's limits. The
// 20 x 40 rectangle could grow 5 times in width but only 2.5 times in height, so it becomes 50 x
// 100; the 80 x 60 polygon grows 1.25 times to 100 x 75.
TEST_F(TemplateTool, InClipImageModeEachClosedKindIsFittedIntoTheImageAndPutDownWithItsBoxAtThePress) {
    // Each file starts with an open line, which cannot clip; the shapes lie far from the origin.
    struct {
        const char* pszKind;
        // A factory and not an object, because saving the file takes ownership of the shape.
        std::function<std::unique_ptr<CDrawObject>()> make;
        CPointD frame; // the size fitted into the 100 x 100 mm image
    } cases[] = {
        {"ellipse 2:1",
         [] {
             return MakeEllipse({90, 65}, 50, 25, 0, 2 * std::numbers::pi);
         },
         {100, 50}},
        {"circle",
         [] {
             return Circle({90, 65}, 30);
         },
         {100, 100}},
        {"rectangle 1:2",
         [] {
             return MakeRect({40, 50}, 20, 40);
         },
         {50, 100}},
        {"rounded rectangle",
         [] {
             return MakeRoundRect({40, 50}, 80, 40);
         },
         {100, 50}},
        {"polygon",
         [] {
             return MakePolyline({{40, 50}, {120, 50}, {80, 110}}, true);
         },
         {100, 75}},
        {"closed spline",
         [] {
             return MakeSpline({{40, 50}, {100, 60}, {90, 110}, {50, 90}}, true);
         },
         {0, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.pszKind);
        m_pView->EndMouseOperation();
        m_pView->LeaveClipImageMode();
        m_doc.m_page.m_objects.clear();
        std::unique_ptr<CDrawObject> pShape = c.make();
        // The ellipse is marked closed as well as sweeping a full turn.
        if (auto* pEllipse = dynamic_cast<CEllipseObject*>(pShape.get()))
            pEllipse->m_nClosed = 1;
        pShape->RecalcBounds();
        // The box is copied now, as the shape is moved into the file below.
        const CRectD source = pShape->m_rcBounds;
        CPointD frame = c.frame;
        // A zero width marks the spline, whose curve need not reach its control points; the
        // expected size is worked out from its real bounds, with the longer side set to 100.
        if (frame.x == 0.0) {
            const double dAspect = (source.maxY - source.minY) / (source.maxX - source.minX);
            frame = dAspect <= 1.0 ? CPointD{100, 100 * dAspect} : CPointD{100 / dAspect, 100};
        }
        // The shape gets a red pen and group 3 so that the checks on the outline can show that
        // neither group nor line style comes from the file.
        CTemplateFile().Add(Line({0, 0}, {30, 0})).Add(std::move(pShape), kRed, 0, 3).Save(Path("shape.con"));
        SelectImageInClipMode();
        m_viewHost.m_strPicked = Path("shape.con");
        MovePointer({60, 70});
        ASSERT_TRUE(m_pView->OnCmdMsg(ID_INSERT_SHAPES));
        EXPECT_EQ(m_doc.m_nToolMode, tmShape);
        const CPlacementObject* pFrame = Frame();
        ASSERT_TRUE(pFrame);
        EXPECT_NEAR(pFrame->m_dBoxWidth, frame.x, 1e-9);
        EXPECT_NEAR(pFrame->m_dBoxHeight, frame.y, 1e-9);

        // The box's smallest corner lands on the press and is not held inside the image: a shape
        // 100 wide then reaches x = 145, past the image's edge at 120.
        Click({45, 55});
        EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
        ASSERT_EQ(m_doc.m_page.m_objects.size(), 1u) << "the outline hangs on the image";
        const CDrawObject* pOutline = m_doc.GetImageOutline(0);
        ASSERT_TRUE(pOutline);
        ExpectBox(pOutline->m_rcBounds, {45, 55, 45 + frame.x, 55 + frame.y}, 1e-6);
        EXPECT_EQ(pOutline->m_nGroupId, -1);
        // Each kind ends with the same fixed line attributes, whatever the file gave it.
        EXPECT_EQ(pOutline->GetLineAttributes(), (CLineAttributes{0, CDrawObject::lsNull, 1}));
        EXPECT_TRUE(m_pView->IsClipImageMode());
        EXPECT_EQ(m_pView->GetToolState(), ToolState::selected);
    }
}

TEST_F(TemplateTool, ShapesAgainInClipImageModeReplaceTheOutlineAndCancelKeepsTheImageSelected) {
    CTemplateFile().Add(MakeRect({0, 0}, 40, 20)).Save(Path("bar.con"));
    SelectImageInClipMode();
    m_viewHost.m_strPicked = Path("bar.con");
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_INSERT_SHAPES));
    Click({20, 30});
    ASSERT_TRUE(m_doc.GetImageOutline(0));

    // The outline goes before the picker is answered, so Cancel does not bring it back, yet the
    // image stays selected in Clip Image mode and another shape can be tried.
    m_viewHost.m_strPicked.clear();
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_INSERT_SHAPES));
    EXPECT_FALSE(m_doc.SelectedImageHasOutline()) << "the command takes the old outline away";
    EXPECT_TRUE(m_doc.IsImageSelected());
    EXPECT_TRUE(m_pView->IsClipImageMode());

    m_viewHost.m_strPicked = Path("bar.con");
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_INSERT_SHAPES));
    // Escape drops the carried shape without making an outline, and gives back the select tool.
    Send(teEscape, {20, 30});
    EXPECT_FALSE(m_doc.SelectedImageHasOutline());
    EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
}

// Random damage must lead to one of two ends: a message with no placement left, or a frame whose
// whole page a press can put down.
TEST_F(TemplateTool, MutatedTemplatesAreReportedOrPlacedAndCommitted) {
    CTemplateFile file;
    file.layers = {"0", "Cut"};
    // A mix of object kinds, layers and groups, so that the changed bytes can fall into many
    // different records.
    file.Add(MakeRect({10, 20}, 30, 20), kRed, 1, 0)
        .Add(Circle({50, 40}, 10), kBlue, 0, 0)
        .Add(MakePolyline({{10, 60, 0.5}, {60, 60}, {35, 70}}, true), 0, 1)
        .Add(MakeSpline({{0, 0}, {20, 10}, {40, 0}}))
        .Add(MakeEllipse({30, 30}, 10, 5, 0.5, 2.0))
        .Add(MakeRoundRect({5, 5}, 20, 10))
        .Add(Line({0, 0}, {10, 10}));
    file.Save(Path("all.zvt"));
    std::ifstream in(Path("all.zvt"), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    // The fixed seed gives the same copies on each run, so a failing copy number can be
    // reproduced.
    std::mt19937 random(5907);
    int nPlaced = 0;
    for (int nCopy = 0; nCopy < 400; ++nCopy) {
        // Between one and four bytes are replaced. A position may be drawn twice or get its old
        // value back, so a copy can have fewer real changes.
        std::vector<char> copy = bytes;
        for (int i = 1 + static_cast<int>(random() % 4); i > 0; --i)
            copy[random() % copy.size()] = static_cast<char>(random());
        {
            // The inner block closes the stream, which flushes the file before the view opens it.
            std::ofstream out(Path("mutated.zvt"), std::ios::binary | std::ios::trunc);
            out.write(copy.data(), static_cast<std::streamsize>(copy.size()));
        }
        m_pView->EndMouseOperation();
        m_doc.m_page.m_objects.clear();
        m_doc.m_groups.ClearGroups();
        const size_t nShown = m_host.m_prompter.Shown().size();
        // A copy that is placed leaves its answer unused, so a new one is queued only when none is
        // waiting; otherwise they would pile up.
        if (m_host.m_prompter.PendingAnswers() == 0)
            m_host.m_prompter.QueueAnswer(IDOK);
        InsertAt("mutated.zvt", {80, 80});
        if (m_host.m_prompter.Shown().size() > nShown) {
            EXPECT_EQ(m_doc.m_nToolMode, tmSelect) << "copy " << nCopy;
            EXPECT_FALSE(Frame()) << "copy " << nCopy;
            continue;
        }
        ASSERT_EQ(m_doc.m_nToolMode, tmTemplate) << "copy " << nCopy;
        // Read before the press, while the frame still exists. The count comes from the loaded
        // page and not from the source file, since a changed copy may load with a different number
        // of objects.
        const size_t nObjects = Frame()->m_pCarriedPage->m_objects.size();
        Click({100, 120});
        ASSERT_EQ(m_doc.m_nToolMode, tmSelect) << "copy " << nCopy;
        ASSERT_EQ(m_doc.m_page.m_objects.size(), nObjects) << "copy " << nCopy;
        EXPECT_TRUE(m_pView->m_bSelectionActive) << "copy " << nCopy;
        ++nPlaced;
    }
    // Without this the test would also pass if each copy were refused.
    EXPECT_GT(nPlaced, 20);
}
