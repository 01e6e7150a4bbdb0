#pragma once
// The editing view of a design document: the page with its frame and shadow, the objects, and the
// selection on top, drawn through the zoom view; the position and selection-size panes of the
// status bar; the page extents at the initial update; the active flag; the drawing tools, which
// build a new object in the selection set press by press with inverting feedback, and the mouse
// and key input that drives them.

#include "common/PointD.h"
#include "document/MetafilePlacement.h"
#include "model/FillRecord.h"
#include "model/LineAttributes.h"
#include "platform/qt/View.h"
#include "raster/RasterImage.h"
#include "view/TemplateInsertTarget.h"
#include "view/ToolEvents.h"
#include "view/WeldCommands.h"
#include "view/ZoomScrollArea.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class CDrawObject;
class CPolylineObject;
class CKELMORNDoc;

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

    // Loads the file and starts placing its image at the pointer (mode 10); false when it did not
    // load (its message has been shown).
    bool InsertImageFile(const std::string& strPath);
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
    // The apply pass of a finished group drag: every selected object takes the frame's move
    // between the two positions, and the step is committed.
    void ApplyGroupDrag(uint32_t nFlags, CDevicePoint ptFrom, CDevicePoint ptTo);
    // The selection moves or waits in the overlay: under construction, dragged or nudged.
    bool IsSelectionInOverlay() const;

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

    // Feedback goes to this context instead of the overlay (nullptr: the overlay again).
    void SetFeedbackContext(CDeviceContext* pDC) { m_pFeedbackDC = pDC; }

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
    void OnDrawFeedback(CDeviceContext& dc) override;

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

    // DrawSelectionOnDC clipped to the visible area, as the page is.
    void DrawSelectionClipped(CDeviceContext& dc);
    void CreateToolCommands();
    void CreateWeldCommands();
    void CreateSettingsCommands();
    void CreateEditCommands();
    void OnToolCommand(ToolMode nMode);
    bool IsFrameIconic() const;
    // A press that no tool takes selects by click, within a square of pixels.
    void SelectByClick(CDevicePoint ptDoc, uint32_t nFlags, int32_t nTolerancePixels);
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

    // Mode 10: the loaded image follows the pointer by its lower-left corner until a press puts it down.
    int BeginImagePlacement(CDevicePoint ptDoc);
    int MovePlacement(CDevicePoint ptDoc);
    int EndImagePlacement(CDevicePoint ptDoc);

    int BeginLine(CDevicePoint ptDoc);
    int MoveLine(uint32_t nFlags, CDevicePoint ptDoc);
    int EndLine(uint32_t nFlags, CDevicePoint ptDoc);
    int BeginPolyline(CDevicePoint ptDoc);
    int MovePolyline(bool bClosed, uint32_t nFlags, CDevicePoint ptDoc);
    int AddPolylinePoint(uint32_t nFlags, CDevicePoint ptDoc);
    int StepBackPolyline(bool bClosed, bool bAbandon);
    int EndPolyline(bool bClosed);
    int EnterPolyline(bool bClosed, CDevicePoint ptDoc);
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
    // A press on the selection starts a drag with a copy to restore; the end restores it or not.
    bool BeginDrag(CDevicePoint ptDoc);
    void EndDrag(bool bRestore);
    // An arrow key nudges the shown selection or scrolls; false for any other key.
    bool OnArrowKey(int nKey, bool bShift);
    // The nudged selection is committed as it stands.
    void EndKeyMove();
    // The vertices of a polyline in point editing follow the drag; false when none is grabbed.
    bool DragPolylinePoints(CPolylineObject& polyline, const CPointD& delta, const CPointD& p2);
    // What a drag changes: the single selected object, or the frame of several.
    CDrawObject* DraggedObject() const;
    // Shift turned round while a corner is dragged.
    uint32_t DragKeyFlags(uint32_t nFlags) const;

    // The opposite corner of a rectangle or rounded rectangle: Shift makes a square.
    CPointD RectangleCorner(const CDrawObject& object, uint32_t nFlags, CDevicePoint ptDoc) const;

    CKELMORNDoc& m_doc;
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
    // The keyboard move: the keys held, and whether the step is the grid's.
    std::set<int> m_keysDown;
    bool m_bKeyMove = false;
    bool m_bGridStep = false;
    bool m_bActive = false;
    bool m_bShowRegMarks = true;
    CDevicePoint m_ptLastMouse; // client pixels
    std::string m_strTemplatePath;
    std::unique_ptr<CRasterImage> m_pPendingImage; // loaded, waiting for mode 10
    int32_t m_nPendingResolution = 0;
};
