#pragma once
// The output job: the document's cut paths as plotter command streams, one per page and copy, to
// the plotter's printer queue (with the controller started before each page), to files through the
// file port, or into the plot data of a memory-card file. It prompts for medium changes, waits for a
// busy queue, draws the weed borders and the tile border lines, and ends the whole job at the first
// failure. While it runs the document is busy: a second output, closing and editing are refused.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class CByteSink;
class CControllerStart;
class CCutConditionTable;
class CDocumentHost;
class CDrawPage;
class CKELMORNDoc;
class CPlotWriter;
class CPrintSpooler;
struct CRectD;

class CPlotterOutput {
public:
    CPlotterOutput(CKELMORNDoc& doc, CDocumentHost& host, CPrintSpooler& spooler,
                   CControllerStart& controller);
    ~CPlotterOutput();
    CPlotterOutput(const CPlotterOutput&) = delete;
    CPlotterOutput& operator=(const CPlotterOutput&) = delete;

    // To the printer queue or file port of the output settings; what goes wrong is shown to the
    // user. True when every page that was not skipped reached the output.
    bool OutputToPlotter();
    // The plot data of a memory-card file, without prompts or messages; false when the output
    // failed, and the file is then removed.
    bool OutputToCard(const std::filesystem::path& cardPath);

    // The file dialog of the file port, starting at the file chosen last; true on OK.
    bool AskOutputFileName(std::string& strPath);

private:
    enum class PageEnd { sent, skipped, ended };
    struct CJob;

    bool Run(const std::filesystem::path* pCardPath);
    PageEnd OutputPage(int nCopy, int nPage, bool bSinglePage);
    // Everything before the page's stream: medium change, queue, controller, print job.
    PageEnd StartPage(int nCopy, int nPage, bool bSinglePage);
    bool AskMediumChange(int nCopy, int nPage, bool bSinglePage);
    // False when the job ended while the queue was busy.
    bool WaitForIdleQueue();
    PageEnd StartController();
    void ComputePageOffset(const CRectD& pageFrame);
    bool PlotPlacements(CByteSink& sink, CCutConditionTable& table, CPlotWriter& writer);
    bool PlotObjects(CByteSink& sink, CCutConditionTable& table, CPlotWriter& writer);
    bool PlotWeedBorder(CByteSink& sink, const CCutConditionTable& table, CPlotWriter& writer,
                        const CRectD& frame);
    bool PlotTileBorders(CByteSink& sink, const CCutConditionTable& table, CPlotWriter& writer, int nPage);
    // The solid line of the borders in the model's command set.
    bool WriteSolidLine(CByteSink& sink, const CCutConditionTable& table, CPlotWriter& writer);
    // A page for border lines: the document page's extents at the output scale, plotted at k.
    std::unique_ptr<CDrawPage> MakeBorderPage() const;
    // The border rectangles follow the scaled extents when their minimum is 0 or below.
    CRectD ShiftToBorderPage(const CRectD& rect) const;
    // Ends the job after a failure: the card file is removed; otherwise the print job is aborted
    // and the message shown (0: none). Always false.
    bool End(uint32_t nMessageId);
    // Ends the job as it should: true when everything reached the output.
    bool Close();
    int ShowMessage(uint32_t nMessageId, const std::string& strText, bool bContinueAbort, bool bQuestion);

    CKELMORNDoc& m_doc;
    CDocumentHost& m_host;
    CPrintSpooler& m_spooler;
    CControllerStart& m_controller;
    std::unique_ptr<CJob> m_pJob; // the running job
};
