#pragma once
// What the three pages of the Output Settings dialog share: the working record they edit, the unit,
// the tab control that hosts them, the guard while a page writes its own controls, and the report
// of a refused field: the page's tab to the front, the message, the field focused and selected.

#include "common/RaisedFlag.h"
#include "dialogs/OutFieldText.h"

#include <QString>
#include <QWidget>

class CPageTabCtrl;
class COutputSettings;
class CPrompter;
class QLineEdit;

class COutPage : public QWidget {
public:
    COutPage(CPageTabCtrl& tab, CPrompter& prompter, COutputSettings& settings, int nUnit);

    CPageTabCtrl& GetTab() const { return m_tab; }

protected:
    // A reporting check shows a refusal on the field; a silent one only answers.
    bool Accept(const COutFieldCheck& check, QWidget& field, bool bReport);
    // The field's text when the check reads it.
    static std::string TextOf(const QLineEdit& field);
    QString UnitText() const;

    CPageTabCtrl& m_tab;
    CPrompter& m_prompter;
    COutputSettings& m_settings;
    const int m_nUnit;     // 0 millimetres, 1 inches
    bool m_bGuard = false; // raised (CRaisedFlag) while the page writes its own controls
};
