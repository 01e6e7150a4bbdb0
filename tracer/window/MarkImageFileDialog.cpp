/*
 * Shows the selected image file as a preview, read at the first paint after a selection change and
 * drawn from the kept copy until the selection changes again.
 */
#include "tracer/window/MarkImageFileDialog.h"

#include "platform/Brush.h"
#include "platform/ColorRef.h"
#include "platform/DeviceContext.h"
#include "tracer/window/ImageFileRead.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/PreviewFit.h"

namespace mark {

CMarkImageFileDialog::CMarkImageFileDialog(QWidget* pParent, const CMarkContext& context)
    : CMarkFileDialog(pParent, context, true, kFilter, s_bPreview, kHelpBase + ID_LOAD_IMAGE) {}

void CMarkImageFileDialog::OnSelectionChanged() {
    m_image.Free();
    m_bRead = false;
}

bool CMarkImageFileDialog::PaintPreview(CDeviceContext& dc, const CDeviceRect& rcArea) {
    // The flag is set even when the read gave no picture, so a file that cannot be read is tried
    // once, not at every paint.
    if (!m_bRead) {
        ReadImageFile(SelectedPath(), m_image, {});
        m_bRead = true;
    }
    if (m_image.IsEmpty())
        return false;
    dc.FillRegion(std::span(&rcArea, 1), CBrush::DiagCross(RgbColor(0, 0, 0)));
    // Two pixels of hatching frame the picture: an area of 0 to 100 leaves 2 to 98.
    const CDeviceRect inner{rcArea.left + 2, rcArea.top + 2, rcArea.right - 2, rcArea.bottom - 2};
    m_image.Draw(dc, FitPreview(inner, m_image.GetWidth(), m_image.GetHeight()));
    return true;
}

} // namespace mark
