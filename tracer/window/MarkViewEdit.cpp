// The tracing view's image tools (point, brush, fill), their commands and states, the cancel and
// the undo and redo of both kinds of edits.

#include "platform/qt/CmdUI.h"
#include "tracer/LineWalk.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/MarkView.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace mark {

namespace {

// Turns presses and moves that the mouse handlers pass in into black or white pixels of
// m_conversion.m_binary. A press takes the undo snapshot before it changes anything, and the moves
// that follow add to the same step, so one undo takes back a whole stroke. m_ptLast is shared: it
// is the end of the stroke so far and also the place of the brush outline. Image and outline edits
// have separate histories, and the mode decides which one undo and redo step through.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

} // namespace

void CMarkView::RegisterEditCommands() {
    // The handlers below copy these two lambdas, which hold nothing but this, so they stay usable
    // after the function has returned.
    const auto imageToolsEnabled = [this] { return m_nMode == modeImage && m_zoomMode != ZoomMode::fit; };
    const auto toolChecked = [this](int nTool) {
        return m_nMode == modeImage && !m_bZoomTool && m_nImageTool == nTool;
    };
    OnCommand(ID_POINT_DRAWING, [this] { ChooseImageTool(toolPoint); });
    OnUpdateCommand(ID_POINT_DRAWING, [=](CCmdUI& cmdUI) {
        cmdUI.Enable(imageToolsEnabled());
        cmdUI.SetCheck(toolChecked(toolPoint));
    });
    OnCommand(ID_FILL, [this] { ChooseImageTool(toolFill); });
    OnUpdateCommand(ID_FILL, [=](CCmdUI& cmdUI) {
        cmdUI.Enable(imageToolsEnabled());
        cmdUI.SetCheck(toolChecked(toolFill));
    });
    for (uint32_t nID = ID_BRUSH_SMALL; nID <= ID_BRUSH_LARGE; ++nID) {
        // The command's offset is the index into m_aBrush, so the brush IDs must stay consecutive
        // and in the order of the sizes: ID_BRUSH_SMALL gives 0, the next ID 1.
        const int nBrush = int(nID - ID_BRUSH_SMALL);
        OnCommand(nID, [this, nBrush] {
            ChooseImageTool(toolBrush);
            // Set after ChooseImageTool, which may have to erase the shown outline and measures it
            // with the size that was current until now.
            m_nBrush = nBrush;
        });
        OnUpdateCommand(nID, [=, this](CCmdUI& cmdUI) {
            cmdUI.Enable(imageToolsEnabled());
            // The check marks the current size whichever image tool is chosen, so it stays on
            // beside the point or fill tool.
            cmdUI.SetCheck(m_nMode == modeImage && !m_bZoomTool && m_nBrush == nBrush);
        });
    }
    OnCommand(ID_OUTLINE_EDIT, [this] {
        // With the zoom tool on, the command just leaves it and keeps the selection; given again,
        // it cancels the outline operation.
        if (m_bZoomTool) {
            m_bZoomTool = false;
            UpdateCursor();
            return;
        }
        if (m_nMode == modeOutline)
            CancelOutlineOperation();
        UpdateCursor();
    });
    OnUpdateCommand(ID_OUTLINE_EDIT, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(m_nMode == modeOutline);
        cmdUI.SetCheck(m_nMode == modeOutline && !m_bZoomTool && m_nOutlineTool == outlineSelect);
    });
    OnCommand(ID_EDIT_UNDO, [this] { Undo(); });
    OnUpdateCommand(ID_EDIT_UNDO, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(m_nMode == modeImage     ? m_imageUndo.CanUndo()
                     : m_nMode == modeOutline ? m_outlineUndo.CanUndo()
                                              : false);
    });
    OnCommand(ID_EDIT_REDO, [this] { Redo(); });
    OnUpdateCommand(ID_EDIT_REDO, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(m_nMode == modeImage     ? m_imageUndo.CanRedo()
                     : m_nMode == modeOutline ? m_outlineUndo.CanRedo()
                                              : false);
    });
}

// Ends a stroke that is under way without taking back its pixels; those remain one undo step.
void CMarkView::ChooseImageTool(int nTool) {
    if (m_bZoomTool) {
        m_bZoomTool = false;
    } else {
        ShowBrushAt(std::nullopt);
    }
    m_nImageTool = nTool;
    m_bDrawing = false;
    UpdateCursor();
}

// From 100 percent on, an image pixel covers at least one screen pixel, so a click can name a
// single one.
bool CMarkView::ImageToolsActive() const {
    return m_nMode == modeImage && m_nZoom >= 100 && !m_conversion.m_binary.IsEmpty();
}

// A step kept from an earlier document would put its content over the new one, so both histories
// go together.
void CMarkView::ClearUndo() {
    m_imageUndo.Clear();
    m_outlineUndo.Clear();
}

// Rounds outwards so that no partly covered screen pixel is missed. At scale 1.5 with no
// scrolling, the pixel from 3 to 4 gives floor(4.5) - 1 = 3 on the left and ceil(6) + 1 = 7 on the
// right.
QRect CMarkView::ClientRectOf(const CDeviceRect& pixels) const {
    // A device pixel more each way, for the cells the zoom rounds.
    const double nScale = Scale();
    const auto at = [nScale](int32_t n, bool bUp) {
        // The limit keeps the cast, and the scroll offset applied afterwards, within the range of
        // int.
        return static_cast<int>(
            std::clamp(bUp ? std::ceil(n * nScale) + 1 : std::floor(n * nScale) - 1, -1e9, 1e9));
    };
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return QRect(QPoint(at(pixels.left, false), at(pixels.top, false)),
                 QPoint(at(pixels.right, true), at(pixels.bottom, true)))
        .translated(-scroll);
}

void CMarkView::RepaintPixels(const CDeviceRect& pixels) {
    const QRect rcClient = ClientRectOf(pixels);
    // The page is kept in unscrolled coordinates, so the scroll offset that ClientRectOf took off
    // is put back for it.
    m_page.Invalidate(rcClient.translated(horizontalScrollBar()->value(), verticalScrollBar()->value()));
    viewport()->update(rcClient);
}

// The pixel must lie inside the image; mousePressEvent checks that before it calls.
void CMarkView::PointPress(CDevicePoint pixel, bool bWhite) {
    CDIB& binary = m_conversion.m_binary;
    m_imageUndo.Snapshot(binary, m_nUndoDepth);
    binary.SetPixel(pixel.x, pixel.y, !bWhite);
    RepaintPixels({pixel.x, pixel.y, pixel.x + 1, pixel.y + 1});
}

// The brush's rectangle around the pixel, cut to the image; right and bottom are exclusive. A
// width of 5 at x = 10 covers 8 to 12, a width of 4 covers 8 to 11. Wholly outside the image the
// result is empty or has right below left, which callers must expect.
CDeviceRect CMarkView::BrushRect(CDevicePoint pixel) const {
    const CBrushSize& size = m_aBrush[size_t(std::clamp(m_nBrush, 0, 3))];
    const int32_t nLeft = pixel.x - size.m_nWidth / 2, nTop = pixel.y - size.m_nHeight / 2;
    const CDIB& binary = m_conversion.m_binary;
    return {std::max(nLeft, 0), std::max(nTop, 0), std::min(nLeft + size.m_nWidth, binary.GetWidth()),
            std::min(nTop + size.m_nHeight, binary.GetHeight())};
}

void CMarkView::PaintBrush(CDevicePoint pixel, bool bWhite) {
    const CDeviceRect rect = BrushRect(pixel);
    for (int32_t y = rect.top; y < rect.bottom; ++y)
        m_conversion.m_binary.DrawSpan(rect.left, y, rect.right - rect.left, !bWhite);
    if (rect.right > rect.left && rect.bottom > rect.top)
        RepaintPixels(rect);
}

std::optional<CDeviceRect> CMarkView::ShownBrush() const {
    if (!m_bBrushShown)
        return std::nullopt;
    return BrushRect(m_ptLast);
}

// The old place is invalidated while m_ptLast still holds it, then the new one. Only the viewport
// is updated, since the outline is not part of the page's pixels.
void CMarkView::ShowBrushAt(std::optional<CDevicePoint> pixel) {
    if (m_bBrushShown)
        viewport()->update(ClientRectOf(BrushRect(m_ptLast)));
    m_bBrushShown = pixel.has_value();
    if (!pixel)
        return;
    m_ptLast = *pixel;
    viewport()->update(ClientRectOf(BrushRect(m_ptLast)));
}

void CMarkView::FillPress(CDevicePoint pixel, bool bWhite) {
    CDIB& binary = m_conversion.m_binary;
    m_imageUndo.Snapshot(binary, m_nUndoDepth);
    const CDIB mask = binary.FloodFillMask(pixel.x, pixel.y, 0);
    if (mask.IsEmpty())
        return;
    binary.PaintMask(bWhite ? kWhite : kBlack, &mask);
    // A fill can reach any part of the image, so everything is repainted.
    Repaint();
}

void CMarkView::StrokeMove(CDevicePoint pixel) {
    if (pixel == m_ptLast)
        return;
    const CDevicePoint from = m_ptLast;
    if (m_nImageTool == toolPoint) {
        // The pointer can jump several pixels between two events; a line from the last pixel
        // closes the gap.
        m_conversion.m_binary.DrawLine(from.x, from.y, pixel.x, pixel.y, !m_bWhite);
        // The ends are sorted, and one is added because right and bottom are exclusive: from (5,9)
        // to (2,4) gives {2, 4, 6, 10}.
        RepaintPixels({std::min(from.x, pixel.x), std::min(from.y, pixel.y), std::max(from.x, pixel.x) + 1,
                       std::max(from.y, pixel.y) + 1});
        m_ptLast = pixel;
        return;
    }
    // The brush is stamped at each step of the line, the starting pixel's stamp having been made
    // by the press or the move before.
    WalkLine(from.x, from.y, pixel.x, pixel.y, [this](int32_t x, int32_t y) {
        PaintBrush({x, y}, m_bWhite);
    });
    // This also moves m_ptLast on, so the next move starts here; it must come after the walk.
    ShowBrushAt(pixel);
}

void CMarkView::mouseReleaseEvent(QMouseEvent* pEvent) {
    // Only the button that began the stroke ends it; releasing the other one changes nothing.
    if (m_bDrawing && pEvent->button() == m_strokeButton) {
        m_bDrawing = false;
        if (m_nImageTool == toolBrush)
            ShowBrushAt(DevicePixelAt(pEvent->position().toPoint()));
        return;
    }
    if (m_nDragIndex >= 0 && pEvent->button() == Qt::LeftButton) {
        OutlineRelease();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(pEvent);
}

void CMarkView::leaveEvent(QEvent* pEvent) {
    // Outside a stroke the brush's outline follows the pointer only over the view.
    if (!m_bDrawing)
        ShowBrushAt(std::nullopt);
    QAbstractScrollArea::leaveEvent(pEvent);
}

// Cancels one layer at a time: with the zoom tool on, the work beneath it is left alone. A
// cancelled stroke keeps the pixels already drawn.
void CMarkView::Cancel() {
    if (m_bZoomTool) {
        m_bZoomTool = false;
    } else if (m_nMode == modeImage) {
        m_bDrawing = false;
    } else if (m_nMode == modeOutline) {
        CancelOutlineOperation();
    }
    UpdateCursor();
}

void CMarkView::Undo() {
    StepHistory(true);
}

void CMarkView::Redo() {
    StepHistory(false);
}

void CMarkView::StepHistory(bool bUndo) {
    if (m_nMode == modeImage) {
        CDIB& binary = m_conversion.m_binary;
        if (!(bUndo ? m_imageUndo.Undo(binary, m_nUndoDepth) : m_imageUndo.Redo(binary, m_nUndoDepth)))
            return;
        // Otherwise the next mouse move would go on drawing into the restored image.
        m_bDrawing = false;
    } else if (m_nMode == modeOutline && m_conversion.m_pOutline) {
        COtlObj& outline = *m_conversion.m_pOutline;
        if (!(bUndo ? m_outlineUndo.Undo(outline, m_nUndoDepth) : m_outlineUndo.Redo(outline, m_nUndoDepth)))
            return;
        // The selection, highlight and drag are indexes into the outline just replaced and may not
        // fit the restored one.
        CancelOutlineOperation();
        m_bModified = true;
    } else {
        return;
    }
    Repaint();
}

} // namespace mark
