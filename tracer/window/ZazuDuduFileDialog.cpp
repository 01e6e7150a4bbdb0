/*
 * Draws the outline stored in the selected data file as the preview of a load or save dialog. A
 * change of selection just drops the outline and clears m_bRead; the next paint reads the file,
 * and later paints reuse that result, even when the file gave no outline.
 */
#include "tracer/window/ZazuDuduFileDialog.h"

#include "platform/Brush.h"
#include "platform/ColorRef.h"
#include "platform/DeviceContext.h"
#include "tracer/DataFile.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/PreviewFit.h"

namespace mark {

CZazuDuduFileDialog::CZazuDuduFileDialog(QWidget* pParent, const CMarkContext& context, bool bOpen)
    : CMarkFileDialog(pParent, context, bOpen, kFilter, s_bPreview,
                      kHelpBase + (bOpen ? ID_LOAD_DATA : ID_SAVE_DATA)),
      m_bOpen(bOpen) {}

void CZazuDuduFileDialog::OnSelectionChanged() {
    m_outline.reset();
    m_bRead = false;
}

bool CZazuDuduFileDialog::PaintPreview(CDeviceContext& dc, const CDeviceRect& rcArea) {
    if (!m_bRead) {
        m_outline = DataFile::ReadPreviewOutline(SelectedPath());
        m_bRead = true;
    }
    // Returns before anything is drawn, so the area is left as it was.
    if (!m_outline)
        return false;
    dc.FillRegion(std::span(&rcArea, 1), CBrush::Solid(RgbColor(255, 255, 255)));
    const CDeviceRect inner{rcArea.left + 2, rcArea.top + 2, rcArea.right - 2, rcArea.bottom - 2};
    const int32_t nWidth = m_outline->GetCanvasWidth(), nHeight = m_outline->GetCanvasHeight();
    const CDeviceRect shown = FitPreview(inner, nWidth, nHeight);
    // The canvas mapped onto the rectangle shown.
    dc.SetWorldTransform({double(shown.right - shown.left) / nWidth, 0, 0,
                          double(shown.bottom - shown.top) / nHeight, double(shown.left), double(shown.top)});
    constexpr uint32_t kBlue = RgbColor(0, 0, 255);
    m_outline->Draw(dc, kBlue, kBlue);
    // The canvas mapping must not outlast the outline: whatever is drawn next through dc would be
    // scaled and shifted by it.
    dc.ResetWorldTransform();
    return true;
}

} // namespace mark
