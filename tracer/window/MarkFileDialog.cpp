/*
 * Adds a preview column and a Help button to Qt's file dialog, while derived kinds supply the
 * drawing. A change of the current file reaches Select, which tells the kind to drop its old data,
 * records the new path and asks for a repaint; the frame's paint event then calls PaintPreview.
 * The check box writes through a reference to the caller's flag, so both that flag and the context
 * must outlive the dialog.
 */
#include "tracer/window/MarkFileDialog.h"

#include "platform/qt/ControlId.h"
#include "platform/qt/FileDialogFilter.h"
#include "platform/qt/QtPainterDC.h"
#include "platform/qt/QtPaths.h"
#include "tracer/window/MarkHelp.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace mark {

// The frame paints the preview of its dialog, or the button face where there is none.
class CMarkFileDialog::CPreviewFrame : public QFrame {
public:
    CPreviewFrame(CMarkFileDialog& dialog) : QFrame(&dialog), m_dialog(dialog) {
        setFrameStyle(QFrame::Box | QFrame::Sunken);
    }

protected:
    void paintEvent(QPaintEvent* pEvent) override {
        QFrame::paintEvent(pEvent);
        const CDeviceRect area = m_dialog.PreviewArea();
        {
            // Qt allows one active painter on a widget, so this one ends with its block before dc
            // is made.
            QPainter painter(this);
            painter.fillRect(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top),
                             palette().color(QPalette::Button));
        }
        if (!m_dialog.m_bPreview || m_dialog.m_selectedPath.empty() || area.right <= area.left ||
            area.bottom <= area.top)
            return;
        CQtPainterDC dc(*this, CDeviceCaps::Technology::screen);
        dc.IntersectClipRect(area);
        m_dialog.PaintPreview(dc, area);
    }

private:
    CMarkFileDialog& m_dialog;
};

CMarkFileDialog::CMarkFileDialog(QWidget* pParent, const CMarkContext& context, bool bOpen,
                                 std::string_view filter, bool& bPreview, uint32_t nHelpContext)
    : QFileDialog(pParent), m_context(context), m_bPreview(bPreview), m_nHelpContext(nHelpContext) {
    // The grid layout and the "buttonBox" child looked up below belong to Qt's own dialog, not to
    // a native one.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setNameFilter(FileDialogFilter(filter));

    auto* pPanel = new QWidget(this);
    auto* pColumn = new QVBoxLayout(pPanel);
    m_pCheck = WithControlId(new QCheckBox(QStringLiteral("&Vorschau:"), pPanel), IDC_PREVIEW);
    m_pCheck->setChecked(m_bPreview);
    m_pFrame = WithControlId(new CPreviewFrame(*this), IDC_PREVIEW_FRAME);
    // 79 x 85 dialog units of the dialog's font.
    const QFontMetrics metrics(font());
    // A unit is a quarter of the average character width and an eighth of the height: at 8 by 16
    // pixels this gives 158 by 170.
    m_pFrame->setFixedSize(79 * metrics.averageCharWidth() / 4, 85 * metrics.height() / 8);
    pColumn->addWidget(m_pCheck);
    pColumn->addWidget(m_pFrame);
    pColumn->addStretch();
    if (auto* pGrid = qobject_cast<QGridLayout*>(layout()))
        pGrid->addWidget(pPanel, 0, pGrid->columnCount(), pGrid->rowCount(), 1, Qt::AlignTop);
    connect(m_pCheck, &QCheckBox::toggled, this, [this](bool bOn) {
        m_bPreview = bOn;
        m_pFrame->update();
    });
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& strPath) { Select(strPath); });
    if (auto* pButtons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
        QPushButton* pHelp = pButtons->addButton(QDialogButtonBox::Help);
        pHelp->setText(QStringLiteral("&Hilfe"));
        connect(pButtons, &QDialogButtonBox::helpRequested, this, [this] {
            ShowHelp(m_context.m_folders.m_programFolder, m_nHelpContext, m_context.m_prompter);
        });
    }
}

CDeviceRect CMarkFileDialog::PreviewArea() const {
    const QRect client = m_pFrame->contentsRect();
    // QRect::right() is the last pixel inside, so + 1 makes the edge exclusive. A contents
    // rectangle from 1 to 100 gives 3 to 98.
    return {client.left() + 2, client.top() + 2, client.right() + 1 - 3, client.bottom() + 1 - 3};
}

void CMarkFileDialog::Select(const QString& strPath) {
    // Runs before the path changes, so within it SelectedPath() still names the previous file.
    OnSelectionChanged();
    m_selectedPath = PathFromQString(strPath);
    m_pFrame->update();
}

std::optional<std::filesystem::path> CMarkFileDialog::Run() {
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return std::nullopt;
    return PathFromQString(selectedFiles().front());
}

} // namespace mark
