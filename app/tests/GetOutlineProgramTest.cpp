// Get Outline as the user meets it: the design program hands the selected picture to a real mark,
// which the test's scripted user drives (convert, then insert and exit), or to a mark the user
// started beforehand and then ended.

#include "app/tests/BoxWatch.h"
#include "app/tests/DesignProgramTest.h"
#include "document/ImagePlacement.h"
#include "exchange/OutlineResult.h"
#include "exchange/tests/InkPicture.h"
#include "model/ImageObject.h"
#include "model/PolylineObject.h"
#include "platform/ChildProcess.h"
#include "platform/RuntimeFolder.h"
#include "platform/TracingLink.h"
#include "platform/WholeFile.h"
#include "view/OutlineCommands.h"

#include <cmath>
#include <csignal>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace {

// What the tracing programs' sockets are called: their process ids. A dot entry is the folder in
// which Qt binds a socket before moving it to its name, there for a moment while mark starts.
std::set<std::string> TracingSockets() {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(UserRuntimeFolder(kTracingName), error))
        if (const std::string strName = entry.path().filename().string(); !strName.starts_with('.'))
            names.insert(strName);
    return names;
}

// The shared blocks this process has made and not yet removed.
std::set<std::string> OwnBlocks() {
    std::set<std::string> names;
    const std::string strStem = std::string(kTracingName) + "-" + std::to_string(getpid()) + "-";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error))
        if (entry.path().filename().string().starts_with(strStem))
            names.insert(entry.path().filename().string());
    return names;
}

bool ProcessRuns(const std::string& strPid) {
    return kill(static_cast<pid_t>(std::stol(strPid)), 0) == 0;
}

class GetOutlineProgramTest : public DesignProgramTest {
protected:
    void SetUp() override {
        DesignProgramTest::SetUp();
        // 600 x 300 pixels at 150 dpi: 101.6 x 50.8 mm, selected.
        ASSERT_TRUE(PlaceImage(Design(), InkPicture(), 150, {10, 20}));
        m_pView->m_bSelectionActive = true;
    }
    std::vector<std::vector<int32_t>> Groups() {
        std::vector<std::vector<int32_t>> groups;
        for (size_t p = 0; p < Design().m_groups.GetCount(); ++p)
            groups.push_back(Design().m_groups.GetAt(p).GetIndices());
        return groups;
    }

    CBoxWatch m_boxes;
};

} // namespace

TEST_F(GetOutlineProgramTest, MarkTracesThePictureAndItsOutlineComesBackOverIt) {
    m_pView->m_outlineProgram = SCRIPTED_MARK;
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_GET_OUTLINE));
    EXPECT_FALSE(m_pFrame->isEnabled()) << "the program waits for mark";
    std::set<std::string> marks;
    std::set<std::string> blocks = OwnBlocks();
    EXPECT_EQ(blocks.size(), 1u);
    ASSERT_TRUE(PumpUntil([&] {
        for (const std::string& strName : TracingSockets())
            marks.insert(strName);
        return m_pFrame->isEnabled();
    }));
    ASSERT_EQ(marks.size(), 1u) << "one mark, started for the exchange";
    EXPECT_TRUE(PumpUntil([&] { return !ProcessRuns(*marks.begin()); })) << "mark has ended";
    EXPECT_TRUE(TracingSockets().empty());
    EXPECT_TRUE(OwnBlocks().empty()) << "the block went with the exchange";

    ASSERT_EQ(Design().m_page.m_objects.size(), 2u);
    const auto* pLoop = dynamic_cast<const CPolylineObject*>(Design().m_page.m_objects[1].get());
    ASSERT_TRUE(pLoop);
    EXPECT_EQ(Groups(), (std::vector<std::vector<int32_t>>{{0, 1}}));
    // The ink's edges, within a pixel of the picture.
    const double k = 101.6 / 600;
    const CRectD& box = pLoop->m_rcBounds;
    EXPECT_NEAR(box.minX, 10 + 100 * k, k);
    EXPECT_NEAR(box.minY, 20 + 50 * k, k);
    EXPECT_NEAR(box.maxX, 10 + 499 * k, k);
    EXPECT_NEAR(box.maxY, 20 + 249 * k, k);
    EXPECT_TRUE(m_boxes.m_texts.empty());

    // mark's own file over the picture: the polyline holds the ends of its segments, in order.
    std::string strResult;
    ASSERT_EQ(ReadWholeFile(m_env.Path() / "data" / "Mirol Systems" / "Lintora" / "ZAZUDUDU.TXT", strResult),
              WholeFileRead::ok);
    const std::optional<COutlineResultFile> file = ParseOutlineResult(strResult);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->m_loops.size(), 1u);
    const auto& picture = dynamic_cast<const CImageObject&>(*Design().m_page.m_objects[0]);
    const CPointD& ptPageMin = Design().m_page.m_ptExtMin;
    const COutlineTransform transform = TransformOverImage(*file, picture, ptPageMin.x, ptPageMin.y);
    const std::vector<CPointD>& loop = file->m_loops[0];
    const std::vector<CPolyVertex>& vertices = pLoop->m_vertices;
    size_t nNext = 0;
    for (size_t i = 0; i < loop.size(); i += 3) {
        const CPointD pt = transform.Apply(loop[i]);
        while (nNext < vertices.size() &&
               (std::fabs(vertices[nNext].x - pt.x) > 1e-9 || std::fabs(vertices[nNext].y - pt.y) > 1e-9))
            ++nNext;
        ASSERT_LT(nNext, vertices.size()) << "point " << i << " of " << loop.size();
    }
}

TEST_F(GetOutlineProgramTest, AMarkStartedBeforehandTakesThePictureAndItsEndGivesTheWindowBack) {
    m_pView->m_outlineProgram = m_env.Path() / "no-second-mark";
    CChildProcess mark;
    ASSERT_TRUE(mark.Start(MARK_PROGRAM, {}));
    ASSERT_TRUE(PumpUntil([&] { return TracingSockets().size() == 1; }));
    const std::string strPid = *TracingSockets().begin();
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_GET_OUTLINE));
    EXPECT_FALSE(m_pFrame->isEnabled()) << "the poke was taken";
    EXPECT_TRUE(m_boxes.m_texts.empty());
    EXPECT_EQ(TracingSockets(), std::set<std::string>{strPid}) << "no second mark";
    EXPECT_EQ(OwnBlocks().size(), 1u);

    ASSERT_EQ(kill(static_cast<pid_t>(std::stol(strPid)), SIGKILL), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_pFrame->isEnabled(); }));
    EXPECT_EQ(Design().m_page.m_objects.size(), 1u) << "nothing inserted";
    EXPECT_TRUE(OwnBlocks().empty());
    EXPECT_TRUE(m_boxes.m_texts.empty());
    mark.WaitForEnd(5000);
}
