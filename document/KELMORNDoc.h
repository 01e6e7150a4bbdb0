#pragma once
// The document: one design with its layers, drawing page, job settings, selection and undo sets and
// groups; its creation, opening and saving, the save prompts and commands, the colour condition
// rows, and the placement of new objects on layers. Everything it asks of the window side goes
// through its host.

#include "common/PointD.h"
#include "common/RectD.h"
#include "document/DocResult.h"
#include "document/GroupList.h"
#include "model/DrawPage.h"
#include "model/DrawSelection.h"
#include "model/LayerList.h"
#include "output/JobSettings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDocumentHost;
class CImageFileReader;
class CRasterImage;
class CDrawObject;
class CPlotterOutput;

class CKELMORNDoc {
public:
    explicit CKELMORNDoc(CDocumentHost& host);
    CKELMORNDoc(const CKELMORNDoc&) = delete;
    CKELMORNDoc& operator=(const CKELMORNDoc&) = delete;

    // A new design after the Document Settings dialog; false when the user cancels it.
    bool OnNewDocument();
    // Opens a document or memory-card file into this (fresh) document, which then takes the file's
    // path; a failure has been shown to the user when it returns false.
    bool OnOpenDocument(const std::string& strPath);
    bool OnSaveDocument(const std::string& strPath);
    // Asked before the document closes: false keeps it open, as it does while the document is busy.
    bool SaveModified();

    // Save (57603) and Save As (57604).
    void OnFileSave();
    void OnFileSaveAs();
    // Save to SD Card (40207), enabled only for the models that cut from a card.
    void OnFileSaveToCard();
    bool OnUpdateFileSaveToCard() const;
    // The output job that writes the plot data of a card; without one a card cannot be saved.
    void SetPlotterOutput(CPlotterOutput* pOutput) { m_pPlotterOutput = pOutput; }

    void SetModifiedFlag(bool bModified = true);
    bool IsModified() const { return m_bModified; }
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& strTitle) { m_strTitle = strTitle; }
    const std::string& GetPathName() const { return m_strPathName; }
    // The title becomes the file's name.
    void SetPathName(const std::string& strPath);
    // What the view shows messages and the wait cursor through.
    CDocumentHost& GetHost() const { return m_host; }

    // The message of a failed load (documents and imports share the results) or save.
    void ReportLoadFailure(DocLoadResult result);
    void ReportSaveFailure(DocSaveResult result);

    // The first page of a raster image file, its resolution (dots per inch) into *pDpi; null after
    // its message has been shown. The document is busy meanwhile, so that Escape cancels.
    std::unique_ptr<CRasterImage> LoadImageFile(const std::string& strPath, int32_t* pDpi);
    std::unique_ptr<CRasterImage> LoadImageFile(const std::string& strPath, int32_t* pDpi,
                                                CImageFileReader& reader);

    // A newly placed or imported object gets its bounds and its layer; the first object of a
    // document without layers brings layer "0".
    void AssignLayer(CDrawObject& object);
    void RegisterObjectColor(CDrawObject& object, int nModel);
    void RebuildColorConditions(int nModel);
    void RebuildLayerConditions(int nModel);
    // Refreshes the condition rows for the main frame's plotter model and every object's output
    // flag from the rows that apply (by layer in cut mode 1, else by colour), then the cut paths.
    void PrepareCutPaths();
    // Orders the output objects' cuts into the job settings' path list.
    void BuildCutPaths();
    CRectD GetOutputBounds() const;
    bool RegMarksFitPrintArea() const;

    // The Document Settings dialog on the document's paper, marks, carrier sheet and orientation
    // (on the main frame's defaults for a new document), then the marks laid out and the printer
    // paper chosen for the result. False when the user cancels.
    bool RunDocumentSettings(bool bNewDocument);
    // The printer side of the output settings (widths in tenths of a millimetre).
    void SelectFittingPrinterPaper(int32_t nWidth, int32_t nLength);
    void ApplyPrinterSettings();
    // True when a plotter printer of the current model was found.
    bool InitOutputSettings();

    // The editing commands of the view. The view sets the selection's m_bEditsPending before
    // Paste, Bring to Front, Send to Back, Group and Ungroup, which do nothing without it. True on
    // success; all but Copy then mark the document modified. The clipboard set belongs to the main
    // frame and is shared by all documents.
    bool DeleteSelection();
    bool Undo();
    bool Redo();
    bool CutSelection(CDrawSelection& clipboard);
    bool CopySelection(CDrawSelection& clipboard);
    bool PasteClipboard(const CDrawSelection& clipboard);
    bool BringToFront();
    bool SendToBack();
    bool GroupSelection();
    bool UngroupSelection();

    // The view edits working copies in m_selection and commits them: pending edits are written
    // back with one undo level kept; bRefresh then also renews the selection frame and the copies.
    // The result is the first rebuild's (false when nothing was pending).
    bool CommitSelectionEdits(bool bRefresh);
    bool CommitDelete(bool bWaitCursor);
    bool StepUndoRedo(bool bRedo);
    bool CommitBringToFront();
    bool CommitSendToBack();
    bool CommitGroup();
    bool CommitUngroup();
    // The steps of a commit and of an undo or redo step. A step that fails leaves the page, the
    // groups and the undo set as they were.
    bool TakeUndoSnapshot();
    bool WriteBackSelection();
    bool ApplyUndoStep();
    bool RecordRedoState();
    bool RebuildSelection();
    bool RemoveDeletedObjects();
    void ClearSelection();
    void ClearUndoSet();

    // Selection by the view: point, tolerances and rectangle in millimetres, key flags as the mouse
    // gives them (4 Shift). ClickSelect is true when an object is selected afterwards.
    bool ClickSelect(const CPointD& pt, uint32_t nKeyFlags, const CPointD& tolerance);
    bool SelectObjectsInRect(const CPointD& tolerance, uint32_t nKeyFlags, const CRectD& rect);
    bool SelectNextObject(int nDirection);
    void DeselectAll();
    void UpdateSelectionFrame();
    // Group (true) and Ungroup (false) are enabled: at least two units selected / a group touched.
    bool CanGroupSelection(bool bGroup) const;
    // The n outlines traced from an image, the last n working copies, join the image's group.
    bool GroupTracedOutlines(size_t nOutlines);

    // The single image working copy and its trace result (the outline drawn over the picture).
    bool IsImageSelected() const;
    bool SelectedImageHasOutline() const;
    // That image working copy, or with bOutline its trace result; none otherwise.
    CDrawObject* GetSelectedImage(bool bOutline) const;
    // Replaces the single selected image's trace result; false when no single image is selected.
    bool SetSelectedImageOutline(std::unique_ptr<CDrawObject> pOutline);
    bool DeleteSelectedImageOutline();
    // For a page index whose object is an image: whether it carries a trace result / that result.
    bool ImageHasOutline(int32_t nIndex) const;
    CDrawObject* GetImageOutline(int32_t nIndex) const;

    static bool ClearClipboard(CDrawSelection& clipboard);
    bool CopyToClipboard(CDrawSelection& clipboard);
    bool CutToClipboard(CDrawSelection& clipboard);
    bool PasteToSelection(const CDrawSelection& clipboard);
    bool PasteAndCommit(const CDrawSelection& clipboard);
    CRectD GetSelectionBox() const;

    // The conversion of the line-only start-up: everything ungrouped, metafiles deleted, the rest
    // one group. True when objects remain.
    bool KeepLinesOnly();
    // The file name with its extension, without the folder, also before the document has a path.
    std::string GetDisplayFileName() const;

    int32_t m_nToolMode = 0;
    int32_t m_nPreviewMode = 0; // 0 print and cut, 1 print only, 2 cut only
    CJobSettings m_jobSettings;
    bool m_bShowMesh = true;
    CLayerList m_layers;
    CDrawPage m_page;
    CDrawSelection m_selection; // working copies of the selected objects
    CDrawSelection m_undoSet;
    int32_t m_nUndoState = 0;
    bool m_bRedoStep = false;
    CPointD m_ptPasteOffset{10.0, 10.0}; // mm
    bool m_bLoading = false;
    bool m_bNeedsSaveAs = false; // no file of its own yet: Save asks for a name
    CGroupList m_groups;
    bool m_bPrinting = false; // the views draw nothing while a page goes to a printer
    // A plotter job runs (the interface stays alive meanwhile): output, closing and editing wait.
    bool m_bBusy = false;
    bool m_bShowTraceResults = false;
    std::string m_strLastOutputFile;
    bool m_bCardOutput = false; // the save in progress writes a memory-card file

private:
    // Snapshot and write-back, the undo set kept as it was when the write-back fails; then, for
    // the commits that keep a selection, the rebuild.
    bool SnapshotAndWriteBack();
    bool CommitPendingEdits();
    bool CommitInOrder(int32_t nOrderMode);
    bool CommitWithGroupId(int32_t nGroupId);
    // Steps 4 to 6 of a click for the hit objects; true when an object is selected afterwards.
    bool ApplyClick(const std::vector<size_t>& hits, bool bShift, size_t nRemembered);
    // While trace results are shown, the page index of the single selected image that carries one,
    // whose trace result stands for it in the hit tests; the object count when there is none.
    size_t RememberedImage() const;
    // What the hit tests of page index i see: the remembered image's trace result, else the object.
    CDrawObject& HitTarget(size_t i, size_t nRemembered) const;
    // Saves under the path and, on success, makes it the document's path.
    bool DoSave(const std::string& strPath);
    void DeleteContents();
    // Shows a message unless the start-up conversion runs from the command line.
    void ShowMessage(uint32_t nStringId);
    // The selection set takes the page's extents and limits; the design size follows the extents.
    void TakePageSize();
    bool LoadDocumentFile(const std::string& strPath);
    // The drawing-exchange route of the open: imported, then modified and without a file of its own.
    bool ImportDxfFile(const std::string& strPath);
    // The start-up conversion of a metafile into the design: whether objects remain, or nothing
    // when the file did not load (its message shown, but not in a command-line conversion).
    std::optional<bool> ConvertMetafileFile(const std::string& strPath);

    CDocumentHost& m_host;
    CPlotterOutput* m_pPlotterOutput = nullptr;
    std::string m_strTitle;
    std::string m_strPathName;
    bool m_bModified = false;
};
