#pragma once
// mark's file dialogs on Qt's own dialog (the same on every desktop, and driven by tests): open one
// existing file, or save one with the default extension added and overwriting confirmed. Beside
// the files a preview shows the file selected, as the dialog's kind draws it: the check box
// "&Vorschau:" switches it, and its state is kept by each kind for the run. The Help button opens
// the dialog's topic.

#include "platform/DeviceRect.h"
#include "tracer/window/MarkContext.h"

#include <QFileDialog>
#include <QFrame>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

class CDeviceContext;
class QCheckBox;

namespace mark {

class CMarkFileDialog : public QFileDialog {
public:
    static constexpr int IDC_PREVIEW = 1065;
    static constexpr int IDC_PREVIEW_FRAME = 1075;
    // Help contexts are the commands' ids above this base.
    static constexpr uint32_t kHelpBase = 0x10000;

    // The chosen file; nothing on Cancel.
    std::optional<std::filesystem::path> Run();

    const std::filesystem::path& SelectedPath() const { return m_selectedPath; }
    QFrame& PreviewFrame() const { return *m_pFrame; }
    // The part of the frame the preview paints, in the frame's pixels.
    CDeviceRect PreviewArea() const;
    uint32_t HelpContext() const { return m_nHelpContext; }

protected:
    // The filter in the form "Label (*.EXT)|*.EXT|...||"; bPreview is the kind's state of the check box.
    CMarkFileDialog(QWidget* pParent, const CMarkContext& context, bool bOpen, std::string_view filter,
                    bool& bPreview, uint32_t nHelpContext);

    // The selection changed: what was read for the one before goes.
    virtual void OnSelectionChanged() = 0;
    // Paints the selected file into the area of the frame; false when there is nothing to show.
    virtual bool PaintPreview(CDeviceContext& dc, const CDeviceRect& rcArea) = 0;

private:
    class CPreviewFrame;
    void Select(const QString& strPath);

    const CMarkContext& m_context;
    bool& m_bPreview;
    uint32_t m_nHelpContext;
    std::filesystem::path m_selectedPath;
    QCheckBox* m_pCheck;
    QFrame* m_pFrame;
};

} // namespace mark
