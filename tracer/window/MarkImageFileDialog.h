#pragma once
// The dialog of the image files: its preview is the selected picture, read once for each selection
// through the same readers as the image command, quietly. Metafiles show no preview.

#include "tracer/Dib.h"
#include "tracer/window/MarkFileDialog.h"

namespace mark {

class CMarkImageFileDialog : public CMarkFileDialog {
public:
    static constexpr const char* kFilter = "Alle Bilder|*.BMP;*.JPG;*.TIF;*.GIF;*.PCD|Bitmap (*.BMP)|*.BMP|"
                                           "JPEG (*.JPG)|*.JPG|TIFF (*.TIF)|*.TIF|GIF (*.GIF)|*.GIF|"
                                           "Photo CD (*.PCD)|*.PCD||";

    CMarkImageFileDialog(QWidget* pParent, const CMarkContext& context);

    // The picture the preview shows; empty before a paint, or when the file gave none.
    const CDIB& PreviewImage() const { return m_image; }

protected:
    void OnSelectionChanged() override;
    bool PaintPreview(CDeviceContext& dc, const CDeviceRect& rcArea) override;

private:
    static inline bool s_bPreview = true;

    bool m_bRead = false;
    CDIB m_image;
};

} // namespace mark
