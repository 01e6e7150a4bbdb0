#pragma once
// The dialog of the data files (.ZMK), for loading or saving: its preview is the outline stored in
// the selected file, read once for each selection.

#include "tracer/OtlObj.h"
#include "tracer/window/MarkFileDialog.h"

#include <optional>

namespace mark {

class CZazuDuduFileDialog : public CMarkFileDialog {
public:
    static constexpr const char* kFilter = "Datendatei (*.ZMK)|*.ZMK||";

    CZazuDuduFileDialog(QWidget* pParent, const CMarkContext& context, bool bOpen);

    bool IsOpen() const { return m_bOpen; }
    // The outline the preview shows; none before a paint, or when the file holds none.
    const std::optional<COtlObj>& PreviewOutline() const { return m_outline; }

protected:
    void OnSelectionChanged() override;
    bool PaintPreview(CDeviceContext& dc, const CDeviceRect& rcArea) override;

private:
    static inline bool s_bPreview = true;

    bool m_bOpen;
    bool m_bRead = false;
    std::optional<COtlObj> m_outline;
};

} // namespace mark
