#pragma once
// The editing view of a design document: the page with its frame and shadow, the objects, and the
// selection on top, drawn through the zoom view; the position and selection-size panes of the
// status bar; the page extents at the initial update; the active flag; the drawing tools, which
// build a new object in the selection set press by press with inverting feedback, and the mouse
// and key input that drives them.

#include "common/PointD.h"
#include "common/RectD.h"
#include "document/MetafilePlacement.h"
#include "exchange/InsertFileKind.h"
#include "model/FillRecord.h"
#include "model/LineAttributes.h"
#include "platform/qt/View.h"
#include "raster/RasterImage.h"
#include "view/DragRelease.h"
#include "view/FrameHandleMark.h"
#include "view/ImportCommands.h"
#include "view/PointStep.h"
#include "view/SelectionPosition.h"
#include "view/TemplateInsertTarget.h"
#include "view/TextSettings.h"
#include "view/ToolEvents.h"
#include "view/WeldCommands.h"
#include "view/ZoomScrollArea.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class CDrawObject;
class CDrawPage;
class CImageObject;
class CMetaFileDC;
class CPlacementObject;
class CPolylineObject;
class CSplineObject;
class CKELMORNDoc;
class CViewHost;
class CScanCommand;
struct COutlineExchange;

inline constexpr uint32_t ID_INDICATOR_POSITION = 40001;
inline constexpr uint32_t ID_INDICATOR_WIDTH = 40002;
inline constexpr uint32_t ID_INDICATOR_HEIGHT = 40003;

class CKELMORNView : public CZoomScrollArea, public CView, public CTemplateInsertTarget {
public:
    explicit CKELMORNView(CKELMORNDoc& doc);
    ~CKELMORNView() override;

    QWidget* GetWidget() override { return this; }
    void OnInitialUpdate() override;
    void OnActivateView(bool bActivate) override;

    // The page rectangle from the paper (turned for landscape), then the zoom to fit it.
    void ResetPageExtents();
    void SetPendingTemplatePath(std::string strPath) override { m_strTemplatePath = std::move(strPath); }

    // The text of the position pane for a point in document units: millimetres, or inches with
    // nUnit 1, y counted upwards from the bottom of the page.
    std::string PositionText(CDevicePoint ptDoc, int nUnit) const;

    // The template path loaded and placed at the pointer: mode 15, or 17 for a shape (in Clip Image
    // mode its first closed figure for the selected image's clip outline). An empty path ends the
    // mouse operation; a file that does not load, or holds no figure to clip with, is reported.
    void PlaceTemplateFile(bool bShapes);

    // Loads the file and starts placing its image at the pointer (mode 10); false when it did not
    // load (its message has been shown).
    bool InsertImageFile(const std::string& strPath);
    // Starts placing an image at the pointer (mode 10); the image the view held before goes.
    void StartImagePlacement(std::unique_ptr<CRasterImage> pImage, int32_t nResolution);
    // Loads the file and starts placing its picture at the pointer (mode 14); false when it did not
    // load (its message has been shown).
    bool InsertMetafileFile(const std::string& strPath);
    // The start-up conversion: the metafile file placed with its box at the page's top-left, its
    // cut lines in the display colours, only the lines kept when asked, all committed and the
    // document left unmodified. False when it did not load, was not placed or no lines remain.
    bool ConvertMetafile(const std::string& strPath, const MetafileDisplayColors& colors, bool bLinesOnly);

    CKELMORNDoc& GetDesignDocument() const { return m_doc; }
    bool IsActive() const { return m_bActive; }

    // Paints the page in client pixels; nothing while the document is printing. An object under
    // construction is left to the feedback overlay.
    void OnDraw(CDeviceContext& dc) override;

    // The tools' entry points. Positions are document units; the results are 1 (taken, or the
    // tool stays in its mode) and 0 (declined, or back to mode 0).
    ToolState GetToolState() const;
    int AbandonPendingCreation();
    int BeginCreation(int32_t x, int32_t y);
    int DispatchToolEvent(uint32_t nFlags, int32_t x, int32_t y, int nEvent);
    // Erases, deletes and removes the object under construction; 0 when there is none.
    int DiscardPendingObject();
    // Commits and deselects a shown selection, or drops a creation under way.
    void EndMouseOperation();

    // Point editing's anchors at a position in document units, on the marks the objects' hit test
    // left: 1 when a point can be added on a segment, 2 when a node can be deleted, 0 when
    // nothing applies. With bApply the selected polylines and splines (in Clip Image mode the
    // image's clip outline) change, and the selection holds uncommitted edits.
    int EditAnchorPoint(uint32_t nFlags, int32_t x, int32_t y, bool bApply);
    // The edits of EditAnchorPoint; 1 when done, 0 when refused.
    int DeleteMarkedVertices(CPolylineObject& polyline);
    int InsertVertex(CPolylineObject& polyline, uint32_t nFlags, int32_t x, int32_t y);
    int DeleteMarkedFitPoints(CSplineObject& spline);
    int InsertFitPoint(CSplineObject& spline, uint32_t nFlags, int32_t x, int32_t y);
    // The context menu of a right click at a client point, which the anchor commands keep: in
    // point editing on a segment or node of the selection the anchor menus, else the general one.
    uint32_t ContextMenuAt(CDevicePoint ptClient);

    // The grid rule applied to a point in millimetres; false when snapping is off or no point is
    // given.
    bool SnapToGrid(CPointD* pPoint) const;
    // The selection set at the current zoom, in the inverting mode of feedback.
    void DrawSelectionOnDC(CDeviceContext& dc);
    // The selection set (or, with bFrameOnly, only its frame) drawn once more as feedback: drawn
    // twice it is gone.
    void XorDrawSelection(bool bFrameOnly);
    // 1 when the point (document units) lies on the selection: the single selected object, or the
    // frame round several. It keeps what it found for the cursor and the next press.
    int HitTestSelection(int32_t u, int32_t v);
    // The cursor for the current state: the hover cursor over the selection, else the tool's.
    uint32_t ToolCursorId(bool bLeftButtonDown) const;
    bool SetToolCursor(bool bLeftButtonDown = false);
    bool IsOverSelection() const { return m_bOverSelection; }
    int GetDragKind() const { return m_nDragKind; }

    // One step of a drag between two pointer positions (document units): converted, snapped and
    // applied to the selection; the snapped target comes back in document units.
    CDevicePoint DragSelectionStep(uint32_t nFlags, CDevicePoint ptFrom, CDevicePoint ptTo, bool bCommit);
    void TransformSelection(uint32_t nFlags, const CPointD& p1, const CPointD& p2, bool bCommit);
    // 1 when the step changed the object.
    int TransformObject(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2);
    CDevicePoint MmToDocUnits(const CPointD& pt) const;
    bool IsDragging() const { return m_bDragging; }
    // The apply pass of a finished group drag: every selected object takes the frame's change
    // between the two positions, and the step is committed.
    void ApplyGroupDrag(uint32_t nFlags, CDevicePoint ptFrom, CDevicePoint ptTo);
    // The end of a drag of several: their frame's change from the press to the end applies to
    // them all.
    void FinishGroupDrag(uint32_t nFlags, CDevicePoint ptEnd);
    // The selection moves or waits in the overlay: under construction, dragged or nudged.
    bool IsSelectionInOverlay() const;
    // Turns the selected images by 90, 180 or 270 degrees, their clip outlines with them; 1 when
    // one was turned. A raster that cannot turn is reported and stops the command.
    int RotateSelectedImages(int nAngle);

    // Replaces the selected shapes by their welded outlines, offset by the distance (millimetres,
    // positive outward) when it is not 0. 1 when done or nothing takes part, 0 when it failed (the
    // user is told; nothing changed).
    int WeldSelectedShapes(double dDistance, int32_t nJoin, double dMiterLimit, double dJoinParameter);
    // The offset that the Offset dialog's OK asks for.
    int ApplyOffsetChoice(const COffsetChoice& choice);
    // Shows the Offset dialog in the setting unit: its answer, or nothing on Cancel. Offset Shapes
    // is disabled while none is set.
    std::function<std::optional<COffsetChoice>(int nSettingUnit)> m_pfnRunOffsetDialog;
    // Runs the Metafile Loading Settings dialog on the program's settings; Metafile Settings is
    // disabled while none is set.
    std::function<void()> m_pfnRunMetafileSettings;
    // Where Image File, Metafile and the insert-file command open, and the metafile display
    // colours; the three are disabled while none is set.
    std::optional<CImportSettings> m_importSettings;
    // What a dropped or inserted file's route asks for.
    void InsertRoutedFile(const CDropRoute& route);

    // The main window's side of the view; none in a view of its own (the clipboard commands are
    // then disabled).
    void SetHost(CViewHost* pHost) { m_pHost = pHost; }
    // Starts the plotter controller of the user's command; Controller View is disabled while none
    // is set.
    std::function<void()> m_pfnRunController;

    // The document's plotter job; the output commands are disabled while none is set.
    std::function<bool()> m_pfnOutputToPlotter;
    // The Output dialog for copies and pages, then the job; false when it was cancelled.
    bool RunPlotterOutput();
    // The print command's run; true when every page reached the printer.
    bool RunPrint();
    void RunOutputSettings();
    void RunDocumentSettingsCommand();
    void RunRegMarkSettings();

    // Click selection at a point in millimetres; true when something is selected afterwards.
    bool SelectAtPoint(const CPointD& pt, uint32_t nFlags, const CPointD& tolerance);
    // A band between two client points selects what it meets; one narrower or lower than 21
    // pixels is a click at its start.
    void TrackSelection(uint32_t nFlags, CDevicePoint ptStart, CDevicePoint ptEnd);
    // The client rectangle the selection covers, line widths included; empty without selection.
    CDeviceRect GetTrackerRect() const;
    // The number of selected objects; their attributes become the selection's, and the position
    // record is filled when asked for.
    size_t CollectSelection(CSelectionPosition* pPosition, bool bAsFrame);
    // Attributes that every selected object shares become the current ones.
    void AdoptCommonAttributes();
    void ApplyLineAttributes(const CLineAttributes& line);
    void ApplyFillAttributes(const CFillRecord& fill);
    // The selection (its frame, or the single object) turned back, resized, turned and moved from
    // the old record to the new; false when there is nothing to move.
    bool ApplyPosition(const CSelectionPosition& oldPos, const CSelectionPosition& newPos);
    void MirrorSelection(bool bHorizontal);
    void LeaveClipImageMode();
    // The attribute bars show the selection's attributes, or the current ones.
    void RefreshToolbars();
    bool IsClipImageMode() const { return m_bClipImage; }
    bool IsHandMode() const { return m_bHandMode; }
    const CLineAttributes& SelectionLine() const { return m_lineSelection; }
    // The dialog's answer written to the selected texts: with one text every field the dialog
    // changed, with several (differs flags given) every field whose flag is clear. The changed
    // texts are measured and laid out again and counted; false when no text is selected.
    bool ApplyTextSettings(const CTextSettings& newRecord, const CTextSettings& oldRecord, int* pCount,
                           const CTextDiffers* pDiffers);
    // Shows the Text Settings dialog on a record: for one text or the defaults, or for several
    // with their differs flags, which come back as the user left them. True on OK; the text
    // settings commands are disabled while none is set.
    std::function<bool(CTextSettings& record, bool bSingleObject, bool bDefaults, CTextDiffers* pDiffers)>
        m_pfnRunTextSettingsDialog;
    // The dialog on a copy of the record, its answer written back on OK: a width or height of 0
    // as 0.001, and with differs flags the width, height, angle and spacing only where their flag
    // came back clear, the flags as they came back. False on Cancel or without a dialog.
    bool RunTextSettingsDialog(CTextSettings& record, bool bSingleObject, bool bDefaults,
                               CTextDiffers* pDiffers);
    // What the selected texts share, as the last CollectSelection found it.
    const CTextSettings& SelectionText() const { return m_textSelection; }
    const CTextDiffers& SelectionTextDiffers() const { return m_textDiffers; }
    int SelectedTextCount() const { return m_nTextObjects; }
    // Bit 1: a print text is selected; bit 2: a cut text.
    int SelectedTextKinds() const { return m_nTextKinds; }
    // The text tools' defaults: print text (mode 9) and cut text (mode 16).
    CTextSettings m_textRecord = DefaultTextSettings(false);
    CTextSettings m_cutTextRecord = DefaultTextSettings(true);
    const CFillRecord& SelectionFill() const { return m_fillSelection; }
    // Makes the scanner command of Select Source and Acquire; both are disabled while none is set.
    std::function<std::unique_ptr<CScanCommand>()> m_pfnMakeScanCommand;

    // Get Outline (40412): the single selected image, or none, goes to the tracing program, and the
    // main window waits disabled until the program has ended; false, with its message, when the
    // image or the exchange could not be set up.
    bool StartGetOutline();
    // 1 and the image when exactly one image is selected, else 0.
    size_t FindSingleSelectedImage(CImageObject** ppImage) const;
    // Finds a tracing program that listens and is free, or starts one and waits for it, then
    // hands it the image (with bWithImage) and asks for its result.
    bool StartOutlineModule(bool bWithImage);
    // The result path has come: its loops go over the image, grouped with it, or wait at the
    // pointer to be placed (mode 18).
    void OnOutlineResult();
    // The tracing program has ended: the exchange ends and the main window comes back.
    void OnOutlineModuleClosed();
    // Ends the conversation and releases the shared block.
    void EndOutlineModule();
    bool IsOutlineModuleOpen() const;
    // The result file's loops as polylines over the image (bWithImage, the image given) or at the
    // pointer; false when nothing was inserted.
    bool ReadOutlineResult(CImageObject* pImage, bool bWithImage);
    // Mode 18: the waiting loops' frame follows the pointer; a click places the loops there.
    int MoveLastSelectedTo(int32_t x, int32_t y);
    int DropTracedOutlines(int32_t x, int32_t y);
    // The tracing program that Get Outline starts when none listens.
    std::filesystem::path m_outlineProgram;

    // Feedback goes to this context instead of the overlay (nullptr: the overlay again).
    void SetFeedbackContext(CDeviceContext* pDC) { m_pFeedbackDC = pDC; }

    // The sheet's switches: the plotter's cut area, and the printer's pages (on when the program
    // found a printer).
    bool m_bShowCutArea = true;
    bool m_bShowPrintArea = false;

    // What new objects take.
    CLineAttributes m_lineCurrent;
    CFillRecord m_fillCurrent;
    // The selection frame is shown: something is selected and committed.
    bool m_bSelectionActive = false;

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void keyReleaseEvent(QKeyEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    void OnDrawFeedback(CDeviceContext& dc) override;
    // Tab and Shift+Tab step through the objects instead of the focus chain.
    bool focusNextPrevChild(bool bNext) override;

private:
    using ToolHandler = int (*)(CKELMORNView& view, uint32_t nFlags, CDevicePoint ptDoc);
    struct CToolHandlers {
        ToolHandler m_pfnBegin;
        ToolHandler m_pfnMove;
        ToolHandler m_pfnPress;
        ToolHandler m_pfnDoubleClick;
        ToolHandler m_pfnEnter; // nullptr: the mode takes no Enter
        ToolHandler m_pfnEscape;
        ToolHandler m_pfnAbandon;
    };
    // The handlers of a tool mode; nullptr for a mode without a tool here.
    static const CToolHandlers* ToolHandlersOf(int32_t nMode);

    // Round the page (client pixels, dScale pixels per millimetre): the carrier sheet's loading
    // mark, the valid cut area (rcMarks: the marks' rectangle on the page) and the printer's pages.
    void DrawCarrierMark(CDeviceContext& dc, const CDeviceRect& rcPage, double dScale) const;
    void DrawPageCutArea(CDeviceContext& dc, const CDeviceRect& rcPage, const CDeviceRect& rcMarks,
                         double dScale) const;
    void DrawPrintArea(CDeviceContext& dc, const CDeviceRect& rcPage, double dScale) const;
    // DrawSelectionOnDC clipped to the visible area, as the page is.
    void DrawSelectionClipped(CDeviceContext& dc);
    void CreateToolCommands();
    void CreateWeldCommands();
    void CreateSettingsCommands();
    void CreateEditCommands();
    void CreateDisplayCommands();
    void CreateOutputCommands();
    void CreateAttributeCommands();
    void CreatePrintCommands();
    void CreateSettingsRunnerCommands();
    // Add Anchor Point and Delete Anchor Point, at the position of the context menu.
    void CreateAnchorCommands();
    void OnAnchorCommand();
    // The application printer's copies set through its driver; false without a printer block.
    bool UpdatePrinterCopies(int nCopies);
    // The output bounds and the layout after a change of the output settings.
    void RefreshLayout();
    void RunLineSettings();
    void RunFillSettings();
    void RunPositionSettings();
    // The selection's edits of an attribute dialog written back (with bRefresh the selection
    // rebuilt), or the selection dropped when that fails.
    void CommitAttributeEdits(bool bRefresh = false);
    void CreateTextSettingsCommands();
    // A selected text's attributes join the selection's text record and its differs flags.
    void CollectTextAttributes(const CDrawObject& object);
    // The dialog on the selected texts, or on the print or cut text tool's defaults.
    void RunTextSettings(bool bCutText);
    // Editing is refused while the frame is minimised or a plotter job runs.
    bool CanEdit() const;
    void ShowFrameFromResult(bool bDone);
    void DeleteSelectionOrOutline();
    void ToggleClipImage();
    void SetClipOutlineNodeEdit(bool bOn);
    void OnSelectTool();
    void OnEditPointTool();
    // A zoom change under the wait cursor, the zoom band hidden around it.
    void ChangeZoom(void (CKELMORNView::*pfnChange)());
    void ZoomToFitPage();
    void ZoomInByTwo();
    void ZoomOutByTwo();
    // The hand mode's drag scrolls the page; false when the hand mode is off.
    bool OnHandPress(CDevicePoint ptClient);
    bool OnHandMove(CDevicePoint ptClient);
    bool OnHandRelease();
    // The rubber band in the overlay between a press and its release.
    bool BeginSelectionBand(uint32_t nFlags, CDevicePoint ptClient);
    void MoveSelectionBand(CDevicePoint ptClient);
    void DrawSelectionBand();
    void EndSelectionBand();
    // One step of ApplyPosition on its target; a frame's objects then follow it.
    void TransformTarget(CDrawObject& target, bool bFrame, const CPointD& p1, const CPointD& p2);
    // Grid Settings on a copy of the document's grid; the document takes it back only when changed.
    void OnGridSettings();
    void CreateImageTurnCommands();
    void CreateImportCommands();
    void OnInsertImageFile();
    void OnInsertFile();
    void OnInsertMetafile();
    void OnMyLibrary();
    void CreateScanCommands();
    void CreateOutlineCommands();
    void ReleaseImageBlock();
    // Closes the conversation and drops the exchange's state, without a last word to the program.
    void CloseOutlineModule();
    // The main window, when there is one, enabled or not.
    void EnableMainWindow(bool bEnable);
    // The waiting loops are dropped and mode 18 left.
    int DiscardTracedOutlines();
    // Mode 18's point in millimetres for a position in document units, on the grid.
    CPointD TracePlacementPoint(int32_t x, int32_t y) const;
    void OnToolCommand(ToolMode nMode);
    // The text tools' commands: the text asked for and begun at the pointer, or the tool put down.
    void OnTextToolCommand(ToolMode nMode);
    // The closed shapes, which in Clip Image mode draw the image's clip outline.
    static bool BuildsClipOutline(ToolMode nMode);
    bool IsFrameIconic() const;
    // A press that no tool takes selects by click, within a square of pixels.
    void SelectByClick(CDevicePoint ptDoc, uint32_t nFlags, int32_t nTolerancePixels);
    // A press (or a drag's release standing for one) on the figure under construction.
    void PressCreation(uint32_t nFlags, CDevicePoint ptDoc);
    // The status bar's message pane says what the current tool's next click does.
    void ShowToolHint();
    // The pointer's position as the tools take it: millimetres, snapped.
    CPointD ToolPoint(CDevicePoint ptDoc) const;
    CDevicePoint LastPointerDoc() const { return ClientToDoc(m_ptLastMouse); }

    // The common steps of every tool: the new object joins the selection set under construction;
    // the finish gives it the current attributes (the fill type only to closed figures), its
    // layer and colour row, and commits it.
    void BeginObject(std::unique_ptr<CDrawObject> pObject);
    int FinishObject(CDrawObject& object, bool bClosedFigure);
    // The object under construction; nullptr when there is none.
    CDrawObject* PendingObject() const;
    // A tool may begin: on an empty selection, or in Clip Image mode, for the closed shapes, on
    // the single selected image.
    bool CanBeginObject(bool bBuildsClipOutline) const;
    // In Clip Image mode a press on the image starts the outline rather than a drag.
    bool PressStartsClipOutline() const;

    // Mode 10: the loaded image follows the pointer by its lower-left corner until a press puts it down.
    // The previous image is dropped; false when the file did not load (its message has been shown).
    bool LoadPendingImage(const std::string& strPath);
    // A placing mode at the pointer; back to mode 0 when its tool cannot begin.
    void StartPlacing(ToolMode nMode);
    // The pointer to the middle of the view, where a placement begun by a command waits for it;
    // where the platform moves no pointer the picture follows the next move instead.
    void CenterCursor();
    int BeginImagePlacement(CDevicePoint ptDoc);
    // Modes 10 and 14: the picture follows the pointer.
    int MovePlacement(CDevicePoint ptDoc);
    int EndImagePlacement(CDevicePoint ptDoc);

    // Mode 14: the loaded picture follows the pointer until a press puts it down with its cut lines.
    // The previous reader goes; false when the file did not load (its message has been shown).
    bool LoadPendingMetafile(const std::string& strPath);
    int BeginMetafilePlacement(CDevicePoint ptDoc);
    int EndMetafilePlacement(CDevicePoint ptDoc);
    // The display colours of the program's settings, the factory ones in a view without them.
    MetafileDisplayColors MetafileColors() const;
    // The picture is dropped and the view back in mode 0.
    int DiscardPlacement();

    // Modes 15 and 17: a frame carrying the loaded page follows the pointer; a press puts copies
    // of its objects down with the frame's lower-left corner at the point (in Clip Image mode the
    // shape, fitted into the frame, becomes the image's clip outline). Begin declines over a
    // selection, or without a single image in Clip Image mode, and drops the page.
    int BeginTemplatePlacement(CDevicePoint ptDoc);
    int BeginPagePlacement(CDevicePoint ptDoc);
    int BeginClipShapePlacement(CDevicePoint ptDoc);
    int MoveTemplatePlacement(CDevicePoint ptDoc);
    int EndTemplatePlacement(CDevicePoint ptDoc);
    // True when the copies, or the outline, are committed.
    bool EndPagePlacement(CPlacementObject& frame, const CPointD& ptAt);
    bool EndClipShapePlacement(CPlacementObject& frame, const CPointD& ptAt);
    // The placed copies committed as one step and left selected in their frame.
    bool CommitPlacement();
    // The shape scaled to the target's size by its highest corner, then moved with its box's
    // lower-left corner to the point, with the attributes of a clip outline.
    void FitShapeToFrame(CDrawObject& object, const CRectD& rcTarget, const CPointD& ptTarget);
    static void SetClipOutlineAttributes(CDrawObject& object);
    void CreateTemplateCommands();
    // Templates and Shapes: the picker's choice placed, or the command's own mode put down.
    void OnTemplateCommand(bool bShapes);
    void OnInsertMyLibrary();
    // What a template command ends first: the mouse operation, or in Clip Image mode the image's
    // outline or the one under way.
    void ClearForTemplate();

    int BeginLine(CDevicePoint ptDoc);
    int MoveLine(uint32_t nFlags, CDevicePoint ptDoc);
    int EndLine(uint32_t nFlags, CDevicePoint ptDoc);
    int BeginPolyline(CDevicePoint ptDoc);
    int MovePolyline(bool bClosed, uint32_t nFlags, CDevicePoint ptDoc);
    int AddPolylinePoint(uint32_t nFlags, CDevicePoint ptDoc);
    int StepBackPolyline(bool bClosed, bool bAbandon);
    int EndPolyline(bool bClosed);
    int EnterPolyline(bool bClosed, CDevicePoint ptDoc);
    int BeginSpline(bool bClosed, CDevicePoint ptDoc);
    int MoveSpline(bool bClosed, uint32_t nFlags, CDevicePoint ptDoc);
    int AddSplinePoint(bool bClosed, uint32_t nFlags, CDevicePoint ptDoc);
    int StepBackSpline(bool bClosed, bool bAbandon);
    int EndSpline(bool bClosed);
    int EnterSpline(bool bClosed, CDevicePoint ptDoc);
    int BeginRectangle(CDevicePoint ptDoc);
    int MoveRectangle(uint32_t nFlags, CDevicePoint ptDoc);
    int EndRectangle(uint32_t nFlags, CDevicePoint ptDoc);
    int CancelRectangle();
    int BeginRoundRect(CDevicePoint ptDoc);
    int MoveRoundRect(uint32_t nFlags, CDevicePoint ptDoc);
    int EndRoundRect(uint32_t nFlags, CDevicePoint ptDoc);
    int BeginEllipse(CDevicePoint ptDoc);
    int MoveEllipse(bool bClosed, uint32_t nFlags, CDevicePoint ptDoc);
    int MoveCircle(bool bClosed, uint32_t nFlags, CDevicePoint ptDoc);
    int FixArcStart(uint32_t nFlags, CDevicePoint ptDoc);
    int EndEllipse(bool bClosed, bool bCircle, uint32_t nFlags, CDevicePoint ptDoc);
    int CancelEllipse(bool bAbandon);
    // Modes 9 and 16: the record's text follows the pointer until a press puts it down, and with
    // the record's mouse angle a second press turns it there. The print text tool works on the
    // Text record, the cut text tool (bCutText) on the Cut Text record.
    CTextSettings& TextToolRecord(bool bCutText) { return bCutText ? m_cutTextRecord : m_textRecord; }
    // The dialog on the record, then the text at the point; 0 when either declines.
    int AskAndBeginText(bool bCutText, CDevicePoint ptDoc);
    int BeginText(bool bCutText, CDevicePoint ptDoc);
    int MoveText(uint32_t nFlags, CDevicePoint ptDoc);
    int FixTextPosition(uint32_t nFlags, CDevicePoint ptDoc);
    int EndText(bool bCutText, uint32_t nFlags, CDevicePoint ptDoc);
    // Back from turning to following (0), or the text dropped (1).
    int CancelText();
    // A press turns the text or puts it down; Escape steps back or asks for a new text. Both
    // answer as the dispatcher does: 0 puts the tool down.
    int PressText(bool bCutText, uint32_t nFlags, CDevicePoint ptDoc);
    int EscapeText(bool bCutText, CDevicePoint ptDoc);
    // A press on the selection starts a drag with a copy to restore; the end restores it or not.
    bool BeginDrag(CDevicePoint ptDoc);
    void EndDrag(bool bRestore);
    // An arrow key nudges the shown selection or scrolls; false for any other key.
    bool OnArrowKey(int nKey, bool bShift);
    // The nudged selection is committed as it stands.
    void EndKeyMove();
    // The vertices of a polyline in point editing follow the drag; false when none is grabbed.
    bool DragPolylinePoints(CPolylineObject& polyline, const CPointD& delta, const CPointD& p2);
    // Where a grabbed point goes: on the grid the first step takes it to the grid point under
    // the pointer, later ones by whole grid steps.
    CPointD EditedPoint(const CPointD& pt, const CPointD& delta, const CPointD& p2) const;
    // The fit points of a spline likewise, none landing on a neighbour.
    bool DragSplinePoints(CSplineObject& spline, const CPointD& delta, const CPointD& p2);
    // One step of each kind; 1 when the object changed.
    int DragLine(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2);
    int DragPolyline(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2);
    int DragArc(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2);
    int DragCircle(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2);
    int DragEllipse(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2);
    int DragSpline(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2);
    int DragText(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2);
    int DragRectangle(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2);
    int DragImage(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2);
    int DragRoundRect(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2);
    int DragMetafile(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2);
    // The clip outline of an image takes the step of the image's frame (turned in rotation
    // mode); 0 when the drag is a group's or the image has none.
    int DragImageWithOutline(CImageObject& image, uint32_t nFlags, const CPointD& p1, const CPointD& p2,
                             bool bRotating);
    // What every kind shares: the frame takes the group's change, its marked handle's (turning
    // in rotation mode when bTurns) or a move with corner 0 on the grid; the result carries the
    // kind's own points the same way. None when the step is refused.
    std::optional<CPointStep> StepFrame(CDrawObject& object, uint32_t nFlags, const CPointD& p1,
                                        const CPointD& p2, bool bTurns);
    // ptHandle is where the grabbed handle shows, which the turn points at the pointer.
    std::optional<CPointStep> StepFrameHandle(CDrawObject& object, uint32_t nFlags, const CPointD& p2,
                                              const CFrameHandle& handle, bool bTurns,
                                              const CPointD& ptHandle);
    CPointStep StepMove(CDrawObject& object, const CPointD& delta) const;
    // The frame and the angle follow a step of the group or of a turn.
    void CarryFrame(CDrawObject& object, const CPointStep& step) const;
    // The change of the selection frame since the group drag began.
    std::optional<CPointStep> GroupApplyStep(const CPointD& delta) const;
    // Neither a group's apply pass nor a frame handle: the kind's points may be edited.
    bool IsPointEditStep(const CDrawObject& object) const {
        return !m_bGroupApply && !MarkedFrameHandle(object);
    }
    // The apply pass of a group turned by its frame, which pictures do not follow.
    bool IsGroupTurn() const {
        return m_bGroupApply && m_groupStep && m_groupStep->GetKind() == CPointStep::turn;
    }
    // The single selected rounded rectangle's radius handle is grabbed.
    bool IsRadiusDrag() const;
    // Shift went down during a mouse drag: the drag starts again under the constraint.
    void RestartConstrainedDrag();
    // What a drag changes: the single selected object, or the frame of several.
    CDrawObject* DraggedObject() const;
    // Shift turned round while a corner is dragged.
    uint32_t DragKeyFlags(uint32_t nFlags) const;

    // The opposite corner of a rectangle or rounded rectangle: Shift makes a square.
    CPointD RectangleCorner(const CDrawObject& object, uint32_t nFlags, CDevicePoint ptDoc) const;

    CKELMORNDoc& m_doc;
    CViewHost* m_pHost = nullptr;
    CLineAttributes m_lineSelection;
    CFillRecord m_fillSelection;
    CTextSettings m_textSelection = SelectionTextStart();
    CTextDiffers m_textDiffers;
    int m_nTextObjects = 0;
    int m_nTextKinds = 0;
    static CTextSettings SelectionTextStart() {
        CTextSettings record = DefaultTextSettings(false);
        record.m_bOutline = false;
        return record;
    }
    bool m_bClipImage = false;
    bool m_bClipOutline = false; // the image in Clip Image mode has a clip outline
    bool m_bHandMode = false;
    bool m_bHandDrag = false;
    CDevicePoint m_ptHand; // client pixels
    bool m_bBandTracking = false;
    uint32_t m_nBandFlags = 0;
    CDevicePoint m_ptBandStart; // client pixels
    CDevicePoint m_ptBandEnd;
    bool m_bTransforming = false; // ApplyPosition runs: no grid snap
    CDeviceContext* m_pFeedbackDC = nullptr;
    // The hover state of the last hit test.
    bool m_bOverSelection = false;
    uint32_t m_nHoverCursor = 0;
    int m_nDragKind = 0;
    // The mouse drag of the selection.
    bool m_bDragging = false;
    CDevicePoint m_ptDragStart; // document units
    CDevicePoint m_ptDragLast;
    std::unique_ptr<CDrawObject> m_pDragCopy; // of the object, or of the frame of a group
    bool m_bGroupDrag = false;
    bool m_bFirstDragStep = false;
    bool m_bGroupApply = false;
    std::optional<CPointStep> m_groupStep; // in the apply pass; none when the frame's change is refused
    double m_dGroupFrameAngle = 0.0;
    bool m_bConstrained = false; // Shift has restarted the mouse drag
    // The keyboard move: the keys held, and whether the step is the grid's.
    std::set<int> m_keysDown;
    bool m_bKeyMove = false;
    bool m_bGridStep = false;
    bool m_bActive = false;
    bool m_bShowRegMarks = true;
    CDevicePoint m_ptLastMouse;   // client pixels
    bool m_bPointerSeen = false;  // m_ptLastMouse comes from the pointer
    CDevicePoint m_ptContextMenu; // client pixels
    CDragRelease m_dragRelease;
    std::string m_strTemplatePath;
    std::unique_ptr<CRasterImage> m_pPendingImage; // loaded, waiting for mode 10
    int32_t m_nPendingResolution = 0;
    std::unique_ptr<CMetaFileDC> m_pPendingMetafile; // loaded, waiting for mode 14
    std::unique_ptr<COutlineExchange> m_pOutline;    // while the tracing program works for the view
    uint64_t m_nOutlineSessions = 0; // exchanges begun, which tells a late call of an ended one
    CPointD m_ptTraceAnchor;         // mode 18: the first frame corner of the loops when they were read
    std::unique_ptr<CDrawPage> m_pPendingPage;       // loaded, waiting for mode 15 or 17
};
