/*
 * Restores a dialog's rectangle and maximized state on opening and saves them on closing.
 * OnInitDialog loads five profile values, takes the current size as the minimum and applies the
 * rectangle GetPlacement fits to a screen; done collects the values again and writes them for OK
 * and Cancel alike. The derived dialog must set m_strSection before the first load.
 */
#include "dialogs/SizedDialog.h"

#include "dialogs/ContextHelp.h"
#include "dialogs/DialogPlacement.h"
#include "platform/qt/ControlId.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

CSizedDialog::CSizedDialog(int nResourceId, QWidget* pParent, CPrompter& prompter, CProfileStore& profile)
    : CInitDialog(pParent), m_prompter(prompter), m_profile(profile) {
    SetControlId(*this, nResourceId);
    setSizeGripEnabled(true);
}

void CSizedDialog::LoadPlacement() {
    const auto read = [this](const char* pszKey) {
        // A missing key reads as kUnset, which makes GetPlacement report that there is nothing to
        // restore.
        return m_profile.GetInt(ProfileScope::user, m_strSection, pszKey, kUnset);
    };
    m_nLeft = read("Left");
    m_nTop = read("Top");
    m_nRight = read("Right");
    m_nBottom = read("Bottom");
    m_nShowCmd = read("ShowCmd");
}

void CSizedDialog::SavePlacement() {
    m_profile.WriteInt(m_strSection, "Left", m_nLeft);
    m_profile.WriteInt(m_strSection, "Top", m_nTop);
    m_profile.WriteInt(m_strSection, "Right", m_nRight);
    m_profile.WriteInt(m_strSection, "Bottom", m_nBottom);
    m_profile.WriteInt(m_strSection, "ShowCmd", m_nShowCmd);
}

bool CSizedDialog::GetPlacement(QRect& placement) const {
    for (const int nValue : {m_nLeft, m_nTop, m_nRight, m_nBottom, m_nShowCmd})
        if (nValue == kUnset)
            return false;
    // The saved right and bottom are left plus width and top plus height, so 100 and 500 give a
    // width of 400. QRect's own right() would be one less.
    const QRect saved(m_nLeft, m_nTop, m_nRight - m_nLeft, m_nBottom - m_nTop);
    const QScreen* pScreen = QGuiApplication::screenAt(saved.center());
    // The saved centre may lie on no present screen, for example after a monitor was removed.
    if (pScreen == nullptr)
        pScreen = QGuiApplication::primaryScreen();
    placement = pScreen ? FitDialogPlacement(saved, m_designed, pScreen->availableGeometry()) : saved;
    return true;
}

void CSizedDialog::OnInitDialog() {
    LoadPlacement();
    // Must come before setGeometry, or the restored size would become the designed size and the
    // minimum.
    m_designed = size();
    setMinimumSize(m_designed);
    QRect placement;
    if (GetPlacement(placement)) {
        setGeometry(placement);
        if (m_nShowCmd == kShowMaximized)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void CSizedDialog::done(int nResult) {
    // While maximized, geometry() is the enlarged rectangle; the normal one is saved so that the
    // dialog can later return to it.
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    m_nLeft = normal.left();
    m_nTop = normal.top();
    m_nRight = normal.left() + normal.width();
    m_nBottom = normal.top() + normal.height();
    m_nShowCmd = isMaximized() ? kShowMaximized : kShowNormal;
    SavePlacement();
    QDialog::done(nResult);
}

void CSizedDialog::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_F1) {
        const QWidget* pFocus = focusWidget();
        OnContextHelp(pFocus ? ControlIdOf(*pFocus) : 0);
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void CSizedDialog::OnContextHelp(int nControlId) {
    ShowContextHelp(nControlId, m_prompter);
}
