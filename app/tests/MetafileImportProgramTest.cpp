// Metafiles placed as the user meets it in the program: Metafile and File on the Insert menu with
// their dialogs answered, files dropped on the editing view, a press that puts the picture down,
// Undo, the saved design and the folder the profile keeps afterwards.

#include "app/tests/DesignProgramTest.h"
#include "document/DocumentFile.h"
#include "document/GroupList.h"
#include "model/MetafileObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "platform/IniProfileStore.h"
#include "platform/qt/tests/FileDialogAnswer.h"
#include "view/EditCommands.h"
#include "view/ImportCommands.h"
#include "view/TemplateCommands.h"
#include "view/tests/DropFiles.h"

#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = VOLTARI_METAFILE_FIXTURES;

// Reads the file in binary mode, so that the bytes can be compared one by one with the stored
// picture. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Offsets are millimetres from q, the picture's position, so the check holds wherever the press
// really landed. The sizes are asserted first because the loop indexes both lists. With q at (60,
// 80) the offset {0, 25.4} expects a vertex at (60, 105.4).
void ExpectVertices(const CPolylineObject& polyline, const CPointD& q, const std::vector<CPointD>& offsets) {
    ASSERT_EQ(polyline.m_vertices.size(), offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        EXPECT_NEAR(polyline.m_vertices[i].x, q.x + offsets[i].x, 1e-4) << i;
        EXPECT_NEAR(polyline.m_vertices[i].y, q.y + offsets[i].y, 1e-4) << i;
    }
}

class MetafileImportProgram : public DesignProgramTest {
protected:
    void SetUp() override {
        DesignProgramTest::SetUp();
        // The trailing slash lets Drop append a bare file name, and it is part of the folder text
        // expected back from the profile.
        m_strFolder = m_env.Path().string() + "/";
        for (const char* pszName : {"cut.emf", "cut.wmf"})
            fs::copy_file(kFixtures / pszName, m_env.Path() / pszName);
        // With the grid out of play, the picture's place depends on the pressed pixel alone.
        Design().m_jobSettings.m_grid.m_bSnapToGrid = 0;
        COutputSettings& output = Design().m_jobSettings.m_output;
        // A4 in hundredths of a millimetre, turned to landscape below. ResetPageExtents has to
        // follow these settings, since Pixel() measures y from the page height.
        output.m_paper.m_nWidth = 21000;
        output.m_paper.m_nHeight = 29700;
        output.m_bLandscape = 1;
        m_pView->ResetPageExtents();
    }
    void Drop(const std::string& strName) { DropFiles(*m_pView->viewport(), {m_strFolder + strName}); }
    // The press that puts the following picture down; its place comes back.
    CPointD PutDownAt(double x, double y) {
        // EXPECT is used throughout because gtest's ASSERT macros cannot stand in a function that
        // returns a value. The tool has to be tmMetafile before the press and back at tmSelect
        // after it. If the first object is no picture, the origin is returned instead of a null
        // pointer being read.
        EXPECT_EQ(Design().m_nToolMode, tmMetafile);
        ClickAt(Pixel(x, y));
        EXPECT_EQ(Design().m_nToolMode, tmSelect);
        const auto* pPicture = Design().m_page.m_objects.empty()
                                   ? nullptr
                                   : dynamic_cast<const CMetafileObject*>(Design().m_page.m_objects[0].get());
        EXPECT_TRUE(pPicture);
        return pPicture ? pPicture->m_ptPosition : CPointD{};
    }
    // The picture and the strokes of the two cut-line pens, one group.
    static void ExpectGroupOfThree(const CDrawPage& page, const CGroupList& groups) {
        // Takes the page and groups as arguments, so that the same check serves the live design
        // and a page loaded from file. The group holds positions in the page's object list, hence
        // 0, 1, 2.
        ASSERT_EQ(page.m_objects.size(), 3u);
        ASSERT_EQ(groups.GetCount(), 1u);
        EXPECT_EQ(groups.GetAt(0).GetIndices(), (std::vector<int32_t>{0, 1, 2}));
        EXPECT_EQ(page.m_objects[0]->GetType(), otMetafile);
        // Colours keep red in the lowest byte: 0x0000C0 is red 192, and 0x00C000 on the next
        // object is green 192.
        EXPECT_EQ(page.m_objects[1]->m_crPen, 0x0000C0u);
        EXPECT_EQ(page.m_objects[2]->m_crPen, 0x00C000u);
    }

    std::string m_strFolder;
};

// Follows one picture through its whole life: chosen in the dialog, waiting in the selection, put
// down, saved, undone and loaded again, with the dialog's folder and filter found in the profile
// at the end.
TEST_F(MetafileImportProgram, MetafilePutsTheEmfDownWithItsCutLinesAsOneGroupThatUndoAndTheFileKeep) {
    // The answer is set up before the command is dispatched, because the dialog comes up while the
    // command runs. Filter 1 is the second one; the profile check at the end expects that index.
    OnNextFileDialog([&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(m_strFolder));
        dialog.selectNameFilter(dialog.nameFilters().value(1));
        ChooseFiles(dialog, {"cut.emf"});
    });
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_INSERT_METAFILE));
    EXPECT_EQ(Design().m_nToolMode, tmMetafile);
    // Until the press, the picture lives in the selection only and the page stays empty.
    ASSERT_EQ(Design().m_selection.m_objects.size(), 1u);
    EXPECT_EQ(Design().m_selection.m_objects[0]->GetType(), otMetafile);
    EXPECT_TRUE(Design().m_page.m_objects.empty());

    // A press falls on a whole pixel, so the place is only near (60, 80). The vertex checks below
    // therefore start from the returned q, not from the requested point.
    const CPointD q = PutDownAt(60, 80);
    EXPECT_NEAR(q.x, 60.0, 0.5);
    EXPECT_NEAR(q.y, 80.0, 0.5);
    const CDrawPage& page = Design().m_page;
    ExpectGroupOfThree(page, Design().m_groups);
    const auto& picture = dynamic_cast<const CMetafileObject&>(*page.m_objects[0]);
    EXPECT_NEAR(picture.m_size.x, 25.4, 1e-9);
    EXPECT_NEAR(picture.m_size.y, 25.4, 1e-9);
    const auto& solid = dynamic_cast<const CPolylineObject&>(*page.m_objects[1]);
    EXPECT_FALSE(solid.IsClosed());
    // The stroke starts at the picture's top left, runs 8.8194 right, 4.4097 down to 20.9903 and
    // back to the left edge. Four vertices and IsClosed() false mean that the left side stays
    // open.
    ExpectVertices(solid, q, {{0, 25.4}, {8.8194, 25.4}, {8.8194, 20.9903}, {0, 20.9903}});
    EXPECT_FALSE(dynamic_cast<const CPolylineObject&>(*page.m_objects[2]).IsClosed());
    // Placing the picture also gives each of the two pens a row in the job's cut-line settings.
    // The names pad every component to three characters, so the blanks count in the comparison.
    const auto& rows = Design().m_jobSettings.m_cutLines.m_colorRows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].m_strName, "RGB(192,   0,   0)");
    EXPECT_EQ(rows[0].m_nLineKind, 0);
    EXPECT_EQ(rows[1].m_strName, "RGB(  0, 192,   0)");
    EXPECT_EQ(rows[1].m_nLineKind, 1);

    const fs::path file = m_env.Path() / "placed.ZVD";
    // Saved before Undo, because a single Undo takes the picture and both strokes off the page
    // together.
    ASSERT_TRUE(Design().OnSaveDocument(file.string()));
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_EDIT_UNDO));
    EXPECT_TRUE(Design().m_page.m_objects.empty());

    CLayerList layers;
    CDrawPage loaded;
    CJobSettings settings;
    ASSERT_EQ(LoadDocument(file.string(), layers, loaded, settings, 0), DocLoadResult::loaded);
    CGroupList loadedGroups;
    // LoadDocument is given no group list, so the group must be recoverable from the loaded
    // objects themselves.
    loadedGroups.RebuildGroups(loaded);
    ExpectGroupOfThree(loaded, loadedGroups);
    // The cut-line pens stay switched off in the stored picture: their two style fields differ.
    const std::vector<uint8_t> original = FileBytes(kFixtures / "cut.emf");
    const std::vector<uint8_t>& stored =
        dynamic_cast<const CMetafileObject&>(*loaded.m_objects[0]).m_pMetaFile->GetPicture();
    // Equal sizes make the byte loop below valid for both vectors. Exactly two positions may
    // differ, so any other change to the picture on its way through placing, saving and loading
    // fails the test.
    ASSERT_EQ(stored.size(), original.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < stored.size(); ++i)
        if (stored[i] != original[i])
            changed.push_back(i);
    EXPECT_EQ(changed, (std::vector<size_t>{100, 184}));

    // Undo came after the save; clearing the flag lets the frame close without a question about
    // saving. The profile is opened only after the close, and the default of 0 cannot pass for the
    // stored index 1.
    Design().SetModifiedFlag(false);
    EXPECT_TRUE(m_pFrame->close());
    CIniProfileStore profile(m_env.UserProfile(), {});
    EXPECT_EQ(profile.GetString(ProfileScope::user, "Option", "Meta Folder", ""), m_strFolder);
    EXPECT_EQ(profile.GetInt(ProfileScope::user, "Option", "Meta File Index", 0), 1);
}

TEST_F(MetafileImportProgram, ADroppedWmfAndAnEmfFromFileArePutDownButNotOverASelection) {
    Drop("cut.wmf");
    PutDownAt(40, 40);
    ExpectGroupOfThree(Design().m_page, Design().m_groups);
    // 50.8 mm is two inches, twice the height of the EMF, so the size must come from the WMF
    // itself.
    EXPECT_NEAR(dynamic_cast<const CMetafileObject&>(*Design().m_page.m_objects[0]).m_size.y, 50.8, 1e-9);

    m_pView->EndMouseOperation();
    // Objects and groups are cleared together, since a group left behind would hold indices into
    // an empty list.
    Design().m_page.m_objects.clear();
    Design().m_groups.ClearGroups();
    OnNextFileDialog([&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(m_strFolder));
        ChooseFiles(dialog, {"cut.emf"});
    });
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_INSERT_FILE));
    PutDownAt(100, 60);
    ExpectGroupOfThree(Design().m_page, Design().m_groups);

    // A rectangle alone is selected: the dropped picture is refused and not kept.
    m_pView->EndMouseOperation();
    Design().m_page.m_objects.clear();
    Design().m_groups.ClearGroups();
    auto pRect = std::make_unique<CRectObject>();
    pRect->m_ptCorner = {CPointD{20, 20}, CPointD{60, 20}, CPointD{60, 50}, CPointD{20, 50}};
    pRect->m_ptFrame = pRect->m_ptCorner;
    pRect->m_bSelected = true;
    // The layer is assigned while pRect still owns the rectangle; the move into the page leaves
    // pRect null.
    Design().AssignLayer(*pRect);
    Design().m_page.m_objects.push_back(std::move(pRect));
    Design().CommitSelectionEdits(true);
    m_pView->m_bSelectionActive = true;
    Drop("cut.emf");
    EXPECT_EQ(Design().m_nToolMode, tmSelect);
    EXPECT_EQ(Design().m_page.m_objects.size(), 1u);
    ASSERT_EQ(Design().m_selection.m_objects.size(), 1u);
    EXPECT_EQ(Design().m_selection.m_objects[0]->GetType(), otRect);
    m_pView->EndMouseOperation();
    // The tool is set by hand to imitate a waiting picture. BeginCreation returning 0 shows that
    // the refused drop left nothing to put down.
    Design().m_nToolMode = tmMetafile;
    EXPECT_EQ(m_pView->BeginCreation(10000, 10000), 0) << "no picture is left waiting";
}

TEST_F(MetafileImportProgram, TheInsertMenuEndsWithTheFileKindsThenTemplatesShapesAndMyLibrary) {
    QMenu* pInsert = nullptr;
    for (QAction* pAction : m_pFrame->menuBar()->actions())
        if (pAction->text() == "&Insert")
            pInsert = pAction->menu();
    ASSERT_TRUE(pInsert);
    // Separators become "-", so their places are compared too. Only the last seven entries are
    // checked; the size assertion keeps the start of mid() from going negative.
    QStringList entries;
    for (const QAction* pAction : pInsert->actions())
        entries << (pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
    ASSERT_GE(entries.size(), 7);
    EXPECT_EQ(entries.mid(entries.size() - 7), (QStringList{"Image &File...", "&Metafile...", "&File...", "-",
                                                            "&Templates...", "S&hapes...", "My Library..."}));
    // Refreshes the actions' enabled state before it is read. Actions are found by object name,
    // which is the command id in decimal.
    m_pFrame->UpdateCommandUI();
    for (const uint32_t nID : {ID_INSERT_METAFILE, ID_INSERT_TEMPLATE, ID_INSERT_SHAPES, ID_MY_LIBRARY})
        EXPECT_TRUE(m_pFrame->findChild<QAction*>(QString::number(nID))->isEnabled()) << nID;
}

} // namespace
