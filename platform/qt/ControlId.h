#pragma once
// Controls carry their resource id as their object name, so that code and tests find them by id.

#include <QString>
#include <QWidget>

inline void SetControlId(QWidget& control, int nId) {
    control.setObjectName(QString::number(nId));
}

// The control of the id among the descendants of the parent; nullptr when there is none of that type.
template <typename TControl = QWidget> TControl* FindControl(const QWidget& parent, int nId) {
    return parent.findChild<TControl*>(QString::number(nId));
}

// The id a control carries; 0 for a control without one.
inline int ControlIdOf(const QWidget& control) {
    bool bNumber = false;
    const int nId = control.objectName().toInt(&bNumber);
    return bNumber ? nId : 0;
}

// The control, given the id; for building a dialog's controls in one expression.
template <typename TControl> TControl* WithControlId(TControl* pControl, int nId) {
    SetControlId(*pControl, nId);
    return pControl;
}
