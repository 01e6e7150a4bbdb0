#pragma once
// The drop-down list that edits one cell of a CEditListCtrl. It ends on a choice, Return, Escape
// (which keeps the cell) or losing the focus, tells the list when an entry was selected, and deletes
// itself.

#include <QComboBox>

class CEditListCtrl;

class CInplaceCombo : public QComboBox {
public:
    static constexpr int kControlId = 4661;

    CInplaceCombo(CEditListCtrl& list, int nRow, int nColumn, const QStringList& choices);

    ~CInplaceCombo() override;

    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void EndEdit();

    CEditListCtrl& m_list;
    int m_nRow;
    int m_nColumn;
    bool m_bEscape = false;
    bool m_bEnded = false;
};
