/*
 * Shows rows with a check box in the first column and lets a click on a cell change its text
 * through a drop-down. A click goes from OnClickItem, which asks the owner's m_isReadOnly, to
 * EditSubItem, which opens the combo with the choices of that column. The combo is given this list
 * and its cell, and OnEndEdit writes the text before it calls m_onEndEdit.
 */
#include "dialogs/EditListCtrl.h"

#include "dialogs/InplaceCombo.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

CEditListCtrl::CEditListCtrl(QWidget* pParent) : QTableWidget(pParent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // EditSubItem adds pixel offsets to the scroll bar's value, which is right only while the bar
    // counts pixels, not columns.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    connect(this, &QTableWidget::cellClicked, this, &CEditListCtrl::OnClickItem);
}

CEditListCtrl::~CEditListCtrl() {
    // Left to the base class, the combos would be deleted only after m_choices and the callbacks
    // were gone.
    qDeleteAll(viewport()->findChildren<CInplaceCombo*>(Qt::FindDirectChildrenOnly));
}

bool CEditListCtrl::SetChoiceRows(int n) {
    m_choices.assign(size_t(std::max(0, n)), QStringList());
    return true;
}

int CEditListCtrl::AddRow(const QStringList& cells) {
    const int nRow = rowCount();
    insertRow(nRow);
    for (int nColumn = 0; nColumn < cells.size(); ++nColumn)
        setItem(nRow, nColumn, new QTableWidgetItem(cells[nColumn]));
    // The check box lives on the item of column 0, so an empty cell list still needs an item
    // there.
    if (item(nRow, 0) == nullptr)
        setItem(nRow, 0, new QTableWidgetItem);
    item(nRow, 0)->setFlags(item(nRow, 0)->flags() | Qt::ItemIsUserCheckable);
    item(nRow, 0)->setCheckState(Qt::Unchecked);
    return nRow;
}

bool CEditListCtrl::GetCheck(int nRow) const {
    const QTableWidgetItem* pItem = item(nRow, 0);
    return pItem && pItem->checkState() == Qt::Checked;
}

void CEditListCtrl::SetCheck(int nRow, bool bChecked) {
    if (QTableWidgetItem* pItem = item(nRow, 0))
        pItem->setCheckState(bChecked ? Qt::Checked : Qt::Unchecked);
}

void CEditListCtrl::OnClickItem(int nRow, int nColumn) {
    if (!hasFocus())
        setFocus();
    if (!m_isReadOnly || m_isReadOnly(nColumn))
        return;
    EditSubItem(nRow, nColumn);
}

CInplaceCombo* CEditListCtrl::EditSubItem(int nRow, int nColumn) {
    if (nRow < 0 || nRow >= rowCount() || nColumn < 0 || nColumn >= columnCount())
        return nullptr;
    const QTableWidgetItem* pItem = item(nRow, nColumn);
    const QString strText = pItem ? pItem->text() : QString();
    // Only the row is brought into view here; the column's own scrolling follows.
    const int nScrolledAcross = horizontalScrollBar()->value();
    scrollTo(model()->index(nRow, nColumn), QAbstractItemView::EnsureVisible);
    horizontalScrollBar()->setValue(nScrolledAcross);

    QRect cell = visualRect(model()->index(nRow, nColumn));
    const int nClientWidth = viewport()->width();
    // A column that starts outside the view is scrolled to the left edge: with the bar at 100 and
    // the cell at -40, the bar goes to 60 and the cell to 0.
    if (cell.left() < 0 || cell.left() > nClientWidth) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + cell.left());
        cell.moveLeft(0);
    }
    cell.setWidth(std::min(columnWidth(nColumn), nClientWidth - cell.left()));

    static const QStringList kNoChoices;
    const QStringList& choices = size_t(nColumn) < m_choices.size() ? m_choices[size_t(nColumn)] : kNoChoices;
    auto* pCombo = new CInplaceCombo(*this, nRow, nColumn, choices);
    pCombo->setGeometry(cell);
    // Picks the first choice that begins with the cell's text; with no match the index is -1 and
    // nothing is selected.
    pCombo->setCurrentIndex(pCombo->findText(strText, Qt::MatchStartsWith));
    pCombo->show();
    pCombo->setFocus();
    pCombo->showPopup();
    return pCombo;
}

void CEditListCtrl::OnEndEdit(int nRow, int nColumn, const QString& strText) {
    if (nRow < 0 || strText.isEmpty())
        return;
    if (QTableWidgetItem* pItem = item(nRow, nColumn))
        pItem->setText(strText);
    else
        setItem(nRow, nColumn, new QTableWidgetItem(strText));
    if (m_onEndEdit)
        m_onEndEdit(nRow, nColumn, strText);
}
