/*
 * Builds the main window, restores and saves its placement, opens dropped files and keeps the
 * thickness controls in step with the chosen unit. The view does the image work; the frame hands
 * it the image bar's values and swaps two of the bar's buttons according to the view's mode. The
 * profile holds the unit and the placement, while m_bUnitInch tells in which unit the slider's
 * present value is to be read.
 */
#include "tracer/window/MainFrame.h"

#include "icons/CommandIcons.h"
#include "icons/IconSet.h"
#include "platform/qt/QtPaths.h"
#include "tracer/window/ImageBar.h"
#include "tracer/window/MarkApp.h"
#include "tracer/window/MarkDoc.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/MarkNames.h"
#include "tracer/window/MarkProfile.h"
#include "tracer/window/MarkView.h"
#include "tracer/window/ThicknessUnit.h"
#include "tracer/window/WindowsPosition.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QUrl>

namespace mark {

namespace {

// A saved placement of 180 by 500 opens at 650 by 650, since one side under 200 is enough; one of
// 200 by 200 is kept.
constexpr int kLeastOwnedSide = 200;
constexpr int kOwnedSide = 650;

} // namespace

CMainFrame::CMainFrame(CMarkApp& app)
    : m_app(app),
      m_bUnitInch(app.Profile().GetInt(ProfileScope::user, profile::kConfig, profile::kInflateUnit, 0) == 1) {
    setObjectName(QString::number(IDR_MAINFRAME));
    setWindowTitle(QString::fromUtf8(kImageTitle.data(), qsizetype(kImageTitle.size())));
    setWindowIcon(DrawnIcon(kMarkIcon));
    // mark's prompts are its own, in its language: only the pictures come from the suite's table.
    SetCommandLook(&MarkCommandIcon, nullptr);
    // The bars must exist before RegisterCommands, which copies their pointers into the handlers
    // that show and hide them. CreateImageBar in turn needs m_bUnitInch, already set in the
    // initializer list.
    m_pView = new CMarkView(app.Context(), *this, this);
    setCentralWidget(m_pView);
    CreateMenus();
    CreateEditBar();
    CreateImageBar();
    CreateStatusBar();
    RegisterCommands();
    RegisterBarStates();
    setAcceptDrops(true);
}

CMainFrame::~CMainFrame() = default;

std::vector<CCmdTarget*> CMainFrame::CommandRoute() {
    return {m_pView, &m_app.Document(), this, &m_app};
}

void CMainFrame::ShowPlaced() {
    const std::string strPosition =
        m_app.Profile().GetString(ProfileScope::user, profile::kSettings, profile::kWindowsPosition, "");
    const auto position = CWindowsPosition::Parse(strPosition);
    if (!position) {
        resize(1024, 768);
        show();
        return;
    }
    position->ShowWindow(*this);
    // Started for the design program, which here resizes no window of another program, a window
    // whose placement keeps it tiny opens large enough to work in.
    if (m_app.OwnerWindow() != 0 && (position->m_nRight - position->m_nLeft < kLeastOwnedSide ||
                                     position->m_nBottom - position->m_nTop < kLeastOwnedSide))
        resize(kOwnedSide, kOwnedSide);
}

void CMainFrame::closeEvent(QCloseEvent* pEvent) {
    // A hidden window closes without asking. The placement is written only after the question, so
    // a cancelled close leaves the stored one as it was.
    if (isVisible() && !m_pView->ConfirmDiscard(CMarkView::Discard::leaving)) {
        pEvent->ignore();
        return;
    }
    m_app.Profile().WriteString(profile::kSettings, profile::kWindowsPosition,
                                CWindowsPosition::Of(*this).Format());
    pEvent->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent) {
    if (pEvent->mimeData()->hasUrls())
        pEvent->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* pEvent) {
    // Only the first local file opens; links to other places are passed over, and further files
    // are ignored.
    for (const QUrl& url : pEvent->mimeData()->urls())
        if (url.isLocalFile()) {
            m_app.OpenDocumentFile(PathFromQString(url.toLocalFile()));
            pEvent->acceptProposedAction();
            return;
        }
}

void CMainFrame::ShowImageButtons(bool bImageMode) {
    m_pImageBar->m_pConvert->setVisible(bImageMode);
    m_pImageBar->m_pEditImage->setVisible(!bImageMode);
}

void CMainFrame::SetFrameTitle(const std::string& strTitle) {
    setWindowTitle(QString::fromStdString(strTitle));
}

void CMainFrame::UnitChanged() {
    const bool bInch =
        m_app.Profile().GetInt(ProfileScope::user, profile::kConfig, profile::kInflateUnit, 0) == 1;
    if (bInch == m_bUnitInch)
        return;
    // The new unit is stored first because the slider's signals below already format the text with
    // it. The value is converted before the range changes, as a smaller range would clamp it. The
    // last call is needed when the number stays the same, for then no signal comes.
    m_bUnitInch = bInch;
    QSlider& slider = *m_pImageBar->m_pThickness;
    const int nValue = ConvertThickness(slider.value(), bInch);
    slider.setRange(0, ThicknessMaximum(bInch));
    slider.setValue(nValue);
    OnThicknessChanged(slider.value());
}

void CMainFrame::OnThicknessChanged(int nValue) {
    m_pImageBar->m_pThicknessText->setText(QString::fromStdString(ThicknessText(nValue, m_bUnitInch)));
}

void CMainFrame::ConvertCommand(bool bSwapButtons) {
    m_pView->Convert(m_pImageBar->m_pThickness->value(), m_bUnitInch, m_pImageBar->m_pOuterOnly->isChecked());
    // The mode is asked after the conversion: if the view did not reach the outline, the convert
    // button must stay.
    if (bSwapButtons && m_pView->GetMode() == CMarkView::modeOutline)
        ShowImageButtons(false);
}

} // namespace mark
