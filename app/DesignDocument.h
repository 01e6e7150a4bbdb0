#pragma once
// The framework's document of a design: it holds the design document with its plotter output and
// is its host on the window side (messages, the save dialog, the wait cursor, the application's
// printer, its views and frames, the main frame's values).

#include "document/ControllerStart.h"
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "document/PlotterOutput.h"
#include "platform/qt/DocTemplate.h"
#include "platform/qt/Document.h"

inline constexpr uint32_t ID_FILE_SAVE_TO_CARD = 40207;

class CDesignDocument : public CDocument, public CDocumentHost {
public:
    CDesignDocument();

    CKELMORNDoc& GetDesign() { return m_design; }
    const CKELMORNDoc& GetDesign() const { return m_design; }

    bool OnNewDocument() override;
    bool OnOpenDocument(const std::filesystem::path& path) override;
    // The frames show the modified mark with the title, also when the framework names a document
    // that an import left modified.
    void SetTitle(std::string strTitle) override;
    bool SaveModified() override;

    CPrompter& GetPrompter() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void BeginOpen(CKELMORNDoc& doc) override;
    void EndOpen(CKELMORNDoc& doc) override;
    const CProfileStore* GetProfile() const override;
    std::optional<std::string> RunSaveFileDialog(const SaveFileRequest& request) override;
    bool RunDocumentSettings(CDocSettingValues& values) override;
    CNewDocumentDefaults GetNewDocumentDefaults() const override;
    void SetNewDocumentDefaults(const CNewDocumentDefaults& defaults) override;
    bool IsQuietNewDocument() const override;
    void SelectFittingPrinterPaper(COutputSettings& settings) override;
    void ApplyPrinterSettings(COutputSettings& settings) override;
    bool FindPlotterPrinter(COutputSettings& settings) override;
    void UpdateAllViews(CKELMORNDoc& doc) override;
    void UpdateFrameTitles(CKELMORNDoc& doc) override;
    int GetUnit() const override;
    bool IsCommandLineConversion() const override;
    bool IsConversion() const override;
    std::filesystem::path GetCutFolder() const override;
    std::string GetNextUntitledName() override;
    bool ConvertMetafile(CKELMORNDoc& doc, const std::string& strPath) override;
    void PostFrameCommand(CKELMORNDoc& doc, uint32_t nCommand) override;

    // Controller View: the plotter controller with its basic switches.
    void RunController();
    bool OutputToPlotter() { return m_plotterOutput.OutputToPlotter(); }

private:
    CKELMORNDoc m_design;
    // The plotter output goes to the program's spooler; the controller starts through its launcher.
    CControllerStart m_controller;
    CPlotterOutput m_plotterOutput;
};

// Makes the design document with its child frame and editing view.
class CDesignFactory : public CDocTemplate::CFactory {
public:
    std::unique_ptr<CDocument> CreateDocument() override;
    std::unique_ptr<CMdiChild> CreateFrame() override;
    std::unique_ptr<CView> CreateView(CDocument& document) override;
};
