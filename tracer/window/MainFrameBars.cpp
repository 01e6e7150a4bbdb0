// The main frame's menu, bars and status panes, its commands and the states of the image bar's
// controls.

#include "platform/qt/CommandIds.h"
#include "tracer/window/ImageBar.h"
#include "tracer/window/MainFrame.h"
#include "tracer/window/MarkApp.h"
#include "tracer/window/MarkHelp.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/MarkView.h"
#include "tracer/window/MarkZoom.h"
#include "tracer/window/ThicknessUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>

namespace mark {

namespace {

// The edit bar's buttons are small, as mark's always were.
constexpr int kMarkBarIconSize = 16;

// One command's texts in UTF-8. A null m_pszTool leaves the action's tool tip as it is.
struct CTip {
    uint32_t m_nID;
    const char* m_pszStatus;
    const char* m_pszTool;
};

// The prompts the status bar shows for a command, and the tool tips of the bar buttons.
constexpr CTip kTips[] = {
    {ID_TWAIN_ACQUIRE, "Bild von Twain-Gerät holen", nullptr},
    {ID_TWAIN_SELECT, "TWAIN-Gerät auswählen", nullptr},
    {ID_INSERT_AND_EXIT, "Fügt Umrissdaten ein und beendet", "Einfügen und Ende"},
    {ID_BRUSH, "Zeichnet mit rechteckigem Pinsel", "Pinsel"},
    {ID_ZOOM_TOOL, "Vergrößern/Verkleinern der Anzeige", "Vergrößern/Verkleinern"},
    {ID_OUTLINE_EDIT, "Editiert Unterbrechungen und Kontrollpunkte",
     "Unterbrechung/Kontrollpunkte editieren"},
};

} // namespace

// Fills the menu bar. An entry is only an action tied to an id: what it does and when it is
// enabled come from the handlers registered for that id, by this frame or by another target on the
// command route.
void CMainFrame::CreateMenus() {
    QMenu* pFile = AddMenu(QStringLiteral("&Datei"));
    QMenu* pTwain = pFile->addMenu(QStringLiteral("&TWAIN"));
    pTwain->addAction(AddCommand(ID_TWAIN_ACQUIRE, QStringLiteral("&Laden")));
    pTwain->addAction(AddCommand(ID_TWAIN_SELECT, QStringLiteral("&Device auswählen")));
    pFile->addAction(AddCommand(ID_LOAD_IMAGE, QStringLiteral("Bild &laden...")));
    pFile->addAction(AddCommand(ID_LOAD_DATA, QStringLiteral("D&aten laden...")));
    pFile->addAction(AddCommand(ID_SAVE_DATA, QStringLiteral("&Daten speichern...")));
    pFile->addSeparator();
    pFile->addAction(AddCommand(ID_SETTINGS, QStringLiteral("&Einstellungen...")));
    pFile->addSeparator();
    pFile->addAction(AddCommand(ID_INSERT_AND_EXIT, QStringLiteral("Ein&fügen beim Verlassen")));
    pFile->addAction(AddCommand(ID_APP_EXIT, QStringLiteral("E&nde Lintora")));

    QMenu* pEdit = AddMenu(QStringLiteral("&Editieren"));
    pEdit->addAction(AddCommand(ID_EDIT_UNDO, QStringLiteral("&Zurück"), QKeySequence(Qt::CTRL | Qt::Key_Z)));
    pEdit->addAction(
        AddCommand(ID_EDIT_REDO, QStringLiteral("&Vorwärts"), QKeySequence(Qt::CTRL | Qt::Key_Y)));
    pEdit->addSeparator();
    pEdit->addAction(AddCommand(ID_POINT_DRAWING, QStringLiteral("&Punktzeichnung")));
    QMenu* pBrushes = pEdit->addMenu(QStringLiteral("P&inselzeichnung"));
    const QString brushTexts[] = {QStringLiteral("&klein"), QStringLiteral("&mittel"),
                                  QStringLiteral("m&ittelgroß"), QStringLiteral("&groß")};
    // The id minus ID_BRUSH_SMALL is the index of the text, so the brush ids must follow one
    // another without a gap and there must be as many as there are texts. The third id,
    // ID_BRUSH_SMALL + 2, gets index 2 and with it the text for the medium-large brush.
    for (uint32_t nID = ID_BRUSH_SMALL; nID <= ID_BRUSH_LARGE; ++nID)
        pBrushes->addAction(AddCommand(nID, brushTexts[nID - ID_BRUSH_SMALL]));
    pEdit->addAction(AddCommand(ID_FILL, QStringLiteral("&Füllen")));
    pEdit->addSeparator();
    pEdit->addAction(AddCommand(IDC_EDIT_IMAGE, QStringLiteral("&Bild editieren")));
    pEdit->addAction(AddCommand(IDC_CONVERT, QStringLiteral("in &Outline konvertieren")));
    pEdit->addSeparator();
    pEdit->addAction(AddCommand(IDC_DELETE_BREAK, QStringLiteral("&Unterbrechung löschen")));
    pEdit->addAction(AddCommand(IDC_ADD_BREAK, QStringLiteral("Unterbrechung &hinzufügen")));
    pEdit->addAction(AddCommand(IDC_LINE_CURVE, QStringLiteral("&Konvertiere Geraden/Kurven")));

    QMenu* pShow = AddMenu(QStringLiteral("&Anzeige"));
    QMenu* pZoom = pShow->addMenu(QStringLiteral("&Vergrößerung"));
    // The zoom ids must run without a gap too, with one entry in kZoomSteps for each. The label is
    // built from the table, so a step of 100 reads "100%" and a changed step needs no new text
    // here.
    for (uint32_t nID = ID_ZOOM_FIRST; nID <= ID_ZOOM_LAST; ++nID)
        pZoom->addAction(AddCommand(nID, QString::number(kZoomSteps[nID - ID_ZOOM_FIRST]) + '%'));
    QAction* pFit = AddCommand(ID_ZOOM_FIT, QStringLiteral("&passend"));
    // Qt reports the zero of the number pad with the keypad modifier, which makes it a different
    // key sequence from the zero of the main row. Both are given so that either key works with
    // Ctrl.
    pFit->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_0),
                        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0))});
    pShow->addAction(pFit);
    pShow->addAction(AddCommand(IDC_BACKGROUND, QStringLiteral("Anzeige &Hintergrund")));
    pShow->addSeparator();
    pShow->addAction(AddCommand(ID_VIEW_IMAGEBAR, QStringLiteral("&Bildwerkzeuge")));
    pShow->addAction(AddCommand(ID_VIEW_EDITBAR, QStringLiteral("&Editierwerkzeuge")));
    pShow->addAction(AddCommand(ID_VIEW_STATUS_BAR, QStringLiteral("&Statusanzeige")));

    QMenu* pHelp = AddMenu(QStringLiteral("&Hilfe"));
    pHelp->addAction(AddCommand(ID_HELP_FINDER, QStringLiteral("&Hilfethemata")));
    pHelp->addAction(AddCommand(ID_APP_ABOUT, QStringLiteral("Ü&ber Lintora...")));

    // The brush, the zoom tool and the outline edit have texts in the table but no menu entry
    // above, so CommandAction has to give an action for them as well. Its result is used without a
    // test.
    for (const CTip& tip : kTips) {
        QAction* pAction = CommandAction(tip.m_nID);
        pAction->setStatusTip(QString::fromUtf8(tip.m_pszStatus));
        if (tip.m_pszTool)
            pAction->setToolTip(QString::fromUtf8(tip.m_pszTool));
    }
}

void CMainFrame::CreateEditBar() {
    m_pEditBar = new QToolBar(QStringLiteral("Bearbeitungsleiste"), this);
    m_pEditBar->setObjectName(QString::number(IDR_EDITBAR));
    // Small buttons with their pictures; the words are the buttons' tool tips.
    m_pEditBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_pEditBar->setIconSize(QSize(kMarkBarIconSize, kMarkBarIconSize));
    // The order here is the order on the bar, and an id of 0 makes a separator, so no real command
    // may have the id 0.
    const std::pair<uint32_t, const char*> buttons[] = {{ID_EDIT_UNDO, "Zurück"},
                                                        {ID_EDIT_REDO, "Vorwärts"},
                                                        {0, nullptr},
                                                        {ID_ZOOM_TOOL, "Vergrößern"},
                                                        {0, nullptr},
                                                        {ID_POINT_DRAWING, "Punkt"},
                                                        {ID_BRUSH, "Pinsel"},
                                                        {ID_FILL, "Füllen"},
                                                        {0, nullptr},
                                                        {ID_OUTLINE_EDIT, "Unterbrechung"}};
    for (const auto& [nID, pszText] : buttons) {
        if (nID == 0) {
            m_pEditBar->addSeparator();
            continue;
        }
        QAction* pAction = CommandAction(nID);
        // The icon text is separate from the action's text, so a menu entry that shares the action
        // keeps its own wording and access key.
        pAction->setIconText(QString::fromUtf8(pszText));
        m_pEditBar->addAction(pAction);
        // BrushButtonRect later asks the bar for the button that belongs to this action.
        if (nID == ID_BRUSH)
            m_pBrushAction = pAction;
    }
    addToolBar(Qt::TopToolBarArea, m_pEditBar);
}

void CMainFrame::CreateImageBar() {
    m_pImageBar = new CImageBar(this);
    addDockWidget(Qt::RightDockWidgetArea, m_pImageBar);
    CImageBar& bar = *m_pImageBar;
    // A control is registered under the same id that RegisterBarStates uses for its rule. The
    // captions and value texts have ids of their own so that they can be greyed together with
    // their slider.
    const std::pair<uint32_t, QWidget*> controls[] = {
        {IDC_CONVERT, bar.m_pConvert},
        {IDC_EDIT_IMAGE, bar.m_pEditImage},
        {IDC_THRESHOLD, bar.m_pThreshold},
        {IDC_THRESHOLD_CAPTION, bar.m_pThresholdCaption},
        {IDC_THRESHOLD_TEXT, bar.m_pThresholdText},
        {IDC_THICKNESS, bar.m_pThickness},
        {IDC_THICKNESS_CAPTION, bar.m_pThicknessCaption},
        {IDC_THICKNESS_TEXT, bar.m_pThicknessText},
        {IDC_OUTER_ONLY, bar.m_pOuterOnly},
        {IDC_UPDATE, bar.m_pUpdate},
        {IDC_BACKGROUND, bar.m_pBackground},
        {IDC_DELETE_BREAK, bar.m_pDeleteBreak},
        {IDC_ADD_BREAK, bar.m_pAddBreak},
        {IDC_LINE_CURVE, bar.m_pLineCurve},
        {ID_INSERT_AND_EXIT, bar.m_pInsertAndExit},
    };
    for (const auto& [nID, pControl] : controls)
        AddBarControl(nID, pControl);
    // The slider still stands at 0, which lies in the new range, so setRange changes no value and
    // nothing would write the text by itself. The direct call below does that for the unit in use.
    bar.m_pThickness->setRange(0, ThicknessMaximum(m_bUnitInch));
    OnThicknessChanged(bar.m_pThickness->value());
    // QSlider tracks by default, so this runs at each step of a drag and not just on release, and
    // SetThreshold is called many times in one movement. A value set by code arrives here as well,
    // provided that it differs from the old one.
    connect(bar.m_pThreshold, &QSlider::valueChanged, this, [this](int nValue) {
        m_pImageBar->m_pThresholdText->setText(QString::number(nValue));
        m_pView->SetThreshold(nValue);
    });
    // Unlike the threshold, a new thickness goes no further than its text. ConvertCommand reads
    // the slider when a conversion is run.
    connect(bar.m_pThickness, &QSlider::valueChanged, this,
            [this](int nValue) { OnThicknessChanged(nValue); });
}

void CMainFrame::CreateStatusBar() {
    AddIndicator(ID_INDICATOR_MOUSE, QStringLiteral("Mausposition    "));
    // Qt reports no lock state, so these panes stay empty.
    AddIndicator(ID_INDICATOR_CAPS, QStringLiteral("CAP"));
    AddIndicator(ID_INDICATOR_NUM, QStringLiteral("NUM"));
    AddIndicator(ID_INDICATOR_SCRL, QStringLiteral("SCRL"));
}

// Gives the button's rectangle in screen coordinates: its upper left corner mapped to the screen,
// with its own size. A hidden edit bar, or one without a widget for the action, gives a null
// rectangle, which a caller must expect. It may be called only after CreateEditBar has set both
// members.
QRect CMainFrame::BrushButtonRect() const {
    const QWidget* pButton = m_pEditBar->isVisible() ? m_pEditBar->widgetForAction(m_pBrushAction) : nullptr;
    return pButton ? QRect(pButton->mapToGlobal(QPoint(0, 0)), pButton->size()) : QRect();
}

void CMainFrame::RegisterCommands() {
    // Both commands run the same conversion with the bar's present values, but only the first may
    // put the edit button in the convert button's place.
    OnCommand(IDC_CONVERT, [this] { ConvertCommand(true); });
    OnCommand(IDC_UPDATE, [this] { ConvertCommand(false); });
    OnCommand(IDC_EDIT_IMAGE, [this] {
        // The question comes before the change of mode, so a refusal leaves the view and the
        // buttons untouched.
        if (!m_pView->ConfirmDiscard(CMarkView::Discard::other))
            return;
        m_pView->SetMode(true, false);
        // Without a source image the view stays where it was, and so do the buttons.
        ShowImageButtons(m_pView->GetMode() != CMarkView::modeOutline);
    });
    OnCommand(IDC_BACKGROUND, [this] {
        // While the window is hidden the command does nothing, for instance when it arrives before
        // ShowPlaced; the outline tools below keep the same rule.
        if (isVisible())
            m_pView->ToggleBackground();
    });
    const std::pair<uint32_t, int> outlineTools[] = {{IDC_DELETE_BREAK, CMarkView::outlineDeleteBreak},
                                                     {IDC_ADD_BREAK, CMarkView::outlineAddBreak},
                                                     {IDC_LINE_CURVE, CMarkView::outlineLineCurve}};
    // The handler runs long after this local table is gone, so it needs its own copy of the tool.
    // The copy is named in the capture because C++17 does not let a lambda capture a structured
    // binding directly.
    for (const auto& [nID, nTool] : outlineTools)
        OnCommand(nID, [this, nTool = nTool] {
            if (isVisible())
                m_pView->SetOutlineTool(nTool);
        });
    OnCommand(ID_HELP_FINDER, [this] {
        ShowHelp(m_app.Context().m_folders.m_programFolder, std::nullopt, m_app.Context().m_prompter);
    });
    const std::pair<uint32_t, QWidget*> toggles[] = {
        {ID_VIEW_IMAGEBAR, m_pImageBar}, {ID_VIEW_EDITBAR, m_pEditBar}, {ID_VIEW_STATUS_BAR, statusBar()}};
    for (const auto& [nID, pBar] : toggles) {
        // isHidden looks at the bar's own state. isVisible would also be false while the frame
        // around it is hidden, and the command would then show a bar that is already switched on
        // instead of hiding it.
        OnCommand(nID, [pBar = pBar] { pBar->setVisible(pBar->isHidden()); });
        OnUpdateCommand(nID, [pBar = pBar](CCmdUI& cmdUI) { cmdUI.SetCheck(!pBar->isHidden()); });
    }
}

void CMainFrame::RegisterBarStates() {
    const auto mode = [this] { return m_pView->GetMode(); };
    // Gives one rule to several ids. Each handler holds copies of mode and rule, since both locals
    // end with this method, and asks the view for its mode anew on every update, so a change of
    // mode needs no call to this code.
    const auto enableIn = [this, mode](std::initializer_list<uint32_t> ids, auto rule) {
        for (const uint32_t nID : ids)
            OnUpdateCommand(nID, [mode, rule](CCmdUI& cmdUI) { cmdUI.Enable(rule(mode())); });
    };
    // Converting needs an image and the commands after it need an outline, so IDC_CONVERT and
    // IDC_UPDATE are never enabled together.
    enableIn({IDC_CONVERT}, [](int nMode) { return nMode == CMarkView::modeImage; });
    enableIn({IDC_EDIT_IMAGE, IDC_UPDATE, IDC_DELETE_BREAK, IDC_ADD_BREAK, IDC_LINE_CURVE},
             [](int nMode) { return nMode == CMarkView::modeOutline; });
    // The thickness and the outer-only choice are open in both modes because a first conversion
    // and an update each read them.
    enableIn({IDC_THICKNESS, IDC_THICKNESS_CAPTION, IDC_THICKNESS_TEXT, IDC_OUTER_ONLY},
             [](int nMode) { return nMode == CMarkView::modeImage || nMode == CMarkView::modeOutline; });
    for (const uint32_t nID : {IDC_THRESHOLD, IDC_THRESHOLD_CAPTION, IDC_THRESHOLD_TEXT})
        OnUpdateCommand(nID, [this](CCmdUI& cmdUI) {
            // A picture with one bit per pixel has only two values, which leaves a threshold
            // nothing to divide: a depth of 8 or 24 enables the slider and its labels, a depth of
            // 1 or 0 greys them.
            cmdUI.Enable(m_pView->GetMode() == CMarkView::modeImage && m_pView->SourceBitCount() > 1);
        });
    OnUpdateCommand(IDC_BACKGROUND, [this](CCmdUI& cmdUI) {
        // The background can be switched only beside an outline and only when the conversion holds
        // a binary image. The check mark is set apart from that, so a greyed entry can still carry
        // its tick.
        cmdUI.Enable(m_pView->GetMode() == CMarkView::modeOutline &&
                     !m_pView->Conversion().m_binary.IsEmpty());
        cmdUI.SetCheck(m_pView->IsBackgroundShown());
    });
}

} // namespace mark
