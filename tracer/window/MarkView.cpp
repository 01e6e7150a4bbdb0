// The tracing view's modes, conversion, commands and their update rules.

#include "tracer/window/MarkView.h"

#include "platform/ColorRef.h"
#include "platform/qt/CmdUI.h"
#include "tracer/window/BrushSizeDlg.h"
#include "tracer/window/MarkCursors.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/MarkProfile.h"
#include "tracer/window/WaitCursor.h"

#include <QKeyEvent>
#include <algorithm>

namespace mark {

namespace {

constexpr int32_t kNoDocumentWidth = 800;
constexpr int32_t kNoDocumentHeight = 640;

// The clamp comes before the narrowing: a stored 300 gives 255, where the bare cast would wrap it
// to 44.
uint8_t ColorValue(const CProfileStore& profile, std::string_view key, int nDefault) {
    return static_cast<uint8_t>(
        std::clamp(profile.GetInt(ProfileScope::user, profile::kConfig, key, nDefault), 0, 255));
}

} // namespace

CMarkView::CMarkView(CMarkContext& context, CMarkViewHost& host, QWidget* pParent)
    : QAbstractScrollArea(pParent), m_context(context), m_host(host) {
    setObjectName("MarkView");
    // Without tracking, Qt sends move events only while a button is held.
    viewport()->setMouseTracking(true);
    // Key events reach only the widget with the focus, and keyPressEvent needs them for Escape.
    setFocusPolicy(Qt::StrongFocus);
    const CProfileStore& profile = context.m_profile;
    // The key and default tables hold four entries each, so m_aBrush must not have more.
    for (size_t i = 0; i < m_aBrush.size(); ++i)
        m_aBrush[i] = {profile.GetInt(ProfileScope::user, profile::kConfig, profile::kBrushKeys[i][0],
                                      profile::kDefaultBrush[i]),
                       profile.GetInt(ProfileScope::user, profile::kConfig, profile::kBrushKeys[i][1],
                                      profile::kDefaultBrush[i])};
    m_nUndoDepth =
        profile.GetInt(ProfileScope::user, profile::kConfig, profile::kUndo, profile::kDefaultUndo);
    m_nBaseDpi =
        profile.GetInt(ProfileScope::user, profile::kConfig, profile::kBaseDpi, profile::kDefaultBaseDpi);
    // DrawOutlineMode shows the black of the background image in this colour.
    m_crBackground = RgbColor(ColorValue(profile, profile::kBackImageR, 192),
                              ColorValue(profile, profile::kBackImageG, 220),
                              ColorValue(profile, profile::kBackImageB, 220));
    RegisterCommands();
    RegisterZoomCommands();
    RegisterExchangeCommands();
    RegisterEditCommands();
}

CMarkView::~CMarkView() = default;

void CMarkView::OnInitialUpdate() {
    FitZoom(FitKind::opening);
}

void CMarkView::RegisterCommands() {
    OnCommand(ID_LOAD_IMAGE, [this] { LoadImageCommand(); });
    OnCommand(ID_LOAD_DATA, [this] { LoadDataCommand(); });
    OnCommand(ID_SETTINGS, [this] { Settings(); });
    OnCommand(ID_SAVE_DATA, [this] { SaveDataCommand(); });
    // An outline is enough to allow saving; whether it was modified plays no part.
    OnUpdateCommand(ID_SAVE_DATA,
                    [this](CCmdUI& cmdUI) { cmdUI.Enable(m_conversion.m_pOutline != nullptr); });
    OnCommand(ID_BRUSH, [this] { BrushCommand(); });
    OnUpdateCommand(ID_BRUSH, [this](CCmdUI& cmdUI) {
        // The check mark also looks at the zoom tool, because switching that on leaves
        // m_nImageTool as it was.
        cmdUI.Enable(m_nMode == modeImage && m_zoomMode != ZoomMode::fit);
        cmdUI.SetCheck(m_nMode == modeImage && !m_bZoomTool && m_nImageTool == toolBrush);
    });
    OnCommand(ID_ZOOM_TOOL, [this] {
        // The brush rectangle goes before the zoom tool comes on, or it would stay on the image.
        // Switching the zoom tool off brings back the cursor of the tool chosen before.
        if (!m_bZoomTool)
            ShowBrushAt(std::nullopt);
        m_bZoomTool = !m_bZoomTool;
        UpdateCursor();
    });
    OnCommand(ID_TWAIN_ACQUIRE, [this] { AcquireCommand(); });
    OnCommand(ID_TWAIN_SELECT, [this] { SelectSourceCommand(); });
    OnUpdateCommand(ID_ZOOM_TOOL, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(m_nMode == modeImage || m_nMode == modeOutline);
        cmdUI.SetCheck(m_bZoomTool);
    });
    OnUpdateCommand(ID_INDICATOR_MOUSE, [this](CCmdUI& cmdUI) { cmdUI.SetText(m_strMousePosition); });
}

// Does nothing without a source image, and no more than that when image mode is already on and
// bForce is false. Otherwise the binary image is made again or kept, and the edit state and the
// undo history start afresh.
void CMarkView::SetMode(bool bForce, bool bRebuild) {
    if (m_conversion.m_source.IsEmpty())
        return;
    const bool bWasImageMode = m_nMode == modeImage;
    m_nMode = modeImage;
    if (bWasImageMode && !bForce)
        return;
    if (bRebuild) {
        if (m_conversion.Binarize())
            Repaint();
    } else {
        // A fixed zoom of 100 or more stays; 50, or a fitted zoom, goes to a fixed 100. This has
        // to come before ResetEditState, which chooses the image tool by the zoom.
        if (m_zoomMode != ZoomMode::fixed || m_nZoom < 100)
            ApplyZoom(100, ZoomMode::fixed, std::nullopt);
        Repaint();
    }
    ResetEditState();
    m_bZoomTool = false;
    m_bModified = false;
    // Comes after the tool and the zoom tool are reset, since the cursor is chosen from both.
    UpdateCursor();
    ClearUndo();
}

void CMarkView::SetThreshold(int nThreshold) {
    if (nThreshold == m_conversion.m_nThreshold)
        return;
    m_conversion.m_nThreshold = nThreshold;
    // Outside image mode the number is only stored, and the binary image stays as it is.
    if (m_nMode == modeImage && m_conversion.Binarize())
        Repaint();
}

void CMarkView::ToggleBackground() {
    m_bShowBackground = !m_bShowBackground;
    Repaint();
}

bool CMarkView::Convert(int32_t nThickness, bool bInch, bool bOuterOnly) {
    bool bConverted = false;
    {
        // The inner block ends the wait object's life before the message box can open.
        const CWaitCursor wait;
        bConverted = m_conversion.Convert(nThickness, bInch, bOuterOnly, m_nBaseDpi);
    }
    // On failure the view's mode, tools and undo history stay as they were.
    if (!bConverted) {
        m_context.m_prompter.MessageBox(
            "Es können keine Umrissdaten gefunden werden, oder die Konvertierung ist fehlgeschlagen.",
            PromptButtons::ok, PromptIcon::none);
        return false;
    }
    // The mode changes before Repaint, because the scroll bars and the drawing take the document
    // size from it.
    m_nMode = modeOutline;
    Repaint();
    ResetEditState();
    m_bModified = false;
    ClearUndo();
    UpdateCursor();
    return true;
}

// Empties each stage of the job, from the source image to the outline. The threshold, the zoom and
// the brush sizes are kept for the next one. Repaint comes last, when modeNone already makes
// GetDocSize give the fallback size.
void CMarkView::ClearAll() {
    m_conversion.m_source.Free();
    m_conversion.m_binary.Free();
    m_conversion.m_contour.Free();
    m_conversion.m_points.clear();
    m_conversion.m_nPointCount = 0;
    m_conversion.m_pOutline.reset();
    m_conversion.m_nMargin = 0;
    m_nMode = modeNone;
    m_strFileName.clear();
    ResetEditState();
    ClearUndo();
    UpdateCursor();
    Repaint();
}

// Asks only when there are unsaved changes. The situation chooses the question put after the
// common first line, and any answer but IDYES means that the data must be kept.
bool CMarkView::ConfirmDiscard(Discard situation) {
    if (!m_bModified)
        return true;
    std::string strText = "Daten konnten nicht gespeichert werden.\n";
    switch (situation) {
    case Discard::loading:
        strText += "Wenn die Daten geladen werden, geht es verloren. Durchführen?";
        break;
    case Discard::leaving:
        strText += "Verlassen ohne Datenspeicherung?";
        break;
    case Discard::other:
        strText += "Die Daten gehen verloren. Durchführen?";
        break;
    }
    return m_context.m_prompter.MessageBox(strText, PromptButtons::yesNo, PromptIcon::none) == IDYES;
}

// 0 stands for no source image.
int CMarkView::SourceBitCount() const {
    return m_conversion.m_source.IsEmpty() ? 0 : m_conversion.m_source.GetBitCount();
}

// The size follows the mode, and only if that mode's data exists; in all other cases it is 800 by
// 640, so an empty view still has a page.
CDeviceSize CMarkView::GetDocSize() const {
    if (m_nMode == modeImage && !m_conversion.m_binary.IsEmpty())
        return {m_conversion.m_binary.GetWidth(), m_conversion.m_binary.GetHeight()};
    if (m_nMode == modeOutline && m_conversion.m_pOutline)
        return {m_conversion.m_pOutline->GetCanvasWidth(), m_conversion.m_pOutline->GetCanvasHeight()};
    return {kNoDocumentWidth, kNoDocumentHeight};
}

void CMarkView::ResetEditState() {
    m_nOutlineTool = outlineSelect;
    // A fitted zoom, or a fixed one of 50, leaves no image tool; a fixed 100 or more gives the
    // point tool. Callers must therefore set the zoom first.
    m_nImageTool = m_zoomMode == ZoomMode::fit || m_nZoom < 100 ? toolNone : toolPoint;
    m_bDrawing = false;
    ShowBrushAt(std::nullopt);
    m_nSelKind = OutlineSelection::none;
    // -1 means none for these indices; 0 is a valid entry, as the tests for >= 0 in the drawing
    // show.
    m_nSelIndex = -1;
    m_nDragIndex = -1;
    m_nHighlight = -1;
}

// The zoom tool comes before the mode's own tool. The brush hides the cursor because DrawOverlay
// draws its rectangle instead, and a cursor number of 0 ends as the plain arrow.
void CMarkView::UpdateCursor() {
    uint32_t nCursor = 0;
    if (m_bZoomTool) {
        nCursor = IDC_ZOOM_CURSOR;
    } else if (m_nMode == modeImage) {
        if (m_nImageTool == toolBrush) {
            viewport()->setCursor(Qt::BlankCursor);
            return;
        }
        nCursor = m_nImageTool == toolPoint  ? IDC_POINT_CURSOR
                  : m_nImageTool == toolFill ? IDC_FILL_CURSOR
                                             : 0;
    } else if (m_nMode == modeOutline && m_conversion.m_pOutline) {
        // Indexed by the OutlineTool values, so the order must match: outlineAddBreak, 2, gives
        // IDC_ADD_CURSOR. The clamp keeps other numbers inside the table.
        constexpr uint32_t kOutlineCursors[] = {0, IDC_DELETE_CURSOR, IDC_ADD_CURSOR, IDC_LINE_CURVE_CURSOR};
        nCursor = kOutlineCursors[std::clamp(m_nOutlineTool, 0, 3)];
    }
    viewport()->setCursor(nCursor ? MarkCursor(nCursor) : QCursor(Qt::ArrowCursor));
}

void CMarkView::BrushCommand() {
    // With the zoom tool over the brush tool, the click only takes the zoom tool away.
    if (m_bZoomTool && m_nImageTool == toolBrush) {
        m_bZoomTool = false;
        UpdateCursor();
        return;
    }
    // Hidden before the popup opens, as the rectangle on show has the size of the old brush.
    ShowBrushAt(std::nullopt);
    CBrushSizeDlg popup(this);
    popup.m_rcAnchor = m_host.BrushButtonRect();
    popup.m_nSelected = m_nBrush;
    popup.exec();
    // The result of exec is not looked at: the brush tool comes on however the popup was closed,
    // with the selection it holds then.
    m_nBrush = popup.m_nSelected;
    m_bZoomTool = false;
    m_nImageTool = toolBrush;
    m_bDrawing = false;
    UpdateCursor();
}

void CMarkView::keyPressEvent(QKeyEvent* pEvent) {
    // Escape ends here; other keys go on to the scroll area, which scrolls with some of them.
    if (pEvent->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    QAbstractScrollArea::keyPressEvent(pEvent);
}

void CMarkView::SetTitle(const std::string& strTitle) {
    m_host.SetFrameTitle(strTitle);
}

} // namespace mark
