// The output preview puts the design where the plotter cuts it: the cut objects' bounds in the
// preview equal the bounds of the pen's path in the plotted stream, brought to the preview's scale,
// for upright and turned pages, a quarter-turned output and a medium cut in two tiles.
#include "document/tests/OutputJobFixture.h"
#include "model/RectObject.h"
#include "platform/RecordingDC.h"
#include "platform/qt/tests/QtTestApp.h"
#include "view/FramePreview.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <sstream>

namespace {

constexpr uint32_t kDesignPen = 0x123456;
constexpr double kStepsPerMm = 20.0; // model 101 at 50 micrometres

struct CBounds {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    void Add(double x, double y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    bool IsEmpty() const { return minX > maxX; }
};

using CRun = std::vector<std::pair<double, double>>;

// The cuts of a page's stream, in steps: each cut (D) with the point the last move (M) left the pen
// at, one run per move.
std::vector<CRun> CutRuns(const std::string& strStream) {
    std::vector<CRun> runs;
    char cCommand = 0;
    std::vector<double> numbers;
    std::optional<std::pair<double, double>> ptMoved;
    const auto flush = [&] {
        if (cCommand == 'M' && numbers.size() >= 2) {
            ptMoved = std::pair{numbers[numbers.size() - 2], numbers.back()};
            runs.emplace_back();
        }
        if (cCommand == 'D' && numbers.size() >= 2 && !runs.empty()) {
            if (runs.back().empty() && ptMoved)
                runs.back().push_back(*ptMoved);
            for (size_t i = 0; i + 1 < numbers.size(); i += 2)
                runs.back().emplace_back(numbers[i], numbers[i + 1]);
        }
        numbers.clear();
    };
    std::string strToken;
    std::istringstream in(strStream);
    const auto isNumber = [](const std::string& t) {
        return !t.empty() && (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-');
    };
    for (char c; in.get(c);) {
        if (c != ',' && c != '\x03') {
            strToken += c;
            continue;
        }
        if (!strToken.empty() && !isNumber(strToken)) {
            flush();
            cCommand = strToken[0];
            strToken.erase(0, 1);
        }
        if (isNumber(strToken))
            numbers.push_back(std::stod(strToken));
        strToken.clear();
    }
    flush();
    std::erase_if(runs, [](const CRun& run) { return run.empty(); });
    return runs;
}

class PreviewPlacement : public OutputJobFixture {
protected:
    PreviewPlacement() {
        TestApp();
        auto pRect = std::make_unique<CRectObject>();
        pRect->m_ptFrame = {CPointD{23.5, 40.0}, CPointD{120.5, 40.0}, CPointD{120.5, 150.0},
                            CPointD{23.5, 150.0}};
        pRect->m_ptCorner = pRect->m_ptFrame;
        pRect->m_crPen = kDesignPen;
        pRect->RecalcBounds();
        m_doc.m_page.m_objects.clear();
        m_doc.m_page.m_objects.push_back(std::move(pRect));
        m_doc.PrepareCutPaths();
        m_doc.m_jobSettings.m_paths.m_chains = {CutOrder({0})};
    }
    // The page of A4 upright or turned, the output rotation and the tiles, laid out.
    void Page(bool bLandscape, int32_t nRotation, int32_t nTileWidth) {
        COutputSettings& output = m_doc.m_jobSettings.m_output;
        output.m_paper = {900, "ISO A4", 21000, 29700};
        output.m_bLandscape = bLandscape ? 1 : 0;
        output.m_dDocWidth = bLandscape ? 297.0 : 210.0;
        output.m_dDocHeight = bLandscape ? 210.0 : 297.0;
        for (CDrawPage* pPage :
             {static_cast<CDrawPage*>(&m_doc.m_page), static_cast<CDrawPage*>(&m_doc.m_selection)}) {
            pPage->m_ptExtMin = {0.0, 0.0};
            pPage->m_ptExtMax = {output.m_dDocWidth, output.m_dDocHeight};
        }
        output.m_strDriver = "Zevo LM14";
        output.m_nOutputRotation = nRotation;
        output.m_bTiling = nTileWidth > 0 ? 1 : 0;
        output.m_nTileWidth = nTileWidth;
        output.m_nTileHeight = 100000;
        output.m_nOverlap = 0;
        Layout();
    }
    // The cut objects' bounds on the sheet, in millimetres from its lower left, as the stream of
    // each page puts them in its tile.
    CBounds PlottedBounds() {
        COutputSettings& output = m_doc.m_jobSettings.m_output;
        const size_t nPages = output.m_pageFrames.size();
        output.m_nPageFrom = 1;
        output.m_nPageTo = static_cast<int32_t>(nPages);
        for (size_t i = 0; i < nPages; ++i) {
            m_launcher.QueueExitCode(2);
            // Between pages the user is asked to change the medium, and continues.
            if (i > 0)
                m_host.m_prompter.QueueAnswer(IDRETRY);
        }
        const size_t nFirstJob = m_spooler.Jobs().size();
        EXPECT_TRUE(m_output.OutputToPlotter());
        EXPECT_EQ(m_spooler.Jobs().size() - nFirstJob, nPages);
        CBounds bounds;
        for (size_t i = 0; nFirstJob + i < m_spooler.Jobs().size() && i < nPages; ++i) {
            // A page's first cut is the design's; the lines along the tile's inner edges follow. The
            // plotter cuts only what lies in its tile.
            const CRectD& tile = output.m_pageFrames[i];
            const std::vector<CRun> runs = CutRuns(m_spooler.Jobs()[nFirstJob + i].m_strBytes);
            if (runs.empty())
                continue;
            const bool bInTile = std::all_of(runs.front().begin(), runs.front().end(), [&](const auto& pt) {
                return pt.first >= 0 && pt.second >= 0 && pt.first <= (tile.maxX - tile.minX) * kStepsPerMm &&
                       pt.second <= (tile.maxY - tile.minY) * kStepsPerMm;
            });
            if (bInTile)
                for (const auto& [x, y] : runs.front())
                    bounds.Add(tile.minX + x / kStepsPerMm, tile.minY + y / kStepsPerMm);
        }
        return bounds;
    }
    // The client pixels that the preview's design pen covers in the mode.
    CBounds PreviewPixels(int32_t nMode) {
        CFramePreview frame(m_doc, nullptr, nullptr);
        frame.resize(1100, 600);
        frame.show();
        QCoreApplication::processEvents();
        CViewPreview& view = frame.GetView();
        m_doc.m_nPreviewMode = nMode;
        view.OnInitialUpdate();
        CRecordingDC dc;
        view.OnDraw(dc);
        CBounds bounds;
        for (const CRecordedCall& call : dc.Calls())
            if (call.m_state.m_pen.m_crColor == kDesignPen && call.m_state.m_pen.m_style != CPen::Style::null)
                for (const CDevicePoint& pt : call.m_points)
                    bounds.Add(pt.x, pt.y);
        m_ptSheet = view.DocToClient({0, 0});
        EXPECT_EQ(m_doc.m_nPreviewMode, nMode);
        m_dPixelsPerMm = view.GetZoom() * 1000;
        m_dSheetHeight =
            nMode == 2 ? view.GetCutPage().m_ptExtMax.y : m_doc.m_jobSettings.m_output.m_dCutHeight;
        return bounds;
    }
    // Sheet millimetres (y up) to the preview's client pixels.
    CBounds ToPreview(const CBounds& mm) const {
        CBounds pixels;
        for (const double x : {mm.minX, mm.maxX})
            for (const double y : {mm.minY, mm.maxY})
                pixels.Add(m_ptSheet.x + x * m_dPixelsPerMm,
                           m_ptSheet.y + (m_dSheetHeight - y) * m_dPixelsPerMm);
        return pixels;
    }
    void ExpectSame(const CBounds& preview, const CBounds& plotted, const char* pszCase) {
        ASSERT_FALSE(preview.IsEmpty()) << pszCase;
        ASSERT_FALSE(plotted.IsEmpty()) << pszCase;
        const CBounds expected = ToPreview(plotted);
        EXPECT_NEAR(preview.minX, expected.minX, 1.0) << pszCase;
        EXPECT_NEAR(preview.maxX, expected.maxX, 1.0) << pszCase;
        EXPECT_NEAR(preview.minY, expected.minY, 1.0) << pszCase;
        EXPECT_NEAR(preview.maxY, expected.maxY, 1.0) << pszCase;
    }

    CDevicePoint m_ptSheet;
    double m_dPixelsPerMm = 0;
    double m_dSheetHeight = 0;
};

} // namespace

TEST_F(PreviewPlacement, PrintAndCutShowsTheCutWhereTheStreamPutsItUprightAndTurned) {
    for (const bool bLandscape : {true, false}) {
        Page(bLandscape, 0, 0);
        const CBounds preview = PreviewPixels(0);
        ExpectSame(preview, PlottedBounds(), bLandscape ? "landscape" : "portrait");
    }
}

TEST_F(PreviewPlacement, CutOnlyShowsATurnedOutputAndTwoTilesWhereTheStreamsPutThem) {
    const struct {
        const char* pszCase;
        int32_t nRotation;
        int32_t nTileWidth;
    } cases[] = {{"quarter turn", 90, 0}, {"two tiles", 0, 20000}};
    for (const auto& c : cases) {
        Page(true, c.nRotation, c.nTileWidth);
        if (c.nTileWidth) {
            ASSERT_EQ(m_doc.m_jobSettings.m_output.m_pageFrames.size(), 2u);
        }
        const CBounds preview = PreviewPixels(2);
        ExpectSame(preview, PlottedBounds(), c.pszCase);
    }
}
