/*
 * Shows a progress control beside a message in the status bar for as long as the object lives. The
 * constructor makes the control and an event filter that calls Place whenever the status bar is
 * resized; Place writes the message and fits the control into the room right of it. SetPos,
 * OffsetPos and StepIt all end in MoveTo, which holds the position within the range. Frame and
 * control are held by QPointer, so they read as null if Qt destroys them first.
 */
#include "platform/qt/ProgressBar.h"

#include "common/StringTable.h"
#include "platform/qt/Application.h"
#include "platform/qt/MdiFrame.h"

#include <QEvent>
#include <QFontMetrics>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

namespace {

constexpr uint32_t kIdleMessageId = 57345;
constexpr uint32_t kControlId = 1;

// Places the control again whenever the status bar changes its size.
class CPaneWatch : public QObject {
public:
    explicit CPaneWatch(CProgressBar& bar) : m_bar(bar) {}

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Resize)
            m_bar.Place();
        // Passes the event on, so the status bar still handles its own resize.
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    CProgressBar& m_bar;
};

} // namespace

CProgressBar::CProgressBar(const std::string& strMessage, int nSizePercent, int nMaximum)
    : m_strMessage(QString::fromStdString(strMessage)), m_nSizePercent(nSizePercent) {
    CApplication* pApp = CApplication::GetApp();
    m_pFrame = pApp ? pApp->GetMainFrame() : nullptr;
    if (!m_pFrame)
        return;
    QStatusBar* pStatusBar = m_pFrame->statusBar();
    m_pControl = new QProgressBar(pStatusBar);
    m_pControl->setObjectName(QString::number(kControlId));
    m_pControl->setTextVisible(false);
    m_pControl->setRange(0, nMaximum);
    // Shown before Place runs, because Place writes the message only while the control is visible.
    m_pControl->show();
    m_pPaneWatch = std::make_unique<CPaneWatch>(*this);
    pStatusBar->installEventFilter(m_pPaneWatch.get());
    Place();
}

CProgressBar::~CProgressBar() {
    if (!m_pControl)
        return;
    m_pControl->hide();
    if (m_pFrame)
        m_pFrame->statusBar()->showMessage(QString::fromStdString(LoadString(kIdleMessageId)));
    // The status bar would delete its child only at its own end. The event filter goes afterwards
    // with the members, and Qt drops a destroyed filter by itself.
    delete m_pControl.data();
}

void CProgressBar::SetRange(int nLower, int nUpper, int nStep) {
    if (!m_pControl)
        return;
    m_pControl->setRange(nLower, nUpper);
    m_nStep = nStep;
}

void CProgressBar::SetPos(int nPos) {
    MoveTo(nPos);
}

void CProgressBar::OffsetPos(int nDelta) {
    if (m_pControl)
        MoveTo(m_pControl->value() + nDelta);
}

void CProgressBar::SetStep(int nStep) {
    if (!m_pControl)
        return;
    m_pControl->show();
    m_nStep = nStep;
}

void CProgressBar::StepIt() {
    OffsetPos(m_nStep);
}

void CProgressBar::MoveTo(int nPos) {
    if (!m_pControl)
        return;
    m_pControl->show();
    // The control ignores a position outside its range; the ends hold it instead.
    m_pControl->setValue(std::clamp(nPos, m_pControl->minimum(), m_pControl->maximum()));
}

void CProgressBar::Place() {
    if (!m_pControl || !m_pFrame)
        return;
    QStatusBar* pStatusBar = m_pFrame->statusBar();
    if (m_pControl->isVisible()) {
        pStatusBar->showMessage(m_strMessage);
        pStatusBar->update();
    }
    // The control is named so that it does not count as a neighbour; otherwise the pane would end
    // at the control's own left edge.
    const QRect pane = m_pFrame->MessagePaneRect(m_pControl);
    const QFontMetrics metrics = pStatusBar->fontMetrics();
    const int nLeft =
        pane.left() + metrics.horizontalAdvance(m_strMessage) + 4 * metrics.horizontalAdvance(' ');
    const int nPaneRight = pane.left() + pane.width();
    // With 400 pixels right of the message and 50 percent, the control is 200 wide. A message
    // longer than the pane gives zero, not a negative width.
    const int nWidth = std::max(0, (nPaneRight - nLeft) * m_nSizePercent / 100);
    // A tenth of the height stays free above and below: a pane 24 high gives an inset of 2 and a
    // control 20 high.
    const int nInset = pane.height() / 10;
    const QRect rect(nLeft, pane.top() + nInset, nWidth, pane.height() - 2 * nInset);
    if (rect != m_lastRect) {
        m_pControl->setGeometry(rect);
        m_lastRect = rect;
    }
}
