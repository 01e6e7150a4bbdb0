#pragma once
// What the three pages of the Output Settings dialog share: the working record they edit, the unit,
// the tab control that hosts them, the guard while a page writes its own controls, and the report
// of a refused field: the page's tab to the front, the message, the field focused and selected.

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
    const int m_nUnit; // 0 millimetres, 1 inches
    bool m_bGuard = false;
};

// Sets the flag for the life of the object.
class CGuard {
public:
    explicit CGuard(bool& bFlag) : m_bFlag(bFlag), m_bWas(bFlag) { m_bFlag = true; }
    CGuard(const CGuard&) = delete;
    CGuard& operator=(const CGuard&) = delete;
    ~CGuard() { m_bFlag = m_bWas; }

private:
    bool& m_bFlag;
    const bool m_bWas;
};
