#include "dialogs/InplaceCombo.h"

#include "dialogs/EditListCtrl.h"
#include "platform/qt/ControlId.h"

#include <QAbstractItemView>
#include <QKeyEvent>

CInplaceCombo::CInplaceCombo(CEditListCtrl& list, int nRow, int nColumn, const QStringList& choices)
    : QComboBox(list.viewport()), m_list(list), m_nRow(nRow), m_nColumn(nColumn) {
    SetControlId(*this, kControlId);
    setFont(list.font());
    addItems(choices);
}

CInplaceCombo::~CInplaceCombo() {
    m_bEnded = true;
}

void CInplaceCombo::showPopup() {
    QComboBox::showPopup();
    // Escape in the open list closes it through hidePopup, which must know; the filter goes on last
    // so that it sees the key before the list's own handling.
    view()->removeEventFilter(this);
    view()->installEventFilter(this);
}

void CInplaceCombo::hidePopup() {
    QComboBox::hidePopup();
    EndEdit();
}

void CInplaceCombo::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_Escape)
        m_bEscape = true;
    if (pEvent->key() == Qt::Key_Escape || pEvent->key() == Qt::Key_Return ||
        pEvent->key() == Qt::Key_Enter) {
        EndEdit();
        return;
    }
    QComboBox::keyPressEvent(pEvent);
}

void CInplaceCombo::focusOutEvent(QFocusEvent* pEvent) {
    QComboBox::focusOutEvent(pEvent);
    // The open list takes the focus for itself; that ends nothing.
    if (pEvent->reason() != Qt::PopupFocusReason && !view()->isVisible())
        EndEdit();
}

bool CInplaceCombo::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape)
        m_bEscape = true;
    return QComboBox::eventFilter(pWatched, pEvent);
}

void CInplaceCombo::EndEdit() {
    if (m_bEnded)
        return;
    m_bEnded = true;
    if (currentIndex() >= 0)
        m_list.OnEndEdit(m_nRow, m_nColumn, m_bEscape ? QString() : currentText());
    m_list.setFocus();
    hide();
    deleteLater();
}
