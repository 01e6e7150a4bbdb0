#pragma once
// The cut-line dialogs' row list: one list row per cut-line row with its check box, a colour swatch
// in the first column for colour rows, and a spin control beside it that moves the selected row up
// and down in the rows themselves.

#include "output/CutLine.h"

#include <QSpinBox>
#include <QStringList>
#include <functional>
#include <vector>

class CEditListCtrl;

// An up-down control whose steps go to a handler instead of changing the value.
class CRowSpin : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    void stepBy(int nSteps) override {
        if (m_onStep)
            m_onStep(nSteps);
    }
    std::function<void(int nDelta)> m_onStep;
};

class CCutLineList {
public:
    CCutLineList(QWidget& parent, int nListId, int nSpinId);

    CEditListCtrl& List() const { return *m_pList; }
    CRowSpin& Spin() const { return *m_pSpin; }

    // The cells of a row after its name, as the dialog shows them.
    std::function<QStringList(const CCutLine& row)> m_cellsOf;
    // Shows the rows, which stay the caller's; colour rows show a swatch in the first column.
    void Show(std::vector<CCutLine>& rows, bool bSwatches);
    // The row at p changes places with the row at p - delta; outside the rows nothing moves.
    void Step(int nDelta);

private:
    void ShowRow(int nRow);
    void FollowSelection();

    QWidget& m_parent;
    CEditListCtrl* m_pList;
    CRowSpin* m_pSpin;
    std::vector<CCutLine>* m_pRows = nullptr;
    bool m_bSwatches = false;
    bool m_bShowing = false;
};
