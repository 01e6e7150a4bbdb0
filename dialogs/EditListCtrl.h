#pragma once
// A report list whose cells change by a choice from a drop-down list opened over the clicked cell;
// each column has its own choices, and the owner decides which columns may be edited. Every row
// has a check box.

#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <vector>

class CInplaceCombo;

class CEditListCtrl : public QTableWidget {
public:
    explicit CEditListCtrl(QWidget* pParent = nullptr);
    // An open drop-down goes first, while it can still tell the list.
    ~CEditListCtrl() override;

    // n empty choice lists, the old ones dropped.
    bool SetChoiceRows(int n);
    QStringList& ChoiceRow(int nColumn) { return m_choices.at(size_t(nColumn)); }

    // True for a column that must not be edited; without it no column is edited.
    std::function<bool(int nColumn)> m_isReadOnly;
    // Told of every cell that a choice changed: row, column, new text.
    std::function<void(int nRow, int nColumn, const QString& strText)> m_onEndEdit;

    // A row at the end with the texts of its cells and a clear check box; its index.
    int AddRow(const QStringList& cells);
    bool GetCheck(int nRow) const;
    void SetCheck(int nRow, bool bChecked);

    void OnClickItem(int nRow, int nColumn);
    // The drop-down over the cell, or nullptr when the row cannot be shown.
    CInplaceCombo* EditSubItem(int nRow, int nColumn);
    // The end of a drop-down's edit: an empty text changes nothing.
    void OnEndEdit(int nRow, int nColumn, const QString& strText);

private:
    std::vector<QStringList> m_choices;
};
