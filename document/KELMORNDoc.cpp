/*
 * Creates, opens and saves a document and keeps its derived output data current, reaching dialogs,
 * printer and views through the host. Opening empties the document, picks a reader by file
 * extension, then brings page size, groups, printer paper and output layout into line with what
 * was read. The save commands differ in how they choose a path; the chosen one goes to DoSave,
 * which writes through OnSaveDocument. m_bNeedsSaveAs and m_bModified steer these commands, and
 * m_bCardOutput makes the write produce a card file.
 */
#include "document/KELMORNDoc.h"

#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "common/UserAbort.h"
#include "document/CardFile.h"
#include "document/CardFileName.h"
#include "document/ColorConditions.h"
#include "document/DocStringIds.h"
#include "document/DocumentFile.h"
#include "document/DocumentHost.h"
#include "document/FileExtension.h"
#include "document/OutputBounds.h"
#include "document/RegMarkFit.h"
#include "document/TextPlaceholder.h"
#include "exchange/DxfFile.h"
#include "model/DrawObject.h"
#include "output/CutPathBuilder.h"
#include "output/LayerConditions.h"
#include "output/OutputLayout.h"
#include "platform/ProgressSink.h"
#include "platform/Prompter.h"

#include <filesystem>

namespace {

// The cut-order mode that keeps page order; the cut path builder stores it back as 0.
constexpr int32_t kCutOrderNone = 255;

// Models whose media always lie on a carrier sheet.
bool UsesCarrierSheet(int nModel) {
    return nModel == 103 || nModel == 104 || nModel == 204;
}

std::string WithExtension(const std::string& strName, uint32_t nExtensionId) {
    return std::filesystem::path(strName).replace_extension(LoadString(nExtensionId)).string();
}

// The loading flag, the wait cursor and the open's input lock, ended on every way out.
class COpenScope {
public:
    COpenScope(CDocumentHost& host, CKELMORNDoc& doc) : m_host(host), m_doc(doc) {
        m_host.BeginOpen(m_doc);
        m_host.BeginWaitCursor();
        m_doc.m_bLoading = true;
    }
    COpenScope(const COpenScope&) = delete;
    COpenScope& operator=(const COpenScope&) = delete;
    // Undoes the constructor in reverse, so the input lock is the last thing released.
    ~COpenScope() {
        m_doc.m_bLoading = false;
        m_host.EndWaitCursor();
        m_host.EndOpen(m_doc);
    }

private:
    CDocumentHost& m_host;
    CKELMORNDoc& m_doc;
};

} // namespace

CKELMORNDoc::CKELMORNDoc(CDocumentHost& host) : m_host(host) {}

bool CKELMORNDoc::OnNewDocument() {
    DeleteContents();
    if (!RunDocumentSettings(true))
        return false;
    TakePageSize();
    m_strTitle = m_host.GetNextUntitledName();
    ApplyPrinterSettings();
    InitOutputSettings();

    COutputSettings& output = m_jobSettings.m_output;
    // Marks that do not fit get one try at another rotation: 0 becomes 180, and any other value
    // becomes 0. When that does not fit either, the old rotation comes back.
    if (m_jobSettings.m_regMarks.m_bUseRegMarks && !RegMarksFitPrintArea()) {
        const int32_t nOldRotation = output.m_nPrintRotation;
        output.m_nPrintRotation = nOldRotation == 0 ? 180 : 0;
        if (!RegMarksFitPrintArea())
            output.m_nPrintRotation = nOldRotation;
    }
    m_bNeedsSaveAs = true;
    return true;
}

bool CKELMORNDoc::OnOpenDocument(const std::string& strPath) {
    const COpenScope scope(m_host, *this);
    // An abort left set by an earlier action would end this load at once, since LoadDocument
    // answers it with `cancelled`.
    g_bUserAbort = 0;
    DeleteContents();

    // The command-line conversion takes metafiles only.
    const bool bConversion = m_host.IsCommandLineConversion();
    // Stays empty for a document or DXF file; after a conversion its value tells whether there is
    // anything to store.
    std::optional<bool> objectsConverted;
    if (!bConversion &&
        (HasExtension(strPath, kIdsZvdExtension) || HasExtension(strPath, kIdsZvpExtension))) {
        if (!LoadDocumentFile(strPath))
            return false;
    } else if (!bConversion && HasExtension(strPath, kIdsDxfExtension)) {
        if (!ImportDxfFile(strPath))
            return false;
    } else if (m_host.IsConversion() && HasExtension(strPath, kIdsWmfExtension)) {
        objectsConverted = ConvertMetafileFile(strPath);
        if (!objectsConverted)
            return false;
    } else {
        m_host.GetPrompter().MessageBoxId(kIdsFormatNotSupported, PromptButtons::ok, PromptIcon::exclamation);
        return false;
    }
    TakePageSize();
    // Group membership arrives in the objects' ids and moves into the list here, which sets the
    // ids to -1.
    m_groups.ClearGroups();
    m_groups.RebuildGroups(m_page);
    COutputSettings& output = m_jobSettings.m_output;
    // A -1 in any of the three means that no printer paper is settled yet. One is then looked for
    // at a tenth of the document paper's values (2970 becomes 297), and the orientation follows
    // the landscape flag.
    if (output.m_nPrintPaperIndex == -1 || output.m_nPrintPaperWidth == -1 ||
        output.m_nPrintPaperHeight == -1) {
        SelectFittingPrinterPaper(output.m_paper.m_nWidth / 10, output.m_paper.m_nHeight / 10);
        output.m_nPrintOrientation = output.m_bLandscape ? 2 : 1;
    }
    ApplyPrinterSettings();
    InitOutputSettings();
    if (!objectsConverted) {
        SetPathName(strPath);
        return true;
    }
    // The design is stored beside the metafile, then its frame closes.
    SetPathName(std::filesystem::path(strPath).replace_extension(LoadString(kIdsZvdExtension)).string());
    // Posted commands run once the current event is done, when the open scope has ended; the close
    // is posted last so that the save precedes it.
    if (*objectsConverted) {
        m_host.PostFrameCommand(*this, kFrameCommandGroup);
        m_host.PostFrameCommand(*this, kFrameCommandSave);
    }
    m_host.PostFrameCommand(*this, kFrameCommandClose);
    return true;
}

bool CKELMORNDoc::LoadDocumentFile(const std::string& strPath) {
    const int nModel = GetSettingsContext().m_nPlotterModel;
    const DocLoadResult result = LoadDocument(strPath, m_layers, m_page, m_jobSettings, m_host.GetUnit());
    if (result != DocLoadResult::loaded) {
        ReportLoadFailure(result);
        return false;
    }
    if (UsesCarrierSheet(nModel))
        m_jobSettings.m_output.m_bCarrierSheet = 1;
    // By layer (mode 1) the output flags and cut paths are made now; in other modes only the
    // condition rows are refreshed.
    if (m_jobSettings.m_cutLines.m_nCutMode == 1) {
        PrepareCutPaths();
    } else {
        RebuildColorConditions(nModel);
        RebuildLayerConditions(nModel);
    }
    SetModifiedFlag(false);
    m_bNeedsSaveAs = false;
    return true;
}

bool CKELMORNDoc::ImportDxfFile(const std::string& strPath) {
    // The cast below turns a DXF result into a DocLoadResult by its number, so both enumerations
    // must keep equal values.
    static_assert(dxfOutOfMemory == static_cast<int32_t>(DocLoadResult::outOfMemory) &&
                  dxfNotFound == static_cast<int32_t>(DocLoadResult::notFound) &&
                  dxfFileError == static_cast<int32_t>(DocLoadResult::readError) &&
                  dxfFormatError == static_cast<int32_t>(DocLoadResult::formatError) &&
                  dxfNoValidData == static_cast<int32_t>(DocLoadResult::noValidData) &&
                  dxfCancelled == static_cast<int32_t>(DocLoadResult::cancelled));
    CDxfFile file;
    const int32_t nResult = file.ImportDxf(strPath, m_layers, m_page);
    if (nResult != dxfLoaded) {
        ReportLoadFailure(static_cast<DocLoadResult>(nResult));
        return false;
    }
    TakePageSize();
    int32_t& nCutOrderMode = m_jobSettings.m_cutOrder.m_nCutOrderMode;
    // The mode may be left from earlier work: 255 is forced while the context flag is set and goes
    // back to 0 when it is not. Other modes then stay.
    if (GetSettingsContext().m_bSortNoneDisable)
        nCutOrderMode = kCutOrderNone;
    else if (nCutOrderMode == kCutOrderNone)
        nCutOrderMode = 0;
    PrepareCutPaths();
    // An import counts as modified and has no document file yet, so closing asks and saving goes
    // through the dialog.
    SetModifiedFlag(true);
    m_bNeedsSaveAs = true;
    return true;
}

bool CKELMORNDoc::OnSaveDocument(const std::string& strPath) {
    m_host.BeginWaitCursor();
    // A converted design is stored without a selection.
    if (m_host.IsConversion())
        DeselectAll();
    // The file stores membership as object ids, so these must be filled before the writer runs.
    m_groups.StoreGroupIds(m_page);
    DocSaveResult result = DocSaveResult::writeFailed; // a card needs the plot data of the output job
    // Card output without plot data writes nothing and keeps the preset writeFailed, so it is
    // reported as a failed save.
    if (!m_bCardOutput)
        result = SaveDocument(strPath, m_layers, m_page, m_jobSettings);
    else if (m_pPlotterOutput)
        result = SaveCardFile(strPath, *this, *m_pPlotterOutput);
    if (result != DocSaveResult::saved)
        ReportSaveFailure(result);
    // The stored ids are positions now; the list is the truth again.
    m_groups.ClearGroups();
    // Runs after a failed save too, so the ids are back at -1 whatever the result.
    m_groups.RebuildGroups(m_page);
    m_host.EndWaitCursor();
    if (result != DocSaveResult::saved)
        return false;
    SetModifiedFlag(false);
    m_bNeedsSaveAs = false;
    m_host.UpdateAllViews(*this);
    return true;
}

bool CKELMORNDoc::SaveModified() {
    // True lets the close go on, false keeps the document open; a busy document refuses without
    // asking.
    if (m_bBusy)
        return false;
    if (!m_bModified)
        return true;
    const std::string& strName = m_strPathName.empty() ? m_strTitle : m_strPathName;
    const int nAnswer =
        m_host.GetPrompter().MessageBox(ReplacePlaceholder(LoadString(kIdsAskToSaveChanges), "%1", strName),
                                        PromptButtons::yesNoCancel, PromptIcon::question);
    if (nAnswer == IDCANCEL) {
        if (m_bNeedsSaveAs)
            m_strPathName.clear();
        return false;
    }
    if (nAnswer == IDNO)
        return true;
    // A memory-card file is never written in place.
    if (m_bNeedsSaveAs || HasExtension(m_strPathName, kIdsZvpExtension)) {
        // OnFileSaveAs returns nothing; a cleared modified flag is the sign that the file was
        // written.
        OnFileSaveAs();
        if (!m_bModified)
            return true;
        if (m_bNeedsSaveAs)
            m_strPathName.clear();
        return false;
    }
    return DoSave(m_strPathName);
}

void CKELMORNDoc::OnFileSave() {
    if (m_bNeedsSaveAs) {
        m_strPathName =
            (GetSettingsContext().m_programFolder / WithExtension(m_strTitle, kIdsZvdExtension)).string();
        OnFileSaveAs();
        // A modified flag still set means that the save did not succeed, so the title replaces the
        // provisional path.
        if (m_bModified)
            m_strPathName = m_strTitle;
        return;
    }
    if (HasExtension(m_strTitle, kIdsZvpExtension))
        OnFileSaveAs();
    else
        DoSave(m_strPathName);
}

void CKELMORNDoc::OnFileSaveAs() {
    // Without a file of its own the document is proposed as title plus document extension in the
    // cut folder; otherwise its present path is the proposal.
    const std::filesystem::path proposed =
        m_bNeedsSaveAs ? m_host.GetCutFolder() / WithExtension(m_strTitle, kIdsZvdExtension)
                       : std::filesystem::path(m_strPathName);
    SaveFileRequest request;
    request.nFilterId = kIdsZvdFilter;
    request.strDefaultExtension = LoadString(kIdsZvdExtension);
    request.nTitleId = kIdsSaveAsTitle;
    request.initialFolder = proposed.parent_path();
    // A card file gives only its folder: its name is not proposed, since this dialog saves a
    // document.
    if (!HasExtension(proposed.string(), kIdsZvpExtension))
        request.strProposedName = proposed.filename().string();
    if (const std::optional<std::string> chosen = m_host.RunSaveFileDialog(request))
        DoSave(*chosen);
}

void CKELMORNDoc::OnFileSaveToCard() {
    SaveFileRequest request;
    request.nFilterId = kIdsZvpFilter;
    request.strDefaultExtension = LoadString(kIdsZvpExtension);
    request.nTitleId = kIdsSaveToCardTitle;
    // Asks again until the name is usable or the user cancels. Only the stem is tested, so
    // "A1.ZVP" is checked as "A1".
    for (;;) {
        const std::optional<std::string> chosen = m_host.RunSaveFileDialog(request);
        if (!chosen)
            return;
        if (IsUsableCardName(std::filesystem::path(*chosen).stem().string())) {
            // The flag turns OnSaveDocument to SaveCardFile and has to be reset afterwards, or the
            // next ordinary save would write a card file.
            m_bCardOutput = true;
            DoSave(*chosen);
            m_bCardOutput = false;
            return;
        }
        m_host.GetPrompter().MessageBoxId(kIdsUnusableCharacters, PromptButtons::ok, PromptIcon::exclamation);
    }
}

bool CKELMORNDoc::OnUpdateFileSaveToCard() const {
    return CutsFromCard(GetSettingsContext().m_nPlotterModel);
}

void CKELMORNDoc::SetModifiedFlag(bool bModified) {
    if (m_bModified == bModified)
        return;
    m_bModified = bModified;
    m_host.UpdateFrameTitles(*this);
}

void CKELMORNDoc::SetPathName(const std::string& strPath) {
    m_strPathName = strPath;
    m_strTitle = std::filesystem::path(strPath).filename().string();
}

void CKELMORNDoc::ReportLoadFailure(DocLoadResult result) {
    if (const uint32_t nId = LoadResultMessageId(result))
        ShowMessage(nId);
}

void CKELMORNDoc::ReportSaveFailure(DocSaveResult result) {
    if (const uint32_t nId = SaveResultMessageId(result))
        ShowMessage(nId);
}

void CKELMORNDoc::AssignLayer(CDrawObject& object) {
    m_layers.AddDefaultLayerIfEmpty();
    object.RecalcBounds();
    object.FindLayerIndex(m_layers);
}

void CKELMORNDoc::RegisterObjectColor(CDrawObject& object, int nModel) {
    ::RegisterObjectColor(m_jobSettings.m_cutLines, object, nModel);
}

void CKELMORNDoc::RebuildColorConditions(int nModel) {
    ::RebuildColorConditions(m_jobSettings.m_cutLines, m_page, nModel);
}

void CKELMORNDoc::RebuildLayerConditions(int nModel) {
    ::RebuildLayerConditions(m_jobSettings.m_cutLines, m_layers, nModel);
}

void CKELMORNDoc::PrepareCutPaths() {
    const int nModel = GetSettingsContext().m_nPlotterModel;
    // Order matters: the rows are rebuilt for the current page and layers, then their enabled
    // values go to the page's objects, and the paths are built last from that page.
    RebuildColorConditions(nModel);
    RebuildLayerConditions(nModel);
    const CCutLineSettings& cutLines = m_jobSettings.m_cutLines;
    // By layer the rows' enabled values apply as they do by colour.
    if (cutLines.m_nCutMode == 1) {
        for (const CCutLine& row : cutLines.m_layerRows)
            m_page.SetOutputFlagByLayer(row.m_nIndex, row.m_bEnabled != 0);
    } else {
        for (const CCutLine& row : cutLines.m_colorRows)
            m_page.SetOutputFlagByColor(row.m_crColor, row.m_bEnabled != 0);
    }
    BuildCutPaths();
}

void CKELMORNDoc::BuildCutPaths() {
    const CSettingsContext& context = GetSettingsContext();
    const CCutPathInputs inputs{context.m_nPlotterModel, context.m_nStepSize, context.m_bSortNoneDisable};
    m_host.BeginWaitCursor();
    BuildCutPathList(m_page, m_jobSettings, inputs, CurrentProgressSink());
    m_host.EndWaitCursor();
}

CRectD CKELMORNDoc::GetOutputBounds() const {
    return ::GetOutputBounds(m_page);
}

bool CKELMORNDoc::RegMarksFitPrintArea() const {
    return ::RegMarksFitPrintArea(m_jobSettings.m_output, m_jobSettings.m_regMarks,
                                  m_page.m_ptExtMax.y - m_page.m_ptExtMin.y);
}

void CKELMORNDoc::SelectFittingPrinterPaper(int32_t nWidth, int32_t nLength) {
    // The host finds the wanted size in the record, so it is stored before the call.
    m_jobSettings.m_output.m_nPrintPaperWidth = nWidth;
    m_jobSettings.m_output.m_nPrintPaperHeight = nLength;
    m_host.SelectFittingPrinterPaper(m_jobSettings.m_output);
}

void CKELMORNDoc::ApplyPrinterSettings() {
    m_host.ApplyPrinterSettings(m_jobSettings.m_output);
}

bool CKELMORNDoc::InitOutputSettings() {
    COutputSettings& output = m_jobSettings.m_output;
    const bool bFound = m_host.FindPlotterPrinter(output);
    // The bounds are refreshed before the layout is computed from the same record; the return
    // value tells only whether a plotter printer was found.
    output.m_rcOutputBounds = GetOutputBounds();
    ComputeLayout(output, false);
    return bFound;
}

bool CKELMORNDoc::DoSave(const std::string& strPath) {
    // The path is taken over only after a successful write, so a failed save leaves the document
    // with its old one.
    if (!OnSaveDocument(strPath))
        return false;
    SetPathName(strPath);
    return true;
}

void CKELMORNDoc::DeleteContents() {
    // The job settings are not reset here, so a DXF import goes on with the values already in the
    // document.
    m_layers.RemoveAll();
    m_page.m_objects.clear();
    m_selection.m_objects.clear();
    m_undoSet.m_objects.clear();
    m_groups.ClearGroups();
    m_strPathName.clear();
    SetModifiedFlag(false);
}

void CKELMORNDoc::ShowMessage(uint32_t nStringId) {
    if (!m_host.IsCommandLineConversion())
        m_host.GetPrompter().MessageBoxId(nStringId, PromptButtons::ok, PromptIcon::exclamation);
}

void CKELMORNDoc::TakePageSize() {
    m_selection.m_ptExtMin = m_page.m_ptExtMin;
    m_selection.m_ptExtMax = m_page.m_ptExtMax;
    m_selection.m_ptLimMin = m_page.m_ptLimMin;
    m_selection.m_ptLimMax = m_page.m_ptLimMax;
    const CPointD& ptMin = m_page.m_ptExtMin;
    const CPointD& ptMax = m_page.m_ptExtMax;
    // An extent that starts below 0 counts from end to end, -10 to 200 giving 210; otherwise the
    // upper end alone is the size, so 0 to 200 gives 200.
    m_jobSettings.m_output.m_dDocWidth = ptMin.x < 0.0 ? ptMax.x - ptMin.x : ptMax.x;
    m_jobSettings.m_output.m_dDocHeight = ptMin.y < 0.0 ? ptMax.y - ptMin.y : ptMax.y;
}
