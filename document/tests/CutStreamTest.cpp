// The command stream of one page from the document's own cut paths: header, the condition of each
// path point, the object's plot and the trailer, as the plotter receives them.

#include "common/SettingsContext.h"
#include "document/KELMORNDoc.h"
#include "document/tests/FakeDocumentHost.h"
#include "model/LineObject.h"
#include "output/CutConditionTable.h"
#include "output/OutputLayout.h"
#include "output/PlotWriter.h"
#include "platform/MemoryByteSink.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// A line from (0, 0) to (297, 210) mm on an A4 landscape page, model 101 at step 50 um (k = 20).
class CutStreamTest : public ::testing::Test {
protected:
    // The context comes first, then the line, then the output bounds and the layout worked out
    // from them. A constructor can't use ASSERT, so the layout's result is checked with EXPECT.
    CutStreamTest() : m_savedContext(GetSettingsContext()) {
        CSettingsContext& context = GetSettingsContext();
        context = CSettingsContext{};
        context.m_nPlotterModel = 101;
        context.m_nStepSize = 50;
        auto pLine = std::make_unique<CLineObject>();
        pLine->m_ptStart = {0.0, 0.0};
        pLine->m_ptEnd = {297.0, 210.0};
        m_doc.m_page.m_objects.push_back(std::move(pLine));
        // The end points were set directly, so the bounds are worked out here, before the document
        // is asked for its output bounds.
        m_doc.m_page.m_objects[0]->RecalcBounds();
        COutputSettings& output = m_doc.m_jobSettings.m_output;
        output.m_printerCaps = {600, 600, 100, 200, 2000, 2000, 2400, 2400};
        output.m_rcOutputBounds = m_doc.GetOutputBounds();
        EXPECT_EQ(ComputeLayout(output, false), LayoutResult::ok);
    }
    ~CutStreamTest() override { GetSettingsContext() = m_savedContext; }

    // The page's stream at the layout's first frame, the objects in the order of the cut paths.
    std::string PageStream() {
        // PrepareCutPaths must have run since the last change to the page's objects, because a
        // path point names its object by index. An index past the end makes at() throw.
        const CJobSettings& job = m_doc.m_jobSettings;
        const COutputSettings& output = job.m_output;
        const double k = 1000.0 / GetSettingsContext().m_nStepSize;
        CMemoryByteSink sink;
        CPlotWriter writer;
        CCutConditionTable table;
        EXPECT_TRUE(table.Prepare(job, 101));
        EXPECT_TRUE(writer.WriteSmallCutterHeader(sink, job, "", 101, false, false));
        CDrawPage& page = m_doc.m_page;
        const CRectD& frame = output.m_pageFrames.at(0);
        // The origin shifts the frame's corner to 0, in whole steps cut off towards zero: a minX
        // of -2.5 mm at k = 20 would give 50.
        page.m_ptOrigin = {static_cast<int32_t>(-frame.minX * k), static_cast<int32_t>(-frame.minY * k)};
        page.m_nRotation = output.m_nOutputRotation;
        // At full scale this is 20 steps per mm, so the line's end at (297, 210) lands on (5940,
        // 4200). At 50 percent it would be 10.
        page.m_dScale = k * output.m_nScale / 100.0;
        for (unsigned nPass = 0; nPass < table.GetPassCount(); ++nPass) {
            // The conditions looked up below belong to the current pass, so the table is built
            // before the chains are walked.
            table.BuildPass(nPass, 101);
            for (const CPointList& chain : job.m_paths.m_chains) {
                for (size_t j = 0; j < chain.m_points.size(); ++j) {
                    const CPathPoint& point = chain.m_points[j];
                    CDrawObject& object = *page.m_objects.at(static_cast<size_t>(point.m_nObject));
                    EXPECT_TRUE(writer.WriteLineType(sink, table.GetCondition(object.m_nColorIndex),
                                                     &job.m_cutLines));
                    // A chain's first point has nothing before it to join, whatever its flag says.
                    // Plot gets joining and direction through the page and the object, so both are
                    // set just before the call.
                    page.m_bJoined = j != 0 && point.m_bJoined;
                    object.m_bReverse = point.m_bReversed != 0;
                    EXPECT_TRUE(object.Plot(sink, page, point.m_nContour));
                }
            }
        }
        EXPECT_TRUE(writer.WriteSmallCutterTrailer(sink, job, ""));
        return sink.GetBytes();
    }

    CSettingsContext m_savedContext;
    CFakeDocumentHost m_host;
    CKELMORNDoc m_doc{m_host};
};

} // namespace

TEST_F(CutStreamTest, ALineOnModel101GivesTheWholePageStream) {
    m_doc.PrepareCutPaths();
    ASSERT_EQ(m_doc.m_jobSettings.m_paths.m_chains.size(), 1u);
    // M0,0 goes to the line's start and D5940,4200 cuts to its end. The literals are split after
    // \x03 because a hex escape takes in the hex digits that follow: in \x03FM1 the F would become
    // part of the number.
    EXPECT_EQ(PageStream(), "FU5440,4000\x03"
                            "FM1\x03"
                            "TB50,0\x03"
                            "FO5440\x03"
                            "&100,100,100,\\0,0,Z5940,4200,"
                            "L0,M0,0,D5940,4200\x03"
                            "&1,1,1,TB50,0\x03"
                            "FO0\x03"
                            "H,");
}

TEST_F(CutStreamTest, TheRebuiltOrderCutsTheSecondLineOnWithoutALift) {
    // A second line that starts where the first ends is cut next, joined, and plots no move.
    auto pLine = std::make_unique<CLineObject>();
    pLine->m_ptStart = {297.0, 210.0};
    pLine->m_ptEnd = {297.0, 0.0};
    // The new line goes in front, so the page order is the reverse of the order in which the lines
    // must be cut.
    m_doc.m_page.m_objects.insert(m_doc.m_page.m_objects.begin(), std::move(pLine));
    m_doc.m_page.m_objects[0]->RecalcBounds();
    // Has to follow the insertion, since the paths hold object indices and the first line is now
    // object 1.
    m_doc.PrepareCutPaths();
    const std::string stream = PageStream();
    // The end (297, 0) becomes D5940,0. It follows the first D directly, with no M between, which
    // shows that the cut went on without a lift.
    EXPECT_NE(stream.find("L0,M0,0,D5940,4200\x03"
                          "D5940,0\x03"
                          "&1,1,1,"),
              std::string::npos)
        << stream;
}
