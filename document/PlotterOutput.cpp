/*
 * Sends the cut job page by page, either to a print queue or file port, or into one card file. Run
 * opens the destination, works out the scale and loops over copies and pages. For a queue,
 * OutputPage first has StartPage clear the way, then writes header, placements, tile borders and
 * trailer. The steps share the job state in m_pJob and set their transform on the document's own
 * page. By the time OutputPage reports an ended job, End has dropped the queue or discarded the
 * card, so Run just returns.
 */
#include "document/PlotterOutput.h"

#include "common/RaisedFlag.h"
#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "common/UnitHelpers.h"
#include "common/UserAbort.h"
#include "document/BorderLines.h"
#include "document/ControllerStart.h"
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "document/TextPlaceholder.h"
#include "model/DrawObject.h"
#include "model/DrawPage.h"
#include "output/CutConditionTable.h"
#include "output/PathList.h"
#include "output/PlotWriter.h"
#include "output/PlotterModels.h"
#include "output/SaturatedInt.h"
#include "platform/FileByteSink.h"
#include "platform/PrintSpooler.h"
#include "platform/ProgressSink.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <climits>

namespace {

constexpr uint32_t kIdsAppTitle = 57344;
constexpr uint32_t kIdsOutputFileFilter = 627;
constexpr uint32_t kIdsPrintToFile = 1503;
constexpr uint32_t kIdsWritingFile = 1207;
constexpr uint32_t kIdsMediumChangePage = 1137;
constexpr uint32_t kIdsMediumChangePageCopy = 1138;
constexpr uint32_t kIdsMediumChangeCopy = 1139;
constexpr uint32_t kIdsQueueBusyFirst = 1140;
constexpr uint32_t kIdsQueueBusyLater = 1141;
constexpr uint32_t kIdsPlotterNotReady = 1142;
constexpr uint32_t kIdsCannotOpenOutput = 1639;
constexpr uint32_t kIdsCannotPrepare = 1640;
constexpr uint32_t kIdsOutputFailed = 1641;
constexpr uint32_t kIdsOutputAborted = 1642;
constexpr uint32_t kIdsControllerStartFailure = 1643;

// The weed border and the tile border lines are cut with colour index 7.
constexpr int32_t kBorderColor = 7;
constexpr int kSolidLineNumber = 2;

// Exit codes of the controller.
constexpr uint32_t kSendPage = 2;
// Both codes drop the page and let the job go on with the next one.
constexpr uint32_t kSkipPage = 1;
constexpr uint32_t kSkipPageToo = 199;
constexpr uint32_t kNotReady = 101;

// trunc(x), held to the 32-bit range.
int64_t Trunc(double x) {
    return MulToInt(x, 1);
}

// The page's transform serves the screen too: the job gives it back as it found it.
class CPlotStateKeeper {
public:
    // Takes the values before the job changes them; the destructor puts them back on each way out
    // of Run, early returns included.
    explicit CPlotStateKeeper(CDrawPage& page)
        : m_page(page), m_dScale(page.m_dScale), m_ptOrigin(page.m_ptOrigin), m_nRotation(page.m_nRotation),
          m_bJoined(page.m_bJoined) {}
    CPlotStateKeeper(const CPlotStateKeeper&) = delete;
    CPlotStateKeeper& operator=(const CPlotStateKeeper&) = delete;
    ~CPlotStateKeeper() {
        m_page.m_dScale = m_dScale;
        m_page.m_ptOrigin = m_ptOrigin;
        m_page.m_nRotation = m_nRotation;
        m_page.m_bJoined = m_bJoined;
    }

private:
    CDrawPage& m_page;
    double m_dScale;
    CDevicePoint m_ptOrigin;
    int32_t m_nRotation;
    bool m_bJoined;
};

// The status-bar progress of writing the plot data into a memory-card file.
class CCardProgress {
public:
    // The sink takes an int, so a larger count is held to INT_MAX. The destructor calls End, so a
    // write that fails halfway still closes the display.
    CCardProgress(bool bShown, const std::filesystem::path& cardPath, size_t nUpper) : m_bShown(bShown) {
        if (m_bShown)
            CurrentProgressSink().Begin(
                ReplacePlaceholder(LoadString(kIdsWritingFile), "%s", cardPath.filename().string()),
                static_cast<int>(std::min<size_t>(nUpper, INT_MAX)));
    }
    CCardProgress(const CCardProgress&) = delete;
    CCardProgress& operator=(const CCardProgress&) = delete;
    ~CCardProgress() {
        if (m_bShown)
            CurrentProgressSink().End();
    }
    void Step() {
        if (m_bShown)
            CurrentProgressSink().OffsetPos(1);
    }

private:
    bool m_bShown;
};

} // namespace

// The state of one run, made anew by Run. Either card or pQueue is in use, chosen by bCard; the
// offsets are set again for each page that is written.
struct CPlotterOutput::CJob {
    bool bCard = false;
    bool bFilePort = false;
    std::filesystem::path cardPath;
    CFileByteSink card;
    std::unique_ptr<CPrintQueue> pQueue;
    int nModel = 0;
    double dK = 0;         // steps per millimetre
    double dPlotScale = 0; // at the output scale
    bool bFirstPage = true;
    int32_t nOffX = 0; // the page's offset in steps
    int32_t nOffY = 0;

    CByteSink& Sink() { return bCard ? static_cast<CByteSink&>(card) : *pQueue; }
};

CPlotterOutput::CPlotterOutput(CKELMORNDoc& doc, CDocumentHost& host, CPrintSpooler& spooler,
                               CControllerStart& controller)
    : m_doc(doc), m_host(host), m_spooler(spooler), m_controller(controller) {}

// Defined here because destroying m_pJob needs CJob to be complete.
CPlotterOutput::~CPlotterOutput() = default;

bool CPlotterOutput::OutputToPlotter() {
    return Run(nullptr);
}

bool CPlotterOutput::OutputToCard(const std::filesystem::path& cardPath) {
    return Run(&cardPath);
}

bool CPlotterOutput::Run(const std::filesystem::path* pCardPath) {
    // The interface stays alive during the controller's run: a second output must wait.
    if (m_doc.m_bBusy)
        return false;
    const CRaisedFlag busy(m_doc.m_bBusy); // for the length of the job, however it ends
    // Declared after the busy flag and so destroyed before it: the page has its transform back
    // before another output can start.
    const CPlotStateKeeper keeper(m_doc.m_page);
    // An Escape left over from earlier work must not end this job.
    g_bUserAbort = 0;
    m_pJob = std::make_unique<CJob>();
    CJob& job = *m_pJob;
    const COutputSettings& out = m_doc.m_jobSettings.m_output;
    const CSettingsContext& context = GetSettingsContext();

    if (pCardPath) {
        job.bCard = true;
        job.cardPath = *pCardPath;
        if (!job.card.Create(job.cardPath))
            return false;
    } else {
        job.bFilePort = IsFilePort(out.m_strPort);
        job.pQueue = job.bFilePort ? m_spooler.OpenFilePort() : m_spooler.OpenQueue(out.m_strPrinter);
        if (!job.pQueue) {
            ShowMessage(kIdsCannotOpenOutput, {}, false, false);
            return false;
        }
    }
    // An unknown step size would give a negative or endless scale.
    if (context.m_nStepSize <= 0)
        return End(kIdsCannotOpenOutput);
    job.nModel = context.m_nPlotterModel;
    // A step size of 25 gives 1000 / 25 = 40 steps per millimetre; at a scale of 50 percent
    // dPlotScale is 20.
    job.dK = 1000.0 / context.m_nStepSize;
    job.dPlotScale = job.dK * out.m_nScale / 100.0;

    if (out.m_nCopies < 1)
        return Close();
    // A layout that was never computed has nothing to place.
    if (out.m_pageFrames.empty() || out.m_placements.empty())
        return End(0);
    int nFirst = 0;
    int nLast = 0;
    if (out.m_bTiling) {
        // The settings count pages from 1. From 2 to 5 with 4 frames gives indices 1 to 3; a range
        // that ends before it starts plots nothing.
        nFirst = std::max(out.m_nPageFrom - 1, 0);
        nLast = static_cast<int>(
            std::min<int64_t>(int64_t{out.m_nPageTo} - 1, static_cast<int64_t>(out.m_pageFrames.size()) - 1));
    }
    const bool bSinglePage = !out.m_bTiling || out.m_nPageTo == 1;
    for (int nCopy = 0; nCopy < out.m_nCopies; ++nCopy) {
        for (int nPage = nFirst; nPage <= nLast; ++nPage) {
            // A skipped page lets the loop go on. An ended job was already closed by End, so Close
            // must not follow.
            if (OutputPage(nCopy, nPage, bSinglePage) == PageEnd::ended)
                return false;
        }
    }
    return Close();
}

CPlotterOutput::PageEnd CPlotterOutput::OutputPage(int nCopy, int nPage, bool bSinglePage) {
    CJob& job = *m_pJob;
    const CJobSettings& settings = m_doc.m_jobSettings;
    const COutputSettings& out = settings.m_output;
    const CSettingsContext& context = GetSettingsContext();

    CPlotWriter writer;
    writer.m_bFileOutput = job.bCard;
    CCutConditionTable table;
    // Prepared before StartPage, so that a failure here ends the job before the user is asked or
    // the controller runs for this page.
    if (!table.Prepare(settings, job.nModel)) {
        End(kIdsCannotPrepare);
        return PageEnd::ended;
    }
    if (!job.bCard) {
        // A card needs no medium change, idle queue or controller; its pages follow one another in
        // the same file.
        const PageEnd start = StartPage(nCopy, nPage, bSinglePage);
        if (start != PageEnd::sent)
            return start;
    }

    CByteSink& sink = job.Sink();
    const bool bSmallCutter = IsSmallCutterModel(job.nModel);
    const bool bHeader = bSmallCutter
                             ? writer.WriteSmallCutterHeader(sink, settings, context.m_strPlotHeader,
                                                             job.nModel, out.m_bTiling != 0, job.bFilePort)
                             : writer.WriteHeader(sink, settings, context.m_strPlotHeader, job.nModel);
    // Must come before the plotting: PlotPlacements and MakeBorderPage read the offsets it leaves
    // in the job.
    ComputePageOffset(out.m_pageFrames[static_cast<size_t>(nPage)]);
    // A write that fails anywhere on the page fails the page, the borders' included.
    const bool bWritten =
        bHeader && PlotPlacements(sink, table, writer) &&
        (!out.m_bTiling || PlotTileBorders(sink, table, writer, nPage)) &&
        (bSmallCutter ? writer.WriteSmallCutterTrailer(sink, settings, context.m_strPlotTrailer)
                      : writer.WriteTrailer(sink, settings, context.m_strPlotTrailer, job.nModel));
    // EndJob runs only after a completely written page; a failed write goes straight to AbortJob
    // through End.
    if (!bWritten || (!job.bCard && !job.pQueue->EndJob())) {
        End(kIdsOutputFailed);
        return PageEnd::ended;
    }
    job.bFirstPage = false;
    return PageEnd::sent;
}

// The job is started last, so a refusal or a skipped page leaves no started job behind. The
// controller is launched only once the queue has no active jobs.
CPlotterOutput::PageEnd CPlotterOutput::StartPage(int nCopy, int nPage, bool bSinglePage) {
    CJob& job = *m_pJob;
    if (!job.bFirstPage && !AskMediumChange(nCopy, nPage, bSinglePage))
        return PageEnd::ended;
    if (!WaitForIdleQueue())
        return PageEnd::ended;
    if (!job.bFilePort) {
        const PageEnd controlled = StartController();
        // A skipped first page ends the first-page state too, so the next page asks for a medium
        // change and may wait for a busy queue.
        if (controlled == PageEnd::skipped)
            job.bFirstPage = false;
        if (controlled != PageEnd::sent)
            return controlled;
    }
    const std::string strDocName =
        LoadString(kIdsAppTitle) + " - " + m_doc.GetTitle() + " (Page " + std::to_string(nPage + 1) + ")";
    std::string strFile;
    if (job.bFilePort && !AskOutputFileName(strFile)) {
        End(0);
        return PageEnd::ended;
    }
    if (!job.pQueue->StartJob(strDocName, strFile)) {
        End(kIdsOutputFailed);
        return PageEnd::ended;
    }
    return PageEnd::sent;
}

// The text names the page when there is one copy, the copy when there is a single page, and both
// otherwise. Cancel ends the job without a further message.
bool CPlotterOutput::AskMediumChange(int nCopy, int nPage, bool bSinglePage) {
    const COutputSettings& out = m_doc.m_jobSettings.m_output;
    const std::string strPage = std::to_string(nPage + 1);
    const std::string strCopy = std::to_string(nCopy + 1);
    uint32_t nId = kIdsMediumChangePageCopy;
    std::string strText;
    if (out.m_nCopies <= 1) {
        nId = kIdsMediumChangePage;
        strText = ReplacePlaceholder(LoadString(nId), "%d", strPage);
    } else if (bSinglePage) {
        nId = kIdsMediumChangeCopy;
        strText = ReplacePlaceholder(LoadString(nId), "%d", strCopy);
    } else {
        const bool bCopyFirst = GetSettingsContext().IsJapaneseInterface();
        // The placeholders are filled in turn, so the values must follow the string's order. Page
        // 2 of copy 3 gives 3, then 2 in Japanese, and 2, then 3 otherwise.
        strText = ReplacePlaceholder(LoadString(nId), "%d", bCopyFirst ? strCopy : strPage);
        strText = ReplacePlaceholder(strText, "%d", bCopyFirst ? strPage : strCopy);
    }
    if (ShowMessage(nId, strText, true, true) == IDRETRY)
        return true;
    return End(0);
}

// Before the first page a busy queue ends the job at once. Later the active jobs may be this run's
// own earlier pages, so Retry counts again.
bool CPlotterOutput::WaitForIdleQueue() {
    while (m_pJob->pQueue->CountActiveJobs() > 0) {
        if (m_pJob->bFirstPage)
            return End(kIdsQueueBusyFirst);
        // A queue that never empties must not hold the program: the user may give up.
        if (ShowMessage(kIdsQueueBusyLater, {}, true, false) != IDRETRY)
            return End(0);
    }
    return true;
}

// Runs the controller until its exit code settles the page. PageEnd::sent means here that the page
// may be sent, not that it was. Retry after a plotter that is not ready launches the controller
// again.
CPlotterOutput::PageEnd CPlotterOutput::StartController() {
    const CJobSettings& settings = m_doc.m_jobSettings;
    for (;;) {
        if (!m_controller.LaunchControllerForOutput(m_pJob->nModel, settings,
                                                    settings.m_output.m_bTiling != 0)) {
            End(kIdsControllerStartFailure);
            return PageEnd::ended;
        }
        switch (m_controller.m_nControllerExitCode) {
        case kSendPage:
            return PageEnd::sent;
        case kSkipPage:
        case kSkipPageToo:
            return PageEnd::skipped;
        case kNotReady:
            if (ShowMessage(kIdsPlotterNotReady, {}, true, true) == IDRETRY)
                continue;
            End(0);
            return PageEnd::ended;
        default: // a crash or a kill too
            End(kIdsOutputAborted);
            return PageEnd::ended;
        }
    }
}

// Sets the offset in steps that brings the page frame's corner to the origin: a frame starting at
// x = 200 with 40 steps per millimetre gives -8000. The terms are added in 64 bits and the sum is
// held to 32 bits at the end.
void CPlotterOutput::ComputePageOffset(const CRectD& pageFrame) {
    CJob& job = *m_pJob;
    const COutputSettings& out = m_doc.m_jobSettings.m_output;
    const CRegMarkSettings& marks = m_doc.m_jobSettings.m_regMarks;
    int64_t nOffX = Trunc(-pageFrame.minX * job.dK);
    int64_t nOffY = Trunc(-pageFrame.minY * job.dK);
    // A weed border rules out both shifts, and registration marks go before the carrier sheet. The
    // sheet's shift is 5 mm at full scale, 100 * 40 * -0.05 = -200 steps, along y in landscape and
    // along x otherwise.
    if (!out.m_bWeedBorder) {
        if (marks.m_bUseRegMarks) {
            // The factor -0.01 turns percent into a scale and reverses the direction: 100 percent,
            // 10 mm and 40 steps per millimetre give -400.
            nOffX += Trunc(out.m_nScale * marks.m_dOriginX * job.dK * -0.01);
            nOffY += Trunc(out.m_nScale * marks.m_dOriginY * job.dK * -0.01);
        } else if (out.m_bCarrierSheet && job.nModel != 101 && job.nModel != 102 && job.nModel != 202) {
            (out.m_bLandscape ? nOffY : nOffX) += Trunc(out.m_nScale * job.dK * -0.05);
        }
    }
    job.nOffX = SaturateToInt32(nOffX);
    job.nOffY = SaturateToInt32(nOffY);
}

bool CPlotterOutput::PlotPlacements(CByteSink& sink, CCutConditionTable& table, CPlotWriter& writer) {
    const CJob& job = *m_pJob;
    const COutputSettings& out = m_doc.m_jobSettings.m_output;
    CDrawPage& page = m_doc.m_page;
    for (size_t i = 0; i < out.m_placements.size(); ++i) {
        const CRectD& placement = out.m_placements[i];
        // A placement at 30 with the reference at 10 and 40 steps per millimetre lies at 800 steps
        // plus the page's offset.
        page.m_ptOrigin = {
            SaturateToInt32(Trunc((placement.minX - out.m_ptReference.x) * job.dK) + job.nOffX),
            SaturateToInt32(Trunc((placement.minY - out.m_ptReference.y) * job.dK) + job.nOffY)};
        page.m_nRotation = out.m_nOutputRotation;
        page.m_dScale = job.dPlotScale;
        if (!PlotObjects(sink, table, writer))
            return false;
        // The border is cut after the placement's objects; a placement without a weed frame at its
        // index gets none.
        if (out.m_bWeedBorder && i < out.m_weedFrames.size() &&
            !PlotWeedBorder(sink, table, writer, out.m_weedFrames[i]))
            return false;
    }
    return true;
}

// Goes through the whole path order once per pass of the table and writes the condition before
// each object that is cut in that pass. The first failed write ends it.
bool CPlotterOutput::PlotObjects(CByteSink& sink, CCutConditionTable& table, CPlotWriter& writer) {
    CJob& job = *m_pJob;
    const CJobSettings& settings = m_doc.m_jobSettings;
    CDrawPage& page = m_doc.m_page;
    const bool bLineTypes = IsSmallCutterModel(job.nModel) || Is500SeriesModel(job.nModel);
    CCardProgress progress(job.bCard, job.cardPath, page.m_objects.size() * table.GetPassCount());
    for (unsigned nPass = 0; nPass < table.GetPassCount(); ++nPass) {
        table.BuildPass(nPass, job.nModel);
        for (const CPointList& chain : settings.m_paths.m_chains) {
            for (size_t j = 0; j < chain.m_points.size(); ++j) {
                const CPathPoint& point = chain.m_points[j];
                if (point.m_nObject < 0 || static_cast<size_t>(point.m_nObject) >= page.m_objects.size())
                    continue;
                CDrawObject& object = *page.m_objects[static_cast<size_t>(point.m_nObject)];
                // Cut mode 1 looks the condition up by layer, the other modes by colour. Number -1
                // leaves the object out of this pass.
                const CCutCondition& condition = table.GetCondition(
                    settings.m_cutLines.m_nCutMode == 1 ? object.m_nLayerIndex : object.m_nColorIndex);
                if (condition.m_nNumber == -1)
                    continue;
                const bool bWritten = bLineTypes ? writer.WriteLineType(sink, condition, &settings.m_cutLines)
                                                 : writer.WriteCondition(sink, condition);
                if (!bWritten)
                    return false;
                // The first point of a chain has no predecessor to join, whatever its flag says.
                page.m_bJoined = j != 0 && point.m_bJoined;
                object.m_bReverse = point.m_bReversed != 0;
                // A failed write of the object mid-page fails the page like any other write.
                if (!object.Plot(sink, page, point.m_nContour))
                    return false;
                progress.Step();
            }
        }
    }
    return true;
}

// A separate page for border lines, in millimetres that already include the output scale. Hence
// the extents are scaled here and m_dScale is dK alone; dPlotScale would apply the scale twice.
std::unique_ptr<CDrawPage> CPlotterOutput::MakeBorderPage() const {
    const CDrawPage& docPage = m_doc.m_page;
    const double dScale = m_doc.m_jobSettings.m_output.m_nScale / 100.0;
    auto pPage = std::make_unique<CDrawPage>();
    pPage->m_ptExtMin = {docPage.m_ptExtMin.x * dScale, docPage.m_ptExtMin.y * dScale};
    pPage->m_ptExtMax = {docPage.m_ptExtMax.x * dScale, docPage.m_ptExtMax.y * dScale};
    pPage->m_dScale = m_pJob->dK;
    pPage->m_ptOrigin = {m_pJob->nOffX, m_pJob->nOffY};
    pPage->m_nRotation = 0;
    return pPage;
}

// Moves a layout rectangle by the page's scaled negative minimum: a minimum of -20 at 50 percent
// takes an edge from 30 to 20. A positive minimum moves nothing.
CRectD CPlotterOutput::ShiftToBorderPage(const CRectD& rect) const {
    const CDrawPage& docPage = m_doc.m_page;
    const int32_t nScale = m_doc.m_jobSettings.m_output.m_nScale;
    const double dx = docPage.m_ptExtMin.x <= 0.0 ? nScale * docPage.m_ptExtMin.x / 100.0 : 0.0;
    const double dy = docPage.m_ptExtMin.y <= 0.0 ? nScale * docPage.m_ptExtMin.y / 100.0 : 0.0;
    return {rect.minX + dx, rect.minY + dy, rect.maxX + dx, rect.maxY + dy};
}

// The solid line is selected before the rectangle is plotted, because the objects before it were
// cut with conditions of their own.
bool CPlotterOutput::PlotWeedBorder(CByteSink& sink, const CCutConditionTable& table, CPlotWriter& writer,
                                    const CRectD& frame) {
    std::unique_ptr<CDrawPage> pPage = MakeBorderPage();
    if (!AddBorderRect(*pPage, ShiftToBorderPage(frame), kBorderColor) ||
        !WriteSolidLine(sink, table, writer))
        return false;
    for (const std::unique_ptr<CDrawObject>& pObject : pPage->m_objects) {
        if (!pObject->Plot(sink, *pPage, -1))
            return false;
    }
    return true;
}

// Cuts the border lines of one tile, clipped to the first weed frame, or to the first placement
// when no weed frames apply. Run has checked that there is a placement.
bool CPlotterOutput::PlotTileBorders(CByteSink& sink, const CCutConditionTable& table, CPlotWriter& writer,
                                     int nPage) {
    const COutputSettings& out = m_doc.m_jobSettings.m_output;
    const CRectD& page = out.m_pageFrames[static_cast<size_t>(nPage)];
    const std::vector<CRectD>& clips =
        out.m_bWeedBorder && !out.m_weedFrames.empty() ? out.m_weedFrames : out.m_placements;
    // A page from 0 to 100 with a clip from 10 to 80 gives a tile from 10 to 80; a clip from 120
    // to 150 gives 100 to 100, empty but not reversed.
    const CRectD& clip = clips.front();
    // Each side moves inside the clip, but never past the page's opposite side.
    const CRectD tile{std::min(std::max(page.minX, clip.minX), page.maxX),
                      std::min(std::max(page.minY, clip.minY), page.maxY),
                      std::max(std::min(page.maxX, clip.maxX), page.minX),
                      std::max(std::min(page.maxY, clip.maxY), page.minY)};
    // A layout without columns would divide by zero: it is one column.
    const int nColumns = std::max(out.m_nTilesX, 1);
    // Pages run row by row: index 5 with 3 columns is column 2, row 1, counted from 0.
    const CTilePosition position{nPage % nColumns, nPage / nColumns, nColumns, out.m_nTilesY};

    std::unique_ptr<CDrawPage> pPage = MakeBorderPage();
    CPathList order;
    AddTileBorderLines(order, *pPage, ShiftToBorderPage(tile), kBorderColor, position);
    if (!WriteSolidLine(sink, table, writer))
        return false;
    for (const CPointList& chain : order.m_chains) {
        for (size_t j = 0; j < chain.m_points.size(); ++j) {
            const CPathPoint& point = chain.m_points[j];
            CDrawObject& line = *pPage->m_objects[static_cast<size_t>(point.m_nObject)];
            pPage->m_bJoined = j != 0 && point.m_bJoined;
            line.m_bReverse = point.m_bReversed != 0;
            if (!line.Plot(sink, *pPage, -1))
                return false;
        }
    }
    return true;
}

// Small cutters and the 500 series take a line type number, the other models the table's default
// condition.
bool CPlotterOutput::WriteSolidLine(CByteSink& sink, const CCutConditionTable& table, CPlotWriter& writer) {
    const int nModel = m_pJob->nModel;
    if (IsSmallCutterModel(nModel) || Is500SeriesModel(nModel)) {
        CCutCondition solid;
        solid.m_nNumber = kSolidLineNumber;
        return writer.WriteLineType(sink, solid, nullptr);
    }
    return writer.WriteCondition(sink, table.GetDefault());
}

// Ends the job early and returns false in all cases, so that callers can return its result. Id 0
// shows no message, and neither does a card job. Afterwards pQueue is empty and must not be used.
bool CPlotterOutput::End(uint32_t nMessageId) {
    CJob& job = *m_pJob;
    if (job.bCard) {
        job.card.Discard();
        return false;
    }
    job.pQueue->AbortJob();
    if (nMessageId != 0)
        ShowMessage(nMessageId, {}, false, false);
    job.pQueue.reset();
    return false;
}

// The normal end. OutputPage has already ended and checked each page's queue job, so only closing
// a card can still fail here.
bool CPlotterOutput::Close() {
    CJob& job = *m_pJob;
    if (job.bCard)
        return job.card.Close();
    job.pQueue.reset();
    return true;
}

// A filled text goes before the id, which otherwise names the string to show. Callers compare the
// result with IDRETRY.
int CPlotterOutput::ShowMessage(uint32_t nMessageId, const std::string& strText, bool bContinueAbort,
                                bool bQuestion) {
    CPrompter& prompter = m_host.GetPrompter();
    const PromptButtons buttons = bContinueAbort ? PromptButtons::retryCancel : PromptButtons::ok;
    const PromptIcon icon = bQuestion ? PromptIcon::question : PromptIcon::exclamation;
    return strText.empty() ? prompter.MessageBoxId(nMessageId, buttons, icon)
                           : prompter.MessageBox(strText, buttons, icon);
}

bool CPlotterOutput::AskOutputFileName(std::string& strPath) {
    std::filesystem::path start = m_doc.m_strLastOutputFile;
    if (start.empty()) {
        std::error_code ec;
        // The empty last part makes the path end in a separator, so parent_path gives the folder
        // itself and filename is empty. Without it the folder's own name would be proposed as the
        // file.
        start = std::filesystem::current_path(ec) / "";
    }
    SaveFileRequest request;
    request.nFilterId = kIdsOutputFileFilter;
    request.nTitleId = kIdsPrintToFile;
    request.initialFolder = start.parent_path();
    request.strProposedName = start.filename().string();
    request.bOverwritePrompt = true;
    request.bHideReadOnly = true;
    const std::optional<std::string> chosen = m_host.RunSaveFileDialog(request);
    if (!chosen)
        return false;
    strPath = *chosen;
    // Remembered as soon as it is chosen, so the next dialog proposes it even if this job fails.
    m_doc.m_strLastOutputFile = *chosen;
    return true;
}
