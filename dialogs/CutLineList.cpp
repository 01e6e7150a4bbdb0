/*
 * Keeps a table widget and its spin control in step with a vector of cut lines that the caller
 * owns. Show stores a pointer to that vector, so the vector must outlive the list's use; ticks and
 * moves are written straight into it. The flag m_bShowing tells the program's own cell changes
 * from the user's. FollowSelection sets the spin's value to the selected row, and Step takes that
 * value as the row to move.
 */
#include "dialogs/CutLineList.h"

#include "dialogs/EditListCtrl.h"
#include "dialogs/SwatchPainting.h"
#include "platform/qt/ControlId.h"

#include <QHeaderView>
#include <utility>

CCutLineList::CCutLineList(QWidget& parent, int nListId, int nSpinId)
    : m_parent(parent), m_pList(WithControlId(new CEditListCtrl(&parent), nListId)),
      m_pSpin(WithControlId(new CRowSpin(&parent), nSpinId)) {
    m_pList->setShowGrid(true);
    m_pList->horizontalHeader()->setSectionsClickable(false);
    m_pSpin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    m_pSpin->setEnabled(false);
    m_pSpin->m_onStep = [this](int nDelta) { Step(nDelta); };
    QObject::connect(m_pList, &QTableWidget::itemSelectionChanged, &parent, [this] { FollowSelection(); });
    QObject::connect(m_pList, &QTableWidget::itemChanged, &parent, [this](QTableWidgetItem* pItem) {
        if (!m_bShowing && m_pRows && pItem->column() == 0 && size_t(pItem->row()) < m_pRows->size())
            (*m_pRows)[size_t(pItem->row())].m_bEnabled = pItem->checkState() == Qt::Checked ? 1 : 0;
    });
}

void CCutLineList::Show(std::vector<CCutLine>& rows, bool bSwatches) {
    m_pRows = &rows;
    m_bSwatches = bSwatches;
    m_bShowing = true;
    m_pList->setRowCount(0);
    for (size_t i = 0; i < rows.size(); ++i) {
        m_pList->AddRow({});
        ShowRow(int(i));
    }
    m_bShowing = false;
    // The upper limit is one past the last row; Step turns such a value away.
    m_pSpin->setRange(0, int(rows.size()));
    FollowSelection();
}

void CCutLineList::ShowRow(int nRow) {
    const CCutLine& row = (*m_pRows)[size_t(nRow)];
    // Setting the name fires itemChanged while the check box still holds the old state. Without
    // the flag that old state would be written into the row before its own is read. The former
    // value is put back at the end because Show calls this with the flag already set.
    const bool bWasShowing = std::exchange(m_bShowing, true);
    QTableWidgetItem* pName = m_pList->item(nRow, 0);
    pName->setText(QString::fromStdString(row.m_strName));
    pName->setCheckState(row.m_bEnabled ? Qt::Checked : Qt::Unchecked);
    if (m_bSwatches) {
        // The colour as both text and background: the cell is a swatch.
        pName->setBackground(QColorOf(row.m_crColor));
        pName->setForeground(QColorOf(row.m_crColor));
    }
    const QStringList cells = m_cellsOf ? m_cellsOf(row) : QStringList();
    for (int nColumn = 1; nColumn <= cells.size(); ++nColumn) {
        if (QTableWidgetItem* pItem = m_pList->item(nRow, nColumn))
            pItem->setText(cells[nColumn - 1]);
        else
            m_pList->setItem(nRow, nColumn, new QTableWidgetItem(cells[nColumn - 1]));
    }
    m_bShowing = bWasShowing;
}

void CCutLineList::FollowSelection() {
    const int nRow = m_pList->selectionModel()->hasSelection() ? m_pList->currentRow() : -1;
    m_pSpin->setEnabled(nRow >= 0);
    m_pSpin->setValue(nRow >= 0 ? nRow : 0);
}

void CCutLineList::Step(int nDelta) {
    const int nFrom = m_pSpin->value();
    // A step up is positive and lowers the row number: from row 3, a delta of 1 leads to row 2.
    const int nTo = nFrom - nDelta;
    if (!m_pRows || nFrom >= int(m_pRows->size()) || nTo < 0 || nTo >= int(m_pRows->size()))
        return;
    std::swap((*m_pRows)[size_t(nFrom)], (*m_pRows)[size_t(nTo)]);
    ShowRow(nFrom);
    ShowRow(nTo);
    m_pList->selectRow(nTo);
    m_pList->scrollToItem(m_pList->item(nTo, 0));
    m_pSpin->setValue(nTo);
}
